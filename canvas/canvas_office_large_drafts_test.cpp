// Drafts of a large Word document: a key's draft names only the bytes it changed in a text part of
// about a megabyte, over the part as the file holds it. Wherever the edits stand, the part made
// whole from those bytes is the part a save writes, and the next start restores what the page
// showed.
#include "canvas/canvas_office_test_support.h"

#include <QXmlStreamReader>

#include <functional>

namespace brimvale {
namespace {

using namespace office_test;

constexpr int kParagraphs = 3000;

// A library document as users bring them: 3,000 paragraphs of text outside ASCII (two- and
// three-byte characters, and one of four bytes, two UTF-16 units, in each) with a word processor's
// properties, and a table among them, which the page keeps as it is.
void writeLargeDocument(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
def paragraph(i):
    return ('<w:p><w:pPr><w:pStyle w:val="Body"/><w:jc w:val="left"/></w:pPr><w:r><w:rPr><w:sz w:val="22"/></w:rPr>'
            '<w:t>Paragraph %d: Grüße aus 北京, the quick brown fox \U0001F600 jumps over the lazy dog.</w:t></w:r></w:p>' % i)
table = '<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>'
body = "".join(paragraph(i) + (table if i == 10 else "") for i in range(1, int(sys.argv[2]) + 1))
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="%s"><w:body>%s<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>' % (W, body))
)"),
                                             path, QString::number(kParagraphs)});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// The text of each paragraph of the document's body, as a word processor reads the part (a table's
// paragraphs are the table's); none when the part is no XML.
std::optional<json> paragraphTexts(const QByteArray& documentXml) {
    json texts = json::array();
    QXmlStreamReader reader(documentXml);
    int depth = 0;
    int paragraphDepth = -1;
    std::string text;
    bool inText = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // w:document, w:body, then the body's paragraphs.
            if (depth == 3 && reader.name() == QLatin1String("p")) {
                paragraphDepth = depth;
                text.clear();
            }
            inText = paragraphDepth > 0 && reader.name() == QLatin1String("t");
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == paragraphDepth) {
                texts.push_back(text);
                paragraphDepth = -1;
            }
            inText = false;
            --depth;
        } else if (token == QXmlStreamReader::Characters && inText) {
            text += reader.text().toString().toStdString();
        }
    }
    if (reader.hasError()) {
        return std::nullopt;
    }
    return texts;
}

// The text of each paragraph the page shows, in order.
const char* const kShownTexts =
    "Array.from(document.getElementById('editor').contentWindow.document.getElementById('page').children)"
    ".filter((node) => node.tagName === 'P').map((p) => p.textContent)";

// The draft of the document `name` in `folder`: its file, or none.
std::optional<QString> draftNamed(const QString& folder, const QString& name) {
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const json draft = json::parse(bytesOf(QDir(folder).filePath(file)).toStdString(), nullptr, false);
        if (draft.is_object() && draft.value("name", std::string()) == name.toStdString()) {
            return QDir(folder).filePath(file);
        }
    }
    return std::nullopt;
}

// The keyboard in the text, the selection from character `from` of paragraph `fromIndex` to
// character `to` of paragraph `toIndex` (-1: the paragraph's end), counted in the paragraph's text.
void select(OfficePage& page, int fromIndex, int from, int toIndex, int to) {
    page.host.webView()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    page.host.webView()->setFocus();
    ASSERT_TRUE(testing::waitUntil([&] { return page.host.webView()->focusProxy()->hasFocus(); }));
    const QString selecting = QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; frame.focus(); "
        "const page = frame.document.getElementById('page'); page.focus(); "
        "const paragraphs = Array.from(page.children).filter((node) => node.tagName === 'P'); "
        "const point = (index, at) => { const p = paragraphs[index]; "
        "  const walker = frame.document.createTreeWalker(p, NodeFilter.SHOW_TEXT); let last = null; "
        "  for (let node = walker.nextNode(); node; node = walker.nextNode()) { "
        "    if (at >= 0 && at <= node.length) { return [node, at]; } if (at >= 0) { at -= node.length; } last = node; } "
        "  return [last, last.length]; }; "
        "const [a, b] = point(%1, %2); const [c, d] = point(%3, %4); "
        "frame.getSelection().setBaseAndExtent(a, b, c, d); "
        "return frame.document.hasFocus() && frame.document.activeElement === page; })()")
                                  .arg(fromIndex)
                                  .arg(from)
                                  .arg(toIndex)
                                  .arg(to);
    ASSERT_TRUE(testing::waitUntil([&] { return page.evaluate(selecting) == json(true); }));
}

// `text` typed at character `at` of paragraph `index` (-1: its end), key by key.
void typeAt(OfficePage& page, int index, int at, const QString& text) {
    select(page, index, at, index, at);
    QTest::keyClicks(page.keys(), text);
    ASSERT_TRUE(testing::waitUntil([&] {
        return QString::fromStdString(page.evaluate(QString::fromLatin1(kShownTexts))[index].get<std::string>())
            .contains(text);
    }));
}

// `key` pressed, until the page shows other paragraphs than before.
void press(OfficePage& page, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    const json before = page.evaluate(QString::fromLatin1(kShownTexts));
    QTest::keyClick(page.keys(), key, modifiers);
    ASSERT_TRUE(testing::waitUntil([&] { return page.evaluate(QString::fromLatin1(kShownTexts)) != before; }));
}

// Whether the draft at `path` holds the document part (whole or as bytes changed over its file).
bool holdsThePart(const QString& path) {
    const json draft = json::parse(bytesOf(path).toStdString(), nullptr, false);
    const char* const part = "word/document.xml";
    return draft.is_object() && ((draft.contains("edits") && draft["edits"].contains(part)) ||
                                 (draft.contains("parts") && draft["parts"].contains(part)) || draft.contains("base64"));
}

// The document part the draft at `path` over `file` makes whole: the file's own when the draft
// holds none of it (the edits all taken back).
std::optional<QByteArray> draftedPart(const QString& path, const QString& file) {
    return holdsThePart(path) ? draftDocument(path) : zipParts(file).at(QStringLiteral("word/document.xml"));
}

// The page shows a draft of what it shows: the draft of `name` (over the library file `file`) on
// disk, made whole, has the paragraphs `shown`. Gives the draft's file and its document part.
std::pair<QString, QByteArray> waitForTheDraftOf(OfficePage& page, const QString& drafts, const QString& name,
                                                 const QString& libraryFile, const json& shown) {
    std::optional<json> kept;
    const bool landed = testing::waitUntil(
        [&] {
            const std::optional<QString> file = draftNamed(drafts, name);
            const std::optional<QByteArray> document = file ? draftedPart(*file, libraryFile) : std::nullopt;
            kept = document ? paragraphTexts(*document) : std::nullopt;
            return kept == shown;
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(landed) << "drafted: " << (kept ? kept->size() : 0) << " paragraphs, shown " << shown.size()
                        << "; the page: " << page.evaluate(QStringLiteral("BV.state().status")).dump();
    if (!landed) {
        return {};
    }
    const QString file = *draftNamed(drafts, name);
    return {file, draftedPart(file, libraryFile).value_or(QByteArray())};
}

// Where two parts first differ, with what each holds there; empty when they are the same.
std::string firstDifference(const QByteArray& one, const QByteArray& other) {
    if (one == other) {
        return {};
    }
    qsizetype at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at]) {
        ++at;
    }
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    return "sizes " + std::to_string(one.size()) + " and " + std::to_string(other.size()) + ", first difference at " +
           std::to_string(at) + ":\n  " + one.mid(from, 160).toStdString() + "\n  " + other.mid(from, 160).toStdString();
}

struct LargeEdit {
    const char* what;
    std::function<void(OfficePage&)> edit;
    // Whether the edit stands in one place, so the draft's bytes are about its size.
    bool local;
};

// Each edit of a large document, drafted, is the part a save writes, byte for byte; killed before
// that save (the file and the drafts put back as they stood), the next start restores the text the
// page showed, and saving it writes that part again.
TEST(CanvasOfficeLargeDrafts, AKeysDraftOfALargeDocumentIsThePartASaveWritesWhereverTheEditsStand) {
    OfficePage page(CanvasToolKind::word);
    const QString library = page.root() + QStringLiteral("/Word");
    const QString drafts = library + QStringLiteral("/.brimvale-drafts");
    QDir().mkpath(library);
    QTemporaryDir work;
    const QString fixture = work.path() + QStringLiteral("/Large.docx");
    writeLargeDocument(fixture);
    const QByteArray asRead = zipParts(fixture).at(QStringLiteral("word/document.xml"));
    ASSERT_GT(asRead.size(), 400000);
    page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));

    const LargeEdit edits[] = {
        {"a key in the first paragraph and another in paragraph 2,900, in one draft",
         [](OfficePage& on) {
             // Drafts wait until both are typed.
             on.evaluate(QStringLiteral("BV.pauses.draft = 3600000, true"));
             typeAt(on, 0, -1, QStringLiteral(" one"));
             typeAt(on, 2899, -1, QStringLiteral(" two"));
             on.evaluate(QStringLiteral("BV.pauses.draft = 100, true"));
         },
         false},
        {"Return splitting paragraph 1,500 inside a word",
         [](OfficePage& on) {
             select(on, 1499, 19, 1499, 19);
             press(on, Qt::Key_Return);
         },
         true},
        {"a deletion from paragraph 2,000 into paragraph 2,001",
         [](OfficePage& on) {
             select(on, 1999, 18, 2000, 26);
             press(on, Qt::Key_Delete);
         },
         true},
        {"a word typed after the four-byte character of the last paragraph, then undone",
         [](OfficePage& on) {
             typeAt(on, kParagraphs - 1, 53, QStringLiteral("tail "));
             press(on, Qt::Key_Z, Qt::ControlModifier);
         },
         true},
        {"a word typed, saved, a second typed far from it, then both taken back",
         [](OfficePage& on) {
             typeAt(on, 0, -1, QStringLiteral(" x"));
             on.save();
             typeAt(on, 2899, -1, QStringLiteral(" later"));
             for (int i = 0; i < 6; ++i) {
                 press(on, Qt::Key_Backspace);
             }
             select(on, 0, -1, 0, -1);
             press(on, Qt::Key_Backspace);
             press(on, Qt::Key_Backspace);
         },
         true},
    };
    int index = 0;
    for (const LargeEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const QString name = QStringLiteral("Large %1.docx").arg(++index);
        const QString file = library + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::copy(fixture, file));
        page.open(name);
        edit.edit(page);
        const json shown = page.evaluate(QString::fromLatin1(kShownTexts));
        const auto [draftFile, drafted] = waitForTheDraftOf(page, drafts, name, file, shown);
        ASSERT_FALSE(drafted.isEmpty());
        const json draft = json::parse(bytesOf(draftFile).toStdString(), nullptr, false);
        if (holdsThePart(draftFile)) {
            ASSERT_TRUE(draft.contains("edits") && draft["edits"].contains("word/document.xml"))
                << "the draft names the bytes changed over the file, not the part whole";
            if (edit.local) {
                EXPECT_LT(draft["edits"]["word/document.xml"]["base64"].get<std::string>().size(), 4096u);
            }
        }
        const std::map<QString, QByteArray> kept = draftFiles(drafts);
        const QByteArray fileAsDrafted = bytesOf(file);

        page.save();
        EXPECT_EQ(firstDifference(zipParts(file).at(QStringLiteral("word/document.xml")), drafted), "")
            << "the draft's part made whole is what a save writes";

        // Killed before that save: the file and the drafts as they stood.
        writeText(file, fileAsDrafted);
        for (const auto& [draftName, bytes] : draftFiles(drafts)) {
            QFile::remove(QDir(drafts).filePath(draftName));
        }
        for (const auto& [draftName, bytes] : kept) {
            writeText(QDir(drafts).filePath(draftName), bytes);
        }
        page.reload();
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(1));
        page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
        EXPECT_TRUE(testing::waitUntil(
            [&] { return page.evaluate(QString::fromLatin1(kShownTexts)) == shown; }, std::chrono::seconds(30)))
            << "restored: " << page.evaluate(QString::fromLatin1(kShownTexts)).size() << " paragraphs";
        page.save();
        EXPECT_EQ(firstDifference(zipParts(file).at(QStringLiteral("word/document.xml")), drafted), "");
        EXPECT_TRUE(draftFiles(drafts).empty()) << "the saved document's draft went";
    }
}

}  // namespace
}  // namespace brimvale
