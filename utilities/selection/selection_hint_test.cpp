/*
 * Runs selectionHint over a table of modes, selections and purposes and compares the whole
 * returned string. The expected texts are the English source phrases, so the rows hold as long as
 * localizedStringForAppLanguage gives those back in the language the test runs in.
 */
#include "utilities/selection/selection_hint.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SelectionHint, SaysWhatToDoInEachModeAndCountsPixels) {
    // `purpose` stands last and has a default, so rows for a capture leave it out and just the
    // recording rows name it.
    struct Case {
        CaptureMode mode;
        bool captureOnRelease;
        QRectF selection;
        double scale;
        std::optional<WindowCandidate> hovered;
        QString expected;
        SelectionPurpose purpose = SelectionPurpose::capture;
    };
    // In the second row 10.25 × 2 = 20.5 and 20.75 × 2 = 41.5 become 21 and 42; rounding halves to
    // even would give 20 for the first, so this row pins the rule. The third row is 1.5 wide,
    // under the limit of 2, and its height of 80 does not change the prompt.
    const Case cases[] = {
        {CaptureMode::area, false, QRectF(0, 0, 100.4, 50), 2, std::nullopt,
         QStringLiteral("201 × 100 px · Return to capture · Esc to cancel")},
        {CaptureMode::area, true, QRectF(3, 4, 10.25, 20.75), 2, std::nullopt,
         QStringLiteral("21 × 42 px · Release to capture · Esc to cancel")},
        {CaptureMode::area, false, QRectF(3, 4, 1.5, 80), 1, std::nullopt,
         QStringLiteral("Drag to select an area · Esc to cancel")},
        {CaptureMode::window, false, QRectF(), 1, std::nullopt,
         QStringLiteral("Select a window · Click to capture · Esc to cancel")},
        {CaptureMode::window, false, QRectF(0, 0, 50, 50), 1,
         WindowCandidate{7, QRectF(0, 0, 50, 50), QStringLiteral("Notes")},
         QStringLiteral("Notes · Click to capture · Esc to cancel")},
        // A window with an empty title keeps it empty rather than asking to select one.
        {CaptureMode::window, false, QRectF(0, 0, 50, 50), 1,
         WindowCandidate{7, QRectF(0, 0, 50, 50), QString()},
         QStringLiteral(" · Click to capture · Esc to cancel")},
        {CaptureMode::display, false, QRectF(0, 0, 50, 50), 1, std::nullopt,
         QStringLiteral("Click a display to capture · Esc to cancel")},
        // A recording's overlays say what the click or the key does for it.
        {CaptureMode::window, false, QRectF(0, 0, 50, 50), 1,
         WindowCandidate{7, QRectF(0, 0, 50, 50), QStringLiteral("Notes")},
         QStringLiteral("Notes · Click to record · Esc to cancel"), SelectionPurpose::recording},
        {CaptureMode::display, false, QRectF(0, 0, 50, 50), 1, std::nullopt,
         QStringLiteral("Click a display or press Return to record · Esc to cancel"),
         SelectionPurpose::recording},
        {CaptureMode::area, false, QRectF(0, 0, 100.4, 50), 2, std::nullopt,
         QStringLiteral("201 × 100 px · Return to record · Esc to cancel"), SelectionPurpose::recording},
        {CaptureMode::area, false, QRectF(3, 4, 1.5, 80), 1, std::nullopt,
         QStringLiteral("Drag to select an area · Esc to cancel"), SelectionPurpose::recording},
    };
    // EXPECT_EQ does not stop the loop, so one run reports each failing row; the expected string
    // in the message tells which row it was.
    for (const Case& c : cases) {
        EXPECT_EQ(selectionHint(c.mode, c.captureOnRelease, c.selection, c.scale, c.hovered, c.purpose),
                  c.expected);
    }
}

}  // namespace
}  // namespace brimvale
