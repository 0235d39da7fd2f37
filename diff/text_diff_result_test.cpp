/*
 * Checks the comparison from the text up: how a text is cut into lines, how lines become integer
 * ids, and which rows, hunks and ignored differences two texts yield. Fixed tables cover the edge
 * cases; seeded random texts are held against an independent answer, such as a plain scan for line
 * breaks or the external `diff` program. The seeds are constants, so a failing round comes back on
 * the next run. The last test needs GNU `diff` on the search path.
 */
#include "diff/text_diff_result.h"

#include "core/error.h"
#include "diff/text_diff_display_item.h"
#include "diff/text_diff_key.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using Kind = TextDiffRow::Kind;
using Ignored = TextDiffIgnoredDifference;

// Reduces a result to its row kinds, so that one comparison pins both their order and the number
// of rows.
std::vector<Kind> kinds(const TextDiffResult& result) {
    std::vector<Kind> out;
    for (const auto& row : result.rows) {
        out.push_back(row.kind);
    }
    return out;
}

// A break ends a line instead of separating two: "\n" is one empty line, and the empty text has no
// line at all. CR LF counts as one break, so "\r\r\n" is a CR and then a CR LF: two empty lines
// with mixed endings. U+2028 stays inside its line.
TEST(TextDiffDocument, ParsesBreaksAndEndings) {
    struct Case {
        QString text;
        std::vector<QString> lines;
        std::optional<TextDiffLineEnding> ending;
        bool endsWithNewline;
    };
    const Case cases[] = {
        {"", {}, std::nullopt, false},
        {"\n", {""}, TextDiffLineEnding::lf, true},
        {"a\r", {"a"}, TextDiffLineEnding::cr, true},
        {"a\r\nb\nc", {"a", "b", "c"}, TextDiffLineEnding::mixed, false},
        {"a\r\n\r\n", {"a", ""}, TextDiffLineEnding::crlf, true},
        {"a\u2028b", {"a\u2028b"}, std::nullopt, false},
        {"\r\r\n", {"", ""}, TextDiffLineEnding::mixed, true},
    };
    for (const auto& c : cases) {
        const auto document = TextDiffDocument::parsing(c.text);
        EXPECT_EQ(document.lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(document.lineEnding, c.ending) << c.text.toStdString();
        EXPECT_EQ(document.endsWithNewline, c.endsWithNewline) << c.text.toStdString();
    }
}

// Lines cut from a text share its buffer: they must read as copies would, stay right when the
// text is written over and freed, and a line changed must change nothing else.
TEST(TextDiffDocument, LinesSharingTheTextReadAsCopiesAndOutliveIt) {
    // The inputs cover a text without a final break, one of breaks alone, one without a break, and
    // one with a surrogate pair.
    for (const QString& source :
         {QStringLiteral("one\ntwo\r\n\rthree"), QStringLiteral("\n\n"), QStringLiteral("single"),
          QStringLiteral("a\u00e9\U0001F600\r\nb\n")}) {
        // Parsed from `source`, which outlives the loop body, so nothing done to `text` below can
        // reach the reference.
        const TextDiffDocument copied = TextDiffDocument::parsing(QStringView(source));
        auto text = std::make_unique<QString>(source);
        // Its own buffer, as a text read from a file has.
        text->detach();
        TextDiffDocument shared = TextDiffDocument::parsing(*text);
        EXPECT_EQ(shared, copied) << source.toStdString();
        text->fill(QLatin1Char('#'));
        text.reset();
        EXPECT_EQ(shared, copied) << source.toStdString() << ": the text written over and freed";
        // Appending in place would run into the characters behind the first line, where the second
        // one lies, so the second is checked as well.
        if (shared.lines.size() > 1) {
            shared.lines[0] += QLatin1Char('!');
            EXPECT_EQ(shared.lines[0], copied.lines[0] + QLatin1Char('!'));
            EXPECT_EQ(shared.lines[1], copied.lines[1]) << source.toStdString();
        }
    }
}

// The word-at-a-time search for breaks against a plain scan: breaks, tabs and other low units,
// and units above 0x8000 at every position within a word, in lines of every length.
TEST(TextDiffDocument, CutsLikeAPlainScanAtEveryAlignment) {
    // U+000B, U+000C and U+000E sit right beside LF and CR, so a search that tests too wide a
    // range of units would cut at them.
    const char16_t alphabet[] = {
        u'a', u'\t', u'\v', u'\f', u'\x0E', u'\r', u'\n', u'\u4E2D', char16_t{0xD83D}, u'\uFFFF', u'\0'};
    QRandomGenerator random(3);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // Lengths run from 0 to 39, so the empty text occurs too.
        const int length = static_cast<int>(random.bounded(40));
        // About seven units in ten come out as 'a': two thirds by default, and one in eleven of
        // the remaining third.
        for (int i = 0; i < length; ++i) {
            // Mostly ordinary letters, so that words without any low unit occur too.
            const auto pick =
                random.bounded(3) == 0 ? random.bounded(static_cast<int>(std::size(alphabet))) : 0;
            text.append(QChar(alphabet[pick]));
        }
        std::vector<QString> expected;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                expected.push_back(text.mid(start, i - start));
                // The LF of a CR LF is skipped here; otherwise it would count as a second break
                // and add an empty line.
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                    ++i;
                }
                start = i + 1;
            }
        }
        // Text after the last break is a line only if there is some: "a\n" gives one line, not
        // two.
        if (start < text.size()) {
            expected.push_back(text.mid(start));
        }
        EXPECT_EQ(TextDiffDocument::parsing(text).lines, expected) << round;
    }
}

// Ids are dense and start at 0: the first new key gets 0, the next 1, and a known key gets its old
// id back however often the table has grown.
TEST(TextDiffKeyTable, IdsFollowFirstAppearanceThroughGrowth) {
    TextDiffKeyTable table;  // built small: thousands of keys make it grow many times
    std::vector<QString> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back(QStringLiteral("line %1").arg(i));
    }
    for (int i = 0; i < 5000; ++i) {
        // Every third key is one the table keeps for itself.
        const int id = i % 3 == 0 ? table.intern(QString(lines[static_cast<std::size_t>(i)]).toUpper())
                                  : table.intern(QStringView(lines[static_cast<std::size_t>(i)]));
        ASSERT_EQ(id, i);
    }
    // Going backwards tells a real lookup from a running counter. The texts are fresh copies, so a
    // key must be found by its content and not by the address of its characters.
    for (int i = 4999; i >= 0; --i) {
        const QString copy = i % 3 == 0 ? lines[static_cast<std::size_t>(i)].toUpper()
                                        : QString(lines[static_cast<std::size_t>(i)].data(),
                                                  lines[static_cast<std::size_t>(i)].size());
        ASSERT_EQ(table.intern(QStringView(copy)), i);
    }
    // The second pass found its keys and added none.
    EXPECT_EQ(table.size(), 5000U);
    const int empty = table.intern(QStringView(u""));
    EXPECT_EQ(table.intern(QString()), empty) << "an empty and a null text are one key";
    // Keys are compared by their code units: a precomposed letter and its decomposed form look
    // alike but get two ids.
    EXPECT_NE(table.intern(QStringView(u"\u00E9")), table.intern(QStringView(u"e\u0301")));

    TextDiffOptions caseless;
    caseless.ignoresCase = true;
    TextDiffKeyTable other;
    // With case ignored, "Ab", "aB" and "AB" share id 0, and "c" is the second distinct key, hence
    // 1.
    EXPECT_EQ(keyIDs({"Ab", "aB", "c", "AB"}, caseless, other), (std::vector<int>{0, 0, 1, 0}));
    TextDiffKeyTable exact;
    // Without options the case counts: "aB" is a new key, the second "Ab" finds id 0 again, and
    // the empty line is a key like the others.
    EXPECT_EQ(keyIDs({"Ab", "aB", "Ab", ""}, {}, exact), (std::vector<int>{0, 1, 0, 2}));
}

// The names are matched with their case, so "crlf" is no ending and yields none.
TEST(TextDiffLineEnding, RawValuesAreExact) {
    EXPECT_EQ(lineEndingFromRawValue(u"CRLF"), TextDiffLineEnding::crlf);
    EXPECT_EQ(lineEndingFromRawValue(u"Mixed"), TextDiffLineEnding::mixed);
    EXPECT_EQ(lineEndingFromRawValue(u"crlf"), std::nullopt);
    EXPECT_EQ(rawValue(TextDiffLineEnding::cr), QStringLiteral("CR"));
}

// Texts whose lines match under the options have no hunks, yet may not be equal; the result then
// lists what was passed over. Equal texts list nothing.
TEST(TextDiffResult, TextsThatDifferWithoutVisibleChangeSayWhy) {
    TextDiffOptions caseless;
    caseless.ignoresCase = true;
    struct Case {
        QString left;
        QString right;
        TextDiffOptions options;
        std::vector<Ignored> ignored;
    };
    // In the fifth case both texts are mixed as a whole and differ only in which line has which
    // ending, so comparing the two documents' overall endings would miss it. Where one text has no
    // break at all, as in "a" against "a\n", the final newline is reported but not the endings.
    // The last case fixes the order of two reasons.
    const Case cases[] = {
        {"", "", {}, {}},
        {"a\nb", "a\nb", {}, {}},
        {"a", "a\n", {}, {Ignored::finalNewline}},
        {"a\r\nb", "a\nb", {}, {Ignored::lineEndings}},
        {"a\nb\r\nc", "a\r\nb\nc", {}, {Ignored::lineEndings}},
        {"Hello", "hello", caseless, {Ignored::options}},
        {"Hello\r\n", "hello", caseless, {Ignored::options, Ignored::finalNewline}},
    };
    for (const auto& c : cases) {
        const auto result = TextDiffResult::compare(c.left, c.right, c.options);
        EXPECT_TRUE(result.hunks.empty()) << c.left.toStdString();
        EXPECT_EQ(result.ignoredDifferences, c.ignored)
            << c.left.toStdString() << " / " << c.right.toStdString();
    }
}

// An empty text has no lines, so there is no row to show, not even an empty one, and without a
// break there is no line ending to name.
TEST(TextDiffResult, EmptyTextsGiveNothing) {
    const auto result = TextDiffResult::compare("", "", {});
    EXPECT_TRUE(result.rows.empty());
    EXPECT_TRUE(result.left.lines.empty());
    EXPECT_FALSE(result.right.lineEnding);
}

// Endings are kept with each document and take no part in matching: the rows stay unchanged
// although CR LF stands against LF.
TEST(TextDiffResult, CrlfAndLfDocumentsAreReported) {
    const auto result = TextDiffResult::compare("a\r\nb", "a\nb", {});
    EXPECT_EQ(result.left.lineEnding, TextDiffLineEnding::crlf);
    EXPECT_EQ(result.right.lineEnding, TextDiffLineEnding::lf);
    EXPECT_EQ(kinds(result), (std::vector{Kind::unchanged, Kind::unchanged}));
}

// The two options differ in what they strip: trimming removes spaces, tabs and the no-break space
// at the ends but leaves a form feed, while ignoring all whitespace drops the form feed too, as
// well as blanks inside the line.
TEST(TextDiffResult, WhitespaceOptionsDecideWhatIsUnchanged) {
    TextDiffOptions trims;
    trims.ignoresLeadingTrailingWhitespace = true;
    TextDiffOptions all;
    all.ignoresAllWhitespace = true;
    struct Case {
        QString left;
        QString right;
        TextDiffOptions options;
        Kind kind;
    };
    const Case cases[] = {
        {"x", "  x  ", trims, Kind::unchanged},
        {"x", "  x  ", {}, Kind::modified},
        {"x", "\tx\u00A0", trims, Kind::unchanged},
        {"a\f", "a", trims, Kind::modified},
        {"a\f", "a", all, Kind::unchanged},
        {"a b\tc", "abc", all, Kind::unchanged},
        // Byte comparison: a precomposed letter and its decomposed form differ.
        {"caf\u00E9", "cafe\u0301", {}, Kind::modified},
    };
    for (const auto& c : cases) {
        const auto result = TextDiffResult::compare(c.left, c.right, c.options);
        // One line stands on each side, and the two share a row even when they differ, so a single
        // row is expected in each case.
        ASSERT_EQ(result.rows.size(), 1U) << c.left.toStdString();
        EXPECT_EQ(result.rows[0].kind, c.kind) << c.left.toStdString() << " / " << c.right.toStdString();
    }
}

// Between the matching A and B lie X, Y, Z on the left and P on the right. X pairs with P as a
// modified row; Y and Z have no partner left and become removed rows.
TEST(TextDiffResult, GapsPairLinesInOrderThenLeaveTheRest) {
    const auto result = TextDiffResult::compare("A\nX\nY\nZ\nB\n", "A\nP\nB\n", {});
    EXPECT_EQ(kinds(result),
              (std::vector{Kind::unchanged, Kind::modified, Kind::removed, Kind::removed, Kind::unchanged}));
    ASSERT_EQ(result.hunks.size(), 1U);
    // The range is half-open: rows 1 to 3 are {1, 4}. The counts say that none were added, two
    // removed and one modified.
    EXPECT_EQ(result.hunks[0], (TextDiffHunk{{1, 4}, 0, 2, 1}));
    EXPECT_EQ(result.rows[1].left->text, "X");
    EXPECT_EQ(result.rows[1].right->text, "P");
    // Line numbers start at 1 while rows are indexed from 0: Z is in row 3 and has number 4.
    EXPECT_EQ(result.rows[3].left->number, 4);
    // An unchanged line carries no spans, a modified one does.
    EXPECT_FALSE(result.rows[0].left->spans);
    EXPECT_TRUE(result.rows[1].left->spans);
}

// A blank line without a partner keeps a row of its own, with one side missing, but the row counts
// as unchanged and opens no hunk. A missing side therefore does not by itself mean an added or
// removed row.
TEST(TextDiffResult, BlankLinesOptionKeepsBlankLinesUnchanged) {
    TextDiffOptions blank;
    blank.ignoresBlankLines = true;
    {
        const auto result = TextDiffResult::compare("a\n\nb\n", "a\nb\n", blank);
        EXPECT_EQ(kinds(result), (std::vector{Kind::unchanged, Kind::unchanged, Kind::unchanged}));
        EXPECT_TRUE(result.rows[1].left);
        EXPECT_FALSE(result.rows[1].right);
        EXPECT_TRUE(result.hunks.empty());
        EXPECT_EQ(result.ignoredDifferences, std::vector{Ignored::options});
    }
    {
        // The blank line is set aside before the gap is paired; otherwise "x" would be matched
        // with it and "y" left over as an added row.
        const auto result = TextDiffResult::compare("a\nx\n", "a\n\ny\n", blank);
        EXPECT_EQ(kinds(result), (std::vector{Kind::unchanged, Kind::unchanged, Kind::modified}));
        EXPECT_FALSE(result.rows[1].left);
        EXPECT_TRUE(result.rows[1].right);
        EXPECT_EQ(result.rows[2].left->text, "x");
        EXPECT_EQ(result.rows[2].right->text, "y");
    }
}

// Whatever the matcher decides, reading down one side must give that side's text back: numbers 1
// to 30 without a gap, a repeat or a swap.
TEST(TextDiffResult, EveryLineAppearsOnceInOrder) {
    QRandomGenerator random(7);
    for (int round = 0; round < 50; ++round) {
        TextDiffOptions options;
        // The two remainders run through the four combinations of the options: round 0 ignores
        // case, 1 blank lines, 2 neither, 3 both.
        options.ignoresBlankLines = round % 2 == 1;
        options.ignoresCase = round % 3 == 0;
        QString left;
        QString right;
        for (int i = 0; i < 30; ++i) {
            // Few distinct lines make repeats frequent. "b" and "B" meet only when case is
            // ignored; the empty line and the single space exercise the blank-line option.
            const char* pool[] = {"a", "b", "B", "", " ", "c d", "e"};
            left += QString::fromLatin1(pool[random.bounded(7)]) + "\n";
            right += QString::fromLatin1(pool[random.bounded(7)]) + "\n";
        }
        const auto result = TextDiffResult::compare(left, right, options);
        int nextLeft = 1;
        int nextRight = 1;
        for (const auto& row : result.rows) {
            if (row.left) {
                EXPECT_EQ(row.left->number, nextLeft++);
            }
            if (row.right) {
                EXPECT_EQ(row.right->number, nextRight++);
            }
            // Removed means a left line without a right one, except for the ignored blank lines,
            // whose rows are one-sided but unchanged.
            EXPECT_EQ(row.kind == Kind::removed, row.left && !row.right && row.kind != Kind::unchanged);
        }
        // Thirty lines on each side leave the next expected number at 31; less would mean lines
        // missing at the end.
        EXPECT_EQ(nextLeft, 31);
        EXPECT_EQ(nextRight, 31);
    }
}

// A row inside a hunk gives that hunk; others go to the closer one, counted to its first or last
// row. The ranges are half-open, so the first hunk ends at row 3: row 5 is 2 away from it and 3
// from row 8, while row 6 is 3 and 2 away.
TEST(TextDiffResult, HunkNearestARow) {
    TextDiffResult result;
    result.hunks = {{{2, 4}, 1, 0, 0}, {{8, 9}, 1, 0, 0}};
    EXPECT_EQ(result.hunkIndex(3), 0);
    EXPECT_EQ(result.hunkIndex(0), 0);
    EXPECT_EQ(result.hunkIndex(5), 0);
    EXPECT_EQ(result.hunkIndex(6), 1);
    EXPECT_EQ(result.hunkIndex(20), 1);
    // With the second hunk starting at row 7, row 5 is 2 away from both, and the earlier hunk wins
    // the tie.
    result.hunks = {{{2, 4}, 1, 0, 0}, {{7, 8}, 1, 0, 0}};
    EXPECT_EQ(result.hunkIndex(5), 0);
    result.hunks.clear();
    EXPECT_EQ(result.hunkIndex(5), std::nullopt);
}

// A run of exactly the minimum length, here 4, already folds.
TEST(TextDiffDisplayItem, UnchangedRunsFoldUnlessShortOrExpanded) {
    std::vector<TextDiffDisplayItem> items;
    TextDiffDisplayItem::appendUnchangedRun(0, 4, 4, {}, items);
    EXPECT_EQ(items, std::vector{TextDiffDisplayItem::fold({0, 4})});
    items.clear();
    // An opened fold is remembered by the first row of its run: with 0 in the set, the run from
    // row 0 gives its four rows one by one.
    TextDiffDisplayItem::appendUnchangedRun(0, 4, 4, {0}, items);
    EXPECT_EQ(items.size(), 4U);
    EXPECT_EQ(items[3], TextDiffDisplayItem::row(3));
    items.clear();
    // An empty run must add neither a row nor a fold.
    TextDiffDisplayItem::appendUnchangedRun(2, 2, 4, {}, items);
    EXPECT_TRUE(items.empty());
}

TEST(TextDiffOptions, CountsActiveFlags) {
    TextDiffOptions options;
    EXPECT_EQ(options.activeCount(), 0);
    options.ignoresCase = true;
    options.ignoresBlankLines = true;
    EXPECT_EQ(options.activeCount(), 2);
}

// The token is cancelled before the comparison starts, so the outcome depends on no thread or
// timing.
TEST(TextDiffResult, CancelledComparisonThrowsAndReturnsNothing) {
    QString left;
    QString right;
    for (int i = 0; i < 20000; ++i) {
        // The texts part at the second line, 7 against 11, and repeat with different periods, 1301
        // and 1303 lines, so the matcher has real work to do.
        left += QString::number(i * 7 % 1301) + "\n";
        right += QString::number(i * 11 % 1303) + "\n";
    }
    CancellationSource source;
    source.cancel();
    EXPECT_THROW(TextDiffResult::compare(left, right, {}, source.token()), CancellationError);
}

// GNU diff's minimal mode finds a longest common subsequence; on small inputs our matcher stays
// under its cost limit and must find one of the same length.
TEST(TextDiffResult, MatchesAsManyLinesAsGnuDiffMinimal) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QRandomGenerator random(20261216);
    for (int round = 0; round < 120; ++round) {
        // Two to seven different lines: with so few, many alignments compete and a greedy choice
        // easily loses a match.
        const int alphabet = 2 + static_cast<int>(random.bounded(6));
        const auto makeText = [&random, alphabet] {
            QString text;
            const int lines = static_cast<int>(random.bounded(40));
            for (int i = 0; i < lines; ++i) {
                text += QChar(u'a' + random.bounded(alphabet)) + QStringLiteral("\n");
            }
            return text;
        };
        const QString left = makeText();
        const QString right = makeText();
        const QString leftPath = dir.filePath("left");
        const QString rightPath = dir.filePath("right");
        // The file object ends with each pass and closes its file, so both texts are on disk
        // before `diff` starts.
        for (const auto& [path, text] : {std::pair{leftPath, left}, std::pair{rightPath, right}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
        QProcess diff;
        // The formats print one "=" for each common line and nothing for the others, so counting
        // the signs gives the length of the common subsequence.
        diff.start("diff", {"--minimal", "--unchanged-line-format==\n",
                            "--old-line-format=", "--new-line-format=", leftPath, rightPath});
        ASSERT_TRUE(diff.waitForFinished(10000));
        // Exit code 0 means equal and 1 different; anything above is a failure of `diff` itself,
        // not a finding about the texts.
        ASSERT_LE(diff.exitCode(), 1) << diff.readAllStandardError().toStdString();
        const auto gnuMatched = diff.readAllStandardOutput().count('=');

        const auto result = TextDiffResult::compare(left, right, {});
        const auto matched =
            std::count_if(result.rows.begin(), result.rows.end(),
                          [](const TextDiffRow& row) { return row.kind == Kind::unchanged; });
        // Only the counts are compared: several longest subsequences may exist, and the two
        // programs may pick different ones.
        EXPECT_EQ(matched, gnuMatched) << "round " << round << "\n"
                                       << left.toStdString() << "--\n"
                                       << right.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
