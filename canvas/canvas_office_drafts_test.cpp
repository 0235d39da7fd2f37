// Office drafts: edits no file holds yet are kept once typing pauses, offered again when the page
// starts anew, and dropped once their file is written; the footer says "Not saved yet" meanwhile.
#include "canvas/canvas_office_test_support.h"

#include <QDirIterator>
#include <QScreen>
#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

// The drafts on disk: each draft's document.xml.
QStringList draftTexts(const QString& folder) {
    QStringList texts;
    QTemporaryDir scratch;
    QDirIterator drafts(folder, {QStringLiteral("*.json")}, QDir::Files);
    while (drafts.hasNext()) {
        const json draft = json::parse(textOf(drafts.next()).toStdString(), nullptr, false);
        if (!draft.is_object() || !draft.contains("base64")) {
            continue;
        }
        const QString package = scratch.path() + QStringLiteral("/draft.docx");
        writeText(package,
                  QByteArray::fromBase64(QByteArray::fromStdString(draft["base64"].get<std::string>())));
        texts.append(QString::fromUtf8(zipParts(package)[QStringLiteral("word/document.xml")]));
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
// draft whose package the file already holds. Restored, it opens the file rather than offering a
// save the file would refuse as changed on disk.
TEST(CanvasOfficeDrafts, ADraftWhoseFileWasWrittenBeforeAKillOpensTheFile) {
    OfficePage page(CanvasToolKind::word);
    const QString drafts = page.root() + QStringLiteral("/Word/.brimvale-drafts");
    page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
    page.typeAtEndOfFirstParagraph(QStringLiteral("Kept in the file"));
    page.evaluate(QStringLiteral("document.getElementById('nameField').value = 'Letter', true"));
    ASSERT_EQ(page.save()["name"], "Letter.docx");
    ASSERT_TRUE(QDir(drafts).entryList(QDir::Files).isEmpty());
    // The draft as that save wrote it: the file's package, read against the version before it.
    page.evaluate(QStringLiteral(
        "(async () => { const read = await BV.post({ type: 'office.read', kind: 'word', name: 'Letter.docx' "
        "}); "
        "const document = JSON.stringify({ format: 'brimvale.officeDraft', title: 'Letter.docx', name: "
        "'Letter.docx', fieldName: 'Letter.docx', inLibrary: true, version: 'sha256:' + '0'.repeat(64), "
        "package: read.version, modified: BV.now(), base64: read.base64 }); "
        "await BV.post({ type: 'store.write', kind: 'word', id: 'left-by-a-kill', document, meta: { title: "
        "'Letter.docx' } }); return true; })()"));
    ASSERT_EQ(QDir(drafts).entryList(QDir::Files).size(), 1);

    page.reload();
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")) == json(false);
    }));
    page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p')?.textContent ?? ''")) ==
               json("Kept in the file");
    })) << page.evaluate(QStringLiteral("BV.state()")).dump();
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(false));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current.name")), json("Letter.docx"));
    EXPECT_EQ(page.status(), QString());
    EXPECT_TRUE(testing::waitUntil([&] { return QDir(drafts).entryList(QDir::Files).isEmpty(); }));
}

}  // namespace
}  // namespace brimvale
