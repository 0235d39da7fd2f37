// Office drafts: edits no file holds yet are kept once typing pauses, offered again when the page
// starts anew, and dropped once their file is written; the footer says "Not saved yet" meanwhile.
#include "canvas/canvas_office_test_support.h"

#include <QScreen>
#include <QTest>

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

TEST(CanvasOfficeDrafts, EditsToAFileFromOutsideAreKeptOfferedAgainAndDroppedOnceWritten) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), work.path() + QStringLiteral("/outside"));
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    page.handOver(letter);
    // Shown once its text is on the page.
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p').textContent")) == json("Dear reader,");
    }));
    EXPECT_EQ(page.status(), QString());

    page.typeAtEndOfFirstParagraph(QStringLiteral(" typed before a crash"));
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("Not saved yet"); }));
    // Once typing pauses the edits are on disk, though no file of the library holds them yet.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return draftTexts(drafts).join(QString()).contains(QStringLiteral("typed before a crash")); },
        std::chrono::seconds(20)))
        << page.evaluate(QStringLiteral("BV.state()")).dump();
    EXPECT_FALSE(QFileInfo::exists(page.root() + QStringLiteral("/Word/Letter.docx")));
    EXPECT_EQ(page.status(), QStringLiteral("Not saved yet"));

    // The next start of the page offers them; restored, they are still not saved.
    page.reload();
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")) == json(false);
    }));
    const QString banner = QString::fromStdString(
        page.evaluate(QStringLiteral("document.getElementById('draftText').textContent")).get<std::string>());
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Unsaved edits to “Letter.docx” from ")))
        << banner.toStdString();
    page.screenshots(QStringLiteral("office-draft-offered"));
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p').textContent")) ==
               json("Dear reader, typed before a crash");
    })) << page.evaluate(QStringLiteral("BV.state()")).dump();
    EXPECT_EQ(page.status(), QStringLiteral("Not saved yet"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(true));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));

    // Written into the library, the file holds the edits and the draft is gone.
    EXPECT_EQ(page.save()["name"], "Letter.docx");
    EXPECT_EQ(page.status(), QStringLiteral("Saved"));
    const QString saved = page.root() + QStringLiteral("/Word/Letter.docx");
    const QString text =
        textOf(soffice.convert(saved, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/text")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dear reader, typed before a crash"))) << text.toStdString();
    EXPECT_TRUE(draftTexts(drafts).isEmpty());
    EXPECT_TRUE(QDir(drafts).entryList(QDir::Files).isEmpty()) << "the draft went, not to the Trash";
    // Another document starts with a footer that says nothing of the last one.
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    EXPECT_EQ(page.status(), QString());
}

TEST(CanvasOfficeDrafts, ADiscardedDraftIsGoneAndTheNextIsOffered) {
    OfficePage page(CanvasToolKind::word);
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    for (const char* words : {"first new text", "second new text"}) {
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
    page.reload();
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(2));
    page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
    EXPECT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("BV.state().offered.length")) == json(1); }));
    EXPECT_TRUE(testing::waitUntil([&] { return draftTexts(drafts).size() == 1; }));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(false));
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
    EXPECT_TRUE(testing::waitUntil([&] { return QDir(drafts).entryList(QDir::Files).isEmpty(); }));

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
    EXPECT_TRUE(
        banner.endsWith(QStringLiteral(" were kept, but that file has changed since, so they can no "
                                       "longer be put into it. The draft stays until you discard it.")))
        << banner.toStdString();
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")), json(true));
    page.screenshots(QStringLiteral("office-draft-stale"));
    EXPECT_EQ(QDir(drafts).entryList(QDir::Files).size(), 1) << "the draft stays aside";
    page.evaluate(QStringLiteral("document.getElementById('draftDiscard').click(), true"));
    EXPECT_TRUE(testing::waitUntil([&] { return QDir(drafts).entryList(QDir::Files).isEmpty(); }));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));
    EXPECT_EQ(zipParts(letter), changedElsewhere) << "the file is left as the other program wrote it";
}

}  // namespace
}  // namespace brimvale
