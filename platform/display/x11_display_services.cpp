#include "platform/display/display_services.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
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
    xcb_randr_crtc_t crtc = 0;
    std::vector<xcb_randr_crtc_t> possibleCrtcs;
    std::vector<xcb_randr_mode_t> modes;
};

// What a transaction will make one output show.
struct PlannedPicture {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    xcb_randr_mode_t mode = 0;
};

constexpr int kBadMatch = 8;
constexpr int kBadValue = 2;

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

    QString monitorName(DisplayID id) override {
        const auto outputs = read();
        const OutputState* output = find(outputs, id);
        if (!output) {
            return {};
        }
        const ServicesReply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
            connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
        if (monitors) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_output_t* shown = xcb_randr_monitor_info_outputs(it.data);
                if (std::find(shown, shown + xcb_randr_monitor_info_outputs_length(it.data),
                              output->output) != shown + xcb_randr_monitor_info_outputs_length(it.data)) {
                    return atomName(it.data->name);
                }
            }
        }
        return output->name;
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

    int beginConfiguration() override {
        planned_.clear();
        open_ = true;
        return 0;
    }

    int configureMirror(DisplayID display, DisplayID master) override {
        if (!open_) {
            return kBadValue;
        }
        const auto outputs = read();
        const OutputState* self = find(outputs, display);
        if (!self) {
            return kBadValue;
        }
        if (master == 0) {
            // Its own desktop again, at the size it shows now, right of everything else.
            const auto current = plannedOrCurrent(*self);
            if (!current) {
                return 0;
            }
            PlannedPicture own = *current;
            own.x = rightEdge(outputs, display);
            own.y = 0;
            planned_[display] = own;
            return 0;
        }
        const OutputState* source = find(outputs, master);
        const auto picture = source ? plannedOrCurrent(*source) : std::nullopt;
        if (!picture) {
            return kBadValue;
        }
        PlannedPicture mirror = *picture;
        // The same mode where the output has it, else one of the same size.
        if (std::find(self->modes.begin(), self->modes.end(), mirror.mode) == self->modes.end()) {
            const auto sized = modeOfSize(*self, mirror.width, mirror.height);
            if (!sized) {
                return kBadMatch;
            }
            mirror.mode = *sized;
        }
        planned_[display] = mirror;
        return 0;
    }

    int configureOrigin(DisplayID display, int x, int y) override {
        if (!open_) {
            return kBadValue;
        }
        const auto outputs = read();
        const OutputState* self = find(outputs, display);
        const auto current = self ? plannedOrCurrent(*self) : std::nullopt;
        if (!current) {
            return kBadValue;
        }
        PlannedPicture moved = *current;
        moved.x = x;
        moved.y = y;
        planned_[display] = moved;
        return 0;
    }

    int completeConfiguration() override {
        if (!open_) {
            return kBadValue;
        }
        open_ = false;
        const auto outputs = read();
        xcb_grab_server(connection_);
        const int code = apply(outputs);
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
        planned_.clear();
        return code;
    }

    void cancelConfiguration() override {
        open_ = false;
        planned_.clear();
    }

    DisplayID mainDisplay() override {
        for (const DisplayID id : onlineDisplays()) {
            if (isMain(id)) {
                return id;
            }
        }
        return 0;
    }

private:
    std::optional<PlannedPicture> plannedOrCurrent(const OutputState& output) const {
        if (const auto found = planned_.find(output.id); found != planned_.end()) {
            return found->second;
        }
        if (!output.active) {
            return std::nullopt;
        }
        const auto& [x, y, width, height, mode] = output.picture;
        return PlannedPicture{x, y, width, height, mode};
    }

    int rightEdge(const std::vector<OutputState>& outputs, DisplayID except) const {
        int edge = 0;
        for (const OutputState& output : outputs) {
            if (output.id == except) {
                continue;
            }
            if (const auto picture = plannedOrCurrent(output)) {
                edge = std::max(edge, picture->x + picture->width);
            }
        }
        return edge;
    }

    std::optional<xcb_randr_mode_t> modeOfSize(const OutputState& output, int width, int height) {
        const ServicesReply<xcb_randr_get_screen_resources_current_reply_t> resources(
            xcb_randr_get_screen_resources_current_reply(
                connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr));
        if (!resources) {
            return std::nullopt;
        }
        const xcb_randr_mode_info_t* infos = xcb_randr_get_screen_resources_current_modes(resources.get());
        const int count = xcb_randr_get_screen_resources_current_modes_length(resources.get());
        for (const xcb_randr_mode_t mode : output.modes) {
            for (int i = 0; i < count; ++i) {
                if (infos[i].id == mode && infos[i].width == width && infos[i].height == height) {
                    return mode;
                }
            }
        }
        return std::nullopt;
    }

    int checked(xcb_void_cookie_t cookie) {
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        const int code = error ? error->error_code : 0;
        std::free(error);
        return code;
    }

    // Sets every planned output's CRTC; the screen grows first where the new layout needs it.
    int apply(const std::vector<OutputState>& outputs) {
        const ServicesReply<xcb_randr_get_screen_resources_current_reply_t> resources(
            xcb_randr_get_screen_resources_current_reply(
                connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr));
        if (!resources) {
            return kBadValue;
        }
        int width = 0;
        int height = 0;
        std::set<xcb_randr_crtc_t> used;
        for (const OutputState& output : outputs) {
            if (const auto picture = plannedOrCurrent(output)) {
                width = std::max(width, picture->x + picture->width);
                height = std::max(height, picture->y + picture->height);
            }
            if (output.crtc != 0) {
                used.insert(output.crtc);
            }
        }
        const ServicesReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
        if (geometry && (width > geometry->width || height > geometry->height)) {
            // Millimetres at 96 dots per inch, as servers assume without a monitor's own.
            const int grownWidth = std::max<int>(width, geometry->width);
            const int grownHeight = std::max<int>(height, geometry->height);
            if (const int code = checked(xcb_randr_set_screen_size_checked(
                    connection_, root_, static_cast<std::uint16_t>(grownWidth), static_cast<std::uint16_t>(grownHeight),
                    static_cast<std::uint32_t>(grownWidth * 254 / 960),
                    static_cast<std::uint32_t>(grownHeight * 254 / 960)))) {
                return code;
            }
        }
        for (const OutputState& output : outputs) {
            const auto found = planned_.find(output.id);
            if (found == planned_.end()) {
                continue;
            }
            xcb_randr_crtc_t crtc = output.crtc;
            if (crtc == 0) {
                for (const xcb_randr_crtc_t candidate : output.possibleCrtcs) {
                    if (!used.contains(candidate)) {
                        crtc = candidate;
                        used.insert(candidate);
                        break;
                    }
                }
            }
            if (crtc == 0) {
                return kBadMatch;
            }
            const PlannedPicture& picture = found->second;
            const ServicesReply<xcb_randr_set_crtc_config_reply_t> reply(xcb_randr_set_crtc_config_reply(
                connection_,
                xcb_randr_set_crtc_config(connection_, crtc, XCB_CURRENT_TIME, resources->config_timestamp,
                                          static_cast<std::int16_t>(picture.x), static_cast<std::int16_t>(picture.y),
                                          picture.mode, XCB_RANDR_ROTATION_ROTATE_0, 1, &output.output),
                nullptr));
            if (!reply) {
                return kBadMatch;
            }
            if (reply->status != XCB_RANDR_SET_CONFIG_SUCCESS) {
                return kBadValue;
            }
        }
        return 0;
    }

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

    QString atomName(xcb_atom_t atom) {
        const ServicesReply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
        return reply ? QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                         xcb_get_atom_name_name_length(reply.get()))
                     : QString();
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
            state.crtc = info->crtc;
            const xcb_randr_crtc_t* crtcs = xcb_randr_get_output_info_crtcs(info.get());
            state.possibleCrtcs.assign(crtcs, crtcs + xcb_randr_get_output_info_crtcs_length(info.get()));
            const xcb_randr_mode_t* modes = xcb_randr_get_output_info_modes(info.get());
            state.modes.assign(modes, modes + xcb_randr_get_output_info_modes_length(info.get()));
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
    std::map<DisplayID, PlannedPicture> planned_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<DisplayServices> makeDisplayServices(const QByteArray& displayName) {
    return std::make_unique<X11DisplayServices>(displayName);
}

}  // namespace brimvale
