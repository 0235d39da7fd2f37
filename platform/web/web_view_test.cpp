#include "platform/web/web_view.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The view as the window uses it, counting the times its page handed the keyboard back.
class WatchedWebView : public WebView {
public:
    using WebView::WebView;
    int handBacks = 0;

protected:
    bool focusNextPrevChild(bool next) override {
        ++handBacks;
        return WebView::focusNextPrevChild(next);
    }
};

// A field, a web view whose page has nothing to focus (Tab leaves it at once) and a field, in an
// active window.
class WebViewTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        view = new WatchedWebView(&window);
        layout->addWidget(before);
        layout->addWidget(view);
        page = new QWebEnginePage(&profile, view);
        view->setPage(page);
        int loaded = 0;
        QObject::connect(page, &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok ? 1 : -1; });
        page->setHtml(QStringLiteral("<!doctype html><p>Words and no controls.</p>"));
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(testing::waitUntil([&] { return loaded != 0; }, std::chrono::seconds(60)));
        ASSERT_EQ(loaded, 1);
        // Made once the page has made its widget, which takes its place in the window's Tab order
        // then: the field after the view comes after it.
        after = new QLineEdit(&window);
        layout->addWidget(after);
    }
    void TearDown() override {
        delete view;  // the page goes with it, before the profile
    }

    // Gives the view the keyboard and presses Tab (Shift+Tab for `backwards`) in it.
    void tabInView(bool backwards) {
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(testing::waitUntil([&] { return view->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }

    QWebEngineProfile profile;  // off the record: nothing on disk
    QWidget window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* before = nullptr;
    WatchedWebView* view = nullptr;
    QLineEdit* after = nullptr;
    QWebEnginePage* page = nullptr;
};

TEST_F(WebViewTabTest, TabPastThePageGoesOnToTheNextControlAndShiftTabToThePrevious) {
    tabInView(false);
    EXPECT_TRUE(testing::waitUntil([&] { return after->hasFocus(); }))
        << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    tabInView(true);
    EXPECT_TRUE(testing::waitUntil([&] { return before->hasFocus(); }))
        << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// The page answers the key in its own process: the user may have clicked elsewhere by then.
TEST_F(WebViewTabTest, AHandBackAfterTheKeyboardLeftMovesNothing) {
    for (const bool backwards : {false, true}) {
        const int handBacks = view->handBacks;
        tabInView(backwards);
        QLineEdit* clicked = backwards ? after : before;  // where the page's answer would not take it
        clicked->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(testing::waitUntil([&] { return view->handBacks > handBacks; }))
            << "the page never answered";
        QApplication::processEvents();
        EXPECT_TRUE(clicked->hasFocus())
            << (backwards ? "Shift+Tab" : "Tab") << ": the keyboard moved on to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
}


}  // namespace
}  // namespace brimvale
