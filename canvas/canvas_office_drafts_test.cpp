// Office drafts: edits no file holds yet are kept once typing pauses, offered again when the page
// starts anew, and dropped once their file is written; the footer says "Not saved yet" meanwhile.
#include "canvas/canvas_office_test_support.h"

#include "foundation/localization/app_language_model.h"
#include "platform/files/coordinated_write.h"

#include <QScreen>
#include <QTest>

#include <atomic>
#include <future>
#include <thread>

namespace brimvale {
namespace {

using namespace office_test;

// The drafts on disk: each draft's document.xml.
QStringList draftTexts(const QString& folder) {
    QStringList texts;
    for (const QByteArray& document : draftDocuments(folder)) {
        texts.append(QString::fromUtf8(document));
    }
    return texts;
}

// The one draft among `files`, parsed; null when there is not exactly one.
json theDraft(const std::map<QString, QByteArray>& files) {
    std::vector<json> found;
    for (const auto& [name, bytes] : files) {
        if (name.endsWith(QStringLiteral(".json"))) {
            found.push_back(json::parse(bytes.toStdString(), nullptr, false));
        }
    }
    return found.size() == 1 ? found.front() : json();
}

// New documents, each typed into and left as a kill leaves it: its draft kept, no file written.
void leaveDraftsOfNewDocuments(OfficePage& page, const QString& drafts, std::initializer_list<const char*> texts) {
    for (const char* words : texts) {
        page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
        page.typeAtEndOfFirstParagraph(QString::fromUtf8(words));
        ASSERT_TRUE(testing::waitUntil(
            [&] { return draftTexts(drafts).join(QString()).contains(QString::fromUtf8(words)); },
            std::chrono::seconds(20)))
            << page.evaluate(QStringLiteral("BV.state()")).dump()
            << draftTexts(drafts).join(QStringLiteral("\n")).toStdString();
        // Leaving for another document writes this one; here the draft is taken away first, as a
        // kill would leave it.
        page.evaluate(
            QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.dirty = false; "
                           "return true; })()"));
    }
}

// A file handed from outside the library keeps drafts of the parts its edits changed, over the
// version it was read at, as a library file does: a moment after typing pauses, whatever the
// file's size. The next start offers them naming the folder the file came from; restored, the
// page says that saving puts them into the library and that the file itself stays as it was; saved,
// the library's file holds them, the file outside is untouched and the draft is gone.
TEST(CanvasOfficeDrafts, EditsToAFileFromOutsideAreKeptOverItAndSaidToGoIntoTheLibrary) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    const QString outside = work.path() + QStringLiteral("/outside");
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), outside);
    QFile original(letter);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray letterBytes = original.readAll();
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    page.handOver(letter);
    // Shown once its text is on the page.
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p').textContent")) == json("Dear reader,");
    }));
    // Where a save of it goes is said as it opens, and still once it is edited.
    EXPECT_EQ(page.status(), QStringLiteral("Opened from %1. Saving puts it into the library as “Letter.docx”; "
                                            "the file in %1 stays as it was.")
                                 .arg(outside));
    const QString unsaved = QStringLiteral(
                                "Not saved yet. Saving puts these edits into the library as “Letter.docx”; the "
                                "file in %1 stays as it was.")
                                .arg(outside);

    page.typeAtEndOfFirstParagraph(QStringLiteral(" typed before a crash"));
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == unsaved; })) << page.status().toStdString();
    // Once typing pauses the edits are on disk, though no file of the library holds them yet: the
    // changed parts, over the file outside as it was read.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return draftTexts(drafts).join(QString()).contains(QStringLiteral("typed before a crash")); },
        std::chrono::seconds(20)))
        << page.evaluate(QStringLiteral("BV.state()")).dump();
    const QStringList names = QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(names.size(), 1);
    const json kept = json::parse(textOf(QDir(drafts).filePath(names.front())).toStdString());
    EXPECT_TRUE(kept.contains("parts")) << kept.dump();
    EXPECT_FALSE(kept.contains("base64"));
    EXPECT_EQ(kept["inLibrary"], false);
    EXPECT_EQ(kept["folder"], outside.toStdString());
    EXPECT_EQ(kept["version"], OfficeLocalFiles::contentVersion(letterBytes).toStdString());
    EXPECT_TRUE(
        QString::fromStdString(kept["outside"].get<std::string>()).startsWith(QStringLiteral("sha256:")));
    EXPECT_FALSE(QFileInfo::exists(page.root() + QStringLiteral("/Word/Letter.docx")));
    EXPECT_EQ(page.status(), unsaved);

    // The next start of the page offers them, saying where the file was; restored, they are still
    // not saved, and the page says where saving puts them.
    page.reload();
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")) == json(false);
    }));
    const QString banner = QString::fromStdString(
        page.evaluate(QStringLiteral("document.getElementById('draftText').textContent")).get<std::string>());
    EXPECT_TRUE(banner.startsWith(
        QStringLiteral("Unsaved edits to “Letter.docx” (opened from %1) from ").arg(outside)))
        << banner.toStdString();
    EXPECT_TRUE(banner.endsWith(QStringLiteral(" were kept."))) << banner.toStdString();
    page.screenshots(QStringLiteral("office-draft-offered"));
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p').textContent")) ==
               json("Dear reader, typed before a crash");
    })) << page.evaluate(QStringLiteral("BV.state()")).dump();
    EXPECT_EQ(
        page.status(),
        QStringLiteral("Not saved yet. Saving puts these edits into the library as “Letter.docx”; the file "
                       "in %1 stays as it was.")
            .arg(outside));
    page.screenshots(QStringLiteral("office-draft-restored-outside"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(true));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));

    // Written into the library, the file holds the edits and the draft is gone; the file outside
    // is as it was.
    EXPECT_EQ(page.save()["name"], "Letter.docx");
    EXPECT_EQ(page.status(),
              QStringLiteral("Saved into the library as “Letter.docx”; the file in %1 stays as it was.")
                  .arg(outside));
    const QString saved = page.root() + QStringLiteral("/Word/Letter.docx");
    const QString text =
        textOf(soffice.convert(saved, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/text")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dear reader, typed before a crash"))) << text.toStdString();
    EXPECT_TRUE(draftTexts(drafts).isEmpty());
    EXPECT_TRUE(QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty())
        << "the draft went, not to the Trash";
    QFile after(letter);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), letterBytes);
    // Another document starts with a footer that says nothing of the last one.
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    EXPECT_EQ(page.status(), QString());
}

TEST(CanvasOfficeDrafts, ADiscardedDraftIsGoneAndTheNextIsOffered) {
    OfficePage page(CanvasToolKind::word);
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    ASSERT_NO_FATAL_FAILURE(leaveDraftsOfNewDocuments(page, drafts, {"first new text", "second new text"}));
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(2));
    page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
    EXPECT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("BV.state().offered.length")) == json(1); }));
    EXPECT_TRUE(testing::waitUntil([&] { return draftTexts(drafts).size() == 1; }));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(false));
}

// Drafts offered one after another and discarded, in the page's room in the window at 880 by 620
// and at 1024 by 700, in English and in Chinese: the library's list and its first file stay where
// they are as the banner comes, changes its sentence and goes.
TEST(CanvasOfficeDrafts, TheLibraryListStaysWhereItIsAsDraftBannersComeAndGo) {
    OfficePage page(CanvasToolKind::word);
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    page.typeAtEndOfFirstParagraph(QStringLiteral("In the library"));
    page.evaluate(QStringLiteral("document.getElementById('nameField').value = 'Letter', true"));
    ASSERT_EQ(page.save()["name"], "Letter.docx");
    const QString listed = QStringLiteral(
        "(() => { const list = document.getElementById('documents'); const first = list.querySelector('li'); "
        "return [list.getBoundingClientRect().top, first ? first.getBoundingClientRect().top : -1]; })()");
    for (const QSize size : {OfficePage::kSmallPage, OfficePage::kLargePage}) {
        for (const char* language : {"en", "zh-Hans"}) {
            SCOPED_TRACE(std::to_string(size.width()) + " " + language);
            ASSERT_NO_FATAL_FAILURE(leaveDraftsOfNewDocuments(page, drafts, {"a first draft", "a second draft"}));
            page.host.webView()->resize(size);
            page.host.setLanguage(QString::fromUtf8(language));
            page.reload();
            ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(2));
            EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(false));
            const json shown = page.evaluate(listed);
            ASSERT_NE(shown[1], json(-1)) << "the library lists no file";
            if (size == OfficePage::kSmallPage && language == std::string_view("en")) {
                // Both sizes and both languages, with the sentence the first draft has.
                page.screenshots(QStringLiteral("office-draft-banner-below-library"));
                page.host.webView()->resize(size);
            }
            for (const int left : {1, 0}) {
                page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
                ASSERT_TRUE(testing::waitUntil([&] {
                    return page.evaluate(QStringLiteral("BV.state().offered.length")) == json(left);
                }));
                EXPECT_TRUE(testing::waitUntil([&] {
                    return page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")) ==
                           json(left == 0);
                }));
                EXPECT_EQ(page.evaluate(listed), shown) << "the list moved with " << left << " drafts left";
            }
            EXPECT_TRUE(testing::waitUntil([&] { return draftTexts(drafts).isEmpty(); }));
        }
    }
}

// A save writes its draft before the file and drops it after; a kill between the two leaves a
// draft whose package the file already holds. The next start drops it without a word, as there is
// nothing in it the file lacks.
TEST(CanvasOfficeDrafts, ADraftWhoseFileWasWrittenBeforeAKillIsDroppedWithoutAnOffer) {
    OfficePage page(CanvasToolKind::word);
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    page.typeAtEndOfFirstParagraph(QStringLiteral("Kept in the file"));
    page.evaluate(QStringLiteral("document.getElementById('nameField').value = 'Letter', true"));
    ASSERT_EQ(page.save()["name"], "Letter.docx");
    ASSERT_TRUE(QDir(drafts).entryList(QDir::Files).isEmpty());
    // The drafts as that save wrote them, in both forms: the whole package, and the parts changed
    // over the version before, each naming the package the file now holds.
    page.evaluate(QStringLiteral(
        "(async () => { const read = await BV.post({ type: 'office.read', kind: 'word', name: 'Letter.docx' "
        "}); "
        "const kept = { format: 'brimvale.officeDraft', title: 'Letter.docx', name: 'Letter.docx', "
        "fieldName: "
        "'Letter.docx', inLibrary: true, version: 'sha256:' + '0'.repeat(64), package: read.version, "
        "modified: "
        "BV.now() }; "
        "await BV.post({ type: 'store.write', kind: 'word', id: 'whole-left-by-a-kill', document: "
        "JSON.stringify({ ...kept, base64: read.base64 }), meta: { title: 'Letter.docx' } }); "
        "await BV.post({ type: 'store.write', kind: 'word', id: 'parts-left-by-a-kill', document: "
        "JSON.stringify({ ...kept, parts: {} }), meta: { title: 'Letter.docx' } }); return true; })()"));
    ASSERT_EQ(QDir(drafts).entryList(QDir::Files).size(), 2);

    page.reload();
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(0));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));
    EXPECT_TRUE(QDir(drafts).entryList(QDir::Files).isEmpty());
}

// A library file's draft holds the parts its edits changed and the version of the file they were
// made to. Restored, the page shows the file with those parts in it; saved, the file holds the edit
// and every other part as it was, the picture too. When the file changed after the draft was kept,
// the parts cannot be put into it: the banner says so, offers no restore, and the draft stays until
// it is discarded.
TEST(CanvasOfficeDrafts, ADraftOfChangedPartsIsRestoredOverItsFileOrSaidToBeStaleOnceTheFileChanged) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    const QString letter = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Letter.docx"),
        flatDocument("application/vnd.oasis.opendocument.text", {},
                     "<office:text><text:p>Dear reader,</text:p><text:p><draw:frame svg:width=\"1cm\" "
                     "svg:height=\"1cm\"><draw:image><office:binary-data>" +
                         pngBase64() +
                         "</office:binary-data></draw:image></draw:frame></text:p></office:text>"),
        QStringLiteral("docx:MS Word 2007 XML"), library);
    const std::map<QString, QByteArray> before = zipParts(letter);
    ASSERT_TRUE(before.count(QStringLiteral("word/document.xml")));
    QByteArray edited = before.at(QStringLiteral("word/document.xml"));
    ASSERT_TRUE(edited.contains("Dear reader,"));
    edited.replace("Dear reader,", "Dear reader, kept as a part");
    // The draft as a pause in typing leaves it, over the file as it is now.
    const auto keepPartsDraft = [&](const char* id) {
        page.evaluate(
            QStringLiteral(
                "(async () => { const read = await BV.post({ type: 'office.read', kind: 'word', name: "
                "'Letter.docx' }); "
                "await BV.post({ type: 'store.write', kind: 'word', id: '%1', document: JSON.stringify({ "
                "format: 'brimvale.officeDraft', title: 'Letter.docx', name: 'Letter.docx', fieldName: "
                "'Letter.docx', inLibrary: true, version: read.version, modified: BV.now(), parts: { "
                "'word/document.xml': '%2' } }), meta: { title: 'Letter.docx' } }); return true; })()")
                .arg(QString::fromLatin1(id), QString::fromLatin1(edited.toBase64())));
    };
    const QString firstParagraph = QStringLiteral(
        "document.getElementById('editor').contentWindow.document.querySelector('#page p')?.textContent ?? "
        "''");

    keepPartsDraft("over-the-file");
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")), json(false));
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(firstParagraph) == json("Dear reader, kept as a part");
    })) << page.evaluate(QStringLiteral("BV.state()")).dump();
    EXPECT_EQ(page.status(), QStringLiteral("Not saved yet"));
    EXPECT_EQ(page.save()["name"], "Letter.docx");
    const std::map<QString, QByteArray> after = zipParts(letter);
    EXPECT_TRUE(after.at(QStringLiteral("word/document.xml")).contains("Dear reader, kept as a part"));
    expectUntouchedBut(before, after, {QStringLiteral("word/document.xml")});
    EXPECT_TRUE(testing::waitUntil(
        [&] { return QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(); }));

    // Kept over the file as it is now, then the file changes elsewhere.
    keepPartsDraft("over-a-file-changed-since");
    rewritePackage(letter, letter + QStringLiteral(".new"), QStringLiteral("word/document.xml"),
                   before.at(QStringLiteral("word/document.xml")));
    ASSERT_TRUE(QFile::remove(letter));
    ASSERT_TRUE(QFile::rename(letter + QStringLiteral(".new"), letter));
    const std::map<QString, QByteArray> changedElsewhere = zipParts(letter);
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
    const QString banner = QString::fromStdString(
        page.evaluate(QStringLiteral("document.getElementById('draftText').textContent")).get<std::string>());
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Unsaved edits to “Letter.docx” from ")));
    EXPECT_TRUE(banner.endsWith(QStringLiteral(
        " were kept, but that file has changed since, so they can no longer be put into it. Export a copy to "
        "keep them; the draft stays until you discard it.")))
        << banner.toStdString();
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")), json(true));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftExport').hidden")), json(false));
    page.screenshots(QStringLiteral("office-draft-stale"));
    EXPECT_EQ(QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 1)
        << "the draft stays aside";

    // Exported, the copy holds the edits over the file as the other program left it; the export
    // never replaces a file, the changed one least of all.
    page.panels->target = letter;
    page.evaluate(QStringLiteral("document.getElementById('draftExport').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() == QStringLiteral("Choose a different name for the exported copy.");
    })) << page.status().toStdString();
    EXPECT_EQ(zipParts(letter), changedElsewhere);
    ASSERT_FALSE(page.panels->saved.empty());
    EXPECT_EQ(page.panels->saved.back().suggestedName, QStringLiteral("Letter (kept edits).docx"));
    const QString copy = work.path() + QStringLiteral("/Letter (kept edits).docx");
    page.panels->target = copy;
    page.evaluate(QStringLiteral("document.getElementById('draftExport').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() == QStringLiteral(
                                    "The kept edits were exported as “Letter (kept edits).docx”. The "
                                    "draft stays until you discard it.");
    })) << page.status().toStdString();
    page.screenshots(QStringLiteral("office-draft-exported"));
    std::map<QString, QByteArray> exported = zipParts(copy);
    EXPECT_EQ(exported.at(QStringLiteral("word/document.xml")), edited);
    exported.erase(QStringLiteral("word/document.xml"));
    std::map<QString, QByteArray> rest = changedElsewhere;
    rest.erase(QStringLiteral("word/document.xml"));
    EXPECT_EQ(exported, rest) << "the other parts are the file's as it is now";
    const QString copyText =
        textOf(soffice.convert(copy, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/text")));
    EXPECT_TRUE(copyText.contains(QStringLiteral("Dear reader, kept as a part"))) << copyText.toStdString();
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(false));

    page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
    EXPECT_TRUE(testing::waitUntil(
        [&] { return QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(); }));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));
    EXPECT_EQ(zipParts(letter), changedElsewhere) << "the file is left as the other program wrote it";
}

// A workbook's and a presentation's edits go to a draft of the parts they changed a moment after
// the edit, as a document's do, and that draft is restored over its file. Each draft is taken as
// it lands, before the save that follows drops it, and put back with the file as it was, as a
// kill before the save would have left them.
TEST(CanvasOfficeDrafts, AWorkbookAndAPresentationKeepOnlyTheirChangedPartsAndAreRestoredOverTheirFile) {
    struct Case {
        CanvasToolKind kind;
        const char* folder;
        const char* name;
        const char* mimeType;
        QByteArray body;
        const char* filter;
        const char* edit;   // with `editor`, the inner frame's editor
        const char* shown;  // what the page shows where the edit went
        const char* expected;
        QStringList changedParts;
    };
    const Case cases[] = {
        {CanvasToolKind::excel,
         "Excel",
         "Fruit.xlsx",
         "application/vnd.oasis.opendocument.spreadsheet",
         "<office:spreadsheet><table:table table:name=\"Fruit\">" + odsRow("Apples", odsNumber("3")) +
             "</table:table></office:spreadsheet>",
         "xlsx:Calc MS Excel 2007 XML",
         "editor.setCell(0, 'A1', 'Pears')",
         "BV.state().editor.sheets[0].cells.A1",
         "Pears",
         {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")}},
        {CanvasToolKind::powerPoint,
         "Powerpoint",
         "Plan.pptx",
         "application/vnd.oasis.opendocument.presentation",
         "<office:presentation><draw:page draw:name=\"One\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
         "svg:width=\"20cm\" svg:height=\"6cm\"><draw:text-box><text:p>Quarterly "
         "plan</text:p></draw:text-box></draw:frame></draw:page></office:presentation>",
         "pptx:Impress MS PowerPoint 2007 XML",
         "editor.setText(0, 0, 'Quarterly plan, revised')",
         "BV.state().editor.slides[0][0]",
         "Quarterly plan, revised",
         {QStringLiteral("ppt/slides/slide1.xml")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soffice soffice;
        QTemporaryDir work;
        OfficePage page(c.kind);
        const QString library = page.root() + QLatin1Char('/') + QString::fromLatin1(c.folder);
        const QString drafts = library + QStringLiteral("/.brimvale-drafts");
        const QString made =
            madeByLibreOffice(soffice, work.path(), QString::fromLatin1(c.name),
                              flatDocument(c.mimeType, {}, c.body), QString::fromLatin1(c.filter), library);
        QFile madeFile(made);
        ASSERT_TRUE(madeFile.open(QIODevice::ReadOnly));
        const QByteArray asMade = madeFile.readAll();
        madeFile.close();
        page.open(QString::fromLatin1(c.name));

        // The edit, followed by the input event typing gives.
        page.evaluate(
            QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                           "const editor = frame.Editor; %1; "
                           "frame.document.body.dispatchEvent(new Event('input', { bubbles: true })); "
                           "return true; })()")
                .arg(QString::fromLatin1(c.edit)));
        std::map<QString, QByteArray> kept;
        ASSERT_TRUE(testing::waitUntil([&] {
            kept = draftFiles(drafts);
            return theDraft(kept).contains("parts");
        })) << page.evaluate(QStringLiteral("BV.state()")).dump();
        const json draft = theDraft(kept);
        EXPECT_FALSE(draft.contains("base64"));
        // The parts sent whole, and those whose changed bytes are kept over the file's.
        QStringList parts;
        for (const char* held : {"parts", "edits"}) {
            const json named = draft.value(held, json::object());
            for (const auto& [part, bytes] : named.items()) {
                parts.append(QString::fromStdString(part));
            }
        }
        parts.sort();
        EXPECT_EQ(parts, c.changedParts);

        // The save that follows the pause writes the file and drops the draft; both are put back as
        // they were before it.
        ASSERT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("Saved"); },
                                       std::chrono::seconds(30)));
        ASSERT_TRUE(testing::waitUntil([&] { return QDir(drafts).entryList(QDir::Files).isEmpty(); }));
        writeText(made, asMade);
        for (const auto& [name, bytes] : kept) {
            writeText(QDir(drafts).filePath(name), bytes);
        }
        page.reload();
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")),
                  json(false));
        page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
        EXPECT_TRUE(testing::waitUntil([&] {
            return page.evaluate(QString::fromLatin1(c.shown)) == json(c.expected);
        })) << page.evaluate(QStringLiteral("BV.state()")).dump();
        EXPECT_EQ(page.status(), QStringLiteral("Not saved yet"));
    }
}

// A library file changed by another program after the page read it no longer holds what the
// edits were made to: the save is refused, and the draft then holds the whole package, the edits
// as they were typed. The next start offers them as edits that can no longer be put into that
// file (Export a Copy… or Discard), never to be restored and refused again.
TEST(CanvasOfficeDrafts, EditsToAFileChangedElsewhereAreKeptWholeOnceTheSaveIsRefused) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), library);
    page.open(QStringLiteral("Letter.docx"));
    QByteArray theirs = zipParts(letter)[QStringLiteral("word/document.xml")];
    theirs.replace("Dear reader,", "Dear colleague,");
    rewritePackage(letter, letter + QStringLiteral(".new"), QStringLiteral("word/document.xml"), theirs);
    ASSERT_TRUE(QFile::remove(letter));
    ASSERT_TRUE(QFile::rename(letter + QStringLiteral(".new"), letter));

    page.typeAtEndOfFirstParagraph(QStringLiteral(" typed meanwhile"));
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            return page.status() ==
                   QStringLiteral(
                       "The file changed on disk. Reopen it or export a copy. Your edits are kept as a "
                       "draft and are offered again at the next start.");
        },
        std::chrono::seconds(30)))
        << page.status().toStdString();
    ASSERT_TRUE(testing::waitUntil([&] {
        const QStringList kept = draftTexts(drafts);
        return kept.size() == 1 && kept.front().contains(QStringLiteral("Dear reader, typed meanwhile"));
    }));
    const QStringList names = QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(names.size(), 1);
    const json draft = json::parse(textOf(QDir(drafts).filePath(names.front())).toStdString());
    EXPECT_TRUE(draft.contains("base64"));
    EXPECT_FALSE(draft.contains("parts"));
    EXPECT_TRUE(zipParts(letter)[QStringLiteral("word/document.xml")].contains("Dear colleague,"));

    // In Chinese, the application's sentence is said in Chinese too, before the page's own.
    AppLanguageModel language;
    language.setLanguage(AppLanguage::simplifiedChinese);
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" again"));
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            return page.status() == QStringLiteral(
                                        "文件在磁盘上已被更改。请重新打开它或导出副本。你的编辑已保留为草稿，"
                                        "下次启动时会再次提供。");
        },
        std::chrono::seconds(30)))
        << page.status().toStdString();
    language.setLanguage(AppLanguage::english);
    page.host.setLanguage(QStringLiteral("en"));

    // New goes on at once, and the kept edits are offered beside the new document; the next
    // start offers them the same way.
    const auto offeredAsStale = [&] {
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
        const QString banner = QString::fromStdString(
            page.evaluate(QStringLiteral("document.getElementById('draftText').textContent")).get<std::string>());
        EXPECT_TRUE(
            banner.startsWith(QStringLiteral("Unsaved edits to “Letter.docx” from ")) &&
            banner.endsWith(QStringLiteral("Export a copy to keep them; the draft stays until you discard it.")))
            << banner.toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")), json(true));
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftExport').hidden")), json(false));
    };
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.newFile().then(() => BV.state().current)")), json(nullptr));
    offeredAsStale();
    page.screenshots(QStringLiteral("office-kept-edits-after-new"));
    page.reload();
    offeredAsStale();
    const QStringList kept = draftTexts(drafts);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.front().contains(QStringLiteral("Dear reader, typed meanwhile again")));
    EXPECT_TRUE(zipParts(letter)[QStringLiteral("word/document.xml")].contains("Dear colleague,"))
        << "the other program's file is left as it wrote it";
}

// Exporting a copy makes the package but saves nothing: the edits stay unsaved, so their draft
// and the library file still get them, as they would without the export.
TEST(CanvasOfficeDrafts, ExportingACopyLeavesTheEditsToBeSaved) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), library);
    page.open(QStringLiteral("Letter.docx"));
    page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" exported first"));
    const QString copy = work.path() + QStringLiteral("/Copy.docx");
    page.panels->target = copy;
    page.evaluate(QStringLiteral("document.getElementById('exportFile').click(), true"));
    ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo::exists(copy); }));
    EXPECT_TRUE(zipParts(copy)[QStringLiteral("word/document.xml")].contains("Dear reader, exported first"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(true));
    EXPECT_EQ(page.save()["name"], "Letter.docx");
    EXPECT_TRUE(
        zipParts(letter)[QStringLiteral("word/document.xml")].contains("Dear reader, exported first"));
}

// A key typed while a save is writing its file goes to a draft a moment later: it names the
// package being written and holds the edits beyond it, over the file the save began from. A kill
// at any moment (the save still writing; the file just written; the draft made again over that
// file) leaves both keys for the next start, which offers them and shows them over the file as it
// stands then.
TEST(CanvasOfficeDrafts, AKeyTypedWhileASaveRunsIsKeptBeyondThePackageBeingWritten) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), library);
    const QByteArray asRead = bytesOf(letter);
    page.open(QStringLiteral("Letter.docx"));
    // Saves come only when the test asks for them.
    page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));

    // Another writer holds the file, as a slow disk would: the save waits in its write.
    std::promise<void> release;
    std::atomic<bool> held{false};
    std::thread holder([&, released = release.get_future().share()] {
        coordinatedWrite(letter, CoordinatedWriteOption::forReplacing, [&](const QString&) {
            held = true;
            released.wait();
        });
    });
    ASSERT_TRUE(testing::waitUntil([&] { return held.load(); }));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" first"));
    page.evaluate(QStringLiteral("BV.save().catch(() => {}), true"));
    ASSERT_TRUE(
        testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saving")) == json(true); }));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" second"));
    const auto keptBeyond = [&](const std::map<QString, QByteArray>& files) {
        const json kept = theDraft(files);
        return kept.is_object() && kept.value("beyond", false) && kept.contains("package") &&
               draftTexts(drafts).join(QString()).contains(QStringLiteral("Dear reader, first second"));
    };
    ASSERT_TRUE(testing::waitUntil([&] { return keptBeyond(draftFiles(drafts)); }))
        << page.evaluate(QStringLiteral("BV.state()")).dump();
    const std::map<QString, QByteArray> duringTheSave = draftFiles(drafts);
    EXPECT_EQ(bytesOf(letter), asRead) << "the save is still held";

    // The file lands; the draft is made again over it, holding what the file lacks.
    release.set_value();
    holder.join();
    ASSERT_TRUE(
        testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saves")) == json(1); }));
    const QByteArray written = bytesOf(letter);
    ASSERT_NE(written, asRead);
    const QString writtenVersion = OfficeLocalFiles::contentVersion(written);
    ASSERT_TRUE(testing::waitUntil([&] {
        const json kept = theDraft(draftFiles(drafts));
        return kept.is_object() && kept.value("version", std::string()) == writtenVersion.toStdString() &&
               !kept.contains("package");
    })) << page.evaluate(QStringLiteral("BV.state()")).dump();
    const std::map<QString, QByteArray> overTheWrittenFile = draftFiles(drafts);
    EXPECT_TRUE(draftTexts(drafts).join(QString()).contains(QStringLiteral("Dear reader, first second")));
    EXPECT_EQ(theDraft(duringTheSave)["package"],
              writtenVersion.toStdString())
        << "the draft named the package the file now holds";

    struct Moment {
        const char* when;
        QByteArray file;
        std::map<QString, QByteArray> drafts;
        QString over;
    };
    const Moment moments[] = {
        {"killed while the save wrote", asRead, duringTheSave, OfficeLocalFiles::contentVersion(asRead)},
        {"killed once the file was written", written, duringTheSave, writtenVersion},
        {"killed once the draft was made again", written, overTheWrittenFile, writtenVersion},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.when);
        writeText(letter, moment.file);
        for (const auto& [name, bytes] : draftFiles(drafts)) {
            QFile::remove(QDir(drafts).filePath(name));
        }
        for (const auto& [name, bytes] : moment.drafts) {
            writeText(QDir(drafts).filePath(name), bytes);
        }
        page.reload();
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
        page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
        EXPECT_TRUE(testing::waitUntil([&] {
            return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                                "querySelector('#page p')?.textContent ?? ''")) ==
                   json("Dear reader, first second");
        })) << page.evaluate(QStringLiteral("BV.state()")).dump();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current.version")),
                  json(moment.over.toStdString()));
        EXPECT_EQ(page.status(), QStringLiteral("Not saved yet"));
        // The page's own draft of what it shows, kept before the next moment is put back.
        page.evaluate(
            QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = false, true"));
    }
}

// A draft whose file changed or went since it was kept can still be seen: exported, a copy holds
// its edits, over the file as it is now or, without one, over a new document of the kind; the
// file itself is left as it is.
TEST(CanvasOfficeDrafts, ADraftWhoseFileChangedOrWentIsExportedAsACopy) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    struct Case {
        const char* what;
        bool outside;
        bool removed;
    };
    for (const Case c : {Case{"a file from outside, changed since", true, false},
                         Case{"a library file, removed since", false, true}}) {
        SCOPED_TRACE(c.what);
        const QString folder = c.outside ? work.path() + QStringLiteral("/outside") : library;
        const QString letter =
            madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                              flatDocument("application/vnd.oasis.opendocument.text", {},
                                           "<office:text><text:p>Dear reader,</text:p></office:text>"),
                              QStringLiteral("docx:MS Word 2007 XML"), folder);
        if (c.outside) {
            page.handOver(letter);
            // Shown once its text is on the page.
            ASSERT_TRUE(testing::waitUntil([&] {
                return page.evaluate(
                           QStringLiteral("BV.state().current?.outside ? document.getElementById('editor')."
                                          "contentWindow.document.querySelector('#page p')?.textContent : "
                                          "null")) == json("Dear reader,");
            }));
        } else {
            page.open(QStringLiteral("Letter.docx"));
        }
        page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));
        page.typeAtEndOfFirstParagraph(QStringLiteral(" kept aside"));
        ASSERT_TRUE(testing::waitUntil([&] {
            return draftTexts(drafts).join(QString()).contains(QStringLiteral("Dear reader, kept aside"));
        }));
        page.evaluate(
            QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = false, true"));
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(letter));
        } else {
            QByteArray theirs = zipParts(letter)[QStringLiteral("word/document.xml")];
            theirs.replace("Dear reader,", "Dear colleague,");
            rewritePackage(letter, letter + QStringLiteral(".new"), QStringLiteral("word/document.xml"),
                           theirs);
            ASSERT_TRUE(QFile::remove(letter));
            ASSERT_TRUE(QFile::rename(letter + QStringLiteral(".new"), letter));
        }
        const QByteArray fileNow = bytesOf(letter);

        page.reload();
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")),
                  json(true));
        const QString copy = work.path() + QStringLiteral("/copy-%1.docx").arg(c.outside ? 1 : 2);
        page.panels->target = copy;
        page.evaluate(QStringLiteral("document.getElementById('draftExport').click(), true"));
        ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo::exists(copy); }))
            << page.status().toStdString();
        const QString text =
            textOf(soffice.convert(copy, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/text")));
        EXPECT_TRUE(text.contains(QStringLiteral("Dear reader, kept aside"))) << text.toStdString();
        EXPECT_EQ(bytesOf(letter), fileNow);
        EXPECT_EQ(QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 1);
        page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
        ASSERT_TRUE(testing::waitUntil(
            [&] { return QDir(drafts).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(); }));
        QFile::remove(letter);
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

using namespace office_test;

const char* const kFirstParagraphRestored =
    "document.getElementById('editor').contentWindow.document.querySelector('#page p')?.textContent ?? ''";

// The page's next start offers the one draft kept; restored, the page shows `paragraph` first.
void expectRestoredAtTheNextStart(OfficePage& page, const char* paragraph) {
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    EXPECT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QString::fromLatin1(kFirstParagraphRestored)) == json(paragraph); }))
        << page.evaluate(QString::fromLatin1(kFirstParagraphRestored)).dump();
}

// A key's draft is made over the file shown, never over the one shown before it: of two library
// letters of one size, the second opened after the first and typed into keeps its own text with
// the key, in the draft and at the next start.
TEST(CanvasOfficeDrafts, AKeysDraftIsMadeOverTheFileShownNotTheOneShownBefore) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    for (const auto& [name, text] : {std::pair{"Anna.docx", "Dear Anna,"}, std::pair{"Bert.docx", "Dear Bert,"}}) {
        madeByLibreOffice(soffice, work.path(), QString::fromLatin1(name),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       QByteArray("<office:text><text:p>") + text + "</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), library);
    }
    ASSERT_EQ(zipParts(library + QStringLiteral("/Anna.docx")).at(QStringLiteral("word/document.xml")).size(),
              zipParts(library + QStringLiteral("/Bert.docx")).at(QStringLiteral("word/document.xml")).size());
    page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));
    page.open(QStringLiteral("Anna.docx"));
    page.open(QStringLiteral("Bert.docx"));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" and friends"));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return draftTexts(drafts).join(QString()).contains(QStringLiteral("and friends")); }))
        << page.evaluate(QStringLiteral("BV.state()")).dump();
    const QString kept = draftTexts(drafts).join(QString());
    EXPECT_TRUE(kept.contains(QStringLiteral("Dear Bert, and friends"))) << kept.toStdString();
    EXPECT_FALSE(kept.contains(QStringLiteral("Anna"))) << kept.toStdString();
    // The draft names the bytes the key changed over Bert's file, not Bert's text part whole.
    const json draft = theDraft(draftFiles(drafts));
    EXPECT_TRUE(draft.contains("edits")) << draft.dump();
    page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = false, true"));
    expectRestoredAtTheNextStart(page, "Dear Bert, and friends");
}

// A character outside the basic plane changed for another (an emoji, two UTF-16 units that share
// their first) is kept whole in the draft of the bytes it changed, and restored as typed.
TEST(CanvasOfficeDrafts, AnEditBesideACharacterOutsideTheBasicPlaneKeepsItWhole) {
    Soffice soffice;
    QTemporaryDir work;
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    madeByLibreOffice(soffice, work.path(), QStringLiteral("Smile.docx"),
                      flatDocument("application/vnd.oasis.opendocument.text", {},
                                   "<office:text><text:p>Dear \xF0\x9F\x98\x80 reader,</text:p></office:text>"),
                      QStringLiteral("docx:MS Word 2007 XML"), library);
    page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));
    page.open(QStringLiteral("Smile.docx"));
    // U+1F600 becomes U+1F601, as a pick from the character viewer puts it in place.
    page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; "
        "const p = frame.document.querySelector('#page p'); "
        "const walker = frame.document.createTreeWalker(p, NodeFilter.SHOW_TEXT); "
        "for (let node = walker.nextNode(); node; node = walker.nextNode()) { "
        "node.data = node.data.replace('\\u{1F600}', '\\u{1F601}'); } "
        "frame.document.getElementById('page').dispatchEvent(new Event('input', { bubbles: true })); "
        "return true; })()"));
    const QString expected = QString::fromUtf8("Dear \xF0\x9F\x98\x81 reader,");
    ASSERT_TRUE(testing::waitUntil([&] { return draftTexts(drafts).join(QString()).contains(expected); }))
        << draftTexts(drafts).join(QString()).toStdString();
    EXPECT_TRUE(theDraft(draftFiles(drafts)).contains("edits"));
    page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = false, true"));
    expectRestoredAtTheNextStart(page, "Dear \xF0\x9F\x98\x81 reader,");
}

}  // namespace
}  // namespace brimvale
