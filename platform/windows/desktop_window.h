#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// One top-level window of some application on this desktop, as the window manager lists it.
struct DesktopWindow {
    // What the window manager treats the window as; docks (panels, taskbars) and the desktop
    // background are not application windows.
    enum class Kind { normal, dialog, utility, dock, desktop, other };

    std::uint32_t id = 0;
    // Empty when the window has none.
    QString title;
    // The two halves of the owner's class hint: program instance and application class.
    QString instanceName;
    QString className;
    // The owning process, when the application tells it.
    std::optional<std::int64_t> pid;
    // The outer frame (with the window manager's decorations, without client-drawn shadows) in
    // global coordinates: origin at the top left of the whole screen area, y downwards.
    QRect frame;
    Kind kind = Kind::normal;
    // Hidden by the window manager (_NET_WM_STATE_HIDDEN): minimised, or shaded away.
    bool minimised = false;
    // Covering its whole screen (_NET_WM_STATE_FULLSCREEN).
    bool fullScreen = false;

    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

}  // namespace brimvale
