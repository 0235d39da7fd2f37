// A Word document of thousands of paragraphs, moved through, selected, copied and scrolled as a
// person does it, with keys and the wheel through the X server: whatever the page does to lay out
// and paint fewer of them, none of it may show.
#include "canvas/canvas_office_test_support.h"
#include "testing/support/outside_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcessEnvironment>

namespace brimvale {
namespace {

using namespace office_test;

constexpr int kParagraphs = 3000;

// The text of paragraph `i`: one to four sentences, so paragraphs differ in height as users' do.
QString paragraphText(int i) {
    QString text = QStringLiteral("Paragraph %1:").arg(i);
    for (int sentence = 0; sentence <= i % 4; ++sentence) {
        text += QStringLiteral(" The quick brown fox jumps over the lazy dog while lanterns glow along the harbour wall.");
    }
    return text;
}

// A library document of `kParagraphs` paragraphs with a table after the tenth, which the page keeps
// as it is.
void writeLongDocument(const QString& path) {
    std::string body;
    for (int i = 1; i <= kParagraphs; ++i) {
        body += "<w:p><w:r><w:t>" + paragraphText(i).toStdString() + "</w:t></w:r></w:p>";
        if (i == 10) {
            body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
        }
    }
    const json parts = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" )"
         R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
         R"(Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
         "<w:body>" + body + "</w:body></w:document>"}};
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    for name, text in json.load(sys.stdin).items(): z.writestr(name, text)\n"),
                  path});
    python.write(QByteArray::fromStdString(parts.dump()));
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// Where the caret stands once the view has stopped moving: its block among the page's, the
// characters before it in the block, and its line's top and bottom in the scrolled sheet's view.
const char* const kCaret = R"((async () => {
  const w = document.getElementById('editor').contentWindow, d = w.document;
  const page = d.getElementById('page'), sheet = d.querySelector('.sheet');
  const frame = () => new Promise((done) => w.requestAnimationFrame(done));
  for (let last = -1, same = 0; same < 5; await frame()) { same = sheet.scrollTop === last ? same + 1 : 0; last = sheet.scrollTop; }
  const selection = w.getSelection();
  if (!selection.rangeCount) { return null; }
  const range = selection.getRangeAt(0);
  let block = range.endContainer;
  while (block && block.parentNode !== page) { block = block.parentNode; }
  if (!block) { return null; }
  const before = d.createRange();
  before.setStart(block, 0);
  before.setEnd(range.endContainer, range.endOffset);
  const rects = range.getClientRects();
  const line = rects.length ? rects[rects.length - 1] : (range.endContainer.nodeType === 1 ? range.endContainer : range.endContainer.parentNode).getBoundingClientRect();
  const view = sheet.getBoundingClientRect();
  return { block: Array.prototype.indexOf.call(page.children, block), at: before.toString().length,
           length: block.textContent.length, blocks: page.children.length,
           top: Math.round(line.top - view.top), bottom: Math.round(line.bottom - view.top),
           view: sheet.clientHeight, scrollTop: Math.round(sheet.scrollTop),
           scrollRoom: sheet.scrollHeight - sheet.clientHeight };
})())";

class LongDocument : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(page.root() + QStringLiteral("/Word"));
        writeLongDocument(page.root() + QStringLiteral("/Word/Long.docx"));
        page.host.webView()->resize(OfficePage::kSmallPage);
        page.open(QStringLiteral("Long.docx"));
        page.evaluate(QStringLiteral("BV.pauses.typing = 3600000, true"));
        // The keyboard in the text, the caret at the end of the first paragraph.
        page.typeAtEndOfFirstParagraph(QString());
    }

    json caret() { return page.evaluate(QString::fromLatin1(kCaret)); }
    // `key` pressed through the X server, once the page moved the caret.
    json press(const QString& key) {
        const json before = caret();
        EXPECT_TRUE(driver.keys({key}));
        json after;
        EXPECT_TRUE(testing::waitUntil([&] { return (after = caret()) != before; }, std::chrono::seconds(60)))
            << key.toStdString();
        return after;
    }
    static void expectInView(const json& at, const std::string& what) {
        EXPECT_GE(at["top"].get<int>(), 0) << what << ": " << at.dump();
        EXPECT_LE(at["bottom"].get<int>(), at["view"].get<int>() + 24) << what << ": " << at.dump();
    }

    OfficePage page{CanvasToolKind::word};
    testing::OutsideDriver driver{QProcessEnvironment::systemEnvironment()};
};

TEST_F(LongDocument, TheCaretLandsWhereEachKeySendsItAndTheViewFollowsIt) {
    const int last = kParagraphs;  // the table's block comes first
    json at = press(QStringLiteral("ctrl+End"));
    EXPECT_EQ(at["block"], last) << at.dump();
    EXPECT_EQ(at["at"], at["length"]) << at.dump();
    expectInView(at, "Ctrl+End");

    // Line by line upwards: the caret goes up a line each time and stays in view.
    for (int up = 0; up < 12; ++up) {
        const json was = at;
        at = press(QStringLiteral("Up"));
        EXPECT_LE(at["block"].get<int>(), was["block"].get<int>()) << at.dump();
        EXPECT_TRUE(at["block"] != was["block"] || at["at"].get<int>() < was["at"].get<int>()) << at.dump();
        expectInView(at, "Up");
    }
    EXPECT_LT(at["block"].get<int>(), last) << "twelve lines up from the end: " << at.dump();

    at = press(QStringLiteral("ctrl+Home"));
    EXPECT_EQ(at["block"], 0) << at.dump();
    EXPECT_EQ(at["at"], 0) << at.dump();
    expectInView(at, "Ctrl+Home");

    // A page at a time downwards: the caret keeps its place in the view as the text moves a page.
    for (int down = 0; down < 6; ++down) {
        const json was = at;
        at = press(QStringLiteral("Next"));
        EXPECT_GT(at["block"].get<int>(), was["block"].get<int>()) << at.dump();
        EXPECT_GT(at["scrollTop"].get<int>() - was["scrollTop"].get<int>(), at["view"].get<int>() / 2) << at.dump();
        expectInView(at, "Page Down");
    }
    for (int down = 0; down < 20; ++down) {
        const json was = at;
        at = press(QStringLiteral("Down"));
        EXPECT_GE(at["block"].get<int>(), was["block"].get<int>()) << at.dump();
        expectInView(at, "Down");
    }
    page.screenshots(QStringLiteral("word-long-document-paged"));

    // Typed at the end, the word lands in the last paragraph.
    press(QStringLiteral("ctrl+End"));
    ASSERT_TRUE(driver.type(QStringLiteral(" tail")));
    EXPECT_TRUE(testing::waitUntil([&] {
        const json paragraphs = page.evaluate(QStringLiteral(
            "Array.from(document.getElementById('editor').contentWindow.document.getElementById('page').children).slice(-1)"
            ".map((p) => p.textContent)"));
        return paragraphs[0] == json((paragraphText(kParagraphs) + QStringLiteral(" tail")).toStdString());
    }, std::chrono::seconds(60)));
    expectInView(caret(), "typed at the end");
}

TEST_F(LongDocument, SelectAllCopiesEveryParagraphAndDeleteLeavesNoneToSave) {
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(driver.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    QString copied;
    ASSERT_TRUE(testing::waitUntil([&] { return !(copied = QGuiApplication::clipboard()->text()).isEmpty(); },
                                   std::chrono::seconds(60)));
    // Every paragraph, in order, far out of view as most of them were.
    qsizetype from = 0;
    for (int i = 1; i <= kParagraphs; ++i) {
        const qsizetype found = copied.indexOf(paragraphText(i), from);
        ASSERT_GE(found, 0) << "paragraph " << i << " is not in the copy after paragraph " << i - 1;
        from = found + paragraphText(i).size();
    }

    ASSERT_TRUE(driver.keys({QStringLiteral("Delete")}));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral(
                   "document.getElementById('editor').contentWindow.document.getElementById('page').textContent.length")) ==
               json(0);
    }, std::chrono::seconds(60)));
    page.save();
    const QByteArray saved = zipParts(page.root() + QStringLiteral("/Word/Long.docx")).at(QStringLiteral("word/document.xml"));
    EXPECT_FALSE(saved.contains("Paragraph ")) << saved.left(400).toStdString();
}

TEST_F(LongDocument, ManyPastedParagraphsLandInOrderWithTheCaretAfterThemInView) {
    QString pasted;
    for (int i = 0; i < 400; ++i) {
        pasted += QStringLiteral("Pasted line %1 of four hundred.\n").arg(i);
    }
    QGuiApplication::clipboard()->setText(pasted);
    json at = press(QStringLiteral("ctrl+End"));
    ASSERT_TRUE(driver.keys({QStringLiteral("Return"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(testing::waitUntil([&] { return caret()["blocks"].get<int>() >= kParagraphs + 1 + 400; },
                                   std::chrono::seconds(120)))
        << caret().dump();
    const json texts = page.evaluate(QStringLiteral(
        "Array.from(document.getElementById('editor').contentWindow.document.getElementById('page').children)"
        ".map((p) => p.textContent)"));
    EXPECT_EQ(texts[kParagraphs], json(paragraphText(kParagraphs).toStdString()));
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(texts[kParagraphs + 1 + i], json(QStringLiteral("Pasted line %1 of four hundred.").arg(i).toStdString()));
    }
    at = caret();
    EXPECT_GE(at["block"].get<int>(), kParagraphs + 400) << at.dump();
    expectInView(at, "after the paste");
}

TEST_F(LongDocument, TheWheelMovesTheTextAStepAtATimeAndTheBarNeverJumps) {
    const QPoint middle = page.host.webView()->mapToGlobal(page.centreInEditor(QStringLiteral(".sheet")));
    ASSERT_TRUE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                             QString::number(middle.x()), QString::number(middle.y())}) == 0);
    // Where the text under the view's top is, in the view, and where the bar stands.
    const QString look = QStringLiteral(R"((async () => {
      const w = document.getElementById('editor').contentWindow, d = w.document, sheet = d.querySelector('.sheet');
      const frame = () => new Promise((done) => w.requestAnimationFrame(done));
      for (let last = -1, same = 0; same < 5; await frame()) { same = sheet.scrollTop === last ? same + 1 : 0; last = sheet.scrollTop; }
      const marked = d.querySelector('[data-watched]');
      return { scrollTop: sheet.scrollTop, bar: sheet.scrollTop / (sheet.scrollHeight - sheet.clientHeight),
               watched: marked ? marked.getBoundingClientRect().top : null };
    })())");
    const QString watchTop = QStringLiteral(R"((() => {
      const w = document.getElementById('editor').contentWindow, d = w.document, sheet = d.querySelector('.sheet');
      d.querySelectorAll('[data-watched]').forEach((p) => delete p.dataset.watched);
      const top = sheet.getBoundingClientRect().top + sheet.clientHeight / 2;
      const p = Array.from(d.getElementById('page').children).find((b) => b.getBoundingClientRect().bottom > top);
      p.dataset.watched = '1';
      return true;
    })())");
    json before = page.evaluate(look);
    double lastBar = 0;
    for (int notch = 0; notch < 60; ++notch) {
        page.evaluate(watchTop);
        before = page.evaluate(look);
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")}), 0);
        json after;
        ASSERT_TRUE(testing::waitUntil([&] { return (after = page.evaluate(look))["scrollTop"] != before["scrollTop"]; },
                                       std::chrono::seconds(60)));
        after = page.evaluate(look);
        // The text moved up by what the view scrolled, neither more nor less: no paragraph above
        // changed its height under the reader's eyes.
        const double moved = before["watched"].get<double>() - after["watched"].get<double>();
        EXPECT_GT(moved, 10) << "notch " << notch << ": " << before.dump() << " " << after.dump();
        EXPECT_LT(moved, 200) << "notch " << notch << ": " << before.dump() << " " << after.dump();
        const double bar = after["bar"].get<double>();
        EXPECT_GT(bar, lastBar) << "notch " << notch;
        EXPECT_LT(bar - lastBar, 0.01) << "notch " << notch << ": the bar jumped";
        lastBar = bar;
    }
}

}  // namespace
}  // namespace brimvale
