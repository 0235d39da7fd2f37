#include "diff/comparison_file_loader.h"
#include "diff/testing/event_loop_turns.h"
#include "diff/testing/text_diff_count_probes.h"
#include "diff/testing/text_diff_load_shapes.h"
#include "diff/text_diff_editors.h"
#include "diff/text_diff_prepared_document.h"
#include "diff/text_diff_result_list.h"
#include "diff/text_diff_row_view.h"
#include "diff/text_diff_workspace_view.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace brimvale {
namespace large_load {
namespace {

using Side = TextDiffModel::Side;
using Mode = TextDiffModel::Mode;
using testing::waitUntil;

// 550,001 numbered lines of 19 bytes: 10,450,019 bytes, just under the loader's limit.
constexpr int kBigLines = 550'001;

QByteArray bigText() {
    QByteArray bytes;
    bytes.reserve(kBigLines * 19);
    for (int i = 0; i < kBigLines; ++i) {
        bytes += QByteArray::number(i).rightJustified(18, '0') + '\n';
    }
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

using text_diff_testing::EventLoopTurns;

// How often the page's loop must come round during a load that takes seconds to prove it kept
// serving: its 5 ms timer would tick hundreds of times; a page that worked through at once lets
// it through a handful of times at most. How long a turn takes is the bench's figure
// (bench/diff_load_bench), not a test's.
constexpr int kServingTurns = 20;

struct Page {
    TextDiffModel model{std::chrono::milliseconds(20)};
    TextDiffWorkspaceView view{&model};
    QTemporaryDir dir;

    Page() {
        view.resize(1100, 760);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    }
    QLabel* subtitle(Side side) {
        return view.findChild<QLabel*>(side == Side::original ? QStringLiteral("textDiffSubtitleOriginal")
                                                              : QStringLiteral("textDiffSubtitleChanged"));
    }
    bool busyShown(Side side) {
        auto* busy = subtitle(side)->parentWidget()->findChild<QProgressBar*>();
        return busy != nullptr && busy->isVisible();
    }
    bool loaded() { return model.loading().empty() && !model.isComparing() && model.result() != nullptr; }
};

// The old page built the editor's half a million blocks and shaped every row of the result on
// the main thread: nothing was drawn and no input was taken for about two seconds each here
// (three to eleven on a loaded machine).
TEST(TextDiffLargeLoad, ATenMegabyteFileLoadsWhileThePageKeepsServingEvents) {
    Page page;
    const QByteArray bytes = bigText();
    const QString path = writeFile(page.dir, QStringLiteral("big.txt"), bytes);
    page.model.replaceText(QStringLiteral("000000000000000000\n"), std::nullopt, Side::original);
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }));

    EventLoopTurns turns;
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
    EXPECT_TRUE(page.busyShown(Side::changed));
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("Loading…"));
    ASSERT_TRUE(
        waitUntil([&] { return page.subtitle(Side::changed)->text() == QStringLiteral("Loading…"); }));
    ASSERT_TRUE(
        waitUntil([&] { return page.loaded() && page.model.result()->right.lines.size() == kBigLines; },
                  std::chrono::seconds(120)));
    // The result's first paint and the editor's first layout belong to the load too.
    QApplication::processEvents();
    page.view.repaint();
    EXPECT_GE(turns.turns(), kServingTurns);

    EXPECT_FALSE(page.busyShown(Side::changed));
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("big.txt \u00B7 %1 lines").arg(kBigLines));
    EXPECT_EQ(page.view.summaryText(), QStringLiteral("%1 added, 0 removed, 0 modified").arg(kBigLines - 1));
    EXPECT_EQ(page.model.mode(), Mode::compare);
    // The editor holds the file byte for byte.
    EXPECT_EQ(page.view.editors()->changed()->text().toLatin1(), bytes);
    EXPECT_EQ(page.view.editors()->changed()->textView()->blockCount(), kBigLines + 1);
}

TEST(TextDiffLargeLoad, ALoadStartedDuringAnotherWins) {
    Page page;
    const QString big = writeFile(page.dir, QStringLiteral("big.txt"), bigText());
    const QString small = writeFile(page.dir, QStringLiteral("small.txt"), "one\r\ntwo\r\n");
    page.model.replaceText(QStringLiteral("one\n"), std::nullopt, Side::original);
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }));

    // The big file is still being read when the small one is dropped on the same side.
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(big)}, Side::changed));
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(small)}, Side::changed));
    ASSERT_TRUE(waitUntil([&] { return page.loaded() && page.model.name(Side::changed).has_value(); },
                          std::chrono::seconds(120)));
    // Reads are taken in order, so the big file's outcome came first and was dropped.
    EXPECT_EQ(page.model.name(Side::changed), QStringLiteral("small.txt"));
    EXPECT_EQ(page.model.changedText(), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(page.view.editors()->changed()->text(), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("small.txt \u00B7 2 lines"));
    EXPECT_EQ(page.view.summaryText(), QStringLiteral("1 added, 0 removed, 0 modified"));

    // The other way round: the big file dropped last is the one shown.
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(small)}, Side::original));
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(big)}, Side::original));
    ASSERT_TRUE(waitUntil(
        [&] { return page.loaded() && page.model.name(Side::original) == QStringLiteral("big.txt"); },
        std::chrono::seconds(120)));
    EXPECT_EQ(page.model.originalText().size(), static_cast<qsizetype>(kBigLines) * 19);
    EXPECT_EQ(page.view.editors()->original()->textView()->blockCount(), kBigLines + 1);
}

// The page turns to the comparison when the file's text arrives; the editor the user is typing in
// stays until they stop, so that no key typed on goes nowhere.
TEST(TextDiffLargeLoad, LettersTypedDuringALoadLandInTheFieldTheUserWasIn) {
    Page page;
    const QByteArray bytes = bigText();
    const QString path = writeFile(page.dir, QStringLiteral("big.txt"), bytes);
    QApplication::setActiveWindow(&page.view);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &page.view; }));
    auto* original = page.view.editors()->original()->textView();
    QTest::mouseClick(original->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == original; }));

    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
    // Key by key, the events of the load let through between them, on past the text's arrival.
    QString typed;
    bool typedWhileLoading = false;
    int afterArrival = 0;
    for (int i = 0; afterArrival < 4 && i < 100'000; ++i) {
        const bool loading = page.model.loading().count(Side::changed) > 0;
        typedWhileLoading = typedWhileLoading || loading;
        afterArrival += loading ? 0 : 1;
        const char letter = static_cast<char>('a' + i % 26);
        // Where the user's key goes: the control with the keyboard, else the window.
        QWidget* keyboard = QApplication::focusWidget();
        QTest::keyClick(keyboard != nullptr ? keyboard : page.view.window(), letter);
        typed += QLatin1Char(letter);
        QApplication::processEvents();
    }
    EXPECT_TRUE(typedWhileLoading);
    ASSERT_TRUE(
        waitUntil([&] { return page.loaded() && page.model.result()->right.lines.size() == kBigLines; },
                  std::chrono::seconds(120)));
    // Every letter reached the field it was typed in, none the side that was loading.
    EXPECT_EQ(page.model.originalText().toStdString(), typed.toStdString());
    EXPECT_EQ(page.view.editors()->original()->text().toStdString(), typed.toStdString());
    EXPECT_EQ(page.view.editors()->changed()->text().toLatin1(), bytes);
    EXPECT_EQ(page.model.name(Side::changed), QStringLiteral("big.txt"));
    // Once the typing stops, the page shows the comparison.
    EXPECT_EQ(page.model.mode(), Mode::compare);
    auto* result = page.view.findChild<QWidget*>(QStringLiteral("textDiffResult"));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitUntil([&] { return result->isVisible(); }));
    EXPECT_FALSE(original->isVisible());
}

// With 10 MB on Original and nothing on Changed, a 10 MB file loaded on Changed read
// "right.txt · 0 lines" and "550001 removed" for over a second: the text had arrived, the result
// of the empty side was still shown. Until its text is compared the side says it is loading and
// the page shows the result that was true before, or none; a swap shows no rows or counts of the
// sides the other way round.
TEST(TextDiffLargeLoad, ALargeLoadAndASwapShowNoFalseCountsMeanwhile) {
    Page page;
    const QByteArray bytes = bigText();
    QByteArray changedBytes = bytes;
    // Three lines of the file differ from Original's.
    for (const int line : {7, 250'000, 540'000}) {
        changedBytes[line * 19] = 'x';
    }
    const QString left = writeFile(page.dir, QStringLiteral("left.txt"), bytes);
    const QString right = writeFile(page.dir, QStringLiteral("right.txt"), changedBytes);
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(left)}, Side::original));
    ASSERT_TRUE(waitUntil([&] { return page.loaded() && page.model.name(Side::original).has_value(); },
                          std::chrono::seconds(120)));
    const QString lines = QStringLiteral(" \u00B7 %1 lines").arg(kBigLines);
    const QString before = QStringLiteral("0 added, %1 removed, 0 modified").arg(kBigLines);
    ASSERT_EQ(page.view.subtitle(Side::original), QStringLiteral("left.txt") + lines);
    ASSERT_EQ(page.view.summaryText(), before);

    // What the page shows each time the loop comes round, and what it may show.
    struct Seen {
        QString original;
        QString changed;
        QString summary;
        bool arrived = false;
        bool compareShown = false;
        std::size_t rows = 0;
        bool editorsShown = false;
        bool askedForTexts = false;
    };
    const auto askingForTexts = [&] {
        const auto labels = page.view.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
            return label->isVisible() && label->text() == QStringLiteral("Add text to both sides to compare.");
        });
    };
    std::vector<Seen> seen;
    QTimer probe;
    probe.setInterval(0);
    auto* result = page.view.findChild<QWidget*>(QStringLiteral("textDiffResult"));
    ASSERT_NE(result, nullptr);
    bool shot = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        seen.push_back({page.view.subtitle(Side::original), page.view.subtitle(Side::changed),
                        page.view.summaryText(), !page.model.changedText().isEmpty(), result->isVisible(),
                        page.view.resultList()->itemCount(), page.view.editors()->changed()->textView()->isVisible(),
                        askingForTexts()});
        if (seen.back().arrived && !shot) {
            shot = true;
            testing::keepScreenshot(page.view.grab().toImage(),
                                    QStringLiteral("text-compare-loaded-not-compared"));
        }
    });
    probe.start();
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(right)}, Side::changed));
    ASSERT_TRUE(waitUntil([&] { return page.loaded() && page.model.name(Side::changed).has_value(); },
                          std::chrono::seconds(120)));
    QApplication::processEvents();
    probe.stop();
    const QString after = QStringLiteral("0 added, 0 removed, 3 modified");
    ASSERT_EQ(page.view.summaryText(), after);
    ASSERT_EQ(page.view.subtitle(Side::changed), QStringLiteral("right.txt") + lines);
    const std::size_t rows = page.view.resultList()->itemCount();
    int arrivedTicks = 0;
    for (const Seen& each : seen) {
        SCOPED_TRACE(each.changed.toStdString() + " / " + each.summary.toStdString());
        EXPECT_EQ(each.original, QStringLiteral("left.txt") + lines);
        EXPECT_TRUE(each.changed == QStringLiteral("Loading…") ||
                    each.changed == QStringLiteral("right.txt") + lines);
        if (!each.arrived) {
            EXPECT_TRUE(each.summary == before);
            continue;
        }
        ++arrivedTicks;
        EXPECT_TRUE(each.summary.isEmpty() || each.summary == after);
        EXPECT_TRUE(!each.compareShown || each.rows == 0 || each.rows == rows);
        EXPECT_FALSE(each.askedForTexts);
        // The editors stay until the loaded text is compared, the comparison only after.
        EXPECT_TRUE(each.editorsShown || each.summary == after);
    }
    // The loop came round between the text's arrival and its result at least once.
    EXPECT_GT(arrivedTicks, 0);

    // Swapped, the sides' line counts go with their texts and no count of before stays.
    seen.clear();
    auto* swap = page.view.findChild<QPushButton*>(QStringLiteral("textDiffSwap"));
    ASSERT_NE(swap, nullptr);
    probe.start();
    QTest::mouseClick(swap, Qt::LeftButton);
    EXPECT_EQ(page.view.subtitle(Side::original), QStringLiteral("right.txt") + lines);
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("left.txt") + lines);
    ASSERT_TRUE(
        waitUntil([&] { return page.loaded() && !page.model.resultSwapped(); }, std::chrono::seconds(120)));
    QApplication::processEvents();
    probe.stop();
    EXPECT_EQ(page.view.summaryText(), after);
    for (const Seen& each : seen) {
        EXPECT_EQ(each.original, QStringLiteral("right.txt") + lines);
        EXPECT_EQ(each.changed, QStringLiteral("left.txt") + lines);
        EXPECT_TRUE(each.summary.isEmpty() || each.summary == after) << each.summary.toStdString();
        EXPECT_FALSE(each.askedForTexts);
    }
}

// An editor taking a finished document of two million short lines walked all its blocks in one
// turn (a quarter of a second); a text of many lines now goes into the editor's document a slice
// at a time after the editor took it empty. Meanwhile the side still says it is loading, the loop
// comes round between the slices, and keys typed into that editor wait and go in after the text,
// at the caret; the text is no edit that undo takes back.
TEST(TextDiffLargeLoad, ManyShortLinesFillTheEditorBetweenTurnsAndTheKeysTypedMeanwhileFollow) {
    Page page;
    const int lines = static_cast<int>(TextDiffPreparedDocument::kFilledInSlicesAbove) * 6 / 5;
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        // A CR LF now and then, kept byte for byte.
        bytes += QByteArray::number(i) + (i % 1'000 == 999 ? "\r\n" : "\n");
    }
    const QString path = writeFile(page.dir, QStringLiteral("lines.txt"), bytes);
    const QString text = QString::fromLatin1(bytes);
    // Original stays empty, so the page stays with the editors and the keyboard in Changed.
    QApplication::setActiveWindow(&page.view);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &page.view; }));
    auto* editor = page.view.editors()->changed()->textView();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));

    // What the loop finds each time it comes round while the editor holds part of the text. A
    // zero timer comes round in every turn and a turn fills at most a slice of the text, so the
    // keys typed from it, one a turn, go in between slices, into an editor still filling.
    const int whole = lines + 1;
    const auto partly = [&] { return editor->blockCount() > 1 && editor->blockCount() < whole; };
    ASSERT_GT(bytes.size(), 8 * TextDiffDocumentFill::kSliceUnits);
    std::set<int> partCounts;
    int partTicks = 0;
    int partTicksLoading = 0;
    const QByteArray letters = "abc";
    int typedKeys = 0;
    bool keysWhileFilling = true;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!partly()) {
            return;
        }
        partCounts.insert(editor->blockCount());
        ++partTicks;
        partTicksLoading += page.view.subtitle(Side::changed) == QStringLiteral("Loading…") ? 1 : 0;
        if (typedKeys < letters.size()) {
            // Where the keyboard is, as the user's key goes.
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_TRUE(editor->isVisible());
            QTest::keyClick(QApplication::focusWidget(), letters[typedKeys++]);
            keysWhileFilling = keysWhileFilling && partly();
        }
    });
    probe.start();
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
    ASSERT_TRUE(waitUntil(
        [&] { return typedKeys == letters.size() || (page.loaded() && editor->blockCount() == whole); },
        std::chrono::seconds(60)));
    ASSERT_EQ(typedKeys, letters.size()) << "the editor took the whole text before the keys";
    EXPECT_TRUE(keysWhileFilling) << "the keys came after the fill";
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }, std::chrono::seconds(60)));
    // They go in one per turn after the text.
    TextDiffEditorSurface* surface = page.view.editors()->changed();
    ASSERT_TRUE(waitUntil([&] { return !surface->keysWaiting(); }));
    probe.stop();
    EXPECT_GE(partCounts.size(), 2U);
    EXPECT_GE(partTicks, 3);
    EXPECT_EQ(partTicksLoading, partTicks);

    const QString typed = QStringLiteral("abc") + text;
    EXPECT_EQ(page.model.changedText(), typed);
    EXPECT_EQ(surface->text(), typed);
    EXPECT_EQ(editor->document()->toPlainText(), QString(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(editor->blockCount(), whole);
    EXPECT_EQ(editor->document()->lastBlock().previous().text(), QString::number(lines - 1));
    EXPECT_EQ(page.model.result()->right.lines.size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("lines.txt \u00B7 %1 lines").arg(lines));

    // Undo takes back the typed letters and nothing of the loaded text.
    ASSERT_EQ(QApplication::focusWidget(), editor);
    for (int i = 0; i < 4 && editor->document()->isUndoAvailable(); ++i) {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !surface->keysWaiting(); }));
    }
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !surface->keysWaiting(); }));
    QApplication::processEvents();
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    EXPECT_EQ(page.model.changedText(), text);
    EXPECT_EQ(surface->text(), text);
    EXPECT_EQ(editor->blockCount(), whole);
}

// The editor takes a loaded file's document in place of its own: its find bar counts in the new
// one, and typing there is the user's edit of the file's text, its breaks kept.
TEST(TextDiffLargeLoad, AnEditorThatTookALoadedDocumentSearchesAndEditsIt) {
    Page page;
    const QString path = writeFile(page.dir, QStringLiteral("words.txt"), "two\r\none two\r\n");
    auto* editor = page.view.editors()->changed()->textView();
    QApplication::setActiveWindow(&page.view);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &page.view; }));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    auto* field = editor->findChild<QLineEdit*>(QStringLiteral("textDiffFindField"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "two");
    auto* status = editor->findChild<QLabel*>(QStringLiteral("textDiffFindStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Not found"));

    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
    ASSERT_TRUE(waitUntil(
        [&] { return page.model.loading().empty() && page.model.name(Side::changed).has_value(); }));
    EXPECT_EQ(status->text(), QStringLiteral("2 matches"));

    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    QTest::keyClicks(editor, "two");
    ASSERT_TRUE(waitUntil([&] {
        return page.model.changedText() == QStringLiteral("two\r\none two\r\ntwo");
    })) << page.model.changedText().toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("3 matches"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return page.model.changedText() == QStringLiteral("two\r\none two\r\n"); }))
        << page.model.changedText().toStdString();
}

// Puts the caret at the end of `editor` with the keyboard and types `letters` key by key.
void typeAtEnd(TextDiffTextView* editor, const char* letters) {
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const char* letter = letters; *letter != '\0'; ++letter) {
        QTest::keyClick(editor, *letter);
        QApplication::processEvents();
    }
}

// The old page set both texts anew at a swap: the 10 MB side's blocks were built again on the
// main thread (two seconds here).
TEST(TextDiffLargeLoad, SwappingSidesOfATenMegabyteTextKeepsThePageServingAndTyping) {
    Page page;
    const QByteArray bytes = bigText();
    const QString path = writeFile(page.dir, QStringLiteral("big.txt"), bytes);
    page.model.replaceText(QStringLiteral("000000000000000000\n"), std::nullopt, Side::original);
    ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
    ASSERT_TRUE(
        waitUntil([&] { return page.loaded() && page.model.result()->right.lines.size() == kBigLines; },
                  std::chrono::seconds(120)));
    page.model.setMode(Mode::edit);
    QApplication::setActiveWindow(&page.view);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &page.view; }));
    auto* original = page.view.editors()->original()->textView();
    auto* changed = page.view.editors()->changed()->textView();
    QTest::mouseClick(original->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == original; }));
    auto* swap = page.view.findChild<QPushButton*>(QStringLiteral("textDiffSwap"));
    ASSERT_NE(swap, nullptr);

    EventLoopTurns turns;
    QTest::mouseClick(swap, Qt::LeftButton);
    // The keyboard stays where the click put it, on the button, until the user moves it.
    QWidget* const keyboard = QApplication::focusWidget();
    EXPECT_EQ(keyboard, swap);
    // The editors changed places, each with its text: Original's is on the left again.
    std::swap(original, changed);
    EXPECT_EQ(page.view.editors()->original()->textView(), original);
    EXPECT_EQ(page.view.editors()->changed()->textView(), changed);
    EXPECT_EQ(original->objectName(), QStringLiteral("textDiffOriginalEditor"));
    EXPECT_EQ(changed->accessibleName(), QStringLiteral("Changed"));
    EXPECT_LT(original->mapTo(&page.view, QPoint(0, 0)).x(), changed->mapTo(&page.view, QPoint(0, 0)).x());
    QTest::mouseClick(changed->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(QApplication::focusWidget(), changed);
    // Typed key by key while the swapped texts are being compared. (Each key in a 10 MB editor
    // costs a pass over its whole text, a cost of its own; here the letters go to the small side.)
    bool typedWhileComparing = false;
    for (const char letter : {'a', 'b'}) {
        typedWhileComparing = typedWhileComparing || page.model.isComparing();
        QTest::keyClick(QApplication::focusWidget(), letter);
        QApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return page.loaded() && page.model.result()->left.lines.size() == kBigLines &&
                   page.model.changedText() == QStringLiteral("ab000000000000000000\n");
        },
        std::chrono::seconds(120)));
    QApplication::processEvents();
    page.view.repaint();
    EXPECT_GE(turns.turns(), kServingTurns);
    EXPECT_TRUE(typedWhileComparing);

    // The click put the caret at the start of the changed editor, where the letters went.
    EXPECT_EQ(page.view.editors()->changed()->text(), QStringLiteral("ab000000000000000000\n"));
    EXPECT_EQ(page.model.originalText().toLatin1(), bytes);
    EXPECT_EQ(page.view.editors()->original()->text().toLatin1(), bytes);
    EXPECT_EQ(original->blockCount(), kBigLines + 1);
    EXPECT_EQ(changed->blockCount(), 2);
    EXPECT_EQ(page.view.subtitle(Side::original), QStringLiteral("big.txt \u00B7 %1 lines").arg(kBigLines));
    EXPECT_EQ(page.view.summaryText(), QStringLiteral("0 added, %1 removed, 1 modified").arg(kBigLines - 1));

    // Undo takes back what was typed after the swap, and nothing from before it.
    QTest::keyClick(changed, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return page.model.changedText() == QStringLiteral("000000000000000000\n"); }));
    QTest::keyClick(changed, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(page.model.changedText(), QStringLiteral("000000000000000000\n"));
    typeAtEnd(original, "x");
    ASSERT_TRUE(waitUntil([&] { return page.model.originalText().toLatin1() == bytes + "x"; }));
    QTest::keyClick(original, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return page.model.originalText().size() == bytes.size(); }));
    EXPECT_EQ(page.model.originalText().toLatin1(), bytes);

    // Swapped back, each editor again holds its own text.
    QTest::mouseClick(swap, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page.loaded() && page.model.result()->right.lines.size() == kBigLines; },
        std::chrono::seconds(120)));
    EXPECT_EQ(page.view.editors()->changed()->text().toLatin1(), bytes);
    EXPECT_EQ(page.view.editors()->original()->text(), QStringLiteral("000000000000000000\n"));
    EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("big.txt \u00B7 %1 lines").arg(kBigLines));
}

// Rows are measured a slice at a time between turns of the event loop, and end at the height
// their laid-out lines take: measuring the rows of two 10 MB texts of wrapping lines at once held
// the window for ten seconds, and even guessing the heights of two million short lines took a
// quarter of a second in one turn.
TEST(TextDiffLargeLoad, RowsAreMeasuredBetweenTurnsToTheirExactHeights) {
    using text_diff_testing::LoadShape;
    struct Case {
        LoadShape shape;
        qsizetype bytes;
        bool wraps;
    };
    // More short lines than a layout guesses at once.
    const qsizetype shortLines = static_cast<qsizetype>(TextDiffResultList::kGuessedAtOnce) * 5 * 5 / 2;
    for (const Case& each :
         {Case{LoadShape::wrappingLines, 1'000'000, true}, Case{LoadShape::shortLines, shortLines, false}}) {
        SCOPED_TRACE(text_diff_testing::shapeName(each.shape));
        Page page;
        page.view.resize(650, 563);
        const auto texts = text_diff_testing::shapeTexts(each.shape, each.bytes);
        const QString path = writeFile(page.dir, QStringLiteral("loaded.txt"), texts.loaded);
        page.model.replaceText(texts.held, std::nullopt, Side::original);
        ASSERT_TRUE(waitUntil([&] { return page.loaded(); }, std::chrono::seconds(60)));
        TextDiffResultList* list = page.view.resultList();
        // Whether rows were still to be measured once the list had taken the result (it takes it
        // when the loaded side is compared and so no longer loading).
        bool measuringAtResult = false;
        for (const auto signal : {&TextDiffModel::itemsChanged, &TextDiffModel::loadingChanged}) {
            QObject::connect(&page.model, signal, &page.view,
                             [&] { measuringAtResult = measuringAtResult || list->measuring(); });
        }
        // Turns of the loop that came round while rows were still being measured. A zero timer
        // comes round in every turn, and a turn measures at most a slice of the rows that must be
        // laid out, so with many such rows it finds some still to measure.
        int turnsWhileMeasuring = 0;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] { turnsWhileMeasuring += list->measuring() ? 1 : 0; });
        probe.start();

        ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
        ASSERT_TRUE(waitUntil([&] { return page.loaded() && page.model.name(Side::changed).has_value(); },
                              std::chrono::seconds(60)));
        EXPECT_TRUE(measuringAtResult);
        ASSERT_TRUE(waitUntil([&] { return !list->measuring(); }, std::chrono::seconds(60)));
        if (each.wraps) {
            // Short lines are measured quickly, maybe in the very next turn.
            EXPECT_GE(turnsWhileMeasuring, 1);
        }

        const TextDiffResult* result = page.model.result();
        const int width = list->viewport()->width();
        const int numbers = TextDiffWorkspaceView::numberWidth(result);
        int wrapped = 0;
        for (std::size_t i = 0; i < list->itemCount(); ++i) {
            const TextDiffDisplayItem& item = list->item(i);
            if (item.kind != TextDiffDisplayItem::Kind::row) {
                continue;
            }
            const TextDiffRow& row = result->rows[static_cast<std::size_t>(item.rowIndex)];
            const int height = TextDiffRowView::height(row, width, numbers);
            ASSERT_EQ(list->itemRect(i).height(), height) << "item " << i;
            wrapped += height > TextDiffRowView::height(row, 1 << 20, numbers) ? 1 : 0;
        }
        if (each.wraps) {
            // Rows for several slices: those the result's turn left were measured in later turns.
            EXPECT_GT(wrapped, 3 * TextDiffResultList::kShapedPerSlice);
        } else {
            EXPECT_EQ(wrapped, 0);
            EXPECT_GT(list->itemCount(), TextDiffResultList::kGuessedAtOnce);
        }
    }
}

// A model whose changed side holds the 10 MB file, loaded through a shown page (`old`), the
// editors showing.
struct LoadedModel {
    TextDiffModel model{std::chrono::milliseconds(20)};
    QTemporaryDir dir;
    const QByteArray bytes = bigText();
    std::unique_ptr<TextDiffWorkspaceView> old;

    bool loaded() const {
        return model.loading().empty() && !model.isComparing() && model.result() != nullptr &&
               model.result()->right.lines.size() == kBigLines;
    }
    void load() {
        const QString path = writeFile(dir, QStringLiteral("big.txt"), bytes);
        model.replaceText(QStringLiteral("000000000000000000\n"), std::nullopt, Side::original);
        old = std::make_unique<TextDiffWorkspaceView>(&model);
        old->resize(1100, 760);
        old->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(old.get(), testing::kWindowSystemPatienceMs));
        ASSERT_TRUE(old->handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
        ASSERT_TRUE(waitUntil([&] { return loaded(); }, std::chrono::seconds(120)));
        model.setMode(Mode::edit);
        QApplication::processEvents();
    }
};

// At a change of language the window makes the page anew over the same model: the old page set
// the 10 MB text into the new page's editor on the main thread and freed its own with the page.
TEST(TextDiffLargeLoad, APageMadeAnewAtAChangeOfLanguageTakesTheEditorsDocuments) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    LoadedModel big;
    ASSERT_NO_FATAL_FAILURE(big.load());
    TextDiffModel& model = big.model;
    const QByteArray& bytes = big.bytes;
    auto& old = big.old;
    const auto loaded = [&] { return big.loaded(); };

    language.setLanguage(AppLanguage::simplifiedChinese);
    // As the window does: the old page is hidden, the new one made and shown, the old one deleted.
    old->hide();
    TextDiffWorkspaceView anew(&model);
    anew.resize(1100, 760);
    anew.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anew, testing::kWindowSystemPatienceMs));
    old.reset();
    QApplication::processEvents();
    anew.repaint();

    TextDiffEditorSurface* changed = anew.editors()->changed();
    EXPECT_EQ(changed->text().toLatin1(), bytes);
    EXPECT_EQ(changed->textView()->blockCount(), kBigLines + 1);
    EXPECT_EQ(anew.editors()->original()->text(), QStringLiteral("000000000000000000\n"));
    EXPECT_EQ(anew.subtitle(Side::changed),
              QStringLiteral("big.txt \u00B7 ") + Localizer::tr("%lld lines", kBigLines));
    model.setMode(Mode::compare);
    ASSERT_TRUE(waitUntil(loaded, std::chrono::seconds(120)));
    EXPECT_EQ(anew.summaryText(), Localizer::tr("%lld added", kBigLines - 1) + QStringLiteral(", ") +
                                      Localizer::tr("%lld removed", 0) + QStringLiteral(", ") +
                                      Localizer::tr("%lld modified", 0));

    // The taken document is the new editor's own: typing edits it and undo takes the edit back.
    model.setMode(Mode::edit);
    QApplication::setActiveWindow(&anew);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &anew; }));
    changed->textView()->setFocus();
    typeAtEnd(changed->textView(), "end");
    ASSERT_TRUE(waitUntil([&] { return model.changedText().toLatin1() == bytes + "end"; }));
    QTest::keyClick(changed->textView(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return model.changedText().size() == bytes.size(); }));
    EXPECT_EQ(model.changedText().toLatin1(), bytes);
    language.setLanguage(AppLanguage::english);
}

// A page the window is not showing at a change of language is dropped and made anew only when
// the user comes back to it: the old page freed its 10 MB document and the new one built it again.
TEST(TextDiffLargeLoad, APageMadeAfterTheOldOneWentTakesItsDocuments) {
    LoadedModel big;
    ASSERT_NO_FATAL_FAILURE(big.load());
    TextDiffModel& model = big.model;
    const QByteArray& bytes = big.bytes;
    auto& old = big.old;

    old->hide();
    old.reset();
    QApplication::processEvents();
    TextDiffWorkspaceView anew(&model);
    anew.resize(1100, 760);
    anew.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anew, testing::kWindowSystemPatienceMs));
    anew.repaint();
    EXPECT_EQ(anew.editors()->changed()->text().toLatin1(), bytes);
    EXPECT_EQ(anew.editors()->changed()->textView()->blockCount(), kBigLines + 1);
    EXPECT_EQ(anew.editors()->original()->text(), QStringLiteral("000000000000000000\n"));

    // A kept document is only for the text it holds: a text changed in between is set as it is.
    anew.hide();
    anew.editors()->leaveDocumentsWithModel();
    model.updateText(QStringLiteral("typed\n"), Side::changed);
    TextDiffWorkspaceView third(&model);
    EXPECT_EQ(third.editors()->changed()->text(), QStringLiteral("typed\n"));
    EXPECT_EQ(third.editors()->changed()->textView()->blockCount(), 2);
}

// A load that fails ends its loading state with the file's sentence and leaves the side's text,
// its editor's included, as it was.
TEST(TextDiffLargeLoad, AFailedLoadSaysWhyAndLosesNothing) {
    Page page;
    const QString tooLarge =
        writeFile(page.dir, QStringLiteral("huge.txt"), QByteArray(kComparisonFileLimit + 1, 'a'));
    const QString binary =
        writeFile(page.dir, QStringLiteral("image.bin"), QByteArray("\x89PNG\0\0\x01\x02", 8));
    // Gone before it is read, as root reads a file whatever its permissions.
    const QString unreadable = page.dir.filePath(QStringLiteral("gone.txt"));
    struct Case {
        QString path;
        TextDiffFileError error;
    };
    const std::vector<Case> cases = {{tooLarge, TextDiffFileError::tooLarge},
                                     {binary, TextDiffFileError::notText},
                                     {unreadable, TextDiffFileError::unreadable}};
    page.view.editors()->changed()->textView()->setFocus();
    QTest::keyClicks(page.view.editors()->changed()->textView(), "typed");
    ASSERT_EQ(page.model.changedText(), QStringLiteral("typed"));
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }));
    for (const Case& each : cases) {
        const QString name = QFileInfo(each.path).fileName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(page.view.handleDrop({QUrl::fromLocalFile(each.path)}, Side::changed));
        EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("Loading…"));
        ASSERT_TRUE(
            waitUntil([&] { return page.model.loading().empty() && !page.model.fileErrors().empty(); },
                      std::chrono::seconds(60)));
        EXPECT_EQ(page.view.bannerLines(), QStringList{name + QStringLiteral(" \u00B7 ") +
                                                       QString::fromUtf8(sentenceKey(each.error))});
        EXPECT_FALSE(page.busyShown(Side::changed));
        EXPECT_EQ(page.model.changedText(), QStringLiteral("typed"));
        EXPECT_EQ(page.view.editors()->changed()->text(), QStringLiteral("typed"));
        EXPECT_EQ(page.view.subtitle(Side::changed), QStringLiteral("1 line"));
        page.model.clearFileErrors();
    }
}

// The counts of a large comparison ("550000 added") stand whole where the page has the room
// the main window leaves it at 880 x 620 and at 1024 x 700, in both languages, also on the page
// the window makes anew after a live language switch.
TEST(TextDiffLargeLoad, TheCountsOfALargeComparisonStandWholeAtBothSizesInBothLanguages) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("big.txt"), bigText());
    AppLanguageModel language;
    // Each size loads in one language and switches to the other.
    const std::vector<std::pair<QSize, std::vector<AppLanguage>>> runs = {
        {QSize(650, 563), {AppLanguage::simplifiedChinese, AppLanguage::english}},
        {QSize(794, 643), {AppLanguage::english, AppLanguage::simplifiedChinese}},
    };
    for (const auto& [size, languages] : runs) {
        TextDiffModel model{std::chrono::milliseconds(20)};
        model.replaceText(QStringLiteral("000000000000000000\n"), std::nullopt, Side::original);
        bool loaded = false;
        for (const AppLanguage shown : languages) {
            language.setLanguage(shown);
            SCOPED_TRACE(std::to_string(size.width()) + " " + language.languageRawValue().toStdString());
            auto view = std::make_unique<TextDiffWorkspaceView>(&model);
            view->layout()->setSizeConstraint(QLayout::SetNoConstraint);
            view->resize(size);
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testing::kWindowSystemPatienceMs));
            ASSERT_TRUE(testing::resizeShownWindow(*view, size));
            if (!loaded) {
                ASSERT_TRUE(view->handleDrop({QUrl::fromLocalFile(path)}, Side::changed));
                loaded = true;
                EXPECT_EQ(view->subtitle(Side::changed), Localizer::tr("Loading…"));
                for (int pass = 0; pass < 3; ++pass) {
                    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                }
                testing::keepScreenshot(view->grab().toImage(), QStringLiteral("text-compare-loading-%1-%2")
                                                                    .arg(language.languageRawValue())
                                                                    .arg(size.width()));
            }
            ASSERT_TRUE(waitUntil(
                [&] {
                    return model.loading().empty() && !model.isComparing() && model.result() != nullptr &&
                           model.result()->right.lines.size() == kBigLines;
                },
                std::chrono::seconds(120)));
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            EXPECT_EQ(text_diff_testing::expectShownCountsWhole(*view), 3);
            EXPECT_EQ(view->summaryText(), Localizer::tr("%lld added", kBigLines - 1) + QStringLiteral(", ") +
                                               Localizer::tr("%lld removed", 0) + QStringLiteral(", ") +
                                               Localizer::tr("%lld modified", 0));
            testing::keepScreenshot(view->grab().toImage(), QStringLiteral("text-compare-large-counts-%1-%2")
                                                                .arg(language.languageRawValue())
                                                                .arg(size.width()));
        }
    }
    language.setLanguage(AppLanguage::english);
}

// A million short lines loaded on Original beside an empty Changed, the editors showing: the
// counts read "171252 remov" and the side's header "short2m.t…000 lines" at the room the window
// leaves the page at 880 x 620 and 1024 x 700. The counts stand whole, and the header cuts the
// file's name, never its line count; in both languages, also on the page made anew after a live
// switch.
TEST(TextDiffLargeLoad, TheCountsAndTheLineCountStandWholeInTheEditorsBesideAnEmptySide) {
    QTemporaryDir dir;
    constexpr int kLines = 1'000'000;
    const auto texts = text_diff_testing::shapeTexts(text_diff_testing::LoadShape::shortLines, kLines * 5);
    ASSERT_EQ(texts.loaded.count('\n'), kLines);
    const QString path = writeFile(dir, QStringLiteral("short1m.txt"), texts.loaded);
    AppLanguageModel language;
    const std::vector<std::pair<QSize, std::vector<AppLanguage>>> runs = {
        {QSize(650, 563), {AppLanguage::english, AppLanguage::simplifiedChinese}},
        {QSize(794, 643), {AppLanguage::simplifiedChinese, AppLanguage::english}},
    };
    for (const auto& [size, languages] : runs) {
        TextDiffModel model{std::chrono::milliseconds(20)};
        bool loaded = false;
        for (const AppLanguage shown : languages) {
            language.setLanguage(shown);
            SCOPED_TRACE(std::to_string(size.width()) + " " + language.languageRawValue().toStdString());
            auto view = std::make_unique<TextDiffWorkspaceView>(&model);
            view->layout()->setSizeConstraint(QLayout::SetNoConstraint);
            view->resize(size);
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testing::kWindowSystemPatienceMs));
            ASSERT_TRUE(testing::resizeShownWindow(*view, size));
            if (!loaded) {
                ASSERT_TRUE(view->handleDrop({QUrl::fromLocalFile(path)}, Side::original));
                loaded = true;
            }
            ASSERT_TRUE(waitUntil(
                [&] {
                    return model.loading().empty() && !model.isComparing() && model.result() != nullptr &&
                           model.result()->left.lines.size() == kLines;
                },
                std::chrono::seconds(120)));
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            ASSERT_EQ(model.mode(), Mode::edit);
            EXPECT_EQ(text_diff_testing::expectShownCountsWhole(*view), 3);
            EXPECT_EQ(view->summaryText(), Localizer::tr("%lld added", 0) + QStringLiteral(", ") +
                                               Localizer::tr("%lld removed", kLines) + QStringLiteral(", ") +
                                               Localizer::tr("%lld modified", 0));
            auto* subtitle = view->findChild<QLabel*>(QStringLiteral("textDiffSubtitleOriginal"));
            ASSERT_NE(subtitle, nullptr);
            const QString count = Localizer::tr("%lld lines", kLines);
            EXPECT_TRUE(subtitle->text().endsWith(count)) << subtitle->text().toStdString();
            EXPECT_LE(subtitle->fontMetrics().horizontalAdvance(subtitle->text()), subtitle->width())
                << subtitle->text().toStdString();
            // Where the whole name and count fit, none of it is cut: after the load the name read
            // "sh…1m.txt", cut to the room the label had beside the busy mark.
            const QString whole = view->subtitle(Side::original);
            if (subtitle->fontMetrics().horizontalAdvance(whole) <= subtitle->width()) {
                EXPECT_EQ(subtitle->text().toStdString(), whole.toStdString());
            }
            testing::keepScreenshot(view->grab().toImage(), QStringLiteral("text-compare-edit-counts-%1-%2")
                                                                .arg(language.languageRawValue())
                                                                .arg(size.width()));
        }
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace large_load
}  // namespace brimvale
