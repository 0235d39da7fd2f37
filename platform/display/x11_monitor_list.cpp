#include "platform/display/monitor_list.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brimvale {
namespace {

struct MonitorReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};

QString atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const std::unique_ptr<xcb_get_atom_name_reply_t, MonitorReplyFree> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) {
        return {};
    }
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

}  // namespace

std::vector<Monitor> readMonitors(const QByteArray& displayName) {
    std::vector<Monitor> monitors;
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        const std::unique_ptr<xcb_randr_get_monitors_reply_t, MonitorReplyFree> reply(
            screens.rem > 0
                ? xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screens.data->root, 1),
                                               nullptr)
                : nullptr);
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t& info = *it.data;
                monitors.push_back(Monitor{info.name, atomName(connection, info.name),
                                           QRect(info.x, info.y, info.width, info.height), info.primary != 0,
                                           info.automatic != 0});
            }
        }
    }
    xcb_disconnect(connection);
    return monitors;
}

}  // namespace brimvale
