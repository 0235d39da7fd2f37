/*
 * Drives the text compare page through real widgets: clicks, keys, drags and clipboard contents go
 * in, and the page's texts, the model's state and the result list's geometry are checked. A page
 * sits on a model, so input on the page changes the model, the model compares after a short delay,
 * and the page and its list then catch up. That is why the tests poll with waitUntil for a result,
 * an item count or the end of an animation before they read what depends on it. The clipboard and
 * the active window belong to the whole application, so tests set them just before use.
 */
#include "diff/text_diff_workspace_view.h"

#include "diff/text_diff_editors.h"
#include "diff/text_diff_result_list.h"
#include "diff/testing/text_diff_count_probes.h"
#include "diff/text_diff_status_label.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_icon_button.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Side = TextDiffModel::Side;
using Mode = TextDiffModel::Mode;
using testing::waitUntil;

// Finds a descendant at any depth by its object name, as a plain QWidget unless a type is given.
// The check is EXPECT and not ASSERT because a fatal gtest assertion returns without a value,
// which a function returning a pointer cannot do. The name is streamed into the failure message,
// since the call site alone would not say which control was absent.
template <typename T = QWidget>
T* child(QWidget& page, const char* name) {
    auto* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A shown page with its own model. The model is declared before the view, so it is constructed
// first and destroyed last, and the view's pointer to it holds throughout. The typing delay is 20
// ms, which keeps the waits short. The width of 1100 is above the 760 at which the page takes its
// wider spacing.
struct Page {
    TextDiffModel model{std::chrono::milliseconds(20)};
    TextDiffWorkspaceView view{&model};

    Page() {
        view.resize(1100, 760);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    }
    // Both halves are needed: a model that has compared nothing yet has no result, and a result on
    // its own may belong to earlier texts while a newer comparison runs.
    bool settled() { return !model.isComparing() && model.result() != nullptr; }
};

// Walks the main path: paste, paste, compare, step through the changes, open a fold. The original
// has 14 lines and the changed text 15. "beta" against "BETA" is the modified line and "extra" the
// added one, so there are two hunks, with an unchanged run from "gamma" to "omega" between them
// that is long enough to fold.
TEST(TextDiffWorkspaceView, PastedTextsAreComparedAndChangesNavigated) {
    Page page;
    auto& view = page.view;
    EXPECT_EQ(view.subtitle(Side::original), QStringLiteral("Empty"));
    EXPECT_FALSE(child<QPushButton>(view, "textDiffSwap")->isEnabled());
    EXPECT_FALSE(child(view, "textDiffClearOriginal")->isEnabled());

    QApplication::clipboard()->setText(
        QStringLiteral("alpha\nbeta\ngamma\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nomega\n"));
    QTest::mouseClick(child(view, "textDiffPasteOriginal"), Qt::LeftButton);
    // One filled side is not enough to compare, so the page stays in edit mode and the editor must
    // hold the pasted text.
    EXPECT_EQ(page.model.mode(), Mode::edit);
    EXPECT_EQ(view.editors()->original()->text(), page.model.originalText());

    QApplication::clipboard()->setText(
        QStringLiteral("alpha\nBETA\ngamma\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nomega\nextra\n"));
    QTest::mouseClick(child(view, "textDiffPasteChanged"), Qt::LeftButton);
    // The mode changes within the click that fills the second side, before the result exists. Only
    // the counts below have to wait.
    EXPECT_EQ(page.model.mode(), Mode::compare);
    ASSERT_TRUE(waitUntil([&] { return page.settled(); }));

    EXPECT_EQ(view.summaryText(), QStringLiteral("1 added, 0 removed, 1 modified"));
    EXPECT_EQ(view.changeIndicatorText(), QStringLiteral("2 changes"));
    EXPECT_EQ(view.subtitle(Side::changed), QStringLiteral("15 lines"));
    EXPECT_TRUE(view.shortcutHintShown());

    auto* next = child<QAbstractButton>(view, "textDiffNext");
    auto* previous = child<QAbstractButton>(view, "textDiffPrevious");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(view.changeIndicatorText(), QStringLiteral("Change 1 of 2"));
    // Navigation does not wrap: "previous" is disabled on the first change, and "next" is disabled
    // on the last one further down.
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(view.flashedHunk(), 0);
    // Keyboard focus is only effective in the active window, and activation may arrive later, so
    // the test waits for it before it sends the key combination.
    QApplication::setActiveWindow(&view);
    view.resultList()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &view; }));
    QTest::keyClick(view.resultList(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(view.changeIndicatorText(), QStringLiteral("Change 2 of 2"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(view.flashedHunk(), 1);
    ASSERT_TRUE(waitUntil([&] { return !view.flashedHunk(); }));

    // The fold between the two changes opens on click.
    const auto items = page.model.items();
    // The items were copied above, so this iterator and its foldRange stay valid after the click
    // makes the model open the fold.
    const auto fold = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return item.kind == TextDiffDisplayItem::Kind::fold;
    });
    ASSERT_NE(fold, items.end());
    auto* list = view.resultList();
    list->scrollToRow(0);
    const auto index = static_cast<std::size_t>(fold - items.begin());
    // itemTop counts from the top of the whole list, while the mouse position is relative to the
    // viewport. Subtracting the scroll value converts one to the other, and 5 more pixels put the
    // click inside the item and not on its edge.
    const int y = list->itemTop(index) - list->verticalScrollBar()->value() + 5;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, y));
    EXPECT_TRUE(page.model.expandedFolds().contains(fold->foldRange.lowerBound));
}

// Forty changes, one every ten lines: a list far taller than the page.
QString numberedLines(bool changed) {
    // Both variants have 400 lines and differ where i is 5, 15, 25 and so on up to 395. Nine equal
    // lines separate neighbouring changes, which keeps them 40 separate hunks.
    QString text;
    for (int i = 0; i < 400; ++i) {
        text +=
            (changed && i % 10 == 5 ? QStringLiteral("changed %1\n") : QStringLiteral("line %1\n")).arg(i);
    }
    return text;
}

TEST(TextDiffWorkspaceView, ResultItemsAreNamedForAssistiveTechnologyAndFoldsOpenFromTheKeyboard) {
    Page page;
    QString left;
    QString right;
    for (int i = 1; i <= 40; ++i) {
        left += QStringLiteral("line %1\n").arg(i);
        right += i == 2    ? QStringLiteral("changed\n")
                 : i == 25 ? QString()
                           : QStringLiteral("line %1\n").arg(i);
    }
    page.model.updateText(left, Side::original);
    page.model.updateText(right, Side::changed);
    page.model.setMode(Mode::compare);
    ASSERT_TRUE(waitUntil([&] { return page.settled(); }));
    auto* list = page.view.resultList();
    // The list can take over the model's items later than the result appears. Until the counts
    // agree, an index into one may not mean the same item in the other.
    ASSERT_TRUE(waitUntil([&] { return list->itemCount() == page.model.items().size(); }));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(accessible, nullptr);
    ASSERT_EQ(accessible->childCount(), static_cast<int>(list->itemCount()));
    std::vector<int> folds;
    QStringList names;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* item = accessible->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(accessible->indexOfChild(item), i);
        names << item->text(QAccessible::Name);
        // The role tells folds from text rows: a fold is a button and offers an action, a row has
        // none. The indexes gathered here drive the keyboard part below.
        if (item->role() == QAccessible::Button) {
            folds.push_back(i);
            EXPECT_EQ(item->text(QAccessible::UserText), QStringLiteral("textDiffFold"));
            EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("Show unchanged lines"));
            ASSERT_NE(item->actionInterface(), nullptr);
        } else {
            EXPECT_EQ(item->role(), QAccessible::Row);
            EXPECT_EQ(item->actionInterface(), nullptr);
        }
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Removed 2: line 2; Added 2: changed")))
        << names.join('|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Removed 25: line 25"))) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("1: line 1; 1: line 1"))) << names.join('|').toStdString();
    ASSERT_EQ(folds.size(), 2U) << names.join('|').toStdString();
    EXPECT_EQ(names[static_cast<qsizetype>(folds[0])],
              QStringLiteral("%1 unchanged lines")
                  .arg(page.model.items()[static_cast<std::size_t>(folds[0])].foldRange.count()));

    // The keyboard walks the items and opens the first fold with Return.
    QApplication::setActiveWindow(&page.view);
    list->setFocus();
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->focusedItem(), 0U);
    // Home puts the focus on item 0 and a Down press moves it by one item, so the number of
    // presses equals the fold's index.
    for (int i = 0; i < folds[0]; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    ASSERT_EQ(list->focusedItem(), static_cast<std::size_t>(folds[0]));
    EXPECT_TRUE(accessible->child(folds[0])->state().focused);
    // Read before Return is pressed: once the fold is open, the item at this index is a row and no
    // longer carries the range.
    const int firstHidden = page.model.items()[static_cast<std::size_t>(folds[0])].foldRange.lowerBound;
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(page.model.expandedFolds().contains(firstHidden));
    ASSERT_TRUE(waitUntil([&] { return list->itemCount() == page.model.items().size(); }));
    EXPECT_EQ(list->item(*list->focusedItem()), TextDiffDisplayItem::row(firstHidden))
        << "the keyboard stays where the fold was";

    // The other fold opens through its accessible press action.
    accessible = QAccessible::queryAccessibleInterface(list);
    // Opening the first fold inserted rows and shifted the later indexes, so folds[1] is stale and
    // the remaining fold is searched for again. The value -1 stands for none found and fails the
    // check after the loop.
    int remaining = -1;
    for (int i = 0; i < accessible->childCount(); ++i) {
        if (accessible->child(i)->role() == QAccessible::Button) {
            remaining = i;
        }
    }
    ASSERT_GE(remaining, 0);
    const int secondHidden = list->item(static_cast<std::size_t>(remaining)).foldRange.lowerBound;
    accessible->child(remaining)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(page.model.expandedFolds().contains(secondHidden));
}

// Sends a mouse event straight to the widget. sendEvent delivers before it returns, so the caller
// can read the selection on the next line, and the event may live on the stack. "buttons" is what
// is held down once the event has happened: the left button for a press or a drag, none for a
// release.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Two equal rows and one added row make three items. A selection keeps to the side where the drag
// began, and its rows are joined with line breaks when copied.
TEST(TextDiffWorkspaceView, ComparedTextIsSelectedAndCopiedByRangeWithinASide) {
    Page page;
    page.model.updateText(QStringLiteral("alpha beta\ngamma delta\n"), Side::original);
    page.model.updateText(QStringLiteral("alpha beta\ngamma delta\nextra line\n"), Side::changed);
    page.model.setMode(Mode::compare);
    ASSERT_TRUE(waitUntil([&] { return page.settled(); }));
    auto* list = page.view.resultList();
    ASSERT_TRUE(waitUntil([&] { return list->itemCount() == 3; }));
    QApplication::setActiveWindow(&page.view);

    struct Drag {
        Side side;
        std::size_t fromItem;
        int fromCharacter;
        std::size_t toItem;
        int toCharacter;
        QString copied;
    };
    // Offsets lie between characters, so the end is exclusive. In the first drag, offset 6 of
    // "alpha beta" starts at "beta" and offset 5 of "gamma delta" stops after "gamma". The third
    // runs upwards, from offset 8 of "extra line" to offset 2 of "alpha beta", and must still give
    // the text in reading order.
    const Drag drags[] = {
        {Side::original, 0, 6, 1, 5, QStringLiteral("beta\ngamma")},
        {Side::changed, 1, 6, 2, 10, QStringLiteral("delta\nextra line")},
        {Side::changed, 2, 8, 0, 2, QStringLiteral("pha beta\ngamma delta\nextra li")},
        {Side::original, 0, 0, 0, 5, QStringLiteral("alpha")},
    };
    for (const Drag& drag : drags) {
        // Emptied before the drag, so that text left from the previous round cannot pass for this
        // round's copy.
        QApplication::clipboard()->clear();
        const QPoint from = list->pointOfCharacter(drag.fromItem, drag.side, drag.fromCharacter);
        const QPoint to = list->pointOfCharacter(drag.toItem, drag.side, drag.toCharacter);
        sendMouse(list->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(list->selectedText(), drag.copied);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), drag.copied);
    }
    // A press and release at the same point, with no move between them, counts as a click. The
    // selection of the last drag is still there to be cleared.
    const QPoint somewhere = list->pointOfCharacter(1, Side::original, 3);
    sendMouse(list->viewport(), QEvent::MouseButtonPress, somewhere, Qt::LeftButton);
    sendMouse(list->viewport(), QEvent::MouseButtonRelease, somewhere, Qt::NoButton);
    EXPECT_FALSE(list->selection()) << "a click clears the selection";
}

// Follows one focus from glide to flash to fade, then interrupts a fade with another focus. Hunk
// 20 of 40 is the line "changed 205", far enough from both ends that the scroll range does not cut
// the target short. The check on its final position depends on that.
TEST(TextDiffWorkspaceView, AFocusedChangeIsScrolledToAndFlashedUntilItsFlashFades) {
    Page page;
    page.model.replaceText(numberedLines(false), std::nullopt, Side::original);
    page.model.replaceText(numberedLines(true), std::nullopt, Side::changed);
    ASSERT_TRUE(waitUntil([&] { return page.settled(); }));
    ASSERT_EQ(page.model.result()->hunks.size(), 40U);
    page.model.setMode(Mode::compare);
    auto* list = page.view.resultList();
    auto* scroller = list->verticalScrollBar();
    // Until the list is laid out its scroll range is empty, and neither the reset to the top nor a
    // glide would mean anything.
    ASSERT_TRUE(waitUntil([&] { return list->isVisible() && scroller->maximum() > 0; }));
    scroller->setValue(0);

    page.model.focusHunk(20);
    const int firstRow = page.model.result()->hunks[20].rows.lowerBound;
    const auto target = list->scrollTarget(firstRow);
    ASSERT_TRUE(target);
    EXPECT_GT(*target, 0);
    EXPECT_TRUE(list->isScrollAnimating()) << "the list glides to the change";
    EXPECT_EQ(page.view.flashedHunk(), 20) << "the flash starts at once";
    EXPECT_EQ(list->flashedRows(), page.model.result()->hunks[20].rows);
    EXPECT_DOUBLE_EQ(list->flashOpacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return !list->isScrollAnimating(); }));
    EXPECT_EQ(scroller->value(), *target);
    const auto items = page.model.items();
    const auto item = std::find(items.begin(), items.end(), TextDiffDisplayItem::row(firstRow));
    ASSERT_NE(item, items.end());
    EXPECT_EQ(list->itemTop(static_cast<std::size_t>(item - items.begin())) - scroller->value(),
              list->viewport()->height() / 5)
        << "the change's first row sits a fifth of the height below the top";

    // After its time the flash ends and fades; a newer focus takes over at full strength.
    ASSERT_TRUE(waitUntil([&] { return !page.view.flashedHunk(); }));
    // flashedHunk empties when the fade begins, so hunk 20 may still be fading here. The new focus
    // must drop that fade: no fading hunk is left and the opacity is back at 1.0 for hunk 21.
    page.model.focusHunk(21);
    EXPECT_EQ(page.view.flashedHunk(), 21);
    EXPECT_EQ(page.view.fadingHunk(), std::nullopt);
    EXPECT_EQ(list->flashedRows(), page.model.result()->hunks[21].rows);
    EXPECT_DOUBLE_EQ(list->flashOpacity(), 1.0);
    // Waiting for flashedHunk alone would stop at the start of the fade, while the rows are still
    // highlighted.
    ASSERT_TRUE(waitUntil([&] { return !page.view.flashedHunk() && !page.view.fadingHunk(); }));
    EXPECT_EQ(list->flashedRows(), std::nullopt) << "once faded, no row is highlighted";
}

TEST(TextDiffWorkspaceView, PasteWithoutTextShowsTheMessageAndChangesNothing) {
    Page page;
    // Holds an image and no text. The clipboard takes ownership of the object in setMimeData, so
    // it is not deleted here.
    auto* data = new QMimeData();
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(data);
    QTest::mouseClick(child(page.view, "textDiffPasteChanged"), Qt::LeftButton);
    EXPECT_EQ(page.view.bannerLines(), QStringList{QStringLiteral("The clipboard contains no text.")});
    EXPECT_TRUE(page.model.changedText().isEmpty());
    QTest::mouseClick(child(page.view, "textDiffDismiss"), Qt::LeftButton);
    EXPECT_FALSE(page.view.bannerShown());
}

TEST(TextDiffWorkspaceView, TheOpenPanelIsNamedForWhatItPicks) {
    Page page;
    // The call returns while the dialog is open, which lets the test find it by object name among
    // the page's children. Rejecting it at the end closes it with no file chosen.
    page.view.showOpenPanel(Side::original);
    auto* panel = page.view.findChild<QFileDialog*>(QStringLiteral("textDiffOpenPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Choose Files to Compare"));
    panel->reject();
}

// Covers both directions between editor and model: typed keys reach the model at once, and a line
// chosen in the comparison leads back to the same line in its editor.
TEST(TextDiffWorkspaceView, TypingInAnEditorReachesTheModelAndEditAtLineReturnsThere) {
    Page page;
    auto* editor = page.view.editors()->changed()->textView();
    editor->setFocus();
    QTest::keyClicks(editor, "typed");
    EXPECT_EQ(page.model.changedText(), QStringLiteral("typed"));
    page.model.replaceText(QStringLiteral("a\nb\nc\n"), QStringLiteral("notes.txt"), Side::original);
    // The line count ties the result to the typed text: "typed" is one line, so a result made
    // before the typing would not match. Filling the original then brings up compare mode without
    // a call to setMode.
    ASSERT_TRUE(waitUntil([&] { return page.settled() && page.model.result()->right.lines.size() == 1; }));
    EXPECT_EQ(page.model.mode(), Mode::compare);
    EXPECT_EQ(page.view.subtitle(Side::original), QStringLiteral("notes.txt \u00B7 3 lines"));

    // Lines count from 1, so 3 selects "c" in "a\nb\nc\n". The reveal may come after the switch to
    // edit mode. The editor keeps it in pendingReveal until it is done, and the cursor is only
    // meaningful after that.
    page.view.editLine(3, Side::original);
    EXPECT_EQ(page.model.mode(), Mode::edit);
    ASSERT_TRUE(waitUntil([&] { return !page.view.editors()->original()->pendingReveal; }));
    EXPECT_EQ(page.view.editors()->original()->textView()->textCursor().selectedText(), QStringLiteral("c"));
}

TEST(TextDiffWorkspaceView, DropTargetsFollowTheRules) {
    Page page;
    page.view.setDropTarget(Side::original, true);
    page.view.setDropTarget(Side::changed, true);
    // Moving from one side to the other can report the new side before the old one is left. A
    // "false" for a side that is not the current target is therefore ignored, and the highlight
    // stays on the changed side.
    page.view.setDropTarget(Side::original, false);
    EXPECT_EQ(page.view.dropTarget(), Side::changed);
    page.view.setDropTarget(Side::changed, false);
    EXPECT_EQ(page.view.dropTarget(), std::nullopt);
    // A web address is not a local file, so the drop is refused.
    EXPECT_FALSE(page.view.handleDrop({QUrl("https://example.com/a.txt")}, Side::original));
}

TEST(TextDiffWorkspaceView, LayoutFollowsTheWidth) {
    Page page;
    // 760 is the first width with the wide spacing: 759 still gives 12 and 20, 760 gives 16 and
    // 28.
    page.view.resize(759, 700);
    EXPECT_EQ(page.view.columnSpacing(), 12);
    EXPECT_EQ(page.view.columnMargin(), 20);
    page.view.resize(760, 700);
    EXPECT_EQ(page.view.columnSpacing(), 16);
    EXPECT_EQ(page.view.columnMargin(), 28);
    // The toolbar is tested with a finished comparison because the change counts take part in the
    // row's width. With them shown, 700 is too narrow for one row and 1400 has room to spare.
    page.model.replaceText(QStringLiteral("a\nb\n"), std::nullopt, Side::original);
    page.model.replaceText(QStringLiteral("a\nc\n"), std::nullopt, Side::changed);
    ASSERT_TRUE(waitUntil([&] { return page.settled(); }));
    page.view.resize(700, 700);
    EXPECT_TRUE(page.view.toolbarStacked()) << page.view.width();
    page.view.resize(1400, 700);
    EXPECT_FALSE(page.view.toolbarStacked());
}

TEST(TextDiffWorkspaceView, OptionsBadgeCountsOnlyIgnoreOptions) {
    Page page;
    // Collapsing unchanged lines alters the display and not what counts as equal, so it adds
    // nothing to the badge. The two ignore options below add one each.
    page.model.setCollapsesUnchanged(false);
    EXPECT_EQ(page.view.optionsBadge(), 0);
    TextDiffOptions options;
    options.ignoresCase = true;
    options.ignoresBlankLines = true;
    page.model.setOptions(options);
    EXPECT_EQ(page.view.optionsBadge(), 2);
}

// Checks the static text helpers without a page. For the number column, no result falls back to
// two digits: 2 * 7 + 10 = 24. A side of 100 lines gives 3 * 7 + 10 = 31, and 12345 on the other
// side gives 5 * 7 + 10 = 45, as the longer side decides. The lines can stay blank because only
// their number matters.
TEST(TextDiffWorkspaceView, TextsOfThePage) {
    EXPECT_EQ(TextDiffWorkspaceView::numberWidth(nullptr), 24);
    TextDiffResult result;
    result.left.lines.resize(100);
    EXPECT_EQ(TextDiffWorkspaceView::numberWidth(&result), 31);
    result.right.lines.resize(12345);
    EXPECT_EQ(TextDiffWorkspaceView::numberWidth(&result), 45);
    EXPECT_EQ(TextDiffWorkspaceView::changeIndicator(1, std::nullopt), QStringLiteral("1 change"));
    EXPECT_EQ(TextDiffWorkspaceView::changeIndicator(3, std::nullopt), QStringLiteral("3 changes"));
    // The current hunk is a zero-based index and is shown counted from one.
    EXPECT_EQ(TextDiffWorkspaceView::changeIndicator(3, 0), QStringLiteral("Change 1 of 3"));
    // The line count comes from the document and not from the text, so a non-empty text without a
    // document reads "0 lines".
    EXPECT_EQ(TextDiffWorkspaceView::sideSubtitle(QStringLiteral("x"), std::nullopt, nullptr),
              QStringLiteral("0 lines"));

    const auto endings = TextDiffResult::compare(QStringLiteral("a\nb\n"), QStringLiteral("a\r\nc\r\n"), {});
    EXPECT_EQ(TextDiffWorkspaceView::comparisonNote(&endings),
              QStringLiteral("Line endings differ: Original uses LF, Changed uses CRLF."));
    const auto finalBreak = TextDiffResult::compare(QStringLiteral("a\nb\n"), QStringLiteral("a\nc"), {});
    EXPECT_EQ(TextDiffWorkspaceView::comparisonNote(&finalBreak),
              QStringLiteral("No line break at the end of Changed."));
    // Here the final line break is the only difference, whereas above the lines differ too. The
    // missing break must then be worded differently.
    const auto same = TextDiffResult::compare(QStringLiteral("a\n"), QStringLiteral("a"), {});
    EXPECT_NE(TextDiffWorkspaceView::comparisonNote(&same),
              TextDiffWorkspaceView::comparisonNote(&finalBreak));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The compare page in the main window at its smallest (880 x 620) and at 1024 x 700, in both
// languages: the counts of a comparison stand whole ("0 added", not "0 a"), as the toolbar puts
// the counts below the actions once the counts are known and the row has no room for both.
TEST(TextDiffWorkspaceView, TheCountsOfAComparisonStandWholeAtBothWindowSizes) {
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        // The room left for the page in the two window sizes: 230 less in width and 57 less in
        // height, so 880 x 620 leaves 650 x 563 and 1024 x 700 leaves 794 x 643. The two widths
        // also fall on either side of the 760 at which the spacing changes.
        for (const QSize size : {QSize(650, 563), QSize(794, 643)}) {
            SCOPED_TRACE(std::to_string(size.width()) + (shown == AppLanguage::english ? " en" : " zh"));
            TextDiffModel model{std::chrono::milliseconds(20)};
            TextDiffWorkspaceView view{&model};
            // In the main window the page gets the room the window leaves it, whatever it would
            // like; as a window of its own it would be held at its minimum.
            view.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            view.resize(size);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
            // The size is set again once the window is exposed, since a window system may give a
            // new window a size other than the one requested.
            ASSERT_TRUE(testing::resizeShownWindow(view, size));
            QApplication::clipboard()->setText(QStringLiteral("alpha\nbeta\ngamma\n"));
            QTest::mouseClick(child(view, "textDiffPasteOriginal"), Qt::LeftButton);
            QApplication::clipboard()->setText(QStringLiteral("alpha\nBETA\ngamma\n"));
            QTest::mouseClick(child(view, "textDiffPasteChanged"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return !model.isComparing() && model.result() != nullptr; }));
            // Moving the counts to their own row changes size hints, which can post a further
            // layout request to an enclosing layout. Several passes let such a chain run out
            // before anything is measured.
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            // The expected 3 are the added, removed and modified counts. Checking the number keeps
            // a hidden count from passing unnoticed.
            EXPECT_EQ(text_diff_testing::expectShownCountsWhole(view), 3);
            EXPECT_EQ(view.width(), size.width());
            // With the size constraint off, the view can be made smaller than its contents need,
            // so its width alone would not prove that they fit.
            EXPECT_LE(view.minimumSizeHint().width(), size.width()) << "the page is wider than its room";
            // Built through the localizer so that the same check serves both languages. "beta"
            // against "BETA" is one modified line, with nothing added or removed.
            EXPECT_EQ(view.summaryText(), Localizer::tr("%lld added", 0) + QStringLiteral(", ") +
                                              Localizer::tr("%lld removed", 0) + QStringLiteral(", ") +
                                              Localizer::tr("%lld modified", 1));
            testing::keepScreenshot(view.grab().toImage(), QStringLiteral("text-compare-counts-%1-%2")
                                                               .arg(language.languageRawValue())
                                                               .arg(size.width()));
        }
    }
    // Other tests compare against English literals, so the language is set back.
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
