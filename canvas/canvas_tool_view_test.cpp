#include "canvas/canvas_tool_view.h"

#include "canvas/canvas_document_store.h"
#include "canvas/canvas_page_answer_test_support.h"
#include "canvas/canvas_web_tool_host.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/localization/app_language_model.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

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
    const auto shown = [&](const QString& expression) { return canvas_testing::pageAnswer(host, expression); };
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

// A damaged document's notice names it by the title it went by, not only by the copy (whose name is
// the document's id), in the application's language; one whose title is lost is named by its copy.
TEST(CanvasToolView, TheNoticeOfADamagedDocumentNamesItsTitle) {
    struct Case {
        AppLanguage language;
        const char* titled;    // with "%1" for the copy
        const char* untitled;  // with "%1" for the copy
    };
    const Case cases[] = {
        {AppLanguage::english,
         "“Garden plan” could not be read and was set aside as “%1”. The other documents are listed as before.",
         "A document could not be read and was set aside as “%1”. The other documents are listed as before."},
        {AppLanguage::simplifiedChinese, "“Garden plan”无法读取，已另存为“%1”。其他文稿照常列出。",
         "有一个文稿无法读取，已另存为“%1”。其他文稿照常列出。"},
    };
    for (const CanvasToolKind kind : {CanvasToolKind::mindMap, CanvasToolKind::whiteboard}) {
        for (const Case& c : cases) {
            const std::string where = canvasToolRawValue(kind).toStdString() + " in " +
                                      AppLanguage(c.language).rawValue().toStdString();
            SCOPED_TRACE(where);
            testing::TemporaryHome home;  // first: the language chosen is kept in its settings
            testing::TestLanguages appLanguage;
            appLanguage.use(c.language);
            const QString root = home.path() + QStringLiteral("/Storage");
            const QString cacheRoot = home.path() + QStringLiteral("/cache");
            CanvasDocumentStore store(root, kind, cacheRoot);
            const QByteArray map =
                R"({"format":"brimvale.mindmap","title":"Garden plan","root":{"id":"r","text":"Garden","children":[]}})";
            const QByteArray board = R"({"format":"brimvale.whiteboard","title":"Garden plan","elements":[]})";
            const QString titled = QStringLiteral("5f0c9a1e2b7d4c3f8e6a1b2c3d4e5f60");
            const QString lost = QStringLiteral("0d1e2f3a4b5c6d7e8f90a1b2c3d4e5f6");
            store.write(titled, QString::fromUtf8(kind == CanvasToolKind::mindMap ? map : board),
                        {{"title", "Garden plan"}}, std::nullopt);
            ASSERT_EQ(store.list().size(), 1u);
            for (const auto& [id, bytes] : {std::pair{titled, QByteArray(200, '\0')},
                                            std::pair{lost, QByteArray("{\"format\":")}}) {
                QFile file(store.directory() + QLatin1Char('/') + id + QStringLiteral(".json"));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            }

            FakePasteboard pasteboard;
            CanvasServices services;
            services.panels = std::make_shared<FakeCanvasPanels>();
            services.pasteboard = &pasteboard;
            services.cacheRoot = cacheRoot;
            CanvasWebToolHost host(kind, root, std::nullopt, QStringLiteral(":/web"), services);
            CanvasToolView page(host);
            page.resize(880 - 230, 620);
            page.show();
            ASSERT_TRUE(testing::waitUntil([&] { return page.notice()->sentence().count(u'\n') == 1; },
                                           std::chrono::seconds(90)))
                << page.notice()->sentence().toStdString();
            const auto copyOf = [&](const QString& id) {
                const QStringList copies =
                    QDir(store.directory()).entryList({id + QStringLiteral(".corrupt-*.json")});
                return copies.size() == 1 ? QDir(store.directory()).filePath(copies.front()) : QString();
            };
            QStringList expected = {QString::fromUtf8(c.titled).arg(copyOf(titled)),
                                    QString::fromUtf8(c.untitled).arg(copyOf(lost))};
            QStringList said = page.notice()->sentence().split(u'\n');
            std::sort(expected.begin(), expected.end());
            std::sort(said.begin(), said.end());
            EXPECT_EQ(said.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
            for (const QSize size : {QSize(880 - 230, 620), QSize(1024 - 230, 700)}) {
                page.resize(size);
                QTest::qWait(500);
                testing::keepScreenshot(page.screen()->grabWindow(page.winId()).toImage(),
                                        QStringLiteral("canvas-damaged-%1-%2-%3")
                                            .arg(canvasToolRawValue(kind), AppLanguage(c.language).rawValue())
                                            .arg(size.width() + 230));
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
