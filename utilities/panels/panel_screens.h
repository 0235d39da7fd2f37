#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// One screen as the floating panels place on it: the RandR monitor's id (the capture target's
// display), its whole frame and the part left by panels and docks, in global coordinates.
struct PanelScreen {
    std::uint32_t displayID = 0;
    QRect frame;
    QRect visibleFrame;
    bool main = false;

    friend bool operator==(const PanelScreen&, const PanelScreen&) = default;
};

// Where the panels look for screens and the pointer. `standard()` reads Qt's screens, matched to
// RandR monitors by name; tests hand in fixed screens.
struct PanelScreens {
    std::function<std::vector<PanelScreen>()> screens;
    std::function<QPoint()> pointer;

    static PanelScreens standard();
};

// The screen showing `displayID`, if any is attached.
std::optional<PanelScreen> screenOfDisplay(const std::vector<PanelScreen>& screens, std::uint32_t displayID);
// The screen whose whole frame holds `point`.
std::optional<PanelScreen> screenAt(const std::vector<PanelScreen>& screens, QPoint point);
std::optional<PanelScreen> mainScreen(const std::vector<PanelScreen>& screens);

// The panels' places. Each is the panel's top-left corner; the fallback frame without any screen
// is 0,0 1024 × 768 where the panel has one.
QPoint previewOrigin(const PanelScreens& where, std::optional<std::uint32_t> displayID);
QPoint controlsOrigin(const PanelScreens& where, std::uint32_t displayID);
// None: no main screen, the panel keeps where it was made.
std::optional<QPoint> countdownOrigin(const PanelScreens& where);
std::optional<QPoint> preparationOrigin(const PanelScreens& where, std::uint32_t displayID);

}  // namespace brimvale
