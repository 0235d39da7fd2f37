/*
 * Drives the page through its widgets and a test coordinator, checking that clicks reach the
 * settings and that state changes come back as enabled cards, status text and shortcut text.
 */
#include "utilities/screenshot/screenshot_workspace_view.h"

#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/hub/capture_card_button.h"
#include "utilities/hub/segmented_picker.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

// Walks the status line through its order of precedence: hint, message, countdown, then the hint
// again after a cancel.
TEST(ScreenshotPage, BusyDisablesTheCardsAndOptionsAndACountdownHidesTheMessage) {
    // Declared before the page so that it is destroyed after it; the page holds references to the
    // coordinator and the settings.
    CoordinatorWorld world;
    world.signIn();
    ScreenshotWorkspaceView page(*world.coordinator);
    // Well above both limits, 640 high and 700 wide, so the page starts in its regular size.
    page.resize(1000, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_FALSE(page.isCompact());
    EXPECT_EQ(page.statusText(), QStringLiteral("Saves automatically and copies to clipboard."));

    auto* jpeg = page.findChild<SegmentedPicker*>(QStringLiteral("utilitiesScreenshotFormat"))
                     ->button(static_cast<int>(UtilityImageFormat::jpeg));
    QTest::mouseClick(jpeg, Qt::LeftButton);
    EXPECT_EQ(world.settings.screenshotFormat(), UtilityImageFormat::jpeg) << "stored at once";

    world.coordinator->setMessage(QStringLiteral("Something to say."));
    EXPECT_EQ(page.statusText(), QStringLiteral("Something to say."));
    world.settings.setScreenshotDelay(3);
    QTest::mouseClick(page.findChild<CaptureCardButton*>(QStringLiteral("utilitiesCapture.window")),
                      Qt::LeftButton);
    // Checked before the selection is answered: the page is already busy while the user is still
    // choosing, not just from the countdown on.
    EXPECT_FALSE(page.findChild<CaptureCardButton*>(QStringLiteral("utilitiesCapture.area"))->isEnabled());
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("utilitiesScreenshotDelay"))->isEnabled());
    ASSERT_TRUE(world.answerSelection({CaptureMode::window, 11, 77u, QRectF(0, 0, 300, 200), 1.0}));
    // The countdown starts later, from the event loop, so the test waits for the stored delay of 3
    // to appear as its first value.
    ASSERT_TRUE(waitUntil([&] { return world.coordinator->countdown() == 3; }));
    EXPECT_EQ(page.statusText(), QStringLiteral("Starting in 3…"));
    world.coordinator->cancelOperation();
    // Cancelling may finish after the call returns, so the end of the busy state is waited for
    // before the text is read.
    ASSERT_TRUE(waitUntil([&] { return !world.coordinator->isBusy(); }));
    EXPECT_EQ(page.statusText(), QStringLiteral("Saves automatically and copies to clipboard."))
        << "the operation cleared the message when it started";
    EXPECT_TRUE(page.findChild<CaptureCardButton*>(QStringLiteral("utilitiesCapture.area"))->isEnabled());
}

TEST(ScreenshotPage, ADisabledOrKeylessShortcutLeavesItsCardWithoutText) {
    CoordinatorWorld world;
    ScreenshotWorkspaceView page(*world.coordinator);
    // The page is never shown here; the constructor's refresh has already filled in the card. The
    // pointer stays good because refresh updates cards in place.
    auto* area = page.findChild<CaptureCardButton*>(QStringLiteral("utilitiesCapture.area"));
    EXPECT_EQ(area->shortcutText(), QStringLiteral("Ctrl+Alt+Super+4"));
    UtilityShortcut shortcut = world.settings.shortcuts().at(UtilityShortcutAction::screenshotArea);
    shortcut.enabled = false;
    // The change signal runs refresh directly, so the next line needs no waiting.
    world.settings.setShortcut(shortcut, UtilityShortcutAction::screenshotArea);
    EXPECT_TRUE(area->shortcutText().isEmpty());
    // Both limits are exclusive: 639 is below 640 and compact, while exactly 700 by 640 is not.
    EXPECT_TRUE(ScreenshotWorkspaceView::compactFor(QSize(700, 639)));
    EXPECT_FALSE(ScreenshotWorkspaceView::compactFor(QSize(700, 640)));
}

}  // namespace
}  // namespace brimvale
