// Hostile packages and refused saves, as the office pages meet them: a sentence at once, nothing
// parsed that should not be, nothing lost.
#include "canvas/canvas_office_test_support.h"
#include "canvas/nested_entities_fixture.h"
#include "core/error.h"
#include "core/run_sync.h"
#include "foundation/localization/app_language_model.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QUuid>

namespace brimvale {
namespace {

using namespace office_test;

const char* const kDocumentType =
    "This file was not opened: it declares an XML document type, which office documents never do.";
const char* const kOutside = "This file was not opened: it holds parts whose names lead outside of it.";

QByteArray nestedEntityDocument() {
    return nestedEntitiesPrologue() +
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body><w:p><w:r><w:t>&lol9;</w:t></w:r></w:p></w:body></w:document>";
}

class HostilePackages : public ::testing::Test {
protected:
    void SetUp() override {
        plain =
            madeByLibreOffice(soffice, work.path(), QStringLiteral("Plain.docx"),
                              flatDocument("application/vnd.oasis.opendocument.text", {},
                                           "<office:text><text:p>Only words.</text:p></office:text>"),
                              QStringLiteral("docx:MS Word 2007 XML"), work.path() + QStringLiteral("/made"));
    }
    // How long the page took from being handed `file` to saying `sentence`.
    qint64 refusalTime(OfficePage& page, const QString& file, const char* sentence) {
        QElapsedTimer timer;
        timer.start();
        page.handOver(file);
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QString::fromUtf8(sentence); }))
            << page.status().toStdString();
        return timer.elapsed();
    }

    Soffice soffice;
    QTemporaryDir work;
    QString plain;
};

TEST_F(HostilePackages, ADocumentTypeOrPartsNamedOutsideAreRefusedAtOnceWithASentence) {
    OfficePage page(CanvasToolKind::word);
    const QString declared = work.path() + QStringLiteral("/Declared.docx");
    rewritePackage(plain, declared, QStringLiteral("word/document.xml"), nestedEntityDocument());
    const QString climbing = work.path() + QStringLiteral("/Climbing.docx");
    rewritePackage(plain, climbing, QStringLiteral("word/styles.xml"), "<a/>",
                   QStringLiteral("../../styles.xml"));

    EXPECT_LT(refusalTime(page, declared, kDocumentType), 1000);
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current")), nullptr) << "nothing was opened";
    page.screenshots(QStringLiteral("office-refused"));
    EXPECT_LT(refusalTime(page, climbing, kOutside), 1000);
    // The page still answers, and opens a sound file after them.
    page.handOver(plain);
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("BV.state().current?.name ?? ''")) == json("Plain.docx");
    }));

    // In the library the same file is refused when it is opened from the list.
    QFile::copy(declared, page.root() + QStringLiteral("/Word/Declared.docx"));
    page.evaluate(QStringLiteral("BV.openLibraryFile('Plain.docx').catch(() => true)"));
    EXPECT_EQ(page.evaluate(QStringLiteral(
                  "BV.openLibraryFile('Declared.docx').then(() => 'opened', (error) => error.message)")),
              kDocumentType);
}

TEST_F(HostilePackages, ADraftHoldingADocumentTypeIsRefusedByThePageItself) {
    OfficePage page(CanvasToolKind::word);
    const QString declared = work.path() + QStringLiteral("/Declared.docx");
    rewritePackage(plain, declared, QStringLiteral("word/document.xml"), nestedEntityDocument());
    QFile file(declared);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const json kept = {{"format", "brimvale.officeDraft"},
                       {"title", "Declared.docx"},
                       {"name", "Declared.docx"},
                       {"fieldName", "Declared.docx"},
                       {"inLibrary", false},
                       {"version", nullptr},
                       {"modified", "2025-01-02T03:04:05Z"},
                       {"base64", file.readAll().toBase64().toStdString()}};
    writeText(page.root() + QStringLiteral("/Word/.brimvale-drafts/") +
                  QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".json"),
              QByteArray::fromStdString(kept.dump()));
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered")), json({"Declared.docx"}));
    QElapsedTimer timer;
    timer.start();
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QString::fromUtf8(kDocumentType); }))
        << page.status().toStdString();
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(CanvasOfficeSaves, ANameAlreadyInTheLibrarySaysWhatClashesAndKeepsTheEdits) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    madeByLibreOffice(soffice, work.path(), QStringLiteral("Report.docx"),
                      flatDocument("application/vnd.oasis.opendocument.text", {},
                                   "<office:text><text:p>The first report.</text:p></office:text>"),
                      QStringLiteral("docx:MS Word 2007 XML"), page.root() + QStringLiteral("/Word"));
    page.reload();
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('nameField').value = 'Report'; "
                       "const frame = document.getElementById('editor').contentWindow; "
                       "frame.document.querySelector('#page p').textContent = 'A second report.'; "
                       "frame.Editor.dirty = true; return true; })()"));
    page.evaluate(QStringLiteral("document.getElementById('saveFile').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() == QStringLiteral(
                                    "A file named “Report.docx” is already in the library. Type another "
                                    "name, then save again. Your edits are kept as a draft and are offered "
                                    "again at the next start.");
    })) << page.status().toStdString();
    // The library file is as it was, and the edits wait in a draft.
    EXPECT_TRUE(
        zipParts(page.root() + QStringLiteral("/Word/Report.docx"))[QStringLiteral("word/document.xml")]
            .contains("The first report."));
    EXPECT_TRUE(
        testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().drafts")) == json(1); }));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(true));
}

// A library file another program deleted while its page was open: the save says that the file
// is gone, not that its folder refused it, and the draft its edits are kept in says so at the
// next start, in both languages.
TEST(CanvasOfficeSaves, ASaveOfAFileAnotherProgramDeletedSaysTheFileIsGone) {
    OfficePage page(CanvasToolKind::word);
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
        "document.getElementById('nameField').value = 'Memo'; return BV.save().then(() => true); })()"));
    const QString file = page.root() + QStringLiteral("/Word/Memo.docx");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(QFile::remove(file));
    page.typeAtEndOfFirstParagraph(QStringLiteral("Kept words"));
    const json failed = page.evaluate(QStringLiteral("BV.save().then(() => 'saved', (error) => error.message)"));
    ASSERT_TRUE(failed.is_string()) << failed.dump();
    const QString message = QString::fromStdString(failed.get<std::string>());
    EXPECT_TRUE(message.startsWith(QStringLiteral("“Memo.docx” could not be saved: it is no longer in its folder “")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("No such file"))) << message.toStdString();
    page.reload();
    const QString offer = QStringLiteral("document.getElementById('draftBanner').hidden ? '' : "
                                         "document.getElementById('draftText').textContent");
    EXPECT_TRUE(testing::waitUntil([&] {
        return QString::fromStdString(page.evaluate(offer).get<std::string>())
            .contains(QStringLiteral("but that file is gone (moved or deleted)"));
    })) << page.evaluate(offer).dump();
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return QString::fromStdString(page.evaluate(offer).get<std::string>())
            .contains(QStringLiteral("但该文件已不在了"));
    })) << page.evaluate(offer).dump();
    page.screenshots(QStringLiteral("office-draft-file-gone"));
}

// A save that failed in English, then a switch to Chinese while the Word page was not shown (a
// page hears of a switch when it is shown): what the page answers when the application quits (the
// quit question's line for Word) is said in Chinese as a whole, not the application's sentence of
// now beside the page's of then.
TEST(CanvasOfficeSaves, WhyASaveFailedIsSaidAtTheQuitInTheLanguageSwitchedTo) {
    OfficePage page(CanvasToolKind::word);
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
        "document.getElementById('nameField').value = 'Memo'; return BV.save().then(() => true); })()"));
    const QString file = page.root() + QStringLiteral("/Word/Memo.docx");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(QFile::remove(file));
    page.typeAtEndOfFirstParagraph(QStringLiteral("Kept words"));
    const json failed = page.evaluate(QStringLiteral("BV.save().then(() => 'saved', (error) => error.message)"));
    ASSERT_TRUE(failed.is_string()) << failed.dump();
    ASSERT_TRUE(QString::fromStdString(failed.get<std::string>()).endsWith(QStringLiteral("next start.")))
        << failed.dump();

    AppLanguageModel language;
    language.setLanguage(AppLanguage::simplifiedChinese);
    QString reason;
    try {
        runSync(page.host.prepareToLeave(std::chrono::seconds(60)));
    } catch (const Error& error) {
        reason = error.message();
    }
    language.setLanguage(AppLanguage::english);
    page.host.setLanguage(QStringLiteral("en"));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("无法保存“Memo.docx”"))) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QStringLiteral("你的编辑已保留为草稿，下次启动时会再次提供。"))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("Your edits"))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("。 "))) << reason.toStdString();
}

// A save that failed in English, its line in the footer, then a live switch to Chinese with the
// page shown: the whole line is said in Chinese, the application's failure too, and back in
// English once switched back.
TEST(CanvasOfficeSaves, AFailedSavesLineFollowsALiveSwitchOfLanguageAsAWhole) {
    OfficePage page(CanvasToolKind::word);
    page.host.webView()->resize(OfficePage::kSmallPage);
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
        "return BV.save().then(() => true); })()"));
    const QString file = page.root() + QStringLiteral("/Word/Untitled.docx");
    ASSERT_TRUE(QFile::exists(file));
    page.typeAtEndOfFirstParagraph(QStringLiteral("First"));
    ASSERT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("Saved"); }, std::chrono::seconds(60)))
        << page.status().toStdString();
    ASSERT_TRUE(QFile::remove(file));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" second"));
    // The save two seconds after typing paused is refused: the file is gone.
    ASSERT_TRUE(testing::waitUntil([&] { return page.status().contains(QStringLiteral("could not be saved")); },
                                   std::chrono::seconds(60)))
        << page.status().toStdString();
    EXPECT_TRUE(page.status().endsWith(QStringLiteral("next start."))) << page.status().toStdString();

    AppLanguageModel language;
    const auto switchTo = [&](AppLanguage::Value app, const char* pageLanguage) {
        language.setLanguage(app);
        page.host.setLanguage(QString::fromLatin1(pageLanguage));
    };
    switchTo(AppLanguage::simplifiedChinese, "zh-Hans");
    const QString chinese = QStringLiteral("无法保存“Untitled.docx”");
    EXPECT_TRUE(testing::waitUntil([&] { return page.status().startsWith(chinese); })) << page.status().toStdString();
    const QString said = page.status();
    EXPECT_TRUE(said.endsWith(QStringLiteral("你的编辑已保留为草稿，下次启动时会再次提供。"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Export a Copy"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("could not"))) << said.toStdString();
    // With BRIMVALE_SCREENSHOTS set, the page at 880 x 620 in the language it was switched to.
    const auto shoot = [&](const QString& name) {
        if (!qEnvironmentVariableIsEmpty("BRIMVALE_SCREENSHOTS")) {
            QTest::qWait(500);
            page.host.webView()->grab().save(qEnvironmentVariable("BRIMVALE_SCREENSHOTS") + QLatin1Char('/') + name);
        }
    };
    shoot(QStringLiteral("office-save-failed-switched-880-zh-Hans.png"));
    switchTo(AppLanguage::english, "en");
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status().startsWith(QStringLiteral("“Untitled.docx” could not be saved: it is no longer in its folder"));
    })) << page.status().toStdString();
    EXPECT_TRUE(page.status().endsWith(QStringLiteral("next start."))) << page.status().toStdString();
    shoot(QStringLiteral("office-save-failed-switched-880.png"));
}

}  // namespace
}  // namespace brimvale
