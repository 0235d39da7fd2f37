/*
 * Feeds byte strings to the guard and compares what it writes with the exact bytes expected. The
 * helper guard() records each piece with its two flags, and guarded() keeps only the joined bytes.
 * No test sets hooks, so a cursor restore shows up in the output as a sequence, and the size stays
 * at the default 24 rows by 80 columns unless a test sets another. The last two tests look at
 * where pieces end: one splits the same input at every byte, the other sends input too large for a
 * single piece.
 */
#include "platform/terminal_engine/vterm_input_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// What one guard wrote: `bytes` is everything joined, and the three vectors run in parallel, so
// that pieces[i] was written with the flags restores[i] and plain[i].
struct Guarded {
    std::string bytes;
    std::vector<std::string> pieces;
    std::vector<bool> restores;
    std::vector<bool> plain;
};

// One guard takes all the writes in turn, so a sequence or character begun in one string is
// finished by the next. Each call starts with a new guard, so nothing carries over between cases.
Guarded guard(const std::vector<std::string>& writes) {
    VtermInputGuard guard;
    Guarded result;
    // The piece is a view, so it is copied into the result before the callback returns.
    const VtermInputGuard::Write write = [&](std::string_view piece, bool restoresCursor, bool plain) {
        result.bytes += piece;
        result.pieces.emplace_back(piece);
        result.restores.push_back(restoresCursor);
        result.plain.push_back(plain);
    };
    for (const auto& bytes : writes) {
        guard.feed(bytes.data(), bytes.size(), write);
    }
    return result;
}

std::string guarded(const std::string& bytes) {
    return guard({bytes}).bytes;
}

TEST(VtermInputGuard, BoundsWhatTheParserKeeps) {
    struct Case {
        std::string input;
        std::string expected;
        const char* why;
    };
    const Case cases[] = {
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m",
         "parameters past the sixteenth are dropped"},
        {"\x1b[38:2::10:20:30m", "\x1b[38:2::10:20:30m", "sub-parameters and empty ones stay"},
        {"\x1b[99999999999999999999A", "\x1b[9999A", "a huge parameter is capped"},
        {"\x1b[?????1h", "\x1b[??1h", "long leaders are cut"},
        {"\x1b[1?2hx", "x", "a leader after parameters voids the sequence"},
        {"\x1b[1\xc3\xa9mx", "x", "a byte no sequence holds voids it up to its final byte"},
        {"a\x1b[1\n2Hb", "a\n\x1b[12Hb", "a C0 control inside a sequence runs before it"},
        {"\x1b[1\x18Hx", "Hx", "CAN cancels"},
        {"\x1b]2;ti\ntle\x07", "\x1b]2;title\x1b\\", "C0 controls inside a string are dropped"},
        {std::string("\x1b]2;title\x1b\0\n\\", 13), "\x1b]2;title\x1b\\",
         "controls between the terminator's bytes are dropped"},
        {"\x1b]2;title\x1b"
         "7x",
         "\x1b"
         "7x",
         "another escape abandons the string"},
        {"\x1bP$q q\x1b\\\x1bPzz\x07", "\x1bP$q q\x1b\\\x1bPzz\x1b\\", "DCS passes"},
        {"\x1bP$qm\x1b\\\x1bP$q\"q\x1b\\", "\x1bP$qm\x1b\\\x1bP$q\"q\x1b\\", "known status requests pass"},
        {"a\x1bP$q m\x1b\\b\x1bP$qxyz\x07"
         "c",
         "abc", "status requests libvterm does not know are dropped"},
        {"a\x1b[3b", "aaaa", "REP is written out"},
        {"\x1b[3b", "", "REP with nothing to repeat is dropped"},
        {"\xc2\x85x", "x", "C1 controls in UTF-8 are dropped"},
        {"\x1b[?1000;1006;47h\x1b[4;20l", "\x1b[?1000h\x1b[?1006h\x1b[?1047h\x1b[4l\x1b[20l",
         "mode lists are set one at a time, 47 as 1047"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guarded(c.input), c.expected) << c.why;
    }
    const std::string longTitle = "\x1b]2;" + std::string(VtermInputGuard::kLongestString * 3, 't') + "\x07";
    const std::string cut = "\x1b]" + longTitle.substr(2, VtermInputGuard::kLongestString) + "\x1b\\";
    EXPECT_TRUE(guarded(longTitle) == cut) << "a long string is cut";
}

TEST(VtermInputGuard, MendsOrDropsWhatLibvtermGetsWrong) {
    struct Case {
        std::string input;
        std::string expected;
        const char* why;
    };
    const Case cases[] = {
        {"a\x1b_Gf=32,s=1;AAAA\x1b\\b", "ab", "APC is swallowed"},
        {"a\x1b^private\x07still\x1b\\b", "ab", "PM is swallowed, BEL does not end it"},
        {"a\x1bXsos\x1b[1mb", "a\x1b[1mb", "another sequence ends SOS and runs"},
        {"a\x1b_cancelled\x18"
         "b",
         "ab", "CAN ends it"},
        {"\x1b[2;2r\x1b[3;2r\x1b[24;30r", "", "a region of fewer than two lines is ignored"},
        {"\x1b[5;30r\x1b[r\x1b[;2r\x1b[23r", "\x1b[5;30r\x1b[r\x1b[;2r\x1b[23r", "real regions pass"},
        {"\x1b[58;2;1;3;9mA\x1b[58;5;3mB", "AB", "underline colours leave nothing behind"},
        {"\x1b[4;58;2;10;20;30;31m\x1b[58:5:3;1m\x1b[1;58;5m", "\x1b[4;31m\x1b[58:5:3;1m\x1b[1m",
         "other attributes stay, the colon form is one parameter"},
        {"ab\x1b[3b", "abbbb", "REP repeats the character just written"},
        {"ab\r\x1b[3bc\x1b[1m\x1b[2b", "ab\rc\x1b[1m",
         "after a control or a sequence there is nothing to repeat"},
        {"\xc3\xa9\x1b[2b", "\xc3\xa9\xc3\xa9\xc3\xa9", "a character of several bytes is repeated whole"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guarded(c.input), c.expected) << c.why;
    }
    // A run of combining marks stops growing; the text after it goes on.
    std::string marks = "a";
    // With kLongestCluster at 32 this writes 96 marks, each the two bytes of U+0301.
    for (std::size_t i = 0; i < 3 * VtermInputGuard::kLongestCluster; ++i) {
        marks += "\xcc\x81";
    }
    std::string expected = "a";
    // The base character counts towards the cluster, so 31 marks stay. The mark after "b" passes
    // again because a new character starts the count afresh.
    for (std::size_t i = 0; i + 1 < VtermInputGuard::kLongestCluster; ++i) {
        expected += "\xcc\x81";
    }
    EXPECT_EQ(guarded(marks + "b\xcc\x81"), expected + "b\xcc\x81");
}

TEST(VtermInputGuard, RepeatsNoMoreThanTheLineHasRoomFor) {
    VtermInputGuard guard;
    guard.setSize(5, 10);
    // Captured by reference, so changing it between the two feeds changes the answer the guard
    // gets when it meets the next REP.
    int room = 3;
    guard.setRepeatRoom([&room] { return room; });
    std::string out;
    const VtermInputGuard::Write write = [&out](std::string_view piece, bool, bool) { out += piece; };
    const std::string input = "x\x1b[9999b";
    guard.feed(input.data(), input.size(), write);
    // The x itself and three copies, however large the count asked for.
    EXPECT_EQ(out, "xxxx");
    // With no room left REP writes nothing, and only the character itself comes out.
    room = 0;
    out.clear();
    guard.feed(input.data(), input.size(), write);
    EXPECT_EQ(out, "x");
}

TEST(VtermInputGuard, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    // The examples of Unicode's "U+FFFD Substitution of Maximal Subparts".
    struct Case {
        std::string input;
        int replacements;
        std::string kept;
    };
    const Case cases[] = {
        {"\xc0\xaf", 2, ""},              // never a lead byte, then a lone continuation
        {"\xe0\x80\xaf", 3, ""},          // overlong three-byte form
        {"\xf4\x90\x80\x80", 4, ""},      // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", 5, ""},  // five-byte form
        {"\xed\xa0\x80", 3, ""},          // a surrogate
        {"\xe1\x80"
         "a",
         1, "a"},  // a truncated sequence is one
        {"\xf1\x80\x80\xe1\x80\xc2"
         "a",
         3, "a"},  // three truncated sequences
        {"a\xf1\x80\x80"
         "b",
         1, "ab"},                                    // the next character survives
        {"\xf0\x9f\x98\x80", 0, "\xf0\x9f\x98\x80"},  // a valid four-byte character
    };
    for (const auto& c : cases) {
        const std::string out = guarded(c.input);
        std::string kept;
        int replacements = 0;
        // Walks the output by bytes: the three bytes of U+FFFD count as one replacement and are
        // stepped over together, and any other byte is kept. This works because no input holds a
        // U+FFFD of its own.
        for (std::size_t i = 0; i < out.size();) {
            if (out.compare(i, 3, "\xef\xbf\xbd") == 0) {
                ++replacements;
                i += 3;
            } else {
                kept += out[i++];
            }
        }
        EXPECT_EQ(replacements, c.replacements) << ::testing::PrintToString(c.input);
        EXPECT_EQ(kept, c.kept) << ::testing::PrintToString(c.input);
    }
}

TEST(VtermInputGuard, SequencesReachTheParserWholeWhereverTheOutputIsCut) {
    const std::string stream =
        "ab\x1b[1;31mc\xe6\xbc\xa2\x1b]2;title\x1b\\d\x1bP$qm\x07"
        "e\x1b"
        "7f\x1b_apc\x1b\\g\x1b[58;5;1mh\x1b[?1049h";
    const Guarded whole = guard({stream});
    // The cut runs from 0 to the full size, so the first and the last round also feed an empty
    // write.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        const Guarded split = guard({stream.substr(0, cut), stream.substr(cut)});
        // Only the joined bytes are compared with the uncut run, since a cut in the input may
        // divide the output into other pieces.
        EXPECT_EQ(split.bytes, whole.bytes) << cut;
        // Each piece goes alone through a new guard and has to come out unchanged. If it ended
        // within a sequence, the guard would hold that end back and return fewer bytes.
        for (const auto& piece : split.pieces) {
            // No piece ends inside an escape sequence or a character.
            EXPECT_EQ(guard({piece}).bytes, piece) << cut;
        }
    }
}

TEST(VtermInputGuard, CutsLargeWritesAndMarksCursorRestores) {
    // Only plain text (printable ASCII, CR, LF) comes in pieces larger than libvterm takes.
    std::string mixed;
    // Every seventh line carries sequences and a two-byte character, so plain and other text
    // alternate and the flag has to change with them.
    for (int i = 0; i < 20000; ++i) {
        mixed += i % 7 == 0 ? "\x1b[1mb\xc3\xa9\x1b[0m\r\n" : "plain text\r\n";
    }
    // In the second input each \xe2 but the last is cut short by the next one and becomes U+FFFD.
    // The last is completed by \x82\xac into a valid character, so the output is three times as
    // long as the row of lead bytes.
    for (const std::string& input :
         {std::string(200000, 'x'), std::string(100000, '\xe2') + "\x82\xac", mixed}) {
        const Guarded large = guard({input});
        ASSERT_GT(large.pieces.size(), 1u);
        for (std::size_t i = 0; i < large.pieces.size(); ++i) {
            const std::string& piece = large.pieces[i];
            // Worked out from the piece's own bytes, so a flag wrong in either direction fails.
            const bool plain = std::all_of(piece.begin(), piece.end(), [](char c) {
                return (c >= 0x20 && c < 0x7f) || c == '\r' || c == '\n';
            });
            EXPECT_EQ(large.plain[i], plain) << i;
            // A piece that is not plain may run a little past kWriteSize, because it can end only
            // between sequences or characters.
            EXPECT_LE(piece.size(),
                      plain ? VtermInputGuard::kPlainWriteSize : VtermInputGuard::kWriteSize + 16)
                << i;
        }
    }
    // A restore ends its piece, so the text before it shares the piece and the text after it
    // starts a new one. Mode 1049 gives two pieces, the screen switch and the restore, each
    // marked.
    const Guarded restores =
        guard({"a\x1b"
               "8b\x1b[?1049lc\x1b[ud"});
    // Without the engine's hooks a restore goes to libvterm as DECRC; 1049 is its alternate
    // screen (1047) and a restore after it.
    const std::vector<std::string> pieces = {
        "a\x1b"
        "8",
        "b\x1b[?1047l",
        "\x1b"
        "8",
        "c\x1b"
        "8",
        "d"};
    EXPECT_EQ(restores.pieces, pieces);
    EXPECT_EQ(restores.restores, (std::vector<bool>{true, true, true, true, false}));
}

}  // namespace
}  // namespace brimvale
