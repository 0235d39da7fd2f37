// Under icewm on a 1280 × 800 screen (the test process's own desktop). Places are read from the X
// server, not from Qt.
#include "foundation/controls/hidden_windows.h"

#include "foundation/controls/work_area_fit.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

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

// Windows hidden for a moment come back exactly where they stood: one the window manager placed
// (which Qt maps again with no place of its own), one the program moved, and a dialog over it,
// while the manager has other windows to place them beside.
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
    QWidget stays;
    stays.setWindowTitle(QStringLiteral("Stays"));
    stays.resize(400, 300);
    stays.move(40, 420);
    for (QWidget* window : {&placedByTheManager, &moved, &stays}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    std::vector<std::pair<QWidget*, WindowOnScreen>> before;
    for (QWidget* window :
         {static_cast<QWidget*>(&placedByTheManager), &moved, static_cast<QWidget*>(&sheet)}) {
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
