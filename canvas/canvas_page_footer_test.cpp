// Every tool page's footer speaks the page's language: a sentence said before a live change of
// language is said again in the new one, without waiting for the next edit.
#include "canvas/canvas_office_test_support.h"

namespace brimvale {
namespace {

using namespace office_test;

struct FooterCase {
    CanvasToolKind kind;
    // Runs an edit the page then saves.
    const char* edit;
};

const char* const kOfficeEdit =
    "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
    "document.getElementById('nameField').value = 'Footer'; BV.save(); return true; })()";

TEST(CanvasPageFooter, SavedIsSaidAgainInTheLanguageSwitchedTo) {
    const FooterCase cases[] = {
        {CanvasToolKind::word, kOfficeEdit},
        {CanvasToolKind::excel, kOfficeEdit},
        {CanvasToolKind::powerPoint, kOfficeEdit},
        {CanvasToolKind::mindMap, "(() => { document.getElementById('addChild').click(); return true; })()"},
        {CanvasToolKind::whiteboard,
         "(() => { const title = document.getElementById('titleField'); title.value = 'Plan'; "
         "title.dispatchEvent(new Event('input')); return true; })()"},
    };
    for (const FooterCase& c : cases) {
        OfficePage page(c.kind);
        const std::string tool = canvasToolRawValue(c.kind).toStdString();
        page.evaluate(QString::fromLatin1(c.edit));
        ASSERT_TRUE(testing::waitUntil([&] { return page.status() == u"Saved"; }))
            << tool << ": " << page.status().toStdString();
        for (const auto& [language, saved] :
             {std::pair{"zh-Hans", "已保存"}, std::pair{"zh-Hant", "已儲存"}, std::pair{"en", "Saved"}}) {
            page.host.setLanguage(QString::fromLatin1(language));
            EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QString::fromUtf8(saved); }))
                << tool << " in " << language << ": " << page.status().toStdString();
        }
    }
}

TEST(CanvasPageFooter, APageSentenceWithANameIsSaidAgainWithItsName) {
    OfficePage page(CanvasToolKind::word);
    page.evaluate(QString::fromLatin1(kOfficeEdit));
    ASSERT_TRUE(testing::waitUntil([&] { return page.status() == u"Saved"; }));
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    EXPECT_EQ(
        page.evaluate(QStringLiteral(
            "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
            "document.getElementById('nameField').value = 'Footer'; return BV.save().then(() => 'saved', "
            "(error) => error.message); })()")),
        "A file named “Footer.docx” is already in the library. Type another name, then save again. "
        "Your edits are kept as a draft and are offered again at the next start.");
    // Both sentences are the page's own, so both follow the language.
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() == QStringLiteral(
                                    "文件库中已有名为“Footer.docx”的文件。请输入其他名称，然后再次保存。"
                                    "你的编辑已保留为草稿，下次启动时会再次提供。");
    })) << page.status().toStdString();
    // Still said as a failure.
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('status').classList.contains('error')")),
              true);
    page.screenshots(QStringLiteral("office-footer-name-taken"));
    // A sentence the application gave is shown as it came.
    page.evaluate(QStringLiteral("(() => { BV.status('Report.docx'); return true; })()"));
    page.host.setLanguage(QStringLiteral("zh-Hant"));
    EXPECT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("document.documentElement.lang")) == json("zh-Hant"); }));
    EXPECT_EQ(page.status(), QStringLiteral("Report.docx"));
}

// Export a Copy… over a file that was already there (the user said Yes to replacing it) says
// what was done, with the file's name, and says it again in the language switched to.
TEST(CanvasPageFooter, ACopyExportedOverAFileSaysItWasExported) {
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir elsewhere;
    const QString taken = elsewhere.path() + QStringLiteral("/Memo.docx");
    writeText(taken, "an older memo");
    page.panels->target = taken;
    page.evaluate(QStringLiteral("document.getElementById('exportFile').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("A copy was exported as “Memo.docx”."); }))
        << page.status().toStdString();
    EXPECT_NE(textOf(taken), QStringLiteral("an older memo"));
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("副本已导出为“Memo.docx”。"); }))
        << page.status().toStdString();
    page.screenshots(QStringLiteral("office-footer-copy-exported"));
}

}  // namespace
}  // namespace brimvale
