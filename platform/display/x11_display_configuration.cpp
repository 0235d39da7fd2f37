#include "platform/display/display_configuration.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>

namespace brimvale {
namespace {

struct RandrReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using RandrReply = std::unique_ptr<Reply, RandrReplyFree>;

// Millimetres of a size at 96 dots per inch, for the server's notion of the screen's size.
std::uint32_t randrMillimetres(int pixels) {
    return static_cast<std::uint32_t>(pixels * 254 / 960);
}

class X11DisplayConfiguration final : public DisplayConfiguration {
public:
    explicit X11DisplayConfiguration(const QByteArray& displayName) : displayName_(displayName) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            throw DisplayError(QStringLiteral("no display server"));
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem == 0) {
            throw DisplayError(QStringLiteral("no screen"));
        }
        root_ = screens.data->root;
        const RandrReply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
        if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5)) {
            throw DisplayError(QStringLiteral("RandR 1.5 is missing"));
        }
    }

    ~X11DisplayConfiguration() override {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    std::vector<Monitor> monitors() override {
        const RandrReply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
        if (!reply) {
            throw DisplayError(QStringLiteral("the monitors cannot be read"));
        }
        return readMonitors(displayName_);
    }

    QSize rootSize() override {
        const RandrReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }

    bool ensureRootCovers(QSize size) override {
        const QSize current = rootSize();
        const QSize wanted = current.expandedTo(size);
        if (wanted == current) {
            return true;
        }
        const RandrReply<xcb_randr_get_screen_size_range_reply_t> range(xcb_randr_get_screen_size_range_reply(
            connection_, xcb_randr_get_screen_size_range(connection_, root_), nullptr));
        if (!range || wanted.width() > range->max_width || wanted.height() > range->max_height) {
            return false;
        }
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_randr_set_screen_size_checked(
                             connection_, root_, static_cast<std::uint16_t>(wanted.width()),
                             static_cast<std::uint16_t>(wanted.height()), randrMillimetres(wanted.width()),
                             randrMillimetres(wanted.height())));
        std::free(error);
        return error == nullptr && rootSize().expandedTo(size) == rootSize();
    }

    bool setRootSize(QSize size) override {
        if (size.isEmpty()) {
            return false;
        }
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_randr_set_screen_size_checked(
                             connection_, root_, static_cast<std::uint16_t>(size.width()),
                             static_cast<std::uint16_t>(size.height()), randrMillimetres(size.width()),
                             randrMillimetres(size.height())));
        std::free(error);
        return error == nullptr && rootSize() == size;
    }

    void setMonitor(const QString& name, const QRect& geometry) override {
        const QByteArray bytes = name.toUtf8();
        const RandrReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(bytes.size()), bytes.constData()),
            nullptr));
        if (!atom) {
            throw DisplayError(QStringLiteral("the monitor's name was refused"));
        }
        // A monitor of its own, shown by no output: only a rectangle of the root.
        xcb_randr_monitor_info_t info{};
        info.name = atom->atom;
        info.nOutput = 0;
        info.x = static_cast<std::int16_t>(geometry.x());
        info.y = static_cast<std::int16_t>(geometry.y());
        info.width = static_cast<std::uint16_t>(geometry.width());
        info.height = static_cast<std::uint16_t>(geometry.height());
        info.width_in_millimeters = randrMillimetres(geometry.width());
        info.height_in_millimeters = randrMillimetres(geometry.height());
        xcb_generic_error_t* error = xcb_request_check(connection_, sendSetMonitor(info));
        if (error != nullptr) {
            std::free(error);
            throw DisplayError(QStringLiteral("the server refused the monitor"));
        }
    }

    // libxcb's own xcb_randr_set_monitor leaves one of its request parts unset and, by chance,
    // asserts on the garbage; the request is two fixed parts, sent here as they are.
    xcb_void_cookie_t sendSetMonitor(const xcb_randr_monitor_info_t& info) {
        xcb_randr_set_monitor_request_t header{};
        header.major_opcode = 0;  // filled in by xcb from the extension
        header.minor_opcode = XCB_RANDR_SET_MONITOR;
        header.window = root_;
        iovec parts[4] = {};
        parts[2].iov_base = &header;
        parts[2].iov_len = sizeof header;
        parts[3].iov_base = const_cast<xcb_randr_monitor_info_t*>(&info);
        parts[3].iov_len = sizeof info;
        xcb_protocol_request_t request{2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        return xcb_void_cookie_t{xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &request)};
    }

    void deleteMonitor(const QString& name) override {
        const QByteArray bytes = name.toUtf8();
        const RandrReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(bytes.size()), bytes.constData()),
            nullptr));
        if (!atom || atom->atom == XCB_ATOM_NONE) {
            return;
        }
        std::free(xcb_request_check(connection_, xcb_randr_delete_monitor_checked(connection_, root_, atom->atom)));
    }

private:
    QByteArray displayName_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace

std::unique_ptr<DisplayConfiguration> makeDisplayConfiguration(const QByteArray& displayName) {
    return std::make_unique<X11DisplayConfiguration>(displayName);
}

}  // namespace brimvale
