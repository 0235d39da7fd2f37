/*
 * Turns the list of attached screens into top-left corners for the floating panels. Each origin
 * function takes a fresh list from `where.screens`, which must be set, chooses one screen through
 * the lookup helpers and measures from its visible frame. The preview and the controls always get
 * a point, from the fallback frame if need be, while the countdown and the preparation get none
 * when the list is empty.
 */
#include "utilities/panels/panel_screens.h"

#include "platform/display/monitor_list.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace brimvale {

namespace {

const QRect kFallbackFrame(0, 0, 1024, 768);

}  // namespace

PanelScreens PanelScreens::standard() {
    // Both functions query Qt when called, not here, so a monitor plugged in later shows up at the
    // next placement.
    PanelScreens where;
    where.screens = [] {
        // Qt names an X screen after its RandR monitor, so the monitor list gives each its id.
        const std::vector<Monitor> monitors = readMonitors();
        std::vector<PanelScreen> screens;
        QScreen* primary = QGuiApplication::primaryScreen();
        for (QScreen* screen : QGuiApplication::screens()) {
            PanelScreen entry;
            entry.frame = screen->geometry();
            entry.visibleFrame = screen->availableGeometry();
            entry.main = screen == primary;
            // The first monitor that agrees by name or by geometry gives its id. A screen that
            // matches none keeps displayID 0.
            for (const Monitor& monitor : monitors) {
                if (monitor.name == screen->name() || monitor.geometry == screen->geometry()) {
                    entry.displayID = monitor.id;
                    break;
                }
            }
            screens.push_back(entry);
        }
        return screens;
    };
    where.pointer = [] { return QCursor::pos(); };
    return where;
}

std::optional<PanelScreen> screenOfDisplay(const std::vector<PanelScreen>& screens, std::uint32_t displayID) {
    for (const PanelScreen& screen : screens) {
        // 0 marks a screen without a monitor id, so asking for 0 finds nothing instead of the
        // first unmatched screen.
        if (screen.displayID == displayID && displayID != 0) {
            return screen;
        }
    }
    return std::nullopt;
}

std::optional<PanelScreen> screenAt(const std::vector<PanelScreen>& screens, QPoint point) {
    for (const PanelScreen& screen : screens) {
        // QRect::contains() covers x 0 to 1279 for a frame 1280 wide at 0, so a point at 1280
        // belongs to the neighbour. Where frames overlap, the first in the list wins.
        if (screen.frame.contains(point)) {
            return screen;
        }
    }
    return std::nullopt;
}

std::optional<PanelScreen> mainScreen(const std::vector<PanelScreen>& screens) {
    for (const PanelScreen& screen : screens) {
        if (screen.main) {
            return screen;
        }
    }
    // With no screen marked main the first one stands in, so the result is empty just for an empty
    // list.
    if (!screens.empty()) {
        return screens.front();
    }
    return std::nullopt;
}

QPoint previewOrigin(const PanelScreens& where, std::optional<std::uint32_t> displayID) {
    const std::vector<PanelScreen> screens = where.screens();
    std::optional<PanelScreen> screen;
    if (displayID) {
        screen = screenOfDisplay(screens, *displayID);
    }
    // The pointer is a second choice, asked when no display was given or it is gone. It may be
    // unset, and a point outside every frame leads on to the main screen.
    if (!screen && where.pointer) {
        screen = screenAt(screens, where.pointer());
    }
    if (!screen) {
        screen = mainScreen(screens);
    }
    const QRect frame = screen ? screen->visibleFrame : kFallbackFrame;
    // 20 from the right and bottom edges, the panel 310 × 190.
    return {frame.x() + frame.width() - 330, frame.y() + frame.height() - 20 - 190};
}

QPoint controlsOrigin(const PanelScreens& where, std::uint32_t displayID) {
    const std::vector<PanelScreen> screens = where.screens();
    std::optional<PanelScreen> screen = screenOfDisplay(screens, displayID);
    if (!screen) {
        screen = mainScreen(screens);
    }
    const QRect frame = screen ? screen->visibleFrame : kFallbackFrame;
    // Centred, its top 24 below the top of the visible frame.
    return {frame.x() + frame.width() / 2 - 195, frame.y() + 24};
}

std::optional<QPoint> countdownOrigin(const PanelScreens& where) {
    const std::optional<PanelScreen> screen = mainScreen(where.screens());
    if (!screen) {
        return std::nullopt;
    }
    // For a visible frame at 1280,30 of 1920 × 1050 this gives 1280 + 960 - 120 = 2120 and 30 +
    // 110 = 140.
    const QRect frame = screen->visibleFrame;
    return QPoint(frame.x() + frame.width() / 2 - 120, frame.y() + 110);
}

std::optional<QPoint> preparationOrigin(const PanelScreens& where, std::uint32_t displayID) {
    const std::vector<PanelScreen> screens = where.screens();
    std::optional<PanelScreen> screen = screenOfDisplay(screens, displayID);
    if (!screen) {
        screen = mainScreen(screens);
    }
    if (!screen) {
        return std::nullopt;
    }
    // Subtracting 270 and 220 centres a panel of 540 × 440: a visible frame at 0,30 of 1280 × 770
    // gives 370,195.
    const QRect frame = screen->visibleFrame;
    return QPoint(frame.x() + frame.width() / 2 - 270, frame.y() + frame.height() / 2 - 220);
}

}  // namespace brimvale
