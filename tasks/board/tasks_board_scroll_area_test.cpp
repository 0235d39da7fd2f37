#include "tasks/board/tasks_board_scroll_area.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// While the board shows, its filter sees every event of the application. Those of a web view in
// another window (what the engine posts to its scene item, keys typed into it) pass untouched:
// under the sanitizers a call on the scene item stopped the application.
TEST(TasksBoardScrollAreaBesideAWebView, TheWebViewsEventsPassTheBoardUntouched) {
    TasksBoardScrollArea board;
    auto* content = new QLabel(QStringLiteral("A wide board"));
    board.setWidget(content);
    board.setContentWidth(2000);
    board.resize(400, 300);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));

    QWebEngineView web;
    bool loaded = false;
    QObject::connect(&web, &QWebEngineView::loadFinished, &web, [&loaded](bool ok) { loaded = ok; });
    web.setHtml(QStringLiteral("<textarea id=t autofocus></textarea>"));
    web.resize(300, 200);
    web.show();
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    web.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return web.isActiveWindow() && web.focusProxy() != nullptr; }));
    web.focusProxy()->setFocus();

    // The view draws through a scene whose item is an object of the web engine's own, with no type
    // information; the engine posts it events.
    auto* scene = qobject_cast<QQuickWidget*>(web.focusProxy());
    ASSERT_NE(scene, nullptr);
    QObject* item = scene->rootObject();
    ASSERT_NE(item, nullptr);
    QCoreApplication::postEvent(item, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Space is the board's own key: typed into the view, it stays the view's.
    QTest::keyClick(web.focusProxy(), Qt::Key_Space);
    EXPECT_FALSE(board.spaceHeld());
}

}  // namespace
}  // namespace brimvale
