/*
 * Drives the real page as a user would, through clicks, keys, the clipboard and drop events, and
 * checks the model and the widgets behind it. The Page fixture builds a model and a shown, active
 * view for each case; child() finds controls by object name. Results arrive through the event
 * loop, so the tests wait with waitUntil() on a condition that the earlier state cannot meet
 * before they check further. Appearance, palette, language and clipboard are shared by the whole
 * process, and the code that changes the first three puts them back. An active window and the
 * xclip program are needed for the tests to pass.
 */
#include "json/views/json_formatter_view.h"

#include "foundation/localization/app_language_model.h"
#include "foundation/theme/app_theme_controller.h"
#include "json/views/json_output_pane.h"
#include "json/views/json_output_view.h"
#include "json/views/json_page_controls.h"
#include "json/views/json_source_editor.h"
#include "json/views/json_tree_table.h"
#include "tasks/tasks_find_bar.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

using testing::waitUntil;
using Case = JSONFormatterModel::Status::Case;

// A control that is not found fails the test with its name and comes back as null. EXPECT is used
// because gtest's ASSERT can return only from a function without a result.
template <typename T = QWidget>
T* child(QWidget& page, const char* name) {
    auto* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

struct Page {
    // Declared before the view, so it exists when the view is built with its address and is
    // destroyed after the view.
    JSONFormatterModel model{std::chrono::milliseconds(10)};
    JSONFormatterView view{&model};

    explicit Page(QSize size = {1100, 760}) {
        view.resize(size);
        view.show();
        view.activateWindow();
        // Focus and shortcuts reach the active window alone, so the tests begin once the page has
        // become it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // Appearance and palette belong to the process, so a dark round would otherwise leak into the
    // next test.
    ~Page() {
        setCurrentAppearance(Appearance::light);
        QApplication::setPalette(paletteFor(Appearance::light));
    }
    // Asks for the end of the validation as well as for the state, so a wait on it cannot finish
    // while a check is still running.
    bool settledOn(Case state) const { return !model.isValidating() && model.status().state == state; }
    // Goes through the real clipboard and the page's own button, so the whole way from the click
    // to the model is covered.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::mouseClick(child<QAbstractButton>(view, "jsonFormatterPaste"), Qt::LeftButton);
    }
};

// The editor's selection in the model's text units.
std::pair<qsizetype, qsizetype> selectionOf(JSONSourceEditor* editor) {
    const QString before = editor->text();
    const QTextCursor cursor = editor->textView()->textCursor();
    // Count the breaks the editor shows as one unit.
    const auto toText = [&](int position) {
        // Walks the text and the editor's positions side by side. A CRLF is one position in the
        // editor but two units in the text: in "{\r\n  " position 2 gives 3, while with a lone
        // "\n" it gives 2. A position beyond the end gives the length of the text.
        qsizetype text = 0;
        int editorPosition = 0;
        for (qsizetype i = 0; i < before.size() && editorPosition < position; ++i, ++editorPosition) {
            if (before[i] == u'\r' && i + 1 < before.size() && before[i + 1] == u'\n') {
                ++i;
                ++text;
            }
            ++text;
        }
        return text;
    };
    // The pair is start and length, not start and end, so that it compares directly with an
    // error's location and length. selectionStart() is the smaller end whichever way the selection
    // was made.
    const qsizetype start = toText(cursor.selectionStart());
    return {start, toText(cursor.selectionEnd()) - start};
}

TEST(JSONFormatterView, PastedFaultIsMarkedAndGoToErrorSelectsIt) {
    // The two kinds of break put the fault at different offsets. The 2 on the third line is at 18
    // with "\n" and at 20 with "\r\n", as two breaks come before it, so a mix-up of editor
    // positions and text units shows in the second round.
    for (const QString& lineBreak : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        // Prints 1 or 2, the length of the break, since the break itself would not be readable in
        // a failure message.
        SCOPED_TRACE(lineBreak.size());
        Page page;
        const QString text = QStringLiteral("{") + lineBreak + QStringLiteral("  \"a\": 1,") + lineBreak +
                             QStringLiteral("  \"b\" 2") + lineBreak + QStringLiteral("}");
        page.paste(text);
        // Stops the test on failure, because the error is dereferenced below and is there for an
        // invalid text.
        ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::invalid); }));
        // The text in the editor is the pasted text, breaks and all.
        EXPECT_EQ(page.view.editor()->text(), text);
        const JSONParseError& error = *page.model.status().error;
        EXPECT_EQ(error.kind, JSONParseError::Kind::missingColon);
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(page.view.editor()->shownMark(), std::pair(error.utf16Location, error.utf16Length));
        EXPECT_EQ(page.view.editor()->ruler()->errorLine(), 3);
        EXPECT_TRUE(page.view.outputPane()->banner()->isVisible());
        // No valid result came before this text, so there is nothing for a card to cover.
        // ControlsFollowTheState checks the opposite case.
        EXPECT_FALSE(page.view.outputPane()->bannerHasCard());
        QTest::mouseClick(child<QAbstractButton>(page.view, "jsonFormatterGoToError"), Qt::LeftButton);
        EXPECT_TRUE(page.view.editor()->textView()->hasFocus());
        EXPECT_EQ(selectionOf(page.view.editor()), std::pair(error.utf16Location, error.utf16Length));
        EXPECT_EQ(text.mid(error.utf16Location, error.utf16Length), QStringLiteral("2"));
        // Where the editor went flashes for a moment.
        EXPECT_EQ(page.view.editor()->flashedRange(), std::pair(error.utf16Location, error.utf16Length));
        // Once the flash is over it cannot add to the extra selections counted below.
        ASSERT_TRUE(waitUntil([&] { return !page.view.editor()->flashedRange().has_value(); }));
        // The find bar searches the editor beside the mark.
        auto* textView = page.view.editor()->textView();
        // Shortcuts reach only the active window, and other tests' windows share the display.
        page.view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.view));
        QTest::keyClick(textView, Qt::Key_F, Qt::ControlModifier);
        auto* findBar = child<TasksFindBar>(page.view, "jsonFormatterEditorFindBar");
        ASSERT_TRUE(findBar->isVisible());
        // The search text includes the quotation marks, so it matches the key and gives exactly
        // one hit.
        QTest::keyClicks(child<QLineEdit>(page.view, "jsonFormatterEditorFindField"), QStringLiteral("\"b\""));
        EXPECT_EQ(findBar->matches().size(), 1U);
        EXPECT_EQ(textView->extraSelections().size(), 3);  // the line, the range and the match
        QTest::keyClick(child<QLineEdit>(page.view, "jsonFormatterEditorFindField"), Qt::Key_Escape);
        // Closing the find bar takes its match away and leaves the two selections of the error
        // mark.
        EXPECT_EQ(textView->extraSelections().size(), 2);
        // Moves the focus from the find field back to the editor and selects the faulty 2 again,
        // which the next keys rely on.
        QTest::mouseClick(child<QAbstractButton>(page.view, "jsonFormatterGoToError"), Qt::LeftButton);
        // Typing removes the mark at once.
        QTest::keyClick(page.view.editor()->textView(), Qt::Key_Left);
        // Left has collapsed the selection to its start, so the colon goes in before the 2 and
        // does not replace it, which makes the text valid.
        QTest::keyClick(page.view.editor()->textView(), Qt::Key_Colon);
        // Checked without a wait: the mark has to go with the keystroke, not with the validation
        // that follows it.
        EXPECT_FALSE(page.view.editor()->shownMark().has_value());
        EXPECT_FALSE(page.view.editor()->ruler()->errorLine().has_value());
        ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
        // Compares the whole text, which also shows that an edit leaves the CRLF breaks as they
        // were pasted.
        EXPECT_EQ(page.model.text(), text.left(error.utf16Location) + QStringLiteral(":") +
                                         text.mid(error.utf16Location));
    }
}

TEST(JSONFormatterView, KeysOpenSubtreesAndTheSelectionSurvivesAReparse) {
    Page page;
    // Nodes are numbered in document order: 0 the root, 1 "a", 2 "b", 3 "c", 4 and 5 its elements,
    // 6 "z". The default opens the root and "a", so the rows are the nodes 0, 1, 2 and 6.
    page.paste(QStringLiteral(R"({"a":{"b":{"c":[1,2]}},"z":true})"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
    auto* tree = page.view.outputPane()->tree();
    ASSERT_TRUE(waitUntil([&] { return tree->rows()->rowCount() == 4; }));  // root, a, b, z
    tree->setFocus();
    tree->selectNode(1);
    // Alt+Left collapses "a"; Alt+Right opens its whole subtree.
    QTest::keyClick(tree, Qt::Key_Left, Qt::AltModifier);
    EXPECT_FALSE(page.model.expanded().contains(1));
    QTest::keyClick(tree, Qt::Key_Right, Qt::AltModifier);
    // The root stays open and the subtree of "a" adds its containers 1, 2 and 3. With all
    // containers open each of the seven nodes has a row.
    EXPECT_EQ(page.model.expanded(), (JSONExpansion{0, 1, 2, 3}));
    EXPECT_EQ(tree->rows()->rowCount(), 7);
    EXPECT_EQ(tree->selectedNode(), 1);
    // Right on an open container goes to its first child; Left goes back to the parent.
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(tree->selectedNode(), 2);
    // Down goes by visible rows: from "b" to "c", then to the first element.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->selectedNode(), 4);  // the 1 in "c"
    // An edit that moves "a" keeps it and its selected element.
    page.model.replaceText(QStringLiteral(R"({"new":0,"a":{"b":{"c":[1,2]}},"z":true})"));
    // The old document has 7 nodes and the new one 8, so the wait cannot be met by the old parse.
    ASSERT_TRUE(waitUntil([&] { return page.model.document()->size() == 8; }));
    // The new member takes number 1 and moves the later nodes up by one. The same element is now 5
    // instead of 4, and "c" is 4 instead of 3.
    EXPECT_EQ(tree->selectedNode(), 5);
    EXPECT_TRUE(page.model.expanded().contains(4));  // c, carried by its path
    // Renaming the key loses the selection.
    page.model.replaceText(QStringLiteral(R"({"new":0,"A":{"b":{"c":[1,2]}},"z":true})"));
    // Renaming leaves the size at 8, so this wait looks at the key of node 2 instead.
    ASSERT_TRUE(waitUntil([&] { return page.model.document()->key(2) == "A"; }));
    // The selected element was reached through "a". No such key is left under the root, and "A"
    // does not count as the same.
    EXPECT_EQ(tree->selectedNode(), std::nullopt);
    // The context menu of an element offers value and path, of a member all three.
    EXPECT_EQ(tree->menuActions(1).size(), 3);
    // The row count is one past the last row, so this asks for a place below the tree.
    EXPECT_TRUE(tree->menuActions(tree->rows()->rowCount()).isEmpty());
}

// Asks from another process, which gets the bytes that other programs would get, and not what this
// process holds in its own clipboard object.
QByteArray clipboardThroughXclip() {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), QStringLiteral("text/plain"), QStringLiteral("-o")});
    // The clipboard's owner is this process: its event loop must run while xclip asks.
    EXPECT_TRUE(waitUntil([&] { return xclip.state() == QProcess::NotRunning; }));
    // Read after the program has ended, so the output is whole. If xclip cannot start, the result
    // is empty and the caller's comparison fails.
    return xclip.readAllStandardOutput();
}

TEST(JSONFormatterView, CopiesSavesAndLoadsDroppedFiles) {
    Page page;
    QTemporaryDir folder;
    page.paste(QStringLiteral("{\"name\":\"caf\u00E9\",\"list\":[1,2]}"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
    // The paste left the source text in the clipboard. Emptying it makes the wait below depend on
    // the copy, not on what was there before.
    QApplication::clipboard()->clear();
    QTest::mouseClick(child<QAbstractButton>(page.view, "jsonFormatterCopy"), Qt::LeftButton);
    // The bytes C3 A9 are the UTF-8 form of U+00E9. The expected form is indented by two spaces,
    // gives each element its own line and ends without a line break.
    const QByteArray formatted = "{\n  \"name\": \"caf\xC3\xA9\",\n  \"list\": [\n    1,\n    2\n  ]\n}";
    ASSERT_TRUE(waitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(clipboardThroughXclip(), formatted);

    const QString target = folder.filePath(QStringLiteral("chosen.json"));
    QString proposed;
    // Takes the place of the save dialog, which a test could not operate: it notes the proposed
    // name and answers with a fixed path.
    page.view.chooseFileToSave = [&](const QString& suggested) -> std::optional<QString> {
        proposed = suggested;
        return target;
    };
    QTest::mouseClick(child<QAbstractButton>(page.view, "jsonFormatterSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    EXPECT_EQ(proposed, QStringLiteral("formatted.json"));
    EXPECT_EQ(testing::readFile(target), formatted);

    // A file dropped on the page loads; a folder alone is refused with what the page takes.
    const QString dropped = folder.filePath(QStringLiteral("dropped.json"));
    testing::writeFile(dropped, "[true]");
    // Sends the events straight to the page instead of running a real drag. The enter event has to
    // come first, as it turns on the highlight that the drop must clear. sendEvent() returns after
    // the handling, so the local data lives long enough.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = page.view.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&page.view, &enter);
        EXPECT_TRUE(page.view.dropTargeted());
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&page.view, &event);
        EXPECT_FALSE(page.view.dropTargeted());
    };
    // The trailing slash is what marks the URL as a folder.
    drop({QUrl::fromLocalFile(folder.path() + QLatin1Char('/'))});
    EXPECT_FALSE(page.model.isLoadingFile());
    EXPECT_EQ(page.model.notice(),
              QStringLiteral("A folder can’t be opened here. Drop a .json file instead."));
    const auto* status = child<JSONStatusLine>(page.view, "jsonFormatterStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return status->visibleTexts().contains(
            QStringLiteral("A folder can’t be opened here. Drop a .json file instead."));
    })) << status->visibleTexts().join('|').toStdString();
    // The folder stands first in the list, so loading the file shows that the search goes on past
    // folders.
    drop({QUrl::fromLocalFile(folder.path() + QLatin1Char('/')), QUrl::fromLocalFile(dropped)});
    ASSERT_TRUE(waitUntil([&] { return page.model.fileName() == QStringLiteral("dropped.json"); }));
    EXPECT_EQ(page.view.editor()->text(), QStringLiteral("[true]"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
    EXPECT_EQ(page.model.summary()->kind, JSONNode::Kind::array);
    // Undo takes the loaded text back out.
    page.view.editor()->textView()->undo();
    // The loaded text entered the editor as an edit that can be undone, and the model followed the
    // undo back to the pasted text.
    EXPECT_EQ(page.model.text(), QStringLiteral("{\"name\":\"caf\u00E9\",\"list\":[1,2]}"));
}

TEST(JSONFormatterView, ControlsFollowTheState) {
    Page page;
    auto* clear = child<QAbstractButton>(page.view, "jsonFormatterClear");
    // A new page has no text, so there is nothing to clear.
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(page.view.outputPane()->placeholder()->isVisible());
    page.paste(QStringLiteral(" "));
    // A single space is no JSON value, yet it can be cleared: the button depends on the text, not
    // on a valid result.
    EXPECT_TRUE(clear->isEnabled());
    page.paste(QStringLiteral("{\"b\":1,\"a\":2}"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
    QTest::mouseClick(child<QAbstractButton>(page.view, "jsonFormatterModeText"), Qt::LeftButton);
    EXPECT_EQ(page.model.mode(), JSONFormatterModel::Mode::text);
    QTest::mouseClick(child<QCheckBox>(page.view, "jsonFormatterSortKeys"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(page.view, "jsonFormatterMinify"), Qt::LeftButton);
    // Minified output has no indentation, so the choice of one is switched off.
    EXPECT_FALSE(child<QWidget>(page.view, "jsonFormatterIndent")->isEnabled());
    auto* output = page.view.outputPane()->textOutput();
    // Covers both options at once: the keys come out in the order a, b and without any spaces.
    ASSERT_TRUE(waitUntil([&] { return output->textView()->toPlainText() == QStringLiteral("{\"a\":2,\"b\":1}"); }));
    // Breaking the text keeps the old result, dimmed and inert, under the banner on its card.
    page.paste(QStringLiteral("{\"b\":1,"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::invalid); }));
    // The valid result from before is still on show here, so the banner needs its card, unlike in
    // the first test.
    EXPECT_TRUE(page.view.outputPane()->bannerHasCard());
    EXPECT_FALSE(page.view.outputPane()->result()->isEnabled());
    // The output still belongs to the earlier text, so it must not be copied as the result of the
    // broken one.
    EXPECT_FALSE(child<QAbstractButton>(page.view, "jsonFormatterCopy")->isEnabled());
    EXPECT_FALSE(page.view.outputControls()->toolRow()->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    // Holds directly after the click, without a wait, as an empty text needs no validation.
    EXPECT_EQ(page.model.status().state, Case::empty);
    EXPECT_TRUE(page.view.outputPane()->placeholder()->isVisible());
    EXPECT_FALSE(clear->isEnabled());
}

// What a reader sees, in both layouts and both appearances: the texts stand out from what they
// stand on, and nothing of the header or the status line is cut off.
TEST(JSONFormatterView, BothLayoutsAreReadableInBothAppearances) {
    AppLanguageModel language;
    // The language is shared by the process. The guard sets English again on each way out, also
    // when an ASSERT returns early.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    // The last: the page beside the sidebar in a window of the smallest size, 880×620, there dark
    // in Chinese, whose lines break otherwise.
    for (const QSize size : {QSize(1100, 760), QSize(700, 820), QSize(660, 560)}) {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            // Three sizes in two appearances make six rounds, of which one is in Chinese.
            const bool chinese = size == QSize(660, 560) && appearance == Appearance::dark;
            language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
            // Set anew in each round, since the destructor of Page goes back to light. It also has
            // to come before the page is built, as does the language, because the labels take
            // their texts during construction.
            setCurrentAppearance(appearance);
            QApplication::setPalette(paletteFor(appearance));
            Page page(size);
            // A reader hears the page's title in the page's language, not an identifier.
            EXPECT_EQ(page.view.accessibleName(),
                      chinese ? QStringLiteral("JSON 格式化") : QStringLiteral("JSON Formatter"));
            // 768 is the 720 the workspace needs plus its side margins of 24 each. So 1100 is side
            // by side, while 700 and 660 are stacked.
            EXPECT_EQ(page.view.workspaceSplit()->orientation(), size.width() >= 768 ? Qt::Horizontal : Qt::Vertical);
            const QString blankName = QStringLiteral("json-blank-%1").arg(size.width());
            testing::keepScreenshot(page.view.grab().toImage(), blankName);
            page.paste(QStringLiteral("{\"name\":\"Brimvale\",\"tags\":[\"json\",\"tree\"],\"count\":3,\"ok\":true,"
                                      "\"none\":null,\"nested\":{\"deep\":[1,2,3]}}"));
            ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
            // Lets pending layout and paint events run, so that the picture shows the result and
            // not the state before it.
            QApplication::processEvents();
            const QString name = QStringLiteral("json-%1-%2%3")
                                     .arg(size.width() >= 768 ? QStringLiteral("wide") : QStringLiteral("stacked"),
                                          appearance == Appearance::light ? QStringLiteral("light")
                                                                          : QStringLiteral("dark"),
                                          chinese ? QStringLiteral("-zh") : QString());
            const QImage valid = page.view.grab().toImage();
            testing::keepScreenshot(valid, name + QStringLiteral("-valid"));
            for (const char* label : {"jsonFormatterTitle", "jsonFormatterStatusState", "jsonFormatterStatusDetail",
                                      "jsonFormatterNodeCount"}) {
                auto* widget = child(page.view, label);
                ASSERT_TRUE(widget->isVisible()) << label;
                const QRect area(widget->mapTo(&page.view, QPoint(0, 0)), widget->size());
                // The picture has the bounds of the page, so a label that reaches beyond them is
                // partly out of sight.
                ASSERT_TRUE(valid.rect().contains(area)) << label << " is cut off";
                const auto seen = testing::areaContrast(valid, area);
                // A ratio of 4.5 to 1 is what WCAG asks for text of normal size at level AA.
                EXPECT_GE(seen.ratio, 4.5) << name.toStdString() << " " << label;
            }
            page.model.setMode(JSONFormatterModel::Mode::text);
            QApplication::processEvents();
            const QImage text = page.view.grab().toImage();
            testing::keepScreenshot(text, name + QStringLiteral("-text"));
            auto* output = page.view.outputPane()->textOutput()->textView();
            // Takes just the top left of the output, where the first lines are, measured from the
            // viewport so that the frame is left out.
            const QRect firstLines(output->viewport()->mapTo(&page.view, QPoint(0, 0)), QSize(300, 60));
            EXPECT_GE(testing::areaContrast(text, firstLines).ratio, 4.5) << name.toStdString();
            page.model.setMode(JSONFormatterModel::Mode::tree);
            // The colon after "tags" is left out, which puts the fault on the second line.
            page.paste(QStringLiteral("{\"name\":\"Brimvale\",\n\"tags\" [1]}"));
            ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::invalid); }));
            QApplication::processEvents();
            const QImage invalid = page.view.grab().toImage();
            testing::keepScreenshot(invalid, name + QStringLiteral("-invalid"));
            for (const char* label : {"jsonFormatterBannerPosition", "jsonFormatterBannerMessage",
                                      "jsonFormatterStatusState"}) {
                auto* widget = child(page.view, label);
                const QRect area(widget->mapTo(&page.view, QPoint(0, 0)), widget->size());
                const auto seen = testing::areaContrast(invalid, area);
                EXPECT_GE(seen.ratio, 4.5) << name.toStdString() << " " << label;
            }
            // The card's lines stand one below another, each at its full height, however short
            // the pane; once the card's layout has taken the error's lines in.
            const auto fullHeight = [&](const char* line) {
                // A label that wraps needs a height that depends on its width, so it is asked for
                // that one. A button or a single line is measured by its size hint.
                auto* widget = child(page.view, line);
                return widget->height() >= (widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                                        : widget->sizeHint().height());
            };
            // The outcome is ignored on purpose of the checks below: when the time runs out, they
            // name the line that is squeezed or overlaps.
            waitUntil([&] {
                return fullHeight("jsonFormatterBannerPosition") && fullHeight("jsonFormatterBannerMessage") &&
                       fullHeight("jsonFormatterRevealError");
            });
            // Starts at the smallest number, so the first line passes wherever it stands.
            int below = std::numeric_limits<int>::min();
            for (const char* line : {"jsonFormatterBannerPosition", "jsonFormatterBannerMessage",
                                     "jsonFormatterRevealError"}) {
                auto* widget = child(page.view, line);
                // Mapped to the output pane, since the tops can be compared only in one common
                // coordinate system.
                const QRect area(widget->mapTo(page.view.outputPane(), QPoint(0, 0)), widget->size());
                EXPECT_GE(area.top(), below) << name.toStdString() << " " << line << " overlaps the line above";
                EXPECT_GE(area.height(), widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                                      : widget->sizeHint().height())
                    << name.toStdString() << " " << line << " is squeezed";
                // QRect::bottom() is the last row inside the rectangle. A line at 10 with a height
                // of 20 ends at 29, so the next may start at 30 and touch it.
                below = area.bottom() + 1;
            }
        }
    }
}

// The tree's count of a large document stays whole beside Expand All and Collapse All in the
// narrow side-by-side pane, in both languages, however long its figures are.
TEST(JSONFormatterView, TheNodeCountOfALargeDocumentIsWholeInBothLanguages) {
    AppLanguageModel language;
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    QString large = QStringLiteral("[");
    // Builds an array of 1,200,000 zeros. The array itself is a node too, which gives the
    // 1,200,001 looked for below.
    for (int index = 0; index < 1'200'000; ++index) {
        large += index == 0 ? QStringLiteral("0") : QStringLiteral(",0");
    }
    large += u']';
    // The page beside the window's sidebar: at 880×620 stacked, at 1024×700 side by side.
    for (const QSize size : {QSize(660, 560), QSize(790, 640)}) {
        // A width of 790 leaves 742 for the workspace, just above the switch at 720, so the output
        // pane gets only about 401 of it. A width of 660 leaves 612 and stacks the panes.
        for (const AppLanguage::Value chosen : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            language.setLanguage(chosen);
            Page page(size);
            page.paste(large);
            // A text of more than two million characters takes its time, so this wait has a limit
            // of its own.
            ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
            auto* count = child<QLabel>(page.view, "jsonFormatterNodeCount");
            // The label may follow the end of the validation a little later, so its text is waited
            // for too. The figure is grouped with commas in both languages.
            ASSERT_TRUE(waitUntil([&] { return count->isVisible() && count->text().contains(QStringLiteral("1,200,001")); }))
                << count->text().toStdString();
            QApplication::processEvents();
            const QString name = QStringLiteral("json-node-count-%1-%2")
                                     .arg(size.width())
                                     .arg(chosen == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh"));
            testing::keepScreenshot(page.view.grab().toImage(), name);
            SCOPED_TRACE(name.toStdString());
            const QRect area(count->mapTo(&page.view, QPoint(0, 0)), count->size());
            EXPECT_TRUE(page.view.rect().contains(area)) << "the count runs out of the page";
            // The tool row's stack clips what is wider than it, so the count must lie within it.
            QWidget* row = child(page.view, "jsonFormatterToolRow");
            const QRect rowArea(row->mapTo(&page.view, QPoint(0, 0)), row->size());
            EXPECT_TRUE(rowArea.contains(area)) << "the count runs out of its row";
            // Wrapped text is cut when the label is too low for its lines, and a single line when
            // the label is too narrow. Each form is checked for the way it can fail.
            if (count->wordWrap()) {
                EXPECT_LE(count->heightForWidth(count->width()), count->height()) << "the count's lines are cut";
            } else {
                EXPECT_LE(count->fontMetrics().horizontalAdvance(count->text()), count->contentsRect().width())
                    << "the count is cut";
            }
            // A line cannot break inside a figure, so a wrapped label may be high enough and still
            // cut the number. The label therefore has to be at least as wide as the number alone.
            const int widestFigure = count->fontMetrics().horizontalAdvance(QStringLiteral("1,200,001"));
            EXPECT_GE(count->contentsRect().width(), widestFigure) << "a figure cannot fit its line";
        }
    }
}

}  // namespace
}  // namespace brimvale
