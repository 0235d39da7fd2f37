// Under icewm on a 1280 × 800 screen (the test process's own desktop), whose panel takes the foot
// of the screen from the work area.
#include "foundation/controls/work_area_fit.h"

#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using testing::describeRect;
using testing::waitUntil;
using testing::windowOnScreen;

// A dialog larger than the work area, or placed beside it, is shown whole within it, frame and
// title bar included; one that fits where it is asked to be stays there.
TEST(WorkAreaFit, EveryDialogIsShownWholeWithinTheWorkArea) {
    const WorkAreaFit fitting;
    struct Case {
        const char* why;
        QRect asked;
        bool staysAsAsked;
    };
    const Case cases[] = {
        {"taller and wider than the screen", QRect(0, 0, 1600, 1200), false},
        {"above the top edge", QRect(200, -60, 600, 400), false},
        {"past the bottom right corner", QRect(1000, 600, 600, 400), false},
        {"already inside", QRect(300, 200, 500, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Sheet"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addStretch();
        dialog.setGeometry(c.asked);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect area = dialog.screen()->availableGeometry();
        // Framed by the window manager (taller than its contents), and wholly within the area.
        std::optional<QRect> frame;
        // Qt learns a frame's margins when the window is reparented and may keep none if the
        // frame is sized only afterwards, so its own idea of the frame does not tell whether the
        // title bar is on the screen: the X server's does.
        EXPECT_TRUE(waitUntil([&] {
            const auto shown = windowOnScreen(dialog);
            frame = shown ? std::optional<QRect>(shown->frame) : std::nullopt;
            return frame && frame->height() > dialog.height() && area.contains(*frame);
        })) << "frame "
            << (frame ? describeRect(*frame) : std::string("unknown")) << " in " << describeRect(area);
        if (c.staysAsAsked) {
            EXPECT_EQ(dialog.size(), c.asked.size());
        }
    }
}

}  // namespace
}  // namespace brimvale
