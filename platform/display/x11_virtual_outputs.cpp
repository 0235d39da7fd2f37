#include "platform/display/x11_virtual_outputs.h"

#include "platform/display/display_configuration.h"
#include "platform/display/x11_randr_support.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

QByteArray modeName(const QString& monitor, QSize size) {
    return monitor.toUtf8() + '-' + QByteArray::number(size.width()) + 'x' +
           QByteArray::number(size.height());
}

QByteArray modePrefix(const QString& monitor) {
    return monitor.toUtf8() + '-';
}

}  // namespace

xcb_randr_mode_info_t X11VirtualOutputs::modeFor(QSize size, const QByteArray& name) {
    // Reduced blanking as monitors without a picture tube take it: 160 pixels a line, and at least
    // 460 microseconds of lines between pictures.
    const int width = size.width();
    const int height = size.height();
    const int verticalBlank = std::max(14, static_cast<int>(std::ceil(height * 0.0284)));
    xcb_randr_mode_info_t mode{};
    mode.width = static_cast<std::uint16_t>(width);
    mode.height = static_cast<std::uint16_t>(height);
    mode.hsync_start = static_cast<std::uint16_t>(width + 48);
    mode.hsync_end = static_cast<std::uint16_t>(width + 80);
    mode.htotal = static_cast<std::uint16_t>(width + 160);
    mode.vsync_start = static_cast<std::uint16_t>(height + 3);
    mode.vsync_end = static_cast<std::uint16_t>(height + 8);
    mode.vtotal = static_cast<std::uint16_t>(height + verticalBlank);
    mode.dot_clock = static_cast<std::uint32_t>(mode.htotal) * mode.vtotal * 60;
    mode.name_len = static_cast<std::uint16_t>(name.size());
    mode.mode_flags = XCB_RANDR_MODE_FLAG_HSYNC_POSITIVE | XCB_RANDR_MODE_FLAG_VSYNC_NEGATIVE;
    return mode;
}

X11VirtualOutputs::Screen X11VirtualOutputs::read() {
    const randr::Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            connection_, xcb_randr_get_screen_resources_current(connection_, root_), nullptr));
    if (!resources) {
        throw DisplayError(QStringLiteral("the screen resources cannot be read"));
    }
    Screen screen;
    screen.configTimestamp = resources->config_timestamp;
    const xcb_timestamp_t timestamp = resources->config_timestamp;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources.get()); ++i) {
        const randr::Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            connection_, xcb_randr_get_crtc_info(connection_, crtcs[i], timestamp), nullptr));
        if (!crtc || crtc->mode != 0 || crtc->num_outputs > 0) {
            screen.busyCrtcs.push_back(crtcs[i]);
        }
    }
    const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const char* names =
        reinterpret_cast<const char*>(xcb_randr_get_screen_resources_current_names(resources.get()));
    for (int i = 0; i < xcb_randr_get_screen_resources_current_modes_length(resources.get()); ++i) {
        screen.modes.emplace_back(modes[i].id, QString::fromUtf8(names, modes[i].name_len));
        names += modes[i].name_len;
    }
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources.get()); ++i) {
        const randr::Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            connection_, xcb_randr_get_output_info(connection_, outputs[i], timestamp), nullptr));
        if (!info) {
            continue;
        }
        Output output;
        output.id = outputs[i];
        output.name =
            QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                              xcb_randr_get_output_info_name_length(info.get()));
        output.connected = info->connection == XCB_RANDR_CONNECTION_CONNECTED;
        output.crtc = info->crtc;
        const xcb_randr_crtc_t* possible = xcb_randr_get_output_info_crtcs(info.get());
        output.possibleCrtcs.assign(possible, possible + xcb_randr_get_output_info_crtcs_length(info.get()));
        const xcb_randr_mode_t* own = xcb_randr_get_output_info_modes(info.get());
        output.modes.assign(own, own + xcb_randr_get_output_info_modes_length(info.get()));
        screen.outputs.push_back(std::move(output));
    }
    return screen;
}

bool X11VirtualOutputs::hasEdid(xcb_randr_output_t output) {
    const xcb_atom_t edid = randr::intern(connection_, QByteArrayLiteral("EDID"), true);
    if (edid == XCB_ATOM_NONE) {
        return false;
    }
    const randr::Reply<xcb_randr_get_output_property_reply_t> reply(xcb_randr_get_output_property_reply(
        connection_, xcb_randr_get_output_property(connection_, output, edid, XCB_ATOM_ANY, 0, 1, 0, 0),
        nullptr));
    return reply && reply->num_items > 0;
}

std::vector<QString> X11VirtualOutputs::freeOutputs() {
    const Screen screen = read();
    std::vector<QString> disconnected;
    std::vector<QString> anonymous;
    for (const Output& output : screen.outputs) {
        const bool crtcFree = std::ranges::any_of(output.possibleCrtcs, [&screen](xcb_randr_crtc_t crtc) {
            return std::ranges::find(screen.busyCrtcs, crtc) == screen.busyCrtcs.end();
        });
        if (output.crtc != 0 || !crtcFree) {
            continue;
        }
        if (!output.connected) {
            disconnected.push_back(output.name);
        } else if (!hasEdid(output.id)) {
            // Connected yet nameless: a driver's virtual output (the dummy driver's stay connected
            // once used), not a screen in the room that would light up.
            anonymous.push_back(output.name);
        }
    }
    disconnected.insert(disconnected.end(), anonymous.begin(), anonymous.end());
    return disconnected;
}

xcb_randr_mode_t X11VirtualOutputs::crtcMode(xcb_randr_crtc_t crtc, xcb_timestamp_t timestamp) {
    const randr::Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
        connection_, xcb_randr_get_crtc_info(connection_, crtc, timestamp), nullptr));
    return info ? info->mode : xcb_randr_mode_t{0};
}

void X11VirtualOutputs::dropMode(xcb_randr_output_t output, xcb_randr_mode_t mode) {
    if (output != 0) {
        randr::errorCode(connection_, xcb_randr_delete_output_mode_checked(connection_, output, mode));
    }
    randr::errorCode(connection_, xcb_randr_destroy_mode_checked(connection_, mode));
}

bool X11VirtualOutputs::setCrtc(xcb_randr_crtc_t crtc, xcb_timestamp_t timestamp, QPoint at,
                                xcb_randr_mode_t mode, xcb_randr_output_t output) {
    const randr::Reply<xcb_randr_set_crtc_config_reply_t> reply(xcb_randr_set_crtc_config_reply(
        connection_,
        xcb_randr_set_crtc_config(connection_, crtc, XCB_CURRENT_TIME, timestamp,
                                  static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), mode,
                                  XCB_RANDR_ROTATION_ROTATE_0, mode != 0 ? 1 : 0,
                                  mode != 0 ? &output : nullptr),
        nullptr));
    return reply && reply->status == XCB_RANDR_SET_CONFIG_SUCCESS;
}

void X11VirtualOutputs::showMonitorOn(const QString& name, const QString& outputName, const QRect& geometry) {
    const Screen screen = read();
    const auto output = std::ranges::find(screen.outputs, outputName, &Output::name);
    if (output == screen.outputs.end()) {
        throw DisplayError(QStringLiteral("there is no output %1").arg(outputName));
    }
    xcb_randr_crtc_t crtc = output->crtc;
    for (const xcb_randr_crtc_t candidate : output->possibleCrtcs) {
        if (crtc == 0 && std::ranges::find(screen.busyCrtcs, candidate) == screen.busyCrtcs.end()) {
            crtc = candidate;
        }
    }
    if (crtc == 0) {
        throw DisplayError(QStringLiteral("no CRTC is free for output %1").arg(outputName));
    }
    // What the CRTC showed before (nothing for a free output), to go back to on a failure.
    QPoint before;
    xcb_randr_mode_t beforeMode = 0;
    if (output->crtc != 0) {
        const randr::Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
            connection_, xcb_randr_get_crtc_info(connection_, crtc, screen.configTimestamp), nullptr));
        if (info) {
            before = QPoint(info->x, info->y);
            beforeMode = info->mode;
        }
    }
    const QByteArray wanted = modeName(name, geometry.size());
    xcb_randr_mode_t mode = 0;
    for (const auto& [id, known] : screen.modes) {
        if (known.toUtf8() == wanted) {
            mode = id;
        }
    }
    if (mode == 0) {
        const randr::Reply<xcb_randr_create_mode_reply_t> made(xcb_randr_create_mode_reply(
            connection_,
            xcb_randr_create_mode(connection_, root_, modeFor(geometry.size(), wanted),
                                  static_cast<std::uint32_t>(wanted.size()), wanted.constData()),
            nullptr));
        if (!made) {
            throw DisplayError(
                QStringLiteral("the server refused the mode %1").arg(QString::fromUtf8(wanted)));
        }
        mode = made->mode;
    }
    const auto undo = [&] {
        setCrtc(crtc, read().configTimestamp, before, beforeMode, output->id);
        if (mode != beforeMode) {
            dropMode(output->id, mode);
        }
    };
    if (std::ranges::find(output->modes, mode) == output->modes.end() &&
        randr::errorCode(connection_, xcb_randr_add_output_mode_checked(connection_, output->id, mode)) !=
            0) {
        dropMode(0, mode);
        throw DisplayError(QStringLiteral("output %1 refused the mode").arg(outputName));
    }
    if (!setCrtc(crtc, screen.configTimestamp, geometry.topLeft(), mode, output->id)) {
        undo();
        throw DisplayError(QStringLiteral("output %1 cannot show the monitor").arg(outputName));
    }
    // The monitor of our name takes the output's picture, so the server makes none of its own
    // for it, and the name tells our monitors from the others.
    xcb_randr_monitor_info_t info{};
    info.name = randr::intern(connection_, name.toUtf8(), false);
    info.x = static_cast<std::int16_t>(geometry.x());
    info.y = static_cast<std::int16_t>(geometry.y());
    info.width = static_cast<std::uint16_t>(geometry.width());
    info.height = static_cast<std::uint16_t>(geometry.height());
    info.width_in_millimeters = randr::millimetres(geometry.width());
    info.height_in_millimeters = randr::millimetres(geometry.height());
    // The server refuses a monitor with an output that a monitor holds already, even the one of
    // the same name it replaces.
    if (output->crtc != 0 && info.name != XCB_ATOM_NONE) {
        randr::errorCode(connection_, xcb_randr_delete_monitor_checked(connection_, root_, info.name));
    }
    const int refused =
        info.name == XCB_ATOM_NONE
            ? -1
            : randr::errorCode(connection_, randr::sendSetMonitor(connection_, root_, info, {output->id}));
    if (refused != 0) {
        undo();
        throw DisplayError(QStringLiteral("the server refused the monitor (error %1)").arg(refused));
    }
    // The modes of the monitor's earlier sizes.
    const QByteArray prefix = modePrefix(name);
    for (const auto& [id, known] : screen.modes) {
        if (id != mode && known.toUtf8().startsWith(prefix)) {
            dropMode(output->id, id);
        }
    }
}

void X11VirtualOutputs::releaseMonitorOutput(const QString& name, const QString& outputName) {
    const Screen screen = read();
    const QByteArray prefix = modePrefix(name);
    std::vector<xcb_randr_mode_t> ours;
    for (const auto& [id, known] : screen.modes) {
        if (known.toUtf8().startsWith(prefix)) {
            ours.push_back(id);
        }
    }
    const auto output = std::ranges::find(screen.outputs, outputName, &Output::name);
    // Dark first: a monitor of ours taken away from a lit output would leave the server to make
    // one of its own for it for a moment.
    if (output != screen.outputs.end() && output->crtc != 0 &&
        std::ranges::find(ours, crtcMode(output->crtc, screen.configTimestamp)) != ours.end()) {
        setCrtc(output->crtc, screen.configTimestamp, QPoint(), 0, output->id);
    }
    const xcb_atom_t atom = randr::intern(connection_, name.toUtf8(), true);
    if (atom != XCB_ATOM_NONE) {
        randr::errorCode(connection_, xcb_randr_delete_monitor_checked(connection_, root_, atom));
    }
    for (const xcb_randr_mode_t mode : ours) {
        dropMode(output != screen.outputs.end() ? output->id : 0, mode);
    }
}

QString X11VirtualOutputs::primaryOutput() {
    const randr::Reply<xcb_randr_get_output_primary_reply_t> primary(xcb_randr_get_output_primary_reply(
        connection_, xcb_randr_get_output_primary(connection_, root_), nullptr));
    if (!primary || primary->output == 0) {
        return {};
    }
    for (const Output& output : read().outputs) {
        if (output.id == primary->output) {
            return output.name;
        }
    }
    return {};
}

QString X11VirtualOutputs::mainOutput() {
    if (QString primary = primaryOutput(); !primary.isEmpty()) {
        return primary;
    }
    const Screen screen = read();
    for (const Output& output : screen.outputs) {
        if (output.crtc != 0 && crtcMode(output.crtc, screen.configTimestamp) != 0) {
            return output.name;
        }
    }
    return {};
}

bool X11VirtualOutputs::setPrimaryOutput(const QString& outputName) {
    xcb_randr_output_t id = 0;
    if (!outputName.isEmpty()) {
        const Screen screen = read();
        const auto output = std::ranges::find(screen.outputs, outputName, &Output::name);
        if (output == screen.outputs.end()) {
            return false;
        }
        id = output->id;
    }
    return randr::errorCode(connection_, xcb_randr_set_output_primary_checked(connection_, root_, id)) == 0;
}

}  // namespace brimvale
