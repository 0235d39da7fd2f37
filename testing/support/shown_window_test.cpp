#include "testing/support/shown_window.h"

#include "testing/support/wait_until.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Every size the window system reports for a window.
class Reports : public QObject {
public:
    explicit Reports(QWindow& window) { window.installEventFilter(this); }

    std::vector<QSize> sizes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && event->spontaneous()) {
            sizes.push_back(static_cast<const QResizeEvent*>(event)->size());
        }
        return QObject::eventFilter(watched, event);
    }
};

std::string listed(const std::vector<QSize>& sizes) {
    std::string text;
    for (const QSize size : sizes) {
        text += std::to_string(size.width()) + "x" + std::to_string(size.height()) + " ";
    }
    return text;
}

// A window hidden and shown again at once, again and again, as a test hides a page and shows it
// in the next language: every showing is mapped and exposed. A map asked for while the window
// manager still held the window from its last showing was taken back by the manager's late
// withdrawal, and the window stayed hidden however long the test waited.
TEST(ShownWindow, AWindowShownAgainRightAfterItsHideIsExposedEveryTime) {
    QWidget window;
    window.resize(650, 500);
    for (int showing = 0; showing < 50; ++showing) {
        SCOPED_TRACE(showing);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowSystemPatienceMs));
        window.hide();
        ASSERT_TRUE(testing::waitUntil([&] { return !window.windowHandle()->isExposed(); }));
    }
}

// Resized again and again, the window hears nothing more of an earlier size once the call for a
// later one has returned: what the window manager reports from then until it reports the next
// size asked for is of that size only. The first call takes the answer to the mapping.
TEST(ResizeShownWindow, NoEarlierSizeIsReportedAfterItReturns) {
    QWidget window;
    window.resize(820, 640);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    Reports reports(*window.windowHandle());
    ASSERT_TRUE(testing::resizeShownWindow(window, {700, 640}));
    for (const QSize size : {QSize(699, 640), QSize(1100, 500), QSize(699, 640), QSize(700, 640)}) {
        reports.sizes.clear();
        ASSERT_TRUE(testing::resizeShownWindow(window, size));
        EXPECT_EQ(window.size(), size);
        ASSERT_TRUE(testing::waitUntil([&] {
            return std::find(reports.sizes.begin(), reports.sizes.end(), size) != reports.sizes.end();
        })) << "never reported: "
            << listed(reports.sizes);
        for (const QSize reported : reports.sizes) {
            EXPECT_EQ(reported, size) << "reported on the way to " << size.width() << "x" << size.height()
                                      << ": " << listed(reports.sizes);
        }
    }
}

TEST(ResizeShownWindow, NamesTheSizeTheWindowKeptWhenItCannotTakeTheOneAskedFor) {
    QWidget window;
    window.setMinimumSize(400, 300);
    window.resize(500, 400);
    window.show();
    const ::testing::AssertionResult result = testing::resizeShownWindow(window, {300, 200});
    EXPECT_FALSE(result);
    EXPECT_STREQ(result.message(), "the window is 400x300, not the 300x200 asked for: its least size was 400x300");
}

TEST(ResizeShownWindow, AHiddenWindowAndAChildTakeTheSizeAtOnce) {
    QWidget hidden;
    EXPECT_TRUE(testing::resizeShownWindow(hidden, {320, 240}));
    EXPECT_EQ(hidden.size(), QSize(320, 240));

    QWidget parent;
    parent.resize(400, 300);
    auto* child = new QWidget(&parent);
    parent.show();
    EXPECT_TRUE(testing::resizeShownWindow(*child, {120, 80}, std::chrono::milliseconds(0)));
    EXPECT_EQ(child->size(), QSize(120, 80));
}

}  // namespace
}  // namespace brimvale
