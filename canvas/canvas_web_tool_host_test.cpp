#include "canvas/canvas_web_tool_host.h"

#include "canvas/canvas_page_answer_test_support.h"
#include "canvas/canvas_tools.h"
#include "core/run_sync.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <sys/types.h>
#include <csignal>
#include <cstdlib>

namespace brimvale {
namespace {

using nlohmann::json;

struct ToolOutput {
    int status = -1;
    QString output;
};

ToolOutput runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

CanvasServices testServices(FakePasteboard& pasteboard, const QString& cacheRoot) {
    CanvasServices services;
    services.panels = std::make_shared<FakeCanvasPanels>();
    services.pasteboard = &pasteboard;
    services.openLink = [](const QUrl&) {};
    services.moveToTrash = [](const QString& path) { FreedesktopTrash::moveToTrash(path); };
    services.cacheRoot = cacheRoot;
    return services;
}

// One tool's host with its page on screen in a private home.
class ShownTool {
public:
    explicit ShownTool(CanvasToolKind kind)
        : host(kind, root(), std::nullopt, QStringLiteral(":/web"),
               testServices(pasteboard, home.path() + QStringLiteral("/cache"))) {
        host.webView()->resize(1100, 720);
        host.webView()->show();
        host.setLanguage(QStringLiteral("en"));
        EXPECT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)))
            << "the page did not load";
        EXPECT_TRUE(waitFor(QStringLiteral("window.BV?.ready === true"))) << "the page did not get ready";
    }

    QString root() const { return home.path() + QStringLiteral("/Storage"); }
    json evaluate(const QString& expression) {
        return json::parse(canvas_testing::pageAnswer(host, expression).toStdString());
    }
    bool waitFor(const QString& condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
        return testing::waitUntil(
            [&] {
                try {
                    return evaluate(condition) == json(true);
                } catch (const Error&) {
                    return false;
                }
            },
            limit);
    }
    bool reload() {
        host.loadPage();
        if (!testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(60))) {
            return false;
        }
        return waitFor(QStringLiteral("window.BV?.ready === true"));
    }
    // Where an element of the page is, in the view's coordinates.
    QRect rectOf(const QString& selector) {
        const json box =
            evaluate(QStringLiteral("(() => { const r = document.querySelector(%1).getBoundingClientRect(); "
                                    "return [r.left, r.top, r.width, r.height]; })()")
                         .arg(QStringLiteral("'") + selector + QStringLiteral("'")));
        return QRect(box[0].get<int>(), box[1].get<int>(), box[2].get<int>(), box[3].get<int>());
    }
    QWidget* input() const { return host.webView()->focusProxy(); }
    // A left-button drag in small steps, as a hand would make it.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(input(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(input(), from + (to - from) * step / 10, 10);
        }
        QTest::mouseRelease(input(), Qt::LeftButton, {}, to);
    }
    // Keys go where the page's focus is, once the view has the window's.
    void focusPage() {
        host.webView()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.webView()));
        host.webView()->setFocus();
    }
    // What the page holds and where its focus is, for failure messages.
    std::string describe() {
        return evaluate(
                   QStringLiteral("JSON.stringify({state: BV.state(), focus: document.activeElement.id || "
                                  "document.activeElement.className || document.activeElement.tagName})"))
            .get<std::string>();
    }
    void click(const QString& selector) {
        QTest::mouseClick(input(), Qt::LeftButton, {}, rectOf(selector).center());
    }
    json jq(const QString& filter, const QString& file) {
        QProcess process;
        process.start(QStringLiteral("jq"), {QStringLiteral("-c"), filter, file});
        EXPECT_TRUE(process.waitForFinished(60000));
        return json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    }
    // The picture once the compositor has caught up with the page.
    QImage settledShot() const {
        QTest::qWait(600);
        return shot();
    }
    QImage shot() const { return host.webView()->screen()->grabWindow(host.webView()->winId()).toImage(); }
    void keepShot(const QImage& image, const QString& name) const {
        if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            image.save(folder + QLatin1Char('/') + name);
        }
    }
    QString onlyDocument(const QString& folder) const {
        const QStringList names =
            QDir(root() + QLatin1Char('/') + folder).entryList({QStringLiteral("*.json")}, QDir::Files);
        EXPECT_EQ(names.size(), 1) << names.join(QLatin1Char(',')).toStdString();
        return names.isEmpty() ? QString()
                               : root() + QLatin1Char('/') + folder + QLatin1Char('/') + names.constFirst();
    }

    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    CanvasWebToolHost host;
};

// Whether the picture holds the whiteboard's blue along the line from `from` to `to`.
int bluePixelsAlong(const QImage& image, QPoint from, QPoint to) {
    int found = 0;
    for (int step = 0; step <= 100; ++step) {
        const QPoint at = from + (to - from) * step / 100;
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor colour = image.pixelColor(at + QPoint(0, dy));
            if (colour.blue() > 180 && colour.red() < 60 && colour.green() < 130) {
                ++found;
                break;
            }
        }
    }
    return found;
}

TEST(CanvasWebToolHost, AWhiteboardRectangleDrawnWithTheMouseIsSavedAndComesBackAfterAReload) {
    ShownTool tool(CanvasToolKind::whiteboard);
    const QRect board = tool.rectOf(QStringLiteral("#board"));
    const QPoint from = board.topLeft() + QPoint(120, 90);
    const QPoint to = board.topLeft() + QPoint(360, 250);
    QTest::mousePress(tool.input(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(tool.input(), from + (to - from) * step / 10, 10);
    }
    QTest::mouseRelease(tool.input(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().saves >= 1 && !BV.state().dirty")));

    const QString file = tool.onlyDocument(QStringLiteral("Whiteboard"));
    EXPECT_EQ(runProgram(QStringLiteral("jq"),
                         {QStringLiteral("[.elements[] | select(.type == \"rect\")] | length"), file})
                  .output,
              QStringLiteral("1"));
    EXPECT_EQ(
        runProgram(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".format"), file}).output,
        QStringLiteral("brimvale.whiteboard"));

    QImage shot;
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            shot = tool.shot();
            return bluePixelsAlong(shot, from, QPoint(to.x(), from.y())) > 80;
        },
        std::chrono::seconds(30)))
        << "the top edge is not on screen";
    tool.keepShot(shot, QStringLiteral("canvas-whiteboard.png"));

    ASSERT_TRUE(tool.reload());
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.state().elements")), 1);
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            shot = tool.shot();
            return bluePixelsAlong(shot, QPoint(to.x(), from.y()), to) > 80;
        },
        std::chrono::seconds(30)))
        << "the rectangle did not come back";
}

TEST(CanvasWebToolHost, AMindMapTopicAddedWithTheMouseIsSavedAndComesBackAfterAReload) {
    ShownTool tool(CanvasToolKind::mindMap);
    const QRect button = tool.rectOf(QStringLiteral("#addChild"));
    QTest::mouseClick(tool.input(), Qt::LeftButton, {}, button.center());
    ASSERT_TRUE(
        tool.waitFor(QStringLiteral("BV.state().nodes === 2 && BV.state().saves >= 1 && !BV.state().dirty")));
    // The new topic is selected: its ring, in the accent colour, is on screen where the page put it.
    const QRect topic = tool.rectOf(QStringLiteral("#map .node.selected"));
    ASSERT_GT(topic.width(), 40);
    const QRect root = tool.rectOf(QStringLiteral("#map .node.root"));
    EXPECT_GT(topic.left(), root.right()) << "a child grows to the right of its parent";
    QImage shot;
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            shot = tool.shot();
            const int top = topic.top() + 1;
            return bluePixelsAlong(shot, QPoint(topic.left() + 12, top), QPoint(topic.right() - 12, top)) >
                   80;
        },
        std::chrono::seconds(30)))
        << "the new topic is not on screen";
    tool.evaluate(
        QStringLiteral("(() => { document.getElementById('addSibling').click(); return true; })()"));
    ASSERT_TRUE(
        tool.waitFor(QStringLiteral("BV.state().nodes === 3 && BV.state().saves >= 2 && !BV.state().dirty")));

    const QString file = tool.onlyDocument(QStringLiteral("MindMap"));
    EXPECT_EQ(runProgram(QStringLiteral("jq"), {QStringLiteral(".root.children | length"), file}).output,
              QStringLiteral("2"));
    EXPECT_EQ(
        runProgram(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".format"), file}).output,
        QStringLiteral("brimvale.mindmap"));
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-mindmap.png"));

    ASSERT_TRUE(tool.reload());
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.state().nodes")), 3);
    EXPECT_EQ(tool.evaluate(QStringLiteral("document.querySelectorAll('#map .node').length")), 3);
    // Back on screen too: the topics' frames stand out from the page around them.
    const QRect back = tool.rectOf(QStringLiteral("#map .children .node"));
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            shot = tool.shot();
            const QColor page = shot.pixelColor(back.left() + back.width() / 2, back.top() - 4);
            int framed = 0;
            for (int x = back.left() + 12; x < back.right() - 12; ++x) {
                const QColor edge = shot.pixelColor(x, back.top() + 1);
                framed +=
                    std::abs(edge.red() - page.red()) + std::abs(edge.green() - page.green()) > 30 ? 1 : 0;
            }
            return framed > (back.width() - 24) * 3 / 4;
        },
        std::chrono::seconds(30)))
        << "the topics did not come back on screen";
}

TEST(CanvasWebToolHost, EveryWhiteboardToolWorksWithTheMouseAndTheKeyboard) {
    ShownTool tool(CanvasToolKind::whiteboard);
    tool.focusPage();
    const QPoint origin = tool.rectOf(QStringLiteral("#board")).topLeft();
    const auto at = [&](int x, int y) { return origin + QPoint(x, y); };
    tool.click(QStringLiteral("#tool-pen"));
    tool.drag(at(60, 300), at(260, 360));
    tool.click(QStringLiteral("#tool-ellipse"));
    tool.drag(at(300, 60), at(420, 160));
    tool.click(QStringLiteral("#tool-arrow"));
    tool.drag(at(480, 60), at(620, 160));
    tool.click(QStringLiteral("#tool-text"));
    QTest::mouseClick(tool.input(), Qt::LeftButton, {}, at(60, 440));
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.id === 'textEntry'")));
    QTest::keyClicks(tool.input(), QStringLiteral("Hello board"));
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().elements === 4")));

    // Select moves the ellipse; undo puts it back; the arrow is selected and deleted.
    tool.click(QStringLiteral("#tool-select"));
    tool.drag(at(360, 110), at(410, 140));
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().saves >= 1 && !BV.state().dirty")));
    const QString file = tool.onlyDocument(QStringLiteral("Whiteboard"));
    EXPECT_EQ(tool.jq(QStringLiteral(".elements[] | select(.type == \"ellipse\") | [.x, .y, .w, .h]"), file),
              json({350, 90, 120, 100}));
    QTest::keyClick(tool.input(), Qt::Key_Z, Qt::ControlModifier);
    QTest::mouseClick(tool.input(), Qt::LeftButton, {}, at(550, 110));
    QTest::keyClick(tool.input(), Qt::Key_Delete);
    ASSERT_TRUE(tool.waitFor(
        QStringLiteral("BV.state().elements === 3 && !BV.state().dirty && BV.state().saves >= 2")))
        << tool.describe();

    EXPECT_EQ(tool.jq(QStringLiteral("[.elements[].type]"), file), json({"pen", "ellipse", "text"}));
    EXPECT_EQ(tool.jq(QStringLiteral(".elements[] | select(.type == \"ellipse\") | [.x, .y, .w, .h]"), file),
              json({300, 60, 120, 100}));
    EXPECT_EQ(tool.jq(QStringLiteral(".elements[] | select(.type == \"text\") | [.text, .x, .y]"), file),
              json({"Hello board", 60, 440}));
    EXPECT_EQ(
        tool.jq(QStringLiteral(".elements[] | select(.type == \"pen\") | [.points[0], .points[-1]]"), file),
        json({{60, 300}, {260, 360}}));

    // On screen: the stroke where it was drawn, and nothing left of the deleted arrow.
    QImage shot;
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            shot = tool.shot();
            return bluePixelsAlong(shot, at(62, 301), at(258, 359)) > 80 &&
                   bluePixelsAlong(shot, at(500, 74), at(600, 146)) == 0;
        },
        std::chrono::seconds(30)))
        << "the board on screen is not the one saved";
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-whiteboard-tools.png"));
}

// A topic made with Tab or Return starts in editing with its text selected, so what is typed next
// names it; Ctrl+A outside an edit selects none of the page's chrome.
TEST(CanvasWebToolHost, AMindMapTopicMadeFromTheKeyboardTakesWhatIsTypedNext) {
    ShownTool tool(CanvasToolKind::mindMap);
    tool.focusPage();
    tool.click(QStringLiteral("#map .node.root"));
    QTest::keyClick(tool.input(), Qt::Key_Tab);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.isContentEditable === true")))
        << tool.describe();
    QTest::keyClicks(tool.input(), QStringLiteral("Costs"));
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("!document.activeElement.isContentEditable")));
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.isContentEditable === true")))
        << tool.describe();
    QTest::keyClicks(tool.input(), QStringLiteral("People"));
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(
        tool.waitFor(QStringLiteral("BV.state().nodes === 3 && !document.activeElement.isContentEditable")));
    EXPECT_EQ(tool.evaluate(QStringLiteral(
                  "Array.from(document.querySelectorAll('#map .children .node')).map((n) => n.textContent)")),
              json({"Costs", "People"}));

    QTest::keyClick(tool.input(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(tool.evaluate(QStringLiteral("document.getSelection().toString()")), "");
}

TEST(CanvasWebToolHost, MindMapTopicsAreRenamedFoldedDeletedAndUndoneFromTheKeyboard) {
    ShownTool tool(CanvasToolKind::mindMap);
    tool.focusPage();
    tool.click(QStringLiteral("#map .node.root"));
    // Tab twice: a child, then a grandchild, without touching the mouse in between. Each new topic
    // starts in editing; Tab there keeps it and makes the next one.
    QTest::keyClick(tool.input(), Qt::Key_Tab);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.isContentEditable === true")))
        << tool.describe();
    QTest::keyClick(tool.input(), Qt::Key_Tab);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().nodes === 3")));
    EXPECT_EQ(
        tool.evaluate(QStringLiteral("document.querySelectorAll('#map .children .children .node').length")),
        1);

    // Rename the child with a double-click and the keyboard.
    const QRect child = tool.rectOf(QStringLiteral("#map > .branch > .children > .branch > .node"));
    // Through the window, as the system delivers it: the web view counts the presses itself.
    QWidget* window = tool.input()->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       tool.input()->mapTo(window, child.center()));
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.isContentEditable === true")))
        << tool.describe();
    QTest::keyClicks(tool.input(), QStringLiteral("Budget"));
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.activeElement.textContent === 'Budget'")));

    // Space folds it: its child is kept but not shown.
    QTest::keyClick(tool.input(), Qt::Key_Space);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("document.querySelectorAll('#map .node').length === 2")));
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.state().nodes")), 3);

    // Enter adds a sibling (Escape leaves its editing as it is), Delete removes it, and undo
    // brings it back.
    QTest::keyClick(tool.input(), Qt::Key_Return);
    ASSERT_TRUE(tool.waitFor(
        QStringLiteral("BV.state().nodes === 4 && document.activeElement.isContentEditable === true")));
    QTest::keyClick(tool.input(), Qt::Key_Escape);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("!document.activeElement.isContentEditable")));
    QTest::keyClick(tool.input(), Qt::Key_Delete);
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().nodes === 3")));
    QTest::keyClick(tool.input(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(
        tool.waitFor(QStringLiteral("BV.state().nodes === 4 && BV.state().saves >= 1 && !BV.state().dirty")));

    const QString file = tool.onlyDocument(QStringLiteral("MindMap"));
    EXPECT_EQ(
        tool.jq(QStringLiteral("[.root.children[] | [.text, (.collapsed // false), (.children | length)]]"),
                file),
        json({{"Budget", true, 1}, {"New topic", false, 0}}));
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-mindmap-keyboard.png"));
}

// Reads one part of a package with Python's zipfile, after checking the whole archive.
QString zipPart(const QString& file, const QString& part) {
    const ToolOutput test = runProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), file});
    EXPECT_EQ(test.status, 0) << test.output.toStdString();
    return runProgram(
               QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                               "assert z.testzip() is None; sys.stdout.write(z.read(sys.argv[2]).decode())"),
                file, part})
        .output;
}

TEST(CanvasWebToolHost, AWordDocumentIsWrittenWithItsRunsAndReadBack) {
    ShownTool tool(CanvasToolKind::word);
    tool.evaluate(
        QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                       "frame.document.getElementById('page').innerHTML = '<p>Plain <b>bold</b> and "
                       "<i>slanted</i></p><p>Second line</p>'; "
                       "frame.Editor.dirty = true; document.getElementById('nameField').value = 'Report'; "
                       "return true; })()"));
    tool.evaluate(QStringLiteral("BV.save().then(() => true)"));
    const QString file = tool.root() + QStringLiteral("/Word/Report.docx");
    ASSERT_TRUE(QFileInfo::exists(file));
    const QString xml = zipPart(file, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:b/><w:i/>")) || xml.contains(QStringLiteral("<w:b/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral(">bold</w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:i/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">Second line</w:t>")));
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-word.png"));

    ASSERT_TRUE(tool.reload());
    tool.evaluate(QStringLiteral("BV.openLibraryFile('Report.docx').then(() => true)"));
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.state().lastError")), nullptr);
    const json paragraphs = tool.evaluate(QStringLiteral("BV.state().editor.paragraphs"));
    ASSERT_EQ(paragraphs.size(), 2U);
    EXPECT_EQ(paragraphs[0]["runs"][1], json({{"text", "bold"}, {"bold", true}, {"italic", false}}));
    EXPECT_EQ(paragraphs[0]["runs"][3], json({{"text", "slanted"}, {"bold", false}, {"italic", true}}));

    // Changed by another program after the page read it: the page's save is refused and the file
    // stays byte for byte.
    QFile other(file);
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write("x");
    other.close();
    const QByteArray theirs = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    tool.evaluate(
        QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                       "frame.document.getElementById('page').innerHTML = '<p>Mine</p>'; frame.Editor.dirty "
                       "= true; return true; })()"));
    const char* const refused =
        "The file changed on disk. Reopen it or export a copy. Your edits are kept as a draft and are "
        "offered "
        "again at the next start.";
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.save().then(() => 'saved', (error) => error.message)")),
              refused);
    EXPECT_EQ(tool.evaluate(QStringLiteral("document.getElementById('status').textContent")), refused);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), theirs);
}

TEST(CanvasWebToolHost, AWorkbookKeepsCellsOfSeveralSheetsInSharedStrings) {
    ShownTool tool(CanvasToolKind::excel);
    tool.evaluate(
        QStringLiteral("(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
                       "editor.setCell(0, 'A1', 'Name'); editor.setCell(0, 'B2', '42'); return true; })()"));
    // The second sheet through the page's own button.
    tool.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; "
        "Array.from(frame.document.querySelectorAll('#tabs button')).pop().click(); return true; })()"));
    ASSERT_TRUE(tool.waitFor(QStringLiteral("BV.state().editor.sheets.length === 2")));
    tool.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.setCell(1, 'C3', 'Zweite'); "
        "document.getElementById('nameField').value = 'Budget'; return true; })()"));
    tool.evaluate(QStringLiteral("BV.save().then(() => true)"));
    const QString file = tool.root() + QStringLiteral("/Excel/Budget.xlsx");
    ASSERT_TRUE(QFileInfo::exists(file));
    const QString strings = zipPart(file, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral(">Name</t>")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">Zweite</t>")));
    EXPECT_TRUE(
        zipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<v>42</v>")));
    EXPECT_EQ(zipPart(file, QStringLiteral("xl/workbook.xml")).count(QStringLiteral("<sheet ")), 2);
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-excel.png"));

    ASSERT_TRUE(tool.reload());
    tool.evaluate(QStringLiteral("BV.openLibraryFile('Budget.xlsx').then(() => true)"));
    const json sheets = tool.evaluate(QStringLiteral("BV.state().editor.sheets"));
    ASSERT_EQ(sheets.size(), 2U);
    EXPECT_EQ(sheets[0]["cells"], json({{"A1", "Name"}, {"B2", "42"}}));
    EXPECT_EQ(sheets[1]["cells"], json({{"C3", "Zweite"}}));
}

TEST(CanvasWebToolHost, APresentationKeepsTheTextOfItsBoxes) {
    ShownTool tool(CanvasToolKind::powerPoint);
    tool.evaluate(
        QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.setText(0, 0, 'Hello "
                       "slides\\nSecond point'); "
                       "document.getElementById('nameField').value = 'Talk'; return true; })()"));
    tool.evaluate(QStringLiteral("BV.save().then(() => true)"));
    const QString file = tool.root() + QStringLiteral("/Powerpoint/Talk.pptx");
    ASSERT_TRUE(QFileInfo::exists(file));
    const QString slide = zipPart(file, QStringLiteral("ppt/slides/slide1.xml"));
    EXPECT_TRUE(slide.contains(QStringLiteral(">Hello slides</a:t>"))) << slide.toStdString();
    EXPECT_TRUE(slide.contains(QStringLiteral(">Second point</a:t>")));
    tool.keepShot(tool.settledShot(), QStringLiteral("canvas-powerpoint.png"));

    ASSERT_TRUE(tool.reload());
    tool.evaluate(QStringLiteral("BV.openLibraryFile('Talk.pptx').then(() => true)"));
    EXPECT_EQ(tool.evaluate(QStringLiteral("BV.state().editor.slides")),
              json::array({json::array({"Hello slides\nSecond point"})}));
}

TEST(CanvasWebToolHost, OnlyTheCurrentPageNavigatesAndReachesTheChannel) {
    ShownTool tool(CanvasToolKind::word);
    const QUrl first = *tool.host.activePage();
    // Elsewhere in the scheme, the same page with another query, the web, and new windows.
    for (const char* target : {"brimvale-canvas://app/whiteboard.html",
                               "brimvale-canvas://app/office.html?kind=word", "https://example.com/"}) {
        tool.evaluate(
            QStringLiteral("(() => { setTimeout(() => { location.href = '%1'; }, 0); return true; })()")
                .arg(QLatin1String(target)));
        QTest::qWait(300);
        EXPECT_EQ(tool.host.webView()->url(), first) << target;
    }
    EXPECT_TRUE(tool.host.ready());
    tool.evaluate(
        QStringLiteral("(() => { window.open('brimvale-canvas://app/mindmap.html'); return true; })()"));
    QTest::qWait(300);
    EXPECT_EQ(tool.host.webView()->url(), first);
    // The office editor's inner frame has no channel of its own.
    EXPECT_EQ(tool.evaluate(
                  QStringLiteral("document.getElementById('editor').contentWindow.brimvale === undefined")),
              true);
    EXPECT_EQ(
        tool.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.location.pathname")),
        "/office-apps/documents/index.html");
    // Nothing leaves for the network.
    EXPECT_EQ(
        tool.evaluate(QStringLiteral("fetch('https://example.com/').then(() => 'fetched', () => 'refused')")),
        "refused");

    ASSERT_TRUE(tool.reload());
    EXPECT_NE(*tool.host.activePage(), first);
    EXPECT_EQ(tool.host.dispatcher().activePage(), *tool.host.activePage());
}

TEST(CanvasWebToolHost, APageAtAnotherAddressIsToldTheEditorIsClosedAndChangesNothing) {
    ShownTool tool(CanvasToolKind::whiteboard);
    const QUrl loaded = *tool.host.activePage();
    const QString list = QStringLiteral(
        "BV.post({type: 'store.list', kind: 'whiteboard'}).then(() => 'served', (error) => error.message)");
    const QString write = QStringLiteral(
        "BV.post({type: 'store.write', kind: 'whiteboard', id: 'sneaky', "
        "document: JSON.stringify({format: 'brimvale.whiteboard', elements: []})}).then(() => 'served', "
        "(error) => error.message)");
    ASSERT_EQ(tool.evaluate(list), "served");

    // The script moves its document to another address without loading anything: it keeps its
    // channel, but it is no longer the page the host loaded.
    tool.evaluate(QStringLiteral("(() => { history.pushState(null, '', '?page=other'); return true; })()"));
    ASSERT_TRUE(testing::waitUntil([&] { return tool.host.webView()->url() != loaded; }));
    EXPECT_EQ(tool.evaluate(list), "The editor is closed.");
    EXPECT_EQ(tool.evaluate(write), "The editor is closed.");
    EXPECT_FALSE(QFileInfo::exists(tool.root() + QStringLiteral("/Whiteboard/sneaky.json")));

    // Back at the address it was loaded at, it is served again.
    tool.evaluate(QStringLiteral("(() => { history.replaceState(null, '', '%1'); return true; })()")
                      .arg(loaded.toString(QUrl::FullyEncoded)));
    ASSERT_TRUE(testing::waitUntil([&] { return tool.host.webView()->url() == loaded; }));
    EXPECT_EQ(tool.evaluate(list), "served");
}

TEST(CanvasWebToolHost, AFileInputOfThePageGetsTheFileChosenInThePanelAndAnotherAddressNoPanel) {
    // The answering timer is made before the tool and so outlives it: a panel the page still
    // opens while the test fails or the tool goes away is answered too, instead of holding the
    // run in a dialog nobody closes.
    QSet<QObject*> shownPanels;
    QString chosen;
    QElapsedTimer answering;
    QTimer answer;
    ShownTool tool(CanvasToolKind::whiteboard);
    tool.focusPage();
    chosen = tool.home.path() + QStringLiteral("/Picture.png");
    QFile picture(chosen);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("bytes");
    picture.close();
    // A file input added by a script; a panel opens only for a person's click on it.
    tool.evaluate(QStringLiteral(
        "(() => { const input = document.createElement('input'); input.type = 'file'; input.id = 'picker'; "
        "input.style = 'position: fixed; left: 300px; top: 300px; width: 220px; height: 40px; z-index: 9'; "
        "input.addEventListener('change', () => { window.picked = Array.from(input.files).map((file) => "
        "file.name); }); "
        "document.body.append(input); return true; })()"));
    // The panel is answered as a person would answer it. Panels are counted once each: on a
    // busy machine the dialog may need a few answers before its file list has the file.
    const auto panelsShown = [&] { return static_cast<int>(shownPanels.size()); };
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // A panel whose file list is not loaded yet answers an accept with its "File not found"
        // box, in a loop of its own: that box is closed so the next tick answers again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        shownPanels.insert(dialog);
        // A panel that never takes the answer is closed, so the test fails instead of waiting
        // in the panel's loop until the run's time is up.
        if (!answering.isValid()) {
            answering.start();
        } else if (answering.elapsed() > 20000) {
            dialog->reject();
            return;
        }
        // Typed into the name field as a person would: selectFile() leaves the field alone once
        // it has the focus, and selects nothing while the folder's list is still loading.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            return;
        }
        name->setText(chosen);
        // Accepted from the event loop, so this tick never waits inside a box the panel opens.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    answer.start();
    tool.click(QStringLiteral("#picker"));
    ASSERT_TRUE(tool.waitFor(QStringLiteral("JSON.stringify(window.picked) === '[\"Picture.png\"]'"),
                             std::chrono::seconds(30)))
        << tool.describe();
    EXPECT_EQ(panelsShown(), 1);

    // At another address the page is not the one loaded: no panel opens and nothing is chosen.
    tool.evaluate(QStringLiteral(
        "(() => { window.picked = null; history.pushState(null, '', '?page=other'); return true; })()"));
    ASSERT_TRUE(testing::waitUntil([&] { return tool.host.webView()->url() != *tool.host.activePage(); }));
    tool.click(QStringLiteral("#picker"));
    QTest::qWait(1500);
    EXPECT_EQ(panelsShown(), 1);
    // The input may report its emptied choice, never a file.
    EXPECT_EQ(tool.evaluate(QStringLiteral("(window.picked || []).length")), 0);
    EXPECT_EQ(tool.evaluate(QStringLiteral("document.getElementById('picker').files.length")), 0);
}

TEST(CanvasWebToolHost, AFileQueuedWhileThePageLoadsIsTakenOnceItHasLoaded) {
    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    const QString board = home.path() + QStringLiteral("/Plan.bvboard");
    QFile file(board);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"format":"brimvale.whiteboard","title":"Plan","elements":[{"id":"a","type":"rect","x":10,"y":10,"w":50,"h":40}]})");
    file.close();
    CanvasWebToolHost host(CanvasToolKind::whiteboard, home.path() + QStringLiteral("/Storage"), std::nullopt,
                           QStringLiteral(":/web"),
                           testServices(pasteboard, home.path() + QStringLiteral("/cache")));
    host.addPendingExternalFile(QUrl::fromLocalFile(board));
    host.webView()->resize(900, 600);
    host.webView()->show();
    host.setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)));
    const auto evaluate = [&](const QString& expression) {
        return json::parse(canvas_testing::pageAnswer(host, expression).toStdString());
    };
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            return evaluate(QStringLiteral(
                       "BV.ready === true && BV.state().saves >= 1 && BV.state().elements === 1")) ==
                   json(true);
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(host.dispatcher().pendingExternalFiles().empty());
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/Storage/Whiteboard"))
                  .entryList({QStringLiteral("*.json")})
                  .size(),
              1);
}

TEST(CanvasWebToolHost, ACrashedPageLoadsAgainWithANewToken) {
    ShownTool tool(CanvasToolKind::excel);
    const QUrl first = *tool.host.activePage();
    const qint64 renderer = tool.host.webView()->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    ASSERT_TRUE(testing::waitUntil([&] { return *tool.host.activePage() != first && tool.host.ready(); },
                                   std::chrono::seconds(60)));
    EXPECT_TRUE(tool.waitFor(QStringLiteral("window.BV?.ready === true")));
    EXPECT_TRUE(tool.host.dispatcher().openedWorkbookSources().empty());
}

TEST(CanvasWebToolHost, APageThatNeverFinishesMakesQuittingAskAndResumesWhenKeptEditing) {
    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    CanvasWebToolHost* made = nullptr;
    CanvasTools tools([&](CanvasToolKind kind, QObject* parent) -> CanvasToolHost* {
        made = new CanvasWebToolHost(
            kind, home.path() + QStringLiteral("/Storage"), std::nullopt, QStringLiteral(":/web"),
            testServices(pasteboard, home.path() + QStringLiteral("/cache")), parent);
        return made;
    });
    EXPECT_TRUE(runSync(tools.prepareToQuit(std::chrono::seconds(1))));

    tools.host(CanvasToolKind::mindMap);
    ASSERT_NE(made, nullptr);
    made->webView()->resize(900, 600);
    made->webView()->show();
    made->setLanguage(QStringLiteral("zh-Hant"));
    ASSERT_TRUE(testing::waitUntil([&] { return made->ready(); }, std::chrono::seconds(90)));
    const auto evaluate = [&](const QString& expression) {
        return json::parse(canvas_testing::pageAnswer(*made, expression).toStdString());
    };
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            try {
                return evaluate(QStringLiteral("window.BV?.ready === true")) == json(true);
            } catch (const Error&) {
                return false;
            }
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('addChild').textContent")), "新增子主題");
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTest::qWait(600);
        made->webView()
            ->screen()
            ->grabWindow(made->webView()->winId())
            .toImage()
            .save(folder + QStringLiteral("/canvas-mindmap-zh-Hant.png"));
    }
    evaluate(QStringLiteral(
        "(() => { BV.prepareToLeave = () => new Promise(() => {}); "
        "BV.resumeEditing = () => { window.resumed = (window.resumed || 0) + 1; }; return true; })()"));
    std::vector<CanvasTools::UnsavedEditor> asked;
    QElapsedTimer clock;
    qint64 askedAfter = -1;
    tools.setQuitConfirmation([&](const std::vector<CanvasTools::UnsavedEditor>& editors) {
        asked = editors;
        askedAfter = clock.elapsed();
        return false;
    });
    clock.start();
    EXPECT_FALSE(runSync(tools.prepareToQuit(std::chrono::seconds(1))));
    EXPECT_EQ(asked, (std::vector<CanvasTools::UnsavedEditor>{
                         {CanvasToolKind::mindMap, QStringLiteral("The request timed out.")}}));
    // The question waits for the time-out: the page might still have answered.
    EXPECT_GE(askedAfter, 1000);
    ASSERT_TRUE(
        testing::waitUntil([&] { return evaluate(QStringLiteral("window.resumed === 1")) == json(true); }));

    tools.setQuitConfirmation([](const std::vector<CanvasTools::UnsavedEditor>&) { return true; });
    EXPECT_TRUE(runSync(tools.prepareToQuit(std::chrono::seconds(1))));
}

}  // namespace
}  // namespace brimvale
