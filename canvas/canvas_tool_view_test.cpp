#include "canvas/canvas_tool_view.h"

#include "canvas/canvas_web_tool_host.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(CanvasToolView, ShowingThePageLoadsItInTheWindowsLanguageAndKeepsTheViewBetweenVisits) {
    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    CanvasServices services;
    services.panels = std::make_shared<FakeCanvasPanels>();
    services.pasteboard = &pasteboard;
    services.cacheRoot = home.path() + QStringLiteral("/cache");
    CanvasWebToolHost host(CanvasToolKind::excel, home.path() + QStringLiteral("/Storage"), std::nullopt,
                           QStringLiteral(":/web"), services);
    EXPECT_FALSE(host.loaded());

    auto page = std::make_unique<CanvasToolView>(host);
    EXPECT_EQ(page->objectName(), QStringLiteral("excelWorkspace"));
    EXPECT_EQ(CanvasToolView::accessibilityIdentifier(CanvasToolKind::powerPoint), QStringLiteral("powerpointWorkspace"));
    page->setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    page->resize(1100, 720);
    page->show();
    ASSERT_TRUE(host.loaded());
    EXPECT_EQ(host.language(), QStringLiteral("zh-Hant"));
    EXPECT_TRUE(host.activePage()->query().contains(QStringLiteral("lang=zh-Hant")));
    ASSERT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)));
    const QUrl loaded = *host.activePage();

    // A locale that maps to the same language changes nothing; another passes its code on.
    page->setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::HongKong));
    EXPECT_EQ(*host.activePage(), loaded);
    page->setLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(host.language(), QStringLiteral("en"));
    EXPECT_EQ(*host.activePage(), loaded);

    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTest::qWait(800);
        page->screen()->grabWindow(page->winId()).toImage().save(folder + QStringLiteral("/canvas-tool-view.png"));
    }

    // Leaving the page keeps the web view with its host; coming back shows the same page.
    QWebEngineView* view = host.webView();
    page.reset();
    ASSERT_NE(host.webView(), nullptr);
    EXPECT_EQ(host.webView(), view);
    CanvasToolView again(host);
    again.show();
    EXPECT_EQ(host.webView()->parentWidget(), &again);
    EXPECT_EQ(*host.activePage(), loaded);
}

}  // namespace
}  // namespace brimvale
