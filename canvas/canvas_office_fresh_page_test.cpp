// An office page that showed a large document is made anew, in a fresh renderer, for the next
// document the user opens: the renderer that held the large one ends and the next one holds about
// what a fresh start does, while the document left is saved and the keys typed as the page changes
// reach the next document, with its draft. A page that showed only small documents keeps its
// renderer.
#include "canvas/canvas_office_test_support.h"

#include "platform/process/resident_memory.h"

#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

// A library letter, "Dear reader," and `paragraphs` more paragraphs, beside `mib` MiB of noise
// stored as it is, as photographs are.
void writeLetter(const QString& path, int mib, int paragraphs) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import os, sys, zipfile
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
more = "".join('<w:p><w:pPr><w:jc w:val="left"/></w:pPr><w:r><w:t>Paragraph %d: the quick brown fox jumps over a lazy dog while seven bright lanterns glow along harbour walls.</w:t></w:r></w:p>' % i for i in range(int(sys.argv[3])))
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/octet-stream"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>Dear reader,</w:t></w:r></w:p>%s</w:body></w:document>' % (W, more))
    if int(sys.argv[2]):
        z.writestr(zipfile.ZipInfo("word/media/noise.bin"), os.urandom(int(sys.argv[2]) * 1024 * 1024), zipfile.ZIP_STORED)
)"),
                                             path, QString::number(mib), QString::number(paragraphs)});
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

qint64 rendererOf(OfficePage& page) { return page.host.webView()->page()->renderProcessPid(); }

// Whether the page shows `name`, ready for keys; false while it is being made anew.
bool shows(OfficePage& page, const QString& name) {
    try {
        return page.host.ready() &&
               page.evaluate(QStringLiteral("window.BV?.ready === true && BV.state().current?.name === '%1' && "
                                            "!document.getElementById('editor').inert")
                                 .arg(name)) == json(true);
    } catch (const WebScriptError&) {
        return false;
    }
}

const char* const kFirstParagraph =
    "document.getElementById('editor').contentWindow.document.querySelector('#page p').textContent";

TEST(CanvasOfficeFreshPage, TheDocumentAfterALargeOneGetsAFreshRendererWithTheKeysTypedMeanwhile) {
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    writeLetter(library + QStringLiteral("/Large.docx"), 26, 3000);
    writeLetter(library + QStringLiteral("/Letter.docx"), 0, 0);
    writeLetter(library + QStringLiteral("/Note.docx"), 0, 0);
    const qint64 started = rendererOf(page);
    const std::optional<qint64> startResident = residentBytes(started);
    ASSERT_TRUE(startResident.has_value());

    page.open(QStringLiteral("Large.docx"));
    page.typeAtEndOfFirstParagraph(QStringLiteral(" kept"));
    const qint64 large = rendererOf(page);
    ASSERT_EQ(large, started);
    // What the case stands on: the large document costs its renderer more than the bound.
    const std::optional<qint64> largeResident = residentBytes(large);
    ASSERT_TRUE(largeResident.has_value());
    ASSERT_GT(*largeResident - *startResident, CanvasWebToolHost::kFreshPageAboveBytes)
        << "the renderer held " << *largeResident / (1024 * 1024) << " MiB with the large document, "
        << *startResident / (1024 * 1024) << " MiB at its start";

    // The letter asked for as a click in the list asks, and keys typed at once, as the page left
    // saves its document and the next one starts: each goes to the page's keyboard of the moment.
    page.evaluate(QStringLiteral("(BV.openLibraryFile('Letter.docx'), true)"));
    for (const char key : std::string_view("fresh")) {
        QWidget* keys = page.host.webView()->focusProxy();
        QTest::keyClick(keys != nullptr ? keys : page.host.webView(), key);
        QTest::qWait(80);
    }
    ASSERT_TRUE(testing::waitUntil([&] { return shows(page, QStringLiteral("Letter.docx")); }, std::chrono::seconds(90)))
        << canvas_testing::pageState(page.host);

    // A renderer of its own, the large document's gone, and about a fresh start's memory.
    const qint64 fresh = rendererOf(page);
    EXPECT_NE(fresh, large);
    EXPECT_TRUE(testing::waitUntil([&] { return !residentBytes(large).has_value(); }, std::chrono::seconds(30)))
        << "the large document's renderer " << large << " still runs";
    const std::optional<qint64> freshResident = residentBytes(fresh);
    ASSERT_TRUE(freshResident.has_value());
    EXPECT_LT(*freshResident, *startResident + CanvasWebToolHost::kFreshPageAboveBytes)
        << "the letter's renderer holds " << *freshResident / (1024 * 1024) << " MiB";

    // The document left was saved as it was left, and none of the keys went into it.
    const QByteArray largeText = zipParts(library + QStringLiteral("/Large.docx"))[QStringLiteral("word/document.xml")];
    EXPECT_TRUE(largeText.contains("Dear reader, kept"));
    EXPECT_FALSE(largeText.contains("fresh"));
    // Every key typed as the page changed is in the letter, in order, and the keyboard stayed
    // where they left it: the next key follows them.
    EXPECT_TRUE(testing::waitUntil([&] {
        return QString::fromStdString(page.evaluate(QString::fromLatin1(kFirstParagraph)).get<std::string>())
            .contains(QStringLiteral("fresh"));
    })) << page.evaluate(QString::fromLatin1(kFirstParagraph)).dump();
    ASSERT_TRUE(testing::waitUntil([&] { return page.host.webView()->focusProxy() != nullptr &&
                                                page.host.webView()->focusProxy()->hasFocus(); }));
    QTest::keyClick(page.host.webView()->focusProxy(), '!');
    EXPECT_TRUE(testing::waitUntil([&] {
        return QString::fromStdString(page.evaluate(QString::fromLatin1(kFirstParagraph)).get<std::string>())
            .contains(QStringLiteral("fresh!"));
    })) << page.evaluate(QString::fromLatin1(kFirstParagraph)).dump();
    // Its draft holds them, as any document's does.
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            for (const QByteArray& document : draftDocuments(drafts)) {
                if (document.contains("fresh!")) {
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(30)))
        << page.evaluate(QStringLiteral("BV.state()")).dump();

    // From a small document to another, the page and its renderer stay.
    page.open(QStringLiteral("Note.docx"));
    EXPECT_TRUE(shows(page, QStringLiteral("Note.docx")));
    EXPECT_EQ(rendererOf(page), fresh);
    // The letter's edits went into its file as the page left it.
    EXPECT_TRUE(zipParts(library + QStringLiteral("/Letter.docx"))[QStringLiteral("word/document.xml")].contains("fresh!"));
}

}  // namespace
}  // namespace brimvale
