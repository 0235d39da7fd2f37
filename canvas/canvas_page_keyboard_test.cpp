// The keyboard coming back to a tool's page goes into its document where the user left it, never
// to a button of its toolbar; Tab alone enters the toolbar. Keys typed while the page changes
// documents reach the one it shows next, in their order.

#include "canvas/canvas_office_test_support.h"
#include "foundation/keyboard/editor_focus_escape.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "platform/web/web_view.h"
#include "testing/support/shown_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace brimvale {
namespace {

using namespace office_test;

// The tool's page in a window under a field of the window's own, as the main window holds a page
// beside its sidebar, with the window's keeper at work.
class PageInWindow {
public:
    explicit PageInWindow(CanvasToolKind kind) : page(kind) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&outside);
        layout->addWidget(page.host.webView());
        window.resize(1100, 760);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~PageInWindow() {
        // The view is the host's, which outlives the window.
        page.host.webView()->setParent(nullptr);
    }

    // The keyboard leaves the page for the window's field, as a click on the sidebar takes it.
    void leave() {
        QTest::mouseClick(&outside, Qt::LeftButton);
        EXPECT_TRUE(testing::waitUntil([&] { return outside.hasFocus(); }));
    }
    bool waitFor(const QString& condition) {
        return testing::waitUntil([&] { return page.evaluate(condition) == json(true); }, std::chrono::seconds(60));
    }
    // Waits until the text of the Word document's first paragraph is `text`.
    bool waitForText(const QString& text) {
        return waitFor(QStringLiteral("document.getElementById('editor').contentDocument.querySelector('#page p')"
                                      ".textContent === %1")
                           .arg(QString::fromStdString(json(text.toStdString()).dump())));
    }
    // Types `text` key by key where the page's keyboard is.
    void type(const QString& text) { QTest::keyClicks(page.keys(), text); }
    void press(Qt::Key key) { QTest::keyClick(page.keys(), key); }
    // Clicks into the page at the centre of `selector`, of the editor's frame for the office tools.
    void clickOn(const QString& selector, bool inEditor) {
        QTest::mouseClick(page.keys(), Qt::LeftButton, {}, centreOf(selector, inEditor));
    }
    void doubleClickOn(const QString& selector, bool inEditor) {
        const QPoint at = centreOf(selector, inEditor);
        // Two clicks as close in time as a person's double-click: the test library spaces each
        // click's events apart so that none makes a double-click by chance.
        QTest::mouseClick(page.keys(), Qt::LeftButton, {}, at);
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 20;
        QTest::mouseClick(page.keys(), Qt::LeftButton, {}, at);
    }
    QPoint centreOf(const QString& selector, bool inEditor) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        const json box = page.evaluate(
            QStringLiteral("(() => { const frame = document.getElementById('editor'); const outer = %1 ? "
                           "frame.getBoundingClientRect() : {left: 0, top: 0}; const r = (%1 ? "
                           "frame.contentDocument : document).querySelector(%2).getBoundingClientRect(); "
                           "return [outer.left + r.left + r.width / 2, outer.top + r.top + r.height / 2]; })()")
                .arg(inEditor ? QStringLiteral("true") : QStringLiteral("false"),
                     QString::fromStdString(json(selector.toStdString()).dump())));
        return QPoint(box[0].get<int>(), box[1].get<int>());
    }

    OfficePage page;
    WindowFocusHandBack keeper;
    QWidget window;
    QLineEdit outside;
};

// The ways the keyboard comes back to a page other than the user's Tab or a click.
enum class WayIn { givenAsByTab, handedBack, windowActivatedAgain };

void comeBack(PageInWindow& shown, WayIn way) {
    QWidget* view = shown.page.host.webView();
    switch (way) {
        case WayIn::givenAsByTab:
            // As the shell enters the page from its sidebar entry (Return, Space, F6).
            view->setFocus(Qt::TabFocusReason);
            break;
        case WayIn::handedBack:
            // As the keeper gives it back after a dialog, and a document handed over takes it.
            view->setFocus(Qt::OtherFocusReason);
            break;
        case WayIn::windowActivatedAgain: {
            // As Alt+Tab goes to another window and back, the page last holding the keyboard.
            view->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(testing::waitUntil([&] { return view->focusProxy()->hasFocus(); }));
            QWidget other;
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            shown.window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&shown.window));
            break;
        }
    }
}

// One tool: the user works in its document, the keyboard leaves and comes back, and the next
// keys must land where the user was.
struct DocumentCase {
    const char* name;
    CanvasToolKind kind;
    std::function<void(PageInWindow&)> work;  // puts the keyboard somewhere in the document
    QString keyboardThere;                    // true while the page's keyboard is back there
    std::function<void(PageInWindow&)> typeOnReturn;
    QString landed;  // true once those keys did what they do there, and nothing else changed
};

const QString kWordText = QStringLiteral(
    "(() => { const frame = document.getElementById('editor'); return document.hasFocus() && "
    "document.activeElement === frame && frame.contentDocument.activeElement === "
    "frame.contentDocument.getElementById('page'); })()");

std::vector<DocumentCase> documentCases() {
    return {
        {"Word: the words go on at the caret, in plain type", CanvasToolKind::word,
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("#page p"), true);
             EXPECT_TRUE(shown.waitFor(kWordText));
             shown.type(QStringLiteral("Dear reader"));
             shown.press(Qt::Key_Left);
             shown.press(Qt::Key_Left);
             EXPECT_TRUE(shown.waitFor(QStringLiteral(
                 "(() => { const frame = document.getElementById('editor').contentWindow; const selection = "
                 "frame.getSelection(); return frame.document.getElementById('page').textContent === "
                 "'Dear reader' && selection.anchorOffset === 9; })()")));
         },
         kWordText, [](PageInWindow& shown) { shown.type(QStringLiteral(" word")); },
         QStringLiteral("(() => { const page = document.getElementById('editor').contentDocument"
                        ".getElementById('page'); return page.textContent === 'Dear read worder' && "
                        "!page.querySelector('b, strong, i, em'); })()")},
        {"Excel: the key goes into the cell Return reached, no other cell changes", CanvasToolKind::excel,
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("input[data-ref=\"A1\"]"), true);
             EXPECT_TRUE(shown.waitFor(QStringLiteral(
                 "document.getElementById('editor').contentDocument.activeElement.dataset.ref === 'A1'")));
             shown.type(QStringLiteral("7"));
             shown.press(Qt::Key_Return);
             shown.type(QStringLiteral("4"));
             shown.press(Qt::Key_Return);
         },
         QStringLiteral("document.hasFocus() && document.getElementById('editor').contentDocument"
                        ".activeElement.dataset.ref === 'A3'"),
         [](PageInWindow& shown) { shown.type(QStringLiteral("5")); },
         QStringLiteral("JSON.stringify(BV.state().editor.sheets[0].cells) === "
                        "JSON.stringify({A1: '7', A2: '4', A3: '5'})")},
        {"PowerPoint: a space goes into the text box, no slide is added", CanvasToolKind::powerPoint,
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("textarea"), true);
             EXPECT_TRUE(shown.waitFor(QStringLiteral(
                 "document.getElementById('editor').contentDocument.activeElement.tagName === 'TEXTAREA'")));
             shown.type(QStringLiteral("Plan"));
         },
         QStringLiteral("document.hasFocus() && document.getElementById('editor').contentDocument"
                        ".activeElement.tagName === 'TEXTAREA'"),
         [](PageInWindow& shown) { shown.type(QStringLiteral(" B")); },
         QStringLiteral("JSON.stringify(BV.state().editor.slides) === JSON.stringify([['Plan B']])")},
        {"Mind map: F2 renames the selected topic, not the map", CanvasToolKind::mindMap,
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("#map .node.root"), false);
             EXPECT_TRUE(shown.waitFor(QStringLiteral("document.activeElement.classList.contains('root')")));
         },
         QStringLiteral("document.hasFocus() && document.activeElement.classList.contains('root')"),
         [](PageInWindow& shown) {
             shown.press(Qt::Key_F2);
             EXPECT_TRUE(shown.waitFor(QStringLiteral("document.activeElement.isContentEditable")));
             shown.type(QStringLiteral("Trip"));
             shown.press(Qt::Key_Return);
         },
         QStringLiteral("document.querySelector('#map .node.root').textContent === 'Trip' && "
                        "document.getElementById('titleField').value === '' && BV.state().nodes === 1")},
        {"Whiteboard: a space and Delete go to the board, not to New", CanvasToolKind::whiteboard,
         [](PageInWindow& shown) {
             const json box = shown.page.evaluate(QStringLiteral(
                 "(() => { const r = document.getElementById('board').getBoundingClientRect(); "
                 "return [r.left + 60, r.top + 60]; })()"));
             const QPoint from(box[0].get<int>(), box[1].get<int>());
             QTest::mousePress(shown.page.keys(), Qt::LeftButton, {}, from);
             for (int step = 1; step <= 10; ++step) {
                 QTest::mouseMove(shown.page.keys(), from + QPoint(12, 8) * step, 10);
             }
             QTest::mouseRelease(shown.page.keys(), Qt::LeftButton, {}, from + QPoint(120, 80));
             EXPECT_TRUE(shown.waitFor(QStringLiteral("BV.state().elements === 1")));
         },
         QStringLiteral("document.hasFocus() && document.activeElement.id === 'board'"),
         [](PageInWindow& shown) {
             shown.type(QStringLiteral(" "));
             shown.press(Qt::Key_Delete);
             shown.type(QStringLiteral("x"));
         },
         QStringLiteral("BV.state().elements === 1 && BV.state().tool === 'rect' && "
                        "document.getElementById('titleField').value === '' && "
                        "document.activeElement.id === 'board'")},
    };
}

TEST(ToolPageKeyboard, KeysTypedAfterTheKeyboardComesBackLandWhereTheUserLeftTheDocument) {
    for (const DocumentCase& tool : documentCases()) {
        for (const auto& [way, wayName] : {std::pair{WayIn::givenAsByTab, "given as by Tab"},
                                           std::pair{WayIn::handedBack, "handed back"},
                                           std::pair{WayIn::windowActivatedAgain, "window activated again"}}) {
            SCOPED_TRACE(std::string(tool.name) + ", " + wayName);
            PageInWindow shown(tool.kind);
            tool.work(shown);
            shown.leave();
            comeBack(shown, way);
            ASSERT_TRUE(shown.waitFor(tool.keyboardThere))
                << shown.page.evaluate(QStringLiteral("document.activeElement.id")).dump();
            tool.typeOnReturn(shown);
            EXPECT_TRUE(shown.waitFor(tool.landed))
                << shown.page.evaluate(QStringLiteral("JSON.stringify(BV.state())")).dump();
        }
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab leave a text editor of the window's; in a web document the keys
// reach the engine's scene item, which the window's rules must tell by address and leave alone.
TEST(ToolPageKeyboard, CtrlTabInADocumentLeavesItTheDocumentsAndTheWordsAfterItLandThere) {
    for (const DocumentCase& tool : documentCases()) {
        if (tool.kind != CanvasToolKind::word && tool.kind != CanvasToolKind::powerPoint) {
            continue;
        }
        SCOPED_TRACE(tool.name);
        PageInWindow shown(tool.kind);
        EditorFocusEscape escape;
        tool.work(shown);
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                      Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(shown.page.keys(), Qt::Key_Tab, modifiers);
        }
        ASSERT_TRUE(shown.waitFor(tool.keyboardThere));
        tool.typeOnReturn(shown);
        EXPECT_TRUE(shown.waitFor(tool.landed)) << shown.page.evaluate(QStringLiteral("JSON.stringify(BV.state())")).dump();
    }
}

// A spreadsheet's cell the keyboard comes to is selected, as in any spreadsheet program: a
// workbook shown, a cell clicked or reached by Return or an arrow. The next key replaces its
// value and the arrows go between cells; only a double-click or F2 edits inside the value.
TEST(ToolPageKeyboard, ACellTheKeyboardComesToIsSelectedAndOnlyAnEditOpensItsValue) {
    const struct {
        const char* name;
        std::function<void(PageInWindow&)> then;  // from A3, under A1 = 7 and A2 = 5
        const char* cells;
    } cases[] = {
        {"a clicked cell, then Down",
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("input[data-ref=\"A1\"]"), true);
             shown.type(QStringLiteral("31"));
             shown.press(Qt::Key_Down);
             shown.type(QStringLiteral("8"));
         },
         R"({"A1":"31","A2":"8"})"},
        {"cells reached by the arrows and Return",
         [](PageInWindow& shown) {
             shown.press(Qt::Key_Up);
             shown.type(QStringLiteral("4"));
             shown.press(Qt::Key_Up);
             shown.type(QStringLiteral("2"));
             shown.press(Qt::Key_Right);
             shown.type(QStringLiteral("x"));
             shown.press(Qt::Key_Return);
             shown.press(Qt::Key_Left);
             shown.type(QStringLiteral("y"));
         },
         R"({"A1":"2","A2":"y","B1":"x"})"},
        {"F2 edits inside the value, where the arrows move the caret",
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("input[data-ref=\"A1\"]"), true);
             shown.press(Qt::Key_F2);
             shown.press(Qt::Key_Left);
             shown.type(QStringLiteral("1"));
             shown.press(Qt::Key_Down);
             shown.type(QStringLiteral("0"));
         },
         R"({"A1":"170","A2":"5"})"},
        {"a double-click edits inside the value",
         [](PageInWindow& shown) {
             shown.doubleClickOn(QStringLiteral("input[data-ref=\"A2\"]"), true);
             shown.type(QStringLiteral("3"));
         },
         R"({"A1":"7","A2":"53"})"},
        {"a workbook shown from the library",
         [](PageInWindow& shown) {
             shown.clickOn(QStringLiteral("#saveFile"), false);
             ASSERT_TRUE(shown.waitFor(QStringLiteral("BV.state().status === 'Saved'")));
             shown.clickOn(QStringLiteral("#newFile"), false);
             ASSERT_TRUE(shown.waitFor(QStringLiteral("BV.state().shown === 2 && !BV.state().saving")));
             shown.clickOn(QStringLiteral("#documents li"), false);
             ASSERT_TRUE(shown.waitFor(QStringLiteral("BV.state().shown === 3")));
             shown.type(QStringLiteral("31"));
         },
         R"({"A1":"31","A2":"5"})"},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        PageInWindow shown(CanvasToolKind::excel);
        shown.clickOn(QStringLiteral("input[data-ref=\"A1\"]"), true);
        shown.type(QStringLiteral("7"));
        shown.press(Qt::Key_Return);
        shown.type(QStringLiteral("5"));
        shown.press(Qt::Key_Return);
        ASSERT_TRUE(shown.waitFor(QStringLiteral(
            "document.getElementById('editor').contentDocument.activeElement.dataset.ref === 'A3' && "
            "JSON.stringify(BV.state().editor.sheets[0].cells) === '{\"A1\":\"7\",\"A2\":\"5\"}'")));
        step.then(shown);
        EXPECT_TRUE(shown.waitFor(QStringLiteral("JSON.stringify(BV.state().editor.sheets[0].cells) === %1")
                                      .arg(QString::fromStdString(json(std::string(step.cells)).dump()))))
            << shown.page.evaluate(QStringLiteral("JSON.stringify(BV.state().editor.sheets[0].cells)")).dump();
    }
}

// New on the mind map and the whiteboard puts the keyboard into the new document, as into any
// document shown: not on the button, whose space would press it again, nor on to the title field.
TEST(ToolPageKeyboard, NewPutsTheKeyboardIntoTheNewMapOrBoard) {
    const struct {
        CanvasToolKind kind;
        const char* button;
        const char* inDocument;
    } tools[] = {
        {CanvasToolKind::mindMap, "#newMap", "document.activeElement.classList.contains('root')"},
        {CanvasToolKind::whiteboard, "#newBoard", "document.activeElement.id === 'board'"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(canvasToolRawValue(tool.kind).toStdString());
        PageInWindow shown(tool.kind);
        const json first = shown.page.evaluate(QStringLiteral("BV.state().id"));
        shown.clickOn(QString::fromLatin1(tool.button), false);
        EXPECT_TRUE(shown.waitFor(QStringLiteral("BV.state().id !== %1 && document.hasFocus() && %2")
                                      .arg(QString::fromStdString(first.dump()), QString::fromLatin1(tool.inDocument))))
            << shown.page.evaluate(QStringLiteral("document.activeElement.id")).dump();
        if (tool.kind != CanvasToolKind::mindMap) {
            continue;
        }
        // The next keys name the new map's central topic, not the map.
        shown.press(Qt::Key_F2);
        shown.type(QStringLiteral("Trip"));
        shown.press(Qt::Key_Return);
        EXPECT_TRUE(shown.waitFor(QStringLiteral(
            "document.querySelector('#map .node.root').textContent === 'Trip' && "
            "document.getElementById('titleField').value === '' && BV.state().nodes === 1")));
    }
}

// Shift+Tab from the map's topic, and from a topic being renamed, leaves the map backwards, as in
// any page: it adds no topic (only Tab does) and keeps the name typed.
TEST(ToolPageKeyboard, ShiftTabLeavesTheMindMapAndAddsNoTopic) {
    PageInWindow shown(CanvasToolKind::mindMap);
    for (const bool renaming : {false, true}) {
        SCOPED_TRACE(renaming ? "renaming" : "selected");
        shown.leave();
        comeBack(shown, WayIn::handedBack);
        ASSERT_TRUE(shown.waitFor(QStringLiteral("document.activeElement.classList.contains('root')")));
        if (renaming) {
            shown.press(Qt::Key_F2);
            ASSERT_TRUE(shown.waitFor(QStringLiteral("document.activeElement.isContentEditable")));
            shown.type(QStringLiteral("Trip"));
        }
        QTest::keyClick(shown.page.keys(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(shown.waitFor(QStringLiteral(
            "!document.activeElement.classList.contains('node') && !document.activeElement.isContentEditable")))
            << shown.page.evaluate(QStringLiteral("document.activeElement.className")).dump();
        EXPECT_EQ(shown.page.evaluate(QStringLiteral("BV.state().nodes")), json(1));
        if (renaming) {
            EXPECT_EQ(shown.page.evaluate(QStringLiteral("document.querySelector('#map .node.root').textContent")),
                      json("Trip"));
        }
    }
}

// A page never typed into takes the keyboard at the start of its document; Tab from the window
// enters its toolbar at the first control, as in any page.
TEST(ToolPageKeyboard, APageNeverTypedIntoStartsAtItsDocumentAndTabEntersItsToolbar) {
    const struct {
        CanvasToolKind kind;
        QString atStart;
        QString firstControl;
    } tools[] = {
        {CanvasToolKind::word, kWordText, QStringLiteral("newFile")},
        {CanvasToolKind::excel,
         QStringLiteral("document.getElementById('editor').contentDocument.activeElement.dataset.ref === 'A1'"),
         QStringLiteral("newFile")},
        {CanvasToolKind::mindMap, QStringLiteral("document.activeElement.classList.contains('root')"),
         QStringLiteral("newMap")},
        {CanvasToolKind::whiteboard, QStringLiteral("document.activeElement.id === 'board'"),
         QStringLiteral("newBoard")},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(canvasToolRawValue(tool.kind).toStdString());
        PageInWindow shown(tool.kind);
        shown.leave();
        comeBack(shown, WayIn::givenAsByTab);
        EXPECT_TRUE(shown.waitFor(QStringLiteral("document.hasFocus() && ") + tool.atStart))
            << shown.page.evaluate(QStringLiteral("document.activeElement.id")).dump();
        shown.leave();
        QTest::keyClick(&shown.outside, Qt::Key_Tab);
        EXPECT_TRUE(shown.waitFor(QStringLiteral("document.hasFocus() && document.activeElement.id === '%1'")
                                      .arg(tool.firstControl)))
            << shown.page.evaluate(QStringLiteral("document.activeElement.id")).dump();
    }
}
// A document page closed while its view still waits for a page's answer (where the user's Tab
// left the keyboard, or that a file handed over is shown, keys held meanwhile): the page's owed
// answers come as it ends, and find the view closing, not a view half gone. The sanitizer build
// stops at once on an answer that reads a view being destroyed.
TEST(ToolPageKeyboard, APageClosedWhileItsViewAwaitsTheAnswersOfItsPageEndsCleanly) {
    const struct {
        const char* owed;
        std::function<void(WebView&)> ask;
    } cases[] = {
        {"where the Tab left the keyboard",
         [](WebView& view) {
             view.clearFocus();
             view.setFocus(Qt::TabFocusReason);
             EXPECT_TRUE(view.findingWhereTheKeyboardLanded());
         }},
        {"a hand-over, keys held", [](WebView& view) { view.runHoldingKeys(QStringLiteral("true")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owed);
        OfficePage page(CanvasToolKind::mindMap);
        auto* view = qobject_cast<WebView*>(page.host.webView());
        ASSERT_NE(view, nullptr);
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view, testing::kWindowSystemPatienceMs));
        ASSERT_TRUE(testing::waitUntil([&] { return view->focusProxy() != nullptr; }));
        c.ask(*view);
        // Closed before the event loop could bring the answer.
        page.host.releasePage();
        EXPECT_EQ(page.host.webView(), nullptr);
    }
}

// Keys typed at once after a document is handed over all reach it, in their order, from wherever
// the page's keyboard was: in the text, on a toolbar button clicked last (a space would press it),
// or while the edits of the document being left are saved first.
TEST(ToolPageKeyboard, KeysTypedAtOnceAfterAHandOverAllReachTheDocumentHandedOver) {
    Soffice soffice;
    QTemporaryDir work;
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), work.path() + QStringLiteral("/outside"));
    enum class Before { caretInText, saveClickedLast, unsavedEdits };
    for (const auto& [before, what] : {std::pair{Before::caretInText, "the caret in the text"},
                                       std::pair{Before::saveClickedLast, "Save clicked last"},
                                       std::pair{Before::unsavedEdits, "unsaved edits saved first"}}) {
        SCOPED_TRACE(what);
        PageInWindow shown(CanvasToolKind::word);
        shown.clickOn(QStringLiteral("#page p"), true);
        ASSERT_TRUE(shown.waitFor(kWordText));
        shown.type(QStringLiteral("Memo"));
        ASSERT_TRUE(shown.waitForText(QStringLiteral("Memo")));
        if (before != Before::caretInText) {
            shown.clickOn(QStringLiteral("#saveFile"), false);
            ASSERT_TRUE(shown.waitFor(QStringLiteral("BV.state().status === 'Saved'")));
        }
        if (before == Before::unsavedEdits) {
            shown.clickOn(QStringLiteral("#page p"), true);
            ASSERT_TRUE(shown.waitFor(kWordText));
            shown.type(QStringLiteral(" kept"));
            ASSERT_TRUE(shown.waitForText(QStringLiteral("Memo kept")));
        }
        shown.page.handOver(letter);
        shown.type(QStringLiteral("Hello, "));
        EXPECT_TRUE(shown.waitFor(QStringLiteral(
            "BV.state().current?.name === 'Letter.docx' && JSON.stringify(BV.state().editor.paragraphs"
            ".map((p) => p.runs.map((run) => run.text).join(''))) === JSON.stringify(['Hello, Dear reader,'])")))
            << shown.page.evaluate(QStringLiteral("JSON.stringify(BV.state())")).dump();
        // The document left got none of them.
        const QString left = shown.page.root() + QStringLiteral("/Word/Untitled.docx");
        if (before != Before::caretInText) {
            const QByteArray text = zipParts(left)[QStringLiteral("word/document.xml")];
            EXPECT_TRUE(text.contains(before == Before::unsavedEdits ? "Memo kept" : "Memo")) << text.toStdString();
            EXPECT_FALSE(text.contains("Hello")) << text.toStdString();
        }
    }
}

// New and Open… (a file picked in the panel) are pressed on the toolbar, and what is typed at
// once (after the panel, for Open…) goes into the document they show, at its start, not to the
// button (whose space would press it again) nor into the document left.
TEST(ToolPageKeyboard, KeysTypedRightAfterNewOrOpenGoIntoTheDocumentShown) {
    Soffice soffice;
    QTemporaryDir work;
    const QString letter =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Letter.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", {},
                                       "<office:text><text:p>Dear reader,</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), work.path() + QStringLiteral("/outside"));
    const struct {
        const char* button;
        bool panel;     // whether a panel asks for the file first
        QString typed;
        QString shown;  // the first paragraph of the document shown, typed into
    } presses[] = {{"newFile", false, QStringLiteral("Fresh"), QStringLiteral("Fresh")},
                   {"openFile", true, QStringLiteral("Fresh "), QStringLiteral("Fresh Dear reader,")}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.button);
        PageInWindow shown(CanvasToolKind::word);
        shown.page.panels->files = {letter};
        shown.clickOn(QStringLiteral("#page p"), true);
        ASSERT_TRUE(shown.waitFor(kWordText));
        shown.type(QStringLiteral("Memo"));
        ASSERT_TRUE(shown.waitForText(QStringLiteral("Memo")));
        shown.clickOn(QStringLiteral("#") + QString::fromLatin1(press.button), false);
        if (press.panel) {
            // The file is picked in the panel, which has the keys meanwhile; typing follows.
            ASSERT_TRUE(shown.waitFor(QStringLiteral("BV.state().shown === 2 && !BV.state().saving")));
        }
        shown.type(press.typed);
        EXPECT_TRUE(shown.waitFor(QStringLiteral(
            "BV.state().shown === 2 && JSON.stringify(BV.state().editor.paragraphs.map((p) => p.runs.map((run) => "
            "run.text).join(''))) === JSON.stringify([%1])")
                                      .arg(QString::fromStdString(json(press.shown.toStdString()).dump()))))
            << shown.page.evaluate(QStringLiteral("JSON.stringify(BV.state())")).dump();
        const QByteArray left = zipParts(shown.page.root() + QStringLiteral("/Word/Untitled.docx"))[QStringLiteral("word/document.xml")];
        EXPECT_TRUE(left.contains("Memo")) << left.toStdString();
        EXPECT_FALSE(left.contains("Fresh")) << left.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
