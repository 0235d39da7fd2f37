/*
 * Drives a TextDiffModel through its public calls, as a page would, and checks the texts, mode,
 * result, display list, focus, loads and errors it then reports. Comparisons and file reads finish
 * on other queues, so a test that needs their outcome polls with waitUntil; state that changes
 * within a call is checked right after it. Each test builds its own model and temporary directory,
 * so the tests share no state and can run in any order. Where an overtaken outcome must not land,
 * the test waits for a later one and then looks at what the model holds.
 */
#include "diff/text_diff_model.h"

#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Side = TextDiffModel::Side;
using Mode = TextDiffModel::Mode;
using namespace std::chrono_literals;
using testing::waitUntil;

// A typing delay long enough that a test sees the waiting state; operations other than typing
// compare at once.
constexpr auto kLongDelay = std::chrono::hours(1);

// True for a result of any inputs, including one from before the latest change of text. A test
// that waits for a second result must therefore also check its content. With both texts empty the
// result stays null and this never becomes true.
bool settled(const TextDiffModel& model) {
    return !model.isComparing() && model.result() != nullptr;
}

QUrl writeFileUrl(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // The QFile is closed and flushed by its destructor on return, so the bytes are on disk before
    // the caller can load the URL. The open is checked with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QUrl::fromLocalFile(file.fileName());
}

TEST(TextDiffModel, TypingWaitsForTheDelayThenCompares) {
    TextDiffModel model(kLongDelay);
    model.updateText("a\nb\n", Side::original);
    // The number goes up when a comparison is scheduled, not when it runs, so it shows that the
    // second edit was noticed although no result can arrive within the hour.
    const int first = model.generation();
    model.updateText("a\nc\n", Side::changed);
    EXPECT_EQ(model.generation(), first + 1);
    EXPECT_FALSE(model.isComparing());
    EXPECT_EQ(model.result(), nullptr);
    EXPECT_EQ(model.mode(), Mode::edit);

    TextDiffModel quick(20ms);
    quick.updateText("a\nb\n", Side::original);
    quick.updateText("a\nc\n", Side::changed);
    ASSERT_TRUE(waitUntil([&] { return settled(quick); }));
    EXPECT_EQ(quick.result()->hunks.size(), 1U);
    EXPECT_EQ(quick.mode(), Mode::edit) << "typing never changes the mode";
}

// Both strings display as the same accented letter: one is the single character U+00E9, the other
// an e followed by the combining accent U+0301. QString equality compares code units, so the
// second is a new text and raises the number by one, while repeating the first leaves it alone.
TEST(TextDiffModel, SameBytesScheduleNothingButOtherBytesDo) {
    TextDiffModel model(kLongDelay);
    model.updateText("caf\u00E9", Side::original);
    const int before = model.generation();
    model.updateText("caf\u00E9", Side::original);
    EXPECT_EQ(model.generation(), before);
    model.updateText("cafe\u0301", Side::original);
    EXPECT_EQ(model.generation(), before + 1);
}

TEST(TextDiffModel, ClearingWhileComparingDropsTheOutcome) {
    TextDiffModel model(kLongDelay);
    QString big;
    for (int i = 0; i < 20000; ++i) {
        big += QString::number(i % 977) + "\n";
    }
    model.replaceText(big, std::nullopt, Side::original);
    model.replaceText("x\n" + big, std::nullopt, Side::changed);
    // The comparison of the two large texts may still be waiting or running here. The empty state
    // has to be complete when the call returns, without waiting for that work to stop.
    model.clear(std::nullopt);
    EXPECT_EQ(model.result(), nullptr);
    EXPECT_TRUE(model.items().empty());
    EXPECT_FALSE(model.isComparing());
    EXPECT_EQ(model.mode(), Mode::edit);
    // Let any overtaken worker finish; its outcome must not land.
    model.replaceText("one", std::nullopt, Side::original);
    ASSERT_TRUE(waitUntil([&] { return settled(model); }));
    // Text on one side is enough for a result. An outcome of the large pair would show 20000 lines
    // on the left instead of this single one.
    EXPECT_EQ(model.result()->left.lines, std::vector<QString>{"one"});
}

TEST(TextDiffModel, OnlyTheLastOptionChangeIsInstalled) {
    TextDiffModel model(kLongDelay);
    model.replaceText("Hello", std::nullopt, Side::original);
    model.replaceText("hello", std::nullopt, Side::changed);
    TextDiffOptions options;
    // Five flips from the default of false give true, false, true, false, true. Only a comparison
    // that ignores case finds no hunk between the two texts, so an empty hunk list means the last
    // setting won.
    for (int i = 0; i < 5; ++i) {
        options.ignoresCase = !options.ignoresCase;
        model.setOptions(options);
    }
    ASSERT_TRUE(waitUntil([&] { return settled(model); }));
    EXPECT_TRUE(model.result()->hunks.empty());
    EXPECT_EQ(model.mode(), Mode::compare);
}

TEST(TextDiffModel, DisplayListFoldsLongUnchangedRuns) {
    TextDiffModel model(kLongDelay);
    QString left;
    QString right;
    for (int i = 0; i < 20; ++i) {
        left += QString::number(i) + "\n";
        right += (i == 10 || i == 11 ? QStringLiteral("x") : QString::number(i)) + "\n";
    }
    model.replaceText(left, std::nullopt, Side::original);
    model.replaceText(right, std::nullopt, Side::changed);
    ASSERT_TRUE(waitUntil([&] { return settled(model); }));
    // Rows 10 and 11 differ and kContextRows is 3, so rows 7 to 14 stay visible. That leaves rows
    // 0 to 6 and 15 to 19, runs of 7 and 5, both at least kMinimumFold; a fold's end is exclusive,
    // hence {0, 7} and {15, 20}.
    std::vector<TextDiffDisplayItem> expected{TextDiffDisplayItem::fold({0, 7})};
    for (int i = 7; i < 15; ++i) {
        expected.push_back(TextDiffDisplayItem::row(i));
    }
    expected.push_back(TextDiffDisplayItem::fold({15, 20}));
    EXPECT_EQ(model.items(), expected);

    model.expandFold(0);
    // The opened fold gives 7 rows, the visible middle 8, and the fold still closed counts as 1
    // item.
    EXPECT_EQ(model.items().size(), 7U + 8U + 1U);
    model.setCollapsesUnchanged(false);
    EXPECT_EQ(model.items().size(), 20U);
    model.setCollapsesUnchanged(true);
    EXPECT_EQ(model.items().front(), TextDiffDisplayItem::row(0)) << "opened folds survive the toggle";
}

TEST(TextDiffModel, NavigationStopsAtTheEndsWithNewRequests) {
    TextDiffModel model(kLongDelay);
    model.replaceText("a\n1\nb\nc\nd\n2\ne\nf\ng\n3\n", std::nullopt, Side::original);
    model.replaceText("a\nX\nb\nc\nd\nY\ne\nf\ng\nZ\n", std::nullopt, Side::changed);
    ASSERT_TRUE(waitUntil([&] { return settled(model); }));
    ASSERT_EQ(model.result()->hunks.size(), 3U);
    EXPECT_TRUE(model.canGoToPreviousChange());
    // With no current change yet, going back starts from the end and lands on the last of the
    // three hunks, index 2.
    model.goToPreviousChange();
    EXPECT_EQ(model.currentHunk(), 2);
    EXPECT_FALSE(model.canGoToNextChange());
    // At the last hunk the index stays 2 but the request number rises from 1 to 2, so the focus is
    // a new value even though the hunk is the same.
    model.goToNextChange();
    EXPECT_EQ(model.focus(), (TextDiffModel::Focus{2, 2}));
    model.focusHunk(0);
    EXPECT_FALSE(model.canGoToPreviousChange());
    // Only indexes 0 to 2 exist; one out of range leaves the current hunk as it was.
    model.focusHunk(7);
    EXPECT_EQ(model.currentHunk(), 0);
}

TEST(TextDiffModel, DroppedFilesLoadIntoOriginalThenChanged) {
    QTemporaryDir dir;
    TextDiffModel model(kLongDelay);
    // The side passed is the changed one, yet the first file goes to the original: with two or
    // more local files the argument is ignored. The third file and the web address are dropped.
    model.openFiles({writeFileUrl(dir, "one.txt", "1\n"), writeFileUrl(dir, "two.txt", "2\n"),
                     writeFileUrl(dir, "three.txt", "3\n"), QUrl("https://example.com/x")},
                    Side::changed);
    ASSERT_TRUE(waitUntil([&] { return model.loading().empty() && settled(model); }));
    EXPECT_EQ(model.originalText(), "1\n");
    EXPECT_EQ(model.changedText(), "2\n");
    EXPECT_EQ(model.name(Side::original), "one.txt");
    EXPECT_EQ(model.name(Side::changed), "two.txt");
    EXPECT_EQ(model.mode(), Mode::compare);
}

// Two files chosen together: the one that arrives waits for the other before its comparison is
// said to be true of it. When the other cannot be read, its error says so and the result, of the
// arrived text beside the other side's text of before, is a pair nobody chose until a text
// changes; in either order of the two files.
TEST(TextDiffModel, AFileOfTwoChosenTogetherThatCannotBeReadIsSaidAndLeavesNoChosenPair) {
    for (const bool unreadFirst : {false, true}) {
        SCOPED_TRACE(unreadFirst ? "the unread file first" : "the unread file second");
        QTemporaryDir dir;
        TextDiffModel model(kLongDelay);
        model.updateText("before", Side::original);
        model.updateText("earlier", Side::changed);
        const QUrl read = writeFileUrl(dir, "read.txt", "from the file\n");
        // The length is given because the bytes start with a zero; without it QByteArray would
        // stop there and the file would be empty.
        const QUrl unread = writeFileUrl(dir, "unread.txt", QByteArray("\0\1binary", 8));
        model.openFiles(unreadFirst ? QList<QUrl>{unread, read} : QList<QUrl>{read, unread}, Side::original);
        // Files are assigned by position, so the unreadable one in first place belongs to the
        // original side and the readable one arrives in the changed side.
        const Side arrives = unreadFirst ? Side::changed : Side::original;
        const Side fails = TextDiffModel::other(arrives);
        ASSERT_TRUE(waitUntil([&] { return model.loading().empty() && settled(model); }));
        EXPECT_EQ(model.text(arrives), "from the file\n");
        EXPECT_EQ(model.text(fails), fails == Side::original ? "before" : "earlier");
        ASSERT_EQ(model.fileErrors().count(fails), 1U);
        EXPECT_EQ(model.fileErrors().at(fails).name, "unread.txt");
        EXPECT_TRUE(model.awaitingResult().empty());
        EXPECT_TRUE(model.pairIncomplete());
        // The flag ends with the edit itself, not with the next result, which is an hour away.
        model.updateText("typed", fails);
        EXPECT_FALSE(model.pairIncomplete());
    }
}

TEST(TextDiffModel, TypingOvertakesAPendingLoad) {
    QTemporaryDir dir;
    TextDiffModel model(kLongDelay);
    model.loadFile(writeFileUrl(dir, "file.txt", "from file"), Side::original);
    // The side stops loading within this call, even if its file is still being read.
    model.updateText("typed", Side::original);
    EXPECT_TRUE(model.loading().empty());
    // A later load on the other side proves the first read has come back and was dropped.
    model.loadFile(writeFileUrl(dir, "other.txt", "other"), Side::changed);
    ASSERT_TRUE(waitUntil([&] { return model.loading().empty(); }));
    EXPECT_EQ(model.originalText(), "typed");
    EXPECT_EQ(model.changedText(), "other");
}

TEST(TextDiffModel, SwappingMovesAPendingLoadToTheOtherSide) {
    QTemporaryDir dir;
    TextDiffModel model(kLongDelay);
    model.updateText("left", Side::original);
    model.loadFile(writeFileUrl(dir, "file.txt", "from file"), Side::original);
    // The load follows its side: the file's text replaces "left", which the swap moved to the
    // changed side, and the original side takes over the empty text.
    model.swapSides();
    EXPECT_EQ(model.loading(), std::set<Side>{Side::changed});
    ASSERT_TRUE(waitUntil([&] { return model.loading().empty(); }));
    EXPECT_EQ(model.changedText(), "from file");
    EXPECT_EQ(model.originalText(), QString());
}

// A page seeing both sides hold the same text midway gave an editor a text it was not going to
// keep: for a 10 MB text, seconds of work on the main thread for nothing.
TEST(TextDiffModel, SwappingSidesShowsOnlyTheSwappedTexts) {
    TextDiffModel model(kLongDelay);
    model.updateText("left", Side::original);
    model.updateText("right", Side::changed);
    std::vector<std::pair<QString, QString>> seen;
    // Connected after both edits, so only signals from the swap are recorded. Each entry holds
    // both texts as seen at that moment, and a swap done one side at a time would add an entry
    // with equal texts.
    QObject::connect(&model, &TextDiffModel::textsChanged,
                     [&] { seen.emplace_back(model.originalText(), model.changedText()); });
    model.swapSides();
    EXPECT_EQ(seen, (std::vector<std::pair<QString, QString>>{{"right", "left"}}));
}

TEST(TextDiffModel, AFailedLoadKeepsTheTextAndNamesTheFile) {
    QTemporaryDir dir;
    TextDiffModel model(kLongDelay);
    model.updateText("kept", Side::changed);
    // One byte over the limit, the smallest size that is refused.
    model.loadFile(writeFileUrl(dir, "big.txt", QByteArray(kComparisonFileLimit + 1, 'a')), Side::changed);
    ASSERT_TRUE(waitUntil([&] { return model.loading().empty(); }));
    EXPECT_EQ(model.changedText(), "kept");
    ASSERT_EQ(model.fileErrors().count(Side::changed), 1U);
    EXPECT_EQ(model.fileErrors().at(Side::changed),
              (TextDiffModel::FileError{"big.txt", TextDiffFileError::tooLarge}));
    // Pasting over the whole text ends the side's error, since it spoke of a load that no longer
    // matters.
    model.editorTextReplaced(Side::changed);
    EXPECT_TRUE(model.fileErrors().empty());
}

TEST(TextDiffModel, PastingInCompareModeFollowsTheTexts) {
    TextDiffModel model(kLongDelay);
    model.replaceText("a", std::nullopt, Side::original);
    model.replaceText("b", QStringLiteral("b.txt"), Side::changed);
    EXPECT_EQ(model.mode(), Mode::compare);
    model.replaceText("c", std::nullopt, Side::changed);
    EXPECT_EQ(model.mode(), Mode::compare);
    EXPECT_EQ(model.name(Side::changed), std::nullopt);
    // Comparing needs text on both sides, so emptying one returns the model to edit mode.
    model.replaceText("", std::nullopt, Side::changed);
    EXPECT_EQ(model.mode(), Mode::edit);
}

TEST(TextDiffModel, ANewResultResetsFocusAndOpenedFolds) {
    TextDiffModel model(kLongDelay);
    model.replaceText("1\n2\n3\n4\n5\n6\n7\n8\n9\n", std::nullopt, Side::original);
    model.replaceText("1\n2\n3\n4\n5\n6\n7\n8\nX\n", std::nullopt, Side::changed);
    ASSERT_TRUE(waitUntil([&] { return settled(model); }));
    model.goToNextChange();
    model.expandFold(0);
    model.replaceText("1\n2\n3\n4\n5\n6\n7\n8\nY\n", std::nullopt, Side::changed);
    // The old result may still be in place, so the wait also looks for the new text in row 8, the
    // ninth line. The settled check comes first and guards against a null result.
    ASSERT_TRUE(waitUntil([&] { return settled(model) && model.result()->rows[8].right->text == "Y"; }));
    EXPECT_EQ(model.currentHunk(), std::nullopt);
    EXPECT_EQ(model.focus(), std::nullopt);
    EXPECT_TRUE(model.expandedFolds().isEmpty());
    model.goToNextChange();
    // Request numbers start again at 1 with each result.
    EXPECT_EQ(model.focus()->request, 1);
}

}  // namespace
}  // namespace brimvale
