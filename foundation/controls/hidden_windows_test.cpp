// Under icewm on a 1280 × 800 screen (the test process's own desktop). Places are read from the X
// server, not from Qt.
#include "foundation/controls/hidden_windows.h"

#include "foundation/controls/work_area_fit.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using testing::activeWindow;
using testing::describeIds;
using testing::stackedAmong;
using testing::waitUntil;
using testing::windowOnScreen;
using testing::WindowOnScreen;

// `window` as the X server shows it once the window manager has framed it and left it still.
std::optional<WindowOnScreen> settled(const QWidget& window) {
    std::optional<WindowOnScreen> last;
    int still = 0;
    waitUntil([&] {
        const std::optional<WindowOnScreen> now = windowOnScreen(window);
        still = now && last && now->frame == last->frame ? still + 1 : 0;
        last = now;
        return still >= 5;
    });
    return last;
}

// Moves `window` as the window manager moves a window dragged by its title: from outside the
// program, which is told only of the new place.
void dragTo(const QWidget& window, const QPoint& frameAt) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("windowmove"), QString::number(window.winId()),
                                 QString::number(frameAt.x()), QString::number(frameAt.y())}),
              0);
}

std::vector<unsigned long> idsOf(const std::vector<QWidget*>& windows) {
    std::vector<unsigned long> ids;
    for (const QWidget* window : windows) {
        ids.push_back(window->winId());
    }
    return ids;
}

// Windows hidden for a moment come back exactly where they stood: one the window manager placed
// (which Qt maps again with no place of its own), one the program moved, a dialog over it, and
// one the user dragged partly past the work area's edge (which the work-area fit would pull back
// in), while the manager has other windows to place them beside.
TEST(HiddenWindows, EveryWindowComesBackWhereItStood) {
    const WorkAreaFit placing;  // as the application makes it
    QWidget placedByTheManager;
    placedByTheManager.setWindowTitle(QStringLiteral("Placed by the manager"));
    placedByTheManager.resize(700, 500);
    QWidget moved;
    moved.setWindowTitle(QStringLiteral("Moved"));
    moved.resize(500, 360);
    moved.move(600, 260);
    QDialog sheet(&moved);
    sheet.setFixedSize(300, 200);
    QWidget pastTheEdge;
    pastTheEdge.setWindowTitle(QStringLiteral("Past the edge"));
    pastTheEdge.resize(360, 240);
    WorkAreaFit::keepWithin(&pastTheEdge, WorkAreaFit::Placement::asPlaced);
    QWidget stays;
    stays.setWindowTitle(QStringLiteral("Stays"));
    stays.resize(400, 300);
    stays.move(40, 420);
    for (QWidget* window : {&placedByTheManager, &moved, &stays, &pastTheEdge}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(settled(pastTheEdge).has_value());
    const QRect area = pastTheEdge.screen()->availableGeometry();
    dragTo(pastTheEdge, QPoint(area.right() - 200, area.bottom() - 120));
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<WindowOnScreen> seen = windowOnScreen(pastTheEdge);
        return seen && !area.contains(seen->frame);
    })) << "the window manager kept the window on the work area";
    std::vector<std::pair<QWidget*, WindowOnScreen>> before;
    for (QWidget* window :
         {static_cast<QWidget*>(&placedByTheManager), &moved, static_cast<QWidget*>(&sheet), &pastTheEdge}) {
        const std::optional<WindowOnScreen> seen = settled(*window);
        ASSERT_TRUE(seen.has_value()) << window->windowTitle().toStdString();
        before.emplace_back(window, *seen);
    }

    HiddenWindows hidden;
    for (const auto& [window, seen] : before) {
        hidden.hide(window);
    }
    ASSERT_TRUE(hidden.anyHidden());
    ASSERT_TRUE(waitUntil([&] { return !windowOnScreen(placedByTheManager) && !windowOnScreen(moved); }));
    hidden.showAgain();
    EXPECT_TRUE(hidden.empty());
    for (const auto& [window, seen] : before) {
        const std::optional<WindowOnScreen> after = settled(*window);
        ASSERT_TRUE(after.has_value()) << window->windowTitle().toStdString();
        EXPECT_EQ(after->frame, seen.frame)
            << after->describe().toStdString() << ", was " << seen.describe().toStdString();
    }
}

// Windows hidden for a moment come back in the order they were stacked, with the one that was
// active active again, though it was not the last the window manager mapped: the manager stacks
// each window it maps on top and hands it the keyboard. The order and the active window are
// read from the X server.
TEST(HiddenWindows, TheyComeBackInTheirStackingOrderWithTheActiveOneActive) {
    QWidget front;
    front.setWindowTitle(QStringLiteral("Front"));
    front.resize(500, 400);
    front.move(300, 120);
    QWidget middle;
    middle.setWindowTitle(QStringLiteral("Middle"));
    middle.resize(500, 400);
    middle.move(200, 80);
    QWidget back;
    back.setWindowTitle(QStringLiteral("Back"));
    back.resize(500, 400);
    back.move(100, 40);
    // Shown front first: the manager stacks them the other way round until told otherwise.
    const std::vector<QWidget*> shown{&front, &middle, &back};
    for (QWidget* window : shown) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    for (QWidget* window : {&back, &middle, &front}) {
        window->raise();
    }
    front.activateWindow();
    const std::vector<unsigned long> order = idsOf({&back, &middle, &front});
    ASSERT_TRUE(waitUntil([&] { return stackedAmong(order) == order && activeWindow() == front.winId(); }))
        << describeIds(stackedAmong(order)) << ", active 0x" << std::hex << activeWindow();

    HiddenWindows hidden;
    for (QWidget* window : shown) {
        hidden.hide(window);
    }
    ASSERT_TRUE(waitUntil([&] { return stackedAmong(order).empty(); }));
    hidden.showAgain();
    EXPECT_TRUE(waitUntil([&] { return stackedAmong(order) == order && activeWindow() == front.winId(); }))
        << "stacked " << describeIds(stackedAmong(order)) << ", was " << describeIds(order) << "; active 0x"
        << std::hex << activeWindow() << ", was 0x" << front.winId();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&front)) << "the keys go elsewhere";
}

// A window shown again by someone else meanwhile, or gone, is no longer counted as hidden.
TEST(HiddenWindows, AWindowShownAgainOrGoneIsNoLongerHidden) {
    HiddenWindows hidden;
    auto gone = std::make_unique<QWidget>();
    QWidget shownAgain;
    gone->show();
    shownAgain.show();
    hidden.hide(gone.get());
    hidden.hide(&shownAgain);
    EXPECT_TRUE(hidden.anyHidden());
    gone.reset();
    shownAgain.show();
    EXPECT_FALSE(hidden.anyHidden());
    hidden.showAgain();
    EXPECT_TRUE(shownAgain.isVisible());
}

}  // namespace
}  // namespace brimvale
