/*
 * Checks the preview card as its user meets it: the picture or symbol, the layout, the action
 * behind each button and the handling of stale loads. Image files are written to a temporary
 * folder and loaded through the card's asynchronous path, so the tests wait for a result before
 * looking at it. The callbacks append their names to one list, which lets a test compare both
 * which actions ran and in what order.
 */
#include "utilities/panels/floating_preview.h"

#include "testing/support/wait_until.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/panels/round_icon_button.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;
using brimvale::testing::waitUntil;

class FloatingPreviewTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the temporary folder still exists while
    // the remaining loads finish.
    void TearDown() override { finishThumbnailLoads(); }

    // The callbacks capture the fixture, which outlives the cards because those are locals of the
    // test bodies.
    UtilityFloatingPreview::Actions recordingActions() {
        UtilityFloatingPreview::Actions actions;
        actions.open = [this] { calls << QStringLiteral("open"); };
        actions.annotate = [this] { calls << QStringLiteral("annotate"); };
        actions.remove = [this] { calls << QStringLiteral("remove"); };
        actions.reveal = [this] { calls << QStringLiteral("reveal"); };
        actions.close = [this] { calls << QStringLiteral("close"); };
        return actions;
    }

    QTemporaryDir folder_;
    QStringList calls;
};

QString symbolOf(QAbstractButton* button) {
    // The cast is unchecked, so pass only the four round buttons; thumbnailButton() is of another
    // type.
    return static_cast<RoundIconButton*>(button)->symbol();
}

TEST_F(FloatingPreviewTest, AScreenshotShowsItsThumbnailAndAnnotateTheRecordingItsSymbolAndOpen) {
    const QString path = folder_.filePath(QStringLiteral("tall.png"));
    writeImage(path, QSize(600, 1800));  // a portrait screenshot
    UtilityFloatingPreview screenshot(captureAt(path), recordingActions());
    screenshot.resize(310, 190);
    screenshot.show();
    // Asserted rather than expected, because the next lines dereference the image.
    ASSERT_TRUE(waitUntil([&] { return screenshot.image().has_value(); }));
    // Decoded no larger than 620 on its longer side.
    EXPECT_EQ(screenshot.image()->height(), 620);
    // 600 * 620 / 1800 is 206.67, so the tolerance of 1 allows for either rounding.
    EXPECT_NEAR(screenshot.image()->width(), 207, 1);
    EXPECT_EQ(screenshot.topLeftButton()->objectName(), QStringLiteral("utilityPreview.annotate"));
    EXPECT_EQ(symbolOf(screenshot.topLeftButton()), QStringLiteral("pencil"));
    EXPECT_EQ(screenshot.topLeftButton()->toolTip(), QStringLiteral("Annotate"));
    EXPECT_EQ(screenshot.thumbnailButton()->accessibleName(), QStringLiteral("Open screenshot"));
    EXPECT_EQ(screenshot.folderButton()->toolTip(), QStringLiteral("Show in Files"));
    // The buttons sit 8 in from their corners; the thumbnail fills the card less 6.
    EXPECT_EQ(screenshot.topLeftButton()->geometry(), QRect(8, 8, 30, 30));
    // 38 is the button's 30 plus the inset of 8, which puts the left edge at 272.
    EXPECT_EQ(screenshot.closeButton()->geometry(), QRect(310 - 38, 8, 30, 30));
    EXPECT_EQ(screenshot.deleteButton()->geometry(), QRect(8, 190 - 38, 30, 30));
    EXPECT_EQ(screenshot.folderButton()->geometry(), QRect(310 - 38, 190 - 38, 30, 30));
    // Insets of 6 on both sides leave 310 - 12 = 298 by 190 - 12 = 178.
    EXPECT_EQ(screenshot.thumbnailButton()->geometry(), QRect(6, 6, 298, 178));
    saveScreenshot(screenshot, "utility-preview-card");

    UtilityFloatingPreview recording(captureAt(folder_.filePath(QStringLiteral("clip.mp4")), UtilityMediaKind::recording),
                                     recordingActions());
    recording.resize(310, 190);
    EXPECT_EQ(recording.topLeftButton()->objectName(), QStringLiteral("utilityPreview.open"));
    EXPECT_EQ(symbolOf(recording.topLeftButton()), QStringLiteral("play.fill"));
    EXPECT_EQ(recording.thumbnailButton()->accessibleName(), QStringLiteral("Open recording"));
    // Nothing signals that no load was started, so the test gives a mistaken one some time to
    // arrive.
    QTest::qWait(50);
    EXPECT_FALSE(recording.image());  // recordings are never decoded
    saveScreenshot(recording, "utility-preview-card-recording");

    // Each button reaches its own action; the thumbnail opens for both kinds.
    recording.topLeftButton()->click();
    recording.thumbnailButton()->click();
    screenshot.thumbnailButton()->click();
    screenshot.topLeftButton()->click();
    screenshot.closeButton()->click();
    screenshot.deleteButton()->click();
    screenshot.folderButton()->click();
    // The first three entries come from the recording's top left button, the recording's thumbnail
    // and the screenshot's thumbnail, in that order.
    EXPECT_EQ(calls, (QStringList{"open", "open", "open", "annotate", "close", "remove", "reveal"}));
}

TEST_F(FloatingPreviewTest, AMissingFileShowsThePlaceholderAndANewItemDropsTheOldLoad) {
    // This file is never written, so the load ends without an image.
    UtilityFloatingPreview preview(captureAt(folder_.filePath(QStringLiteral("deleted.png"))), recordingActions());
    bool loaded = false;
    // The constructor has already started the load; the test relies on the signal coming later,
    // while waitUntil() runs.
    QObject::connect(&preview, &UtilityFloatingPreview::thumbnailLoaded, [&] { loaded = true; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_FALSE(preview.image());

    const QString first = folder_.filePath(QStringLiteral("first.png"));
    const QString second = folder_.filePath(QStringLiteral("second.png"));
    // The two pictures differ in both size and colour, so either check below would reveal the
    // wrong one.
    writeImage(first, QSize(1200, 600), Qt::red);
    writeImage(second, QSize(300, 300), Qt::green);
    preview.setItem(captureAt(first));
    preview.setItem(captureAt(second));  // the first load must not land on the second capture
    ASSERT_TRUE(waitUntil([&] { return preview.image().has_value(); }));
    // An image is already there; the extra wait gives a late first load the chance to overwrite
    // it.
    QTest::qWait(100);
    // 300 is below the limit of 620, and smaller pictures are not enlarged.
    EXPECT_EQ(preview.image()->size(), QSize(300, 300));
    EXPECT_EQ(preview.image()->pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(FloatingPreviewTest, OnlyTheRoundPartOfAButtonTakesAClick) {
    UtilityFloatingPreview preview(captureAt(folder_.filePath(QStringLiteral("x.png"))), recordingActions());
    preview.resize(310, 190);
    preview.show();
    // The button's centre is (15, 15) and its radius 15. This point is about 19.8 away, inside the
    // square but outside the circle.
    QTest::mouseClick(preview.closeButton(), Qt::LeftButton, {}, QPoint(1, 1));  // the square's corner
    EXPECT_TRUE(calls.isEmpty());
    QTest::mouseClick(preview.closeButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(calls, QStringList{"close"});
}

}  // namespace
}  // namespace brimvale
