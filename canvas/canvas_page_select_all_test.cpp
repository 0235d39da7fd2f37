// Select All with the keyboard on one of a tool page's own controls takes the document's text (or
// nothing), never the page's toolbar, list and status line: keys, clicks and the clipboard through
// the X server, as a person copies and pastes.
#include "canvas/canvas_office_test_support.h"
#include "testing/support/outside_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcessEnvironment>

namespace brimvale {
namespace {

using namespace office_test;

const QString kBefore = QStringLiteral("copied before");

struct SelectAllCase {
    const char* what;
    CanvasToolKind kind;
    // Shows a document of the page; for the office tools, typed "Plan" into.
    bool typesPlan;
    // The control clicked last, with the keyboard on it for Ctrl+A.
    const char* control;
    // The page's field that Ctrl+V pastes into.
    const char* field;
    // What the paste puts there: the document's text, or what was copied before when Ctrl+A
    // selects nothing.
    QString pasted;
};

class OnTheScreen {
public:
    explicit OnTheScreen(CanvasToolKind kind) : page(kind) {
        page.host.webView()->resize(OfficePage::kSmallPage);
        page.host.webView()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    }
    // Clicks the middle of the page's element `selector` through the X server.
    bool click(const char* selector) {
        const json box = page.evaluate(
            QStringLiteral(
                "(() => { const r = document.querySelector(%1).getBoundingClientRect(); "
                "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()")
                .arg(QString::fromStdString(json(selector).dump())));
        return driver.click(page.host.webView()->mapToGlobal(QPoint(box[0].get<int>(), box[1].get<int>())));
    }
    bool waitFor(const QString& condition) {
        return testing::waitUntil([&] { return page.evaluate(condition) == json(true); },
                                  std::chrono::seconds(60));
    }

    OfficePage page;
    testing::OutsideDriver driver{QProcessEnvironment::systemEnvironment()};
};

TEST(PageSelectAll, CtrlAOnAControlCopiesTheDocumentsTextOrNothingNeverThePagesOwnWords) {
    const SelectAllCase cases[] = {
        {"Word, its Save clicked", CanvasToolKind::word, true, "#saveFile", "#nameField",
         QStringLiteral("Plan")},
        {"Excel, its Save clicked", CanvasToolKind::excel, true, "#saveFile", "#nameField", kBefore},
        {"PowerPoint, its Save clicked", CanvasToolKind::powerPoint, true, "#saveFile", "#nameField",
         kBefore},
        {"the mind map, its Undo clicked", CanvasToolKind::mindMap, false, "#undo", "#titleField", kBefore},
        {"the whiteboard, its Rectangle clicked", CanvasToolKind::whiteboard, false, "#tool-rect",
         "#titleField", kBefore},
    };
    for (const SelectAllCase& c : cases) {
        SCOPED_TRACE(c.what);
        OnTheScreen screen(c.kind);
        if (c.typesPlan) {
            ASSERT_TRUE(screen.click("#newFile"));
            ASSERT_TRUE(screen.waitFor(QStringLiteral("BV.state().editor != null && !BV.state().busy")));
            ASSERT_TRUE(screen.waitFor(
                QStringLiteral("document.activeElement === document.getElementById('editor') && "
                               "document.getElementById('editor').contentDocument.activeElement !== "
                               "document.getElementById('editor').contentDocument.body")));
            ASSERT_TRUE(screen.driver.type(QStringLiteral("Plan")));
            ASSERT_TRUE(screen.waitFor(QStringLiteral("BV.state().status === 'Not saved yet'")));
        }
        ASSERT_TRUE(screen.click(c.control));
        ASSERT_TRUE(screen.waitFor(QStringLiteral("document.activeElement === document.querySelector(%1)")
                                       .arg(QString::fromStdString(json(c.control).dump()))));
        if (c.typesPlan) {
            ASSERT_TRUE(screen.waitFor(QStringLiteral("BV.state().status === 'Saved'")));
        }
        QGuiApplication::clipboard()->setText(kBefore);
        ASSERT_TRUE(screen.driver.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        // Pasted over the whole of a field of the page, which then holds what the clipboard held.
        const QString field = QString::fromStdString(json(c.field).dump());
        const QString valueBefore = QStringLiteral("document.querySelector(%1).value").arg(field);
        const json before = screen.page.evaluate(valueBefore);
        ASSERT_TRUE(screen.click(c.field));
        ASSERT_TRUE(screen.waitFor(
            QStringLiteral("document.activeElement === document.querySelector(%1)").arg(field)));
        ASSERT_TRUE(screen.driver.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
        json pasted;
        ASSERT_TRUE(testing::waitUntil([&] { return (pasted = screen.page.evaluate(valueBefore)) != before; },
                                       std::chrono::seconds(60)))
            << before.dump();
        EXPECT_EQ(QString::fromStdString(pasted.get<std::string>()).trimmed().toStdString(),
                  c.pasted.toStdString());
        EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Open…")))
            << QGuiApplication::clipboard()->text().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
