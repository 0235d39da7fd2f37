// Floods of plain lines take a shorter way through libvterm; what is seen and stored must be
// what the line-by-line way gives.
#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace brimvale {
namespace {

// The seed alone fixes the stream: mt19937 yields the same numbers with every standard library,
// and the ranges are cut with % instead of a library distribution, whose results may differ. A
// seed named in a failure therefore gives the same bytes again.
std::string flood(unsigned seed, int columns) {
    std::mt19937 random(seed);
    std::string out;
    // Colours, scroll regions, the alternate screen and the line-drawing set stay in force after
    // their sequence, so they also shape the lines of later runs. "tail" has no line break: the
    // next line's text continues on its row.
    const char* interruptions[] = {
        "\x1b[31;1m", "\x1b[0m",    "\x1b[44m",        "\x1b[7m",  "\x1b[5;10r",  "\x1b[r",
        "\x1b[3;4H",  "\x1b[99;1H", "caf\xc3\xa9\r\n", "\x1b[2J",  "\x1b[?1049h", "\x1b[?1049l",
        "\x1b(0",     "\x1b(B",     "\x1b[?5h",        "\x1b[?5l", "tail"};
    for (int run = 0; run < 40; ++run) {
        const int lines = static_cast<int>(random() % 300);
        for (int i = 0; i < lines; ++i) {
            // From 0 to `columns` inclusive: some lines are empty, and some fill the row exactly,
            // leaving the cursor at the edge when the CR arrives.
            const int length = static_cast<int>(random() % static_cast<unsigned>(columns + 1));
            for (int c = 0; c < length; ++c) {
                // Codes 32 to 126, space to tilde, so a plain line never holds a control
                // character.
                out += static_cast<char>(' ' + random() % 95);
            }
            out += "\r\n";
        }
        out += interruptions[random() % std::size(interruptions)];
    }
    return out;
}

// Every stored and shown line, cell by cell, as the viewport shows it.
std::vector<std::string> everything(TerminalEngine& engine) {
    std::vector<std::string> lines;
    // Rows below zero lie in the scrollback, with -1 just above the screen. For row -3 the offset
    // is 3, which brings that line to viewport row -3 + 3 = 0; rows of the screen itself use
    // offset 0 and keep their number.
    for (int row = -engine.scrollbackSize(); row < engine.rows(); ++row) {
        const int offset = std::max(0, -row);
        engine.setViewportOffset(offset);
        // The offset is read back from the engine, so the row matches the one it took, not the one
        // asked for.
        const int viewportRow = row + engine.viewportOffset();
        std::string line = engine.lineText(row).toStdString() + "|";
        for (int column = 0; column < engine.columns(); ++column) {
            const TerminalCell cell = engine.cell(viewportRow, column);
            // A bold cell on the default background with foreground red 200 and background blue 0
            // adds "200,0bd;". Comparing these strings catches a wrong attribute even where the
            // text agrees.
            line += std::to_string(cell.foreground.red) + "," + std::to_string(cell.background.blue) +
                    (cell.bold ? "b" : "") + (cell.reverse ? "r" : "") + (cell.defaultBackground ? "d" : "") +
                    ";";
        }
        lines.push_back(line);
    }
    // Leaves the view at the bottom, whatever offset it had on entry.
    engine.setViewportOffset(0);
    return lines;
}

// Three engines of one size get the same bytes: at once, in random pieces, and line by line. The
// last is the reference for the other two, so the test needs no expected screens of its own.
TEST(LibvtermScroll, AFloodOfPlainLinesEndsAsLineByLineOutputDoes) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Seed 7 gives 3 + 2 * 6 = 15 rows and 20 + 1 * 30 = 50 columns. The cycles of five and
        // three share no factor, so all twelve seeds have different sizes.
        const int rows = 3 + static_cast<int>(seed % 5) * 6;
        const int columns = 20 + static_cast<int>(seed % 3) * 30;
        const std::string stream = flood(seed, columns);
        auto whole = makeLibvtermTerminalEngine(rows, columns, {});
        auto cut = makeLibvtermTerminalEngine(rows, columns, {});
        auto slow = makeLibvtermTerminalEngine(rows, columns, {});
        whole->feed(stream.data(), stream.size());
        // Pieces of any size, as a pty hands them over: a few lines, or a CR without its LF.
        std::mt19937 sizes(seed);
        for (std::size_t offset = 0; offset < stream.size();) {
            // From 1 to 700 bytes, but no more than what is left. The 1 + keeps a piece from being
            // empty, which would make no progress.
            const std::size_t length = std::min<std::size_t>(1 + sizes() % 700, stream.size() - offset);
            cut->feed(stream.data() + offset, length);
            offset += length;
        }
        // One line a feed never takes the shorter way.
        std::size_t start = 0;
        while (start < stream.size()) {
            const std::size_t end = stream.find('\n', start);
            // Each piece keeps its '\n'. What follows the last one, such as a closing "tail", goes
            // in as a piece of its own, so the reference gets every byte too.
            const std::size_t stop = end == std::string::npos ? stream.size() : end + 1;
            slow->feed(stream.data() + start, stop - start);
            start = stop;
        }
        const auto expected = everything(*slow);
        for (TerminalEngine* fast : {whole.get(), cut.get()}) {
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << (fast == cut.get() ? ", cut" : ", whole"));
            EXPECT_EQ(fast->scrollbackSize(), slow->scrollbackSize());
            EXPECT_EQ(fast->cursor(), slow->cursor());
            EXPECT_EQ(fast->alternateScreen(), slow->alternateScreen());
            const auto seen = everything(*fast);
            // The loop below indexes both lists with one counter, so unequal lengths have to end
            // the test here.
            ASSERT_EQ(seen.size(), expected.size());
            for (std::size_t i = 0; i < seen.size(); ++i) {
                // Stops at the first difference: one line too many or too few would shift all that
                // follow and bury the cause.
                ASSERT_EQ(seen[i], expected[i]) << "line " << i << " of " << seen.size();
            }
        }
    }
}

// Characters of text outside ASCII: narrow and wide ones, combining marks, joiners and a
// variation selector, which libvterm adds to the character before them, and ASCII among them.
const char* const kMixedCharacters[] = {"a",
                                        "Z",
                                        " ",
                                        "~",
                                        "\xce\xb4",
                                        "\xc3\xa9",
                                        "\xe6\xbc\xa2",
                                        "\xe5\xad\x97",
                                        "\xef\xbd\xb1",
                                        "\xe2\x94\x80",
                                        "\xf0\x9f\x98\x80",
                                        "\xcc\x81",
                                        "\xe2\x80\x8d",
                                        "\xef\xb8\x8f",
                                        "\xe0\xb8\xb1",
                                        "\xef\xbf\xbd",
                                        "\xf0\x9f\x91\x8d"};

// Long runs of text, wrapping and overwriting wide characters, between sequences that change
// how text is written: printable ASCII, or with `mixed` the characters above.
std::string longLines(unsigned seed, int columns, bool mixed) {
    std::mt19937 random(seed);
    std::string out;
    // Among these are insert mode, left and right margins, protected cells, autowrap off, a
    // double-width line and origin mode. A mode lasts until a later sequence or the full reset at
    // the end of the list undoes it, so runs are written under mixtures of them. That reset is
    // split into two literals because its c would otherwise be read as another hex digit of the
    // escape.
    const char* interruptions[] = {"\x1b[31;1m",
                                   "\x1b[0m",
                                   "\x1b[44m",
                                   "\x1b[4h",
                                   "\x1b[4l",
                                   "\x1b[?69h\x1b[3;15s",
                                   "\x1b[?69l",
                                   "\x1b[1\"q",
                                   "\x1b[0\"q",
                                   "\x1b[?7l",
                                   "\x1b[?7h",
                                   "\x1b#6",
                                   "\x1b(0",
                                   "\x1b(B",
                                   "\x1b[2;5H",
                                   "\x1b[3@",
                                   "\x1b[2P",
                                   "\x1b[K",
                                   "\x1b[1J",
                                   "\xe6\xbc\xa2\xe5\xad\x97",
                                   "\xcc\x81",
                                   "\x1b[?6h\x1b[2;8r",
                                   "\x1b[?6l\x1b[r",
                                   "\x1b[?1049h",
                                   "\x1b[?1049l",
                                   "\x1b[3b",
                                   "\x1b[38;5;100m",
                                   "\x1b[48;2;1;2;3m",
                                   "\r\n",
                                   "\n",
                                   "\x1b"
                                   "c"};
    for (int run = 0; run < 300; ++run) {
        // Up to 3 * columns - 1 characters without a line break, so with autowrap on a run can
        // cross several rows.
        const int length = static_cast<int>(random() % static_cast<unsigned>(3 * columns));
        for (int c = 0; c < length; ++c) {
            if (mixed) {
                // `length` counts list entries, not bytes or columns: a combining mark takes no
                // column of its own, a wide character two.
                out += kMixedCharacters[random() % std::size(kMixedCharacters)];
            } else {
                out += static_cast<char>(' ' + random() % 95);
            }
        }
        // About one run in three ends its line here; the others let the next sequence strike
        // wherever the cursor stopped.
        if (random() % 3 == 0) {
            out += "\r\n";
        }
        out += interruptions[random() % std::size(interruptions)];
    }
    return out;
}

TEST(LibvtermScroll, TextWrittenInRunsEndsAsTextWrittenACharacterAtATime) {
    for (const bool mixed : {false, true}) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            // Seed 5 gives 4 + 2 * 5 = 14 rows and 12 + 1 * 23 = 35 columns. Thirty seeds go
            // through all twelve pairs of the three heights and four widths, once with ASCII and
            // once with mixed text.
            const int rows = 4 + static_cast<int>(seed % 3) * 5;
            const int columns = 12 + static_cast<int>(seed % 4) * 23;
            const std::string stream = longLines(seed, columns, mixed);
            auto whole = makeLibvtermTerminalEngine(rows, columns, {});
            auto cut = makeLibvtermTerminalEngine(rows, columns, {});
            auto byByte = makeLibvtermTerminalEngine(rows, columns, {});
            whole->feed(stream.data(), stream.size());
            // Pieces of any size: a run's end, or a combining mark, may fall on a cut.
            std::mt19937 sizes(seed);
            for (std::size_t offset = 0; offset < stream.size();) {
                // With 1 to 90 bytes a piece, a cut can also fall inside a UTF-8 character, whose
                // remaining bytes then arrive with the next feed.
                const std::size_t length = std::min<std::size_t>(1 + sizes() % 90, stream.size() - offset);
                cut->feed(stream.data() + offset, length);
                offset += length;
            }
            // One byte a feed: every character goes through libvterm.
            for (const char c : stream) {
                byByte->feed(&c, 1);
            }
            const auto expected = everything(*byByte);
            // Selects from the first cell of the oldest stored line to the last cell of the
            // screen, so that the copied text is compared over the whole content as well.
            byByte->setSelection({-byByte->scrollbackSize(), 0}, {rows - 1, columns - 1});
            for (TerminalEngine* fast : {whole.get(), cut.get()}) {
                SCOPED_TRACE(::testing::Message() << "seed " << seed << (mixed ? ", mixed" : ", ASCII")
                                                  << (fast == cut.get() ? ", cut" : ", whole"));
                EXPECT_EQ(fast->cursor(), byByte->cursor());
                EXPECT_EQ(fast->alternateScreen(), byByte->alternateScreen());
                EXPECT_EQ(fast->scrollbackSize(), byByte->scrollbackSize());
                const auto seen = everything(*fast);
                ASSERT_EQ(seen.size(), expected.size());
                for (std::size_t i = 0; i < seen.size(); ++i) {
                    ASSERT_EQ(seen[i], expected[i]) << "line " << i << " of " << seen.size();
                }
                // The start comes from this engine's own scrollback; it equals the reference's
                // unless the size check above has already failed.
                fast->setSelection({-fast->scrollbackSize(), 0}, {rows - 1, columns - 1});
                EXPECT_EQ(fast->selectionText(), byByte->selectionText());
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
