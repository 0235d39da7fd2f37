#include "platform/display/display_services.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <tuple>

namespace brimvale {
namespace {

struct ServicesReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using ServicesReply = std::unique_ptr<T, ServicesReplyFree>;

struct OutputState {
    xcb_randr_output_t output = 0;
    DisplayServices::DisplayID id = 0;
    QString name;
    bool connected = false;
    bool active = false;
    // What the output's CRTC shows: position, size and mode.
    std::tuple<int, int, int, int, std::uint32_t> picture;
};

class X11DisplayServices : public DisplayServices {
public:
    explicit X11DisplayServices(const QByteArray& displayName) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            throw DisplayServicesError(-1, QStringLiteral("no display server"));
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        const ServicesReply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 3), nullptr));
        if (screens.rem == 0 || !version || (version->major_version == 1 && version->minor_version < 3)) {
            xcb_disconnect(connection_);
            throw DisplayServicesError(-1, QStringLiteral("the display server has no RandR 1.3"));
        }
        root_ = screens.data->root;
    }
    ~X11DisplayServices() override { xcb_disconnect(connection_); }
    X11DisplayServices(const X11DisplayServices&) = delete;
    X11DisplayServices& operator=(const X11DisplayServices&) = delete;

    std::vector<DisplayID> onlineDisplays() override {
        std::vector<DisplayID> ids;
        for (const OutputState& output : read()) {
            // An output showing a picture is online even where the driver has not probed it.
            if (output.connected || output.active) {
                ids.push_back(output.id);
            }
        }
        return ids;
    }

    DisplayID mirrorsDisplay(DisplayID id) override {
        const auto outputs = read();
        const OutputState* self = find(outputs, id);
        if (!self || !self->active) {
            return 0;
        }
        const xcb_randr_output_t primary = primaryOutput();
        const OutputState* source = nullptr;
        for (const OutputState& other : outputs) {
            if (!other.active || other.picture != self->picture) {
                continue;
            }
            if (other.output == primary) {
                source = &other;
                break;
            }
            if (!source) {
                source = &other;
            }
        }
        return source && source->id != id ? source->id : 0;
    }

    bool isMain(DisplayID id) override {
        const auto outputs = read();
        const xcb_randr_output_t primary = primaryOutput();
        for (const OutputState& output : outputs) {
            if (output.output == primary && (output.connected || output.active)) {
                return output.id == id;
            }
        }
        for (const OutputState& output : outputs) {
            if (output.active) {
                return output.id == id;
            }
        }
        return false;
    }

    QString outputName(DisplayID id) override {
        const auto outputs = read();
        const OutputState* output = find(outputs, id);
        return output ? output->name : QString();
    }

    QByteArray edid(DisplayID id) override {
        const auto outputs = read();
        const OutputState* output = find(outputs, id);
        if (!output) {
            return {};
        }
        const xcb_atom_t property = intern(QByteArrayLiteral("EDID"));
        const ServicesReply<xcb_randr_get_output_property_reply_t> reply(xcb_randr_get_output_property_reply(
            connection_,
            xcb_randr_get_output_property(connection_, output->output, property, XCB_ATOM_ANY, 0, 256, 0, 0),
            nullptr));
        if (!reply || reply->format != 8) {
            return {};
        }
        return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(reply.get())),
                          xcb_randr_get_output_property_data_length(reply.get()));
    }

private:
    static const OutputState* find(const std::vector<OutputState>& outputs, DisplayID id) {
        for (const OutputState& output : outputs) {
            if (output.id == id) {
                return &output;
            }
        }
        return nullptr;
    }

    xcb_atom_t intern(const QByteArray& name) {
        const ServicesReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_randr_output_t primaryOutput() {
        const ServicesReply<xcb_randr_get_output_primary_reply_t> reply(
            xcb_randr_get_output_primary_reply(connection_, xcb_randr_get_output_primary(connection_, root_), nullptr));
        return reply ? reply->output : 0;
    }

    std::vector<OutputState> read() {
        xcb_generic_error_t* error = nullptr;
        const ServicesReply<xcb_randr_get_screen_resources_current_reply_t> resources(
            xcb_randr_get_screen_resources_current_reply(
                connection_, xcb_randr_get_screen_resources_current(connection_, root_), &error));
        if (!resources) {
            const int code = error ? error->error_code : -1;
            std::free(error);
            throw DisplayServicesError(code, QStringLiteral("the screen resources could not be read"));
        }
        const xcb_timestamp_t timestamp = resources->config_timestamp;
        const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
        const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
        std::vector<OutputState> outputs;
        for (int i = 0; i < count; ++i) {
            const ServicesReply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
                connection_, xcb_randr_get_output_info(connection_, ids[i], timestamp), nullptr));
            if (!info) {
                continue;
            }
            OutputState state;
            state.output = ids[i];
            const QByteArray name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                  xcb_randr_get_output_info_name_length(info.get()));
            state.name = QString::fromUtf8(name);
            // The server names the monitor of an output after it, so the atom is the monitor's id.
            state.id = intern(name);
            state.connected = info->connection == XCB_RANDR_CONNECTION_CONNECTED;
            if (info->crtc != 0) {
                const ServicesReply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
                    connection_, xcb_randr_get_crtc_info(connection_, info->crtc, timestamp), nullptr));
                if (crtc && crtc->mode != 0) {
                    state.active = true;
                    state.picture = {crtc->x, crtc->y, crtc->width, crtc->height, crtc->mode};
                }
            }
            outputs.push_back(std::move(state));
        }
        return outputs;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace

std::unique_ptr<DisplayServices> makeDisplayServices(const QByteArray& displayName) {
    return std::make_unique<X11DisplayServices>(displayName);
}

}  // namespace brimvale
