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

// Counts the keyboard's arrivals at and departures from a widget.
class FocusCounter : public QObject {
public:
    FocusCounter(int& entries, int& leaves) : entries_(entries), leaves_(leaves) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        entries_ += event->type() == QEvent::FocusIn ? 1 : 0;
        leaves_ += event->type() == QEvent::FocusOut ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }

private:
    int& entries_;
    int& leaves_;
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
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(load(QStringLiteral("<!doctype html><p>Words and no controls.</p>")));
        // Made once the page has made its widget, which takes its place in the window's Tab order
        // then: the field after the view comes after it.
        after = new QLineEdit(&window);
        layout->addWidget(after);
    }
    void TearDown() override {
        delete view;  // the page goes with it, before the profile
    }

    // Whether the page loaded `html`.
    bool load(const QString& html) {
        int loaded = 0;
        const QObject listening;
        QObject::connect(page, &QWebEnginePage::loadFinished, &listening,
                         [&loaded](bool ok) { loaded = ok ? 1 : -1; });
        page->setHtml(html);
        return testing::waitUntil([&] { return loaded != 0; }, std::chrono::seconds(60)) && loaded == 1;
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

// Entered by Tab, a page of words keeps the keyboard as a whole once, without it being taken away
// and given again as for a page whose control was not ready.
TEST_F(WebViewTabTest, TabIntoAPageOfWordsGivesItTheKeyboardOnce) {
    int entries = 0;
    int leaves = 0;
    FocusCounter counter(entries, leaves);
    ASSERT_NE(view->focusProxy(), nullptr);
    view->focusProxy()->installEventFilter(&counter);
    before->setFocus(Qt::TabFocusReason);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing::waitUntil([&] { return view->focusProxy()->hasFocus(); }));
    EXPECT_TRUE(view->findingWhereTheKeyboardLanded());
    ASSERT_TRUE(testing::waitUntil([&] { return !view->findingWhereTheKeyboardLanded(); }))
        << "the page never said where the keyboard is";
    QApplication::processEvents();
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(view->focusProxy()->hasFocus());
}

// A page whose link is there when Tab comes is entered on it.
TEST_F(WebViewTabTest, TabIntoAPageWithALinkLandsOnTheLink) {
    ASSERT_TRUE(load(QStringLiteral("<!doctype html><p>Words and <a id=l href='#x'>a link</a>.</p>")));
    before->setFocus(Qt::TabFocusReason);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing::waitUntil([&] { return !view->findingWhereTheKeyboardLanded(); }));
    QString active;
    page->runJavaScript(QStringLiteral("document.activeElement ? document.activeElement.id : ''"),
                        [&active](const QVariant& id) { active = id.toString() + u'.'; });
    ASSERT_TRUE(testing::waitUntil([&] { return !active.isEmpty(); }));
    EXPECT_EQ(active, QStringLiteral("l."));
}

}  // namespace
}  // namespace brimvale
