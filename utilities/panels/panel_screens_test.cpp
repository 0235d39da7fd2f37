#include "utilities/panels/panel_screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Two monitors side by side, the right one the main screen, each with a 30-point bar on top.
PanelScreens twoMonitors(QPoint pointer = {100, 100}) {
    PanelScreens where;
    where.screens = [] {
        return std::vector<PanelScreen>{
            {11, QRect(0, 0, 1280, 800), QRect(0, 30, 1280, 770), false},
            {22, QRect(1280, 0, 1920, 1080), QRect(1280, 30, 1920, 1050), true},
        };
    };
    where.pointer = [pointer] { return pointer; };
    return where;
}

TEST(PanelScreens, EachPanelSitsOnItsScreenAtItsPlace) {
    const PanelScreens where = twoMonitors();
    // The preview: 20 from the right and the bottom of the display's visible frame.
    EXPECT_EQ(previewOrigin(where, 11u), QPoint(1280 - 330, 800 - 20 - 190));
    EXPECT_EQ(previewOrigin(where, 22u), QPoint(1280 + 1920 - 330, 1080 - 20 - 190));
    // Controls centred 24 below the top, the preparation centred, on the target's display.
    EXPECT_EQ(controlsOrigin(where, 11u), QPoint(640 - 195, 30 + 24));
    EXPECT_EQ(controlsOrigin(where, 22u), QPoint(1280 + 960 - 195, 30 + 24));
    EXPECT_EQ(preparationOrigin(where, 11u), QPoint(640 - 270, 30 + 385 - 220));
    // The countdown is always on the main screen.
    EXPECT_EQ(countdownOrigin(where), QPoint(1280 + 960 - 120, 30 + 110));
}

TEST(PanelScreens, AGoneDisplayFallsBackToThePointerThenTheMainScreen) {
    // The preview of a display no longer attached goes where the pointer is.
    EXPECT_EQ(previewOrigin(twoMonitors({100, 100}), 99u), QPoint(1280 - 330, 800 - 20 - 190));
    EXPECT_EQ(previewOrigin(twoMonitors({2000, 500}), std::nullopt), QPoint(1280 + 1920 - 330, 1080 - 20 - 190));
    // The controls and the preparation of a gone display go to the main screen.
    EXPECT_EQ(controlsOrigin(twoMonitors(), 99u), QPoint(1280 + 960 - 195, 54));
    EXPECT_EQ(preparationOrigin(twoMonitors(), 99u), QPoint(1280 + 960 - 270, 30 + 525 - 220));

    PanelScreens none;
    none.screens = [] { return std::vector<PanelScreen>{}; };
    none.pointer = [] { return QPoint(5, 5); };
    EXPECT_EQ(previewOrigin(none, 11u), QPoint(1024 - 330, 768 - 210));
    EXPECT_EQ(controlsOrigin(none, 11u), QPoint(512 - 195, 24));
    EXPECT_FALSE(countdownOrigin(none));
    EXPECT_FALSE(preparationOrigin(none, 11u));
}

TEST(PanelScreens, TheDesktopsScreensCarryTheirMonitorsIds) {
    const std::vector<PanelScreen> screens = PanelScreens::standard().screens();
    ASSERT_EQ(screens.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front().frame, QGuiApplication::screens().front()->geometry());
    // Xvfb makes a monitor of its one output; its id is the monitor name's atom.
    EXPECT_NE(screens.front().displayID, 0u);
    EXPECT_TRUE(mainScreen(screens));
}

}  // namespace
}  // namespace brimvale
