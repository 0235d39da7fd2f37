#include "canvas/canvas_tool_view.h"

#include "canvas/canvas_web_tool_host.h"
#include "core/run_sync.h"
#include "foundation/localization/app_language_model.h"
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

TEST(CanvasToolView, ShowingThePageLoadsItInTheAppsLanguageAndKeepsTheViewBetweenVisits) {
    testing::TemporaryHome home;
    AppLanguageModel appLanguage;
    appLanguage.setLanguage(AppLanguage::traditionalChinese);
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
    EXPECT_EQ(CanvasToolView::accessibilityIdentifier(CanvasToolKind::powerPoint),
              QStringLiteral("powerpointWorkspace"));
    // The desktop's language is not the one chosen in the application.
    page->setLocale(QLocale(QLocale::French, QLocale::France));
    page->resize(1100, 720);
    page->show();
    ASSERT_TRUE(host.loaded());
    EXPECT_EQ(host.language(), QStringLiteral("zh-Hant"));
    EXPECT_TRUE(host.activePage()->query().contains(QStringLiteral("lang=zh-Hant")));
    ASSERT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)));
    const QUrl loaded = *host.activePage();

    // A switch of the application's language reaches the page without a reload, down to the
    // office editor's inner frame.
    appLanguage.setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_TRUE(testing::waitUntil([&] { return host.language() == QStringLiteral("zh-Hans"); }));
    EXPECT_EQ(*host.activePage(), loaded);
    const auto shown = [&](const QString& expression) { return runSync(host.bridge().evaluate(expression)); };
    EXPECT_TRUE(testing::waitUntil([&] {
        return shown(QStringLiteral(
                         "document.getElementById('editor').contentWindow.document.getElementById('tabs')"
                         ".textContent"))
            .contains(QStringLiteral("添加工作表"));
    })) << shown(QStringLiteral("document.getElementById('editor').contentWindow.document.body.textContent"))
               .toStdString();
    EXPECT_EQ(shown(QStringLiteral("document.getElementById('newFile').textContent")),
              QStringLiteral("\"新建\""));
    appLanguage.setLanguage(AppLanguage::english);
    EXPECT_TRUE(testing::waitUntil([&] { return host.language() == QStringLiteral("en"); }));
    EXPECT_EQ(*host.activePage(), loaded);

    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTest::qWait(800);
        page->screen()
            ->grabWindow(page->winId())
            .toImage()
            .save(folder + QStringLiteral("/canvas-tool-view.png"));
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
