// Output that libvterm 0.1.4 alone draws wrongly, mended in the engine's own layers: what the
// cells hold, what a copy gives and where the cursor ends.
#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

std::unique_ptr<TerminalEngine> engineWith(const std::vector<std::string>& writes, int rows = 5,
                                           int columns = 10) {
    auto engine = makeLibvtermTerminalEngine(rows, columns, {});
    for (const auto& bytes : writes) {
        engine->feed(bytes.data(), bytes.size());
    }
    return engine;
}

QString copyOfAll(TerminalEngine& engine) {
    engine.setSelection({-engine.scrollbackSize(), 0}, {engine.rows() - 1, engine.columns() - 1});
    return engine.selectionText().trimmed();
}

TEST(LibvtermSequences, StringsForTheTerminalItselfAreNotShown) {
    const auto engine = engineWith({"a\x1b_Gf=32;AAAA", "BBBB\x1b", "\\b\x1b^pm\x1b\\c\x1bXsos\x1b\\d"});
    EXPECT_EQ(engine->lineText(0), QStringLiteral("abcd"));
    EXPECT_EQ(engine->cursor(), (TerminalPoint{0, 4}));
}

TEST(LibvtermSequences, RepeatFillsTheRestOfTheLineAndNoMore) {
    const auto engine = engineWith({"ab\x1b[1000b", "\x1b[5b"});
    EXPECT_EQ(engine->lineText(0), QStringLiteral("abbbbbbbbb"));
    EXPECT_EQ(engine->lineText(1), QString());
    const auto middle = engineWith({"\x1b[1;4Hx\x1b[2b\r\n\x1b[3b"});
    EXPECT_EQ(middle->lineText(0), QStringLiteral("   xxx"));
    EXPECT_EQ(middle->lineText(1), QString());
}

TEST(LibvtermSequences, AScrollRegionOfOneLineIsIgnored) {
    const auto engine = engineWith({"1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[3;3r\x1b[4;1H\nX"});
    // The region stays rows 2 to 4: the line feed on its last row scrolls it.
    EXPECT_EQ(engine->visibleText(), QStringLiteral("1\n3\n4\nX\n5"));
    const auto homed = engineWith({"ab\x1b[2;2r"});
    EXPECT_EQ(homed->cursor(), (TerminalPoint{0, 2}));
}

TEST(LibvtermSequences, AnUnderlineColourTurnsOnNothingElse) {
    const auto engine = engineWith({"\x1b[58;2;1;3;9mA\x1b[58;5;3mB\x1b[4;58;5;1;31mC\x1b[58:2::1:3:9;7mD"});
    for (int column = 0; column < 2; ++column) {
        const TerminalCell cell = engine->cell(0, column);
        EXPECT_FALSE(cell.bold || cell.italic || cell.strike || cell.underline || cell.reverse) << column;
    }
    const TerminalCell c = engine->cell(0, 2);
    EXPECT_TRUE(c.underline);
    EXPECT_FALSE(c.bold);
    EXPECT_EQ(c.foreground, engine->paletteColor(1));
    EXPECT_TRUE(engine->cell(0, 3).reverse);
}

TEST(LibvtermSequences, WritingOverHalfAWideCharacterErasesAllOfIt) {
    struct Case {
        std::string bytes;
        QString line;
        const char* why;
    };
    const Case cases[] = {
        {"\xe6\xbc\xa2\xe5\xad\x97\x1b[1;2Hx", QStringLiteral(" x字"), "a character on the right half"},
        {"\xe6\xbc\xa2\xe5\xad\x97\x1b[1;3Hy", QStringLiteral("漢y"), "a character on the left half"},
        {"\xe6\xbc\xa2\xe5\xad\x97\x1b[1;2H\xe3\x83\x86", QStringLiteral(" テ"), "a wide one across two"},
        {"\xe6\xbc\xa2\xe5\xad\x97\x1b[1;2H\x1b[P", QStringLiteral(" 字"), "a deletion inside one"},
        {"ab\xe6\xbc\xa2\x1b[1;4H\x1b[@", QStringLiteral("ab"), "an insertion inside one"},
        {"\xe6\xbc\xa2\xe5\xad\x97\x1b[1;2H\x1b[K", QString(), "an erase from its right half"},
    };
    for (const auto& c : cases) {
        const auto engine = engineWith({c.bytes});
        EXPECT_EQ(engine->lineText(0), c.line) << c.why;
        // Every wide character still has both halves, and no half is left alone.
        for (int column = 0; column < engine->columns(); ++column) {
            const TerminalCell cell = engine->cell(0, column);
            if (cell.width == 2) {
                EXPECT_EQ(engine->cell(0, column + 1).width, 0) << c.why << " at " << column;
            } else if (cell.width == 0) {
                EXPECT_EQ(engine->cell(0, column - 1).width, 2) << c.why << " at " << column;
            }
        }
    }
}

TEST(LibvtermSequences, ACharacterKeepsAllItsCodePoints) {
    std::string stacked = "a";
    for (int i = 0; i < 9; ++i) {
        stacked += "\xcc\x81";  // U+0301
    }
    // England's flag: a black flag, five tag letters and the cancel tag.
    const std::string flag =
        "\xf0\x9f\x8f\xb4\xf3\xa0\x81\xa7\xf3\xa0\x81\xa2\xf3\xa0\x81\xa5\xf3\xa0\x81\xae"
        "\xf3\xa0\x81\xa7\xf3\xa0\x81\xbf";
    for (const std::string& character : {stacked, flag}) {
        const QString whole = QString::fromStdString(character);
        // Marks that arrive in a later write join the character too.
        const auto engine = engineWith({character.substr(0, 7), character.substr(7) + "z"});
        EXPECT_EQ(engine->cell(0, 0).text(), whole);
        EXPECT_EQ(engine->lineText(0), whole + u'z');
        EXPECT_EQ(copyOfAll(*engine), whole + u'z');
        engine->feed(QByteArray("\r\n\r\n\r\n\r\n\r\n"));
        ASSERT_EQ(engine->scrollbackSize(), 1);
        EXPECT_EQ(engine->lineText(-1), whole + u'z');
    }
}

TEST(LibvtermSequences, WhatIsDrawnDoesNotDependOnWhereOutputIsCut) {
    // Line drawing right after a character outside ASCII (libvterm drew it as letters).
    const auto drawing = engineWith({"\x1b(0\xc3\xa9qqx\x1b(B"});
    EXPECT_EQ(drawing->lineText(0), QStringLiteral("é──│"));
    // A combining mark that comes in a later write than the character before it at the last
    // column, or in the same write after a designated character set: it joins the character
    // (libvterm drew it alone on the next line or over the character).
    for (const auto& writes : {std::vector<std::string>{"\x1b[1;10He", "\xcc\x81"},
                               std::vector<std::string>{"\x1b(B\x1b[1;10He\xcc\x81"},
                               std::vector<std::string>{"\x1b[?7l\x1b(B\x1b[1;10Hxe\xcc\x81"}}) {
        const auto engine = engineWith(writes);
        EXPECT_EQ(engine->cell(0, 9).text(), QStringLiteral("e\u0301"));
        EXPECT_EQ(engine->lineText(1), QString());
    }
}

TEST(LibvtermSequences, ACopyDoesNotBreakALineWhereItWrapped) {
    const QString zwj =
        QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb");  // woman technologist
    struct Case {
        std::string bytes;
        QString copy;
        const char* why;
    };
    const Case cases[] = {
        {"abcdefghijklm", QStringLiteral("abcdefghijklm"), "a long line"},
        {"abcdefghij\r\nklm", QStringLiteral("abcdefghij\nklm"), "a full line ended by the program"},
        {"abcd      efg", QStringLiteral("abcd      efg"), "spaces at the wrap are text"},
        {"abcd      efg\r\n\r\n\r\n\r\n\r\n", QStringLiteral("abcd      efg"),
         "spaces at the wrap are text in the scrollback"},
        {"abcdefgh" + zwj.toStdString() + "!", "abcdefgh" + zwj + u'!', "a joined emoji at the edge"},
        {"abcdefghij\x1b[2;1Hklm", QStringLiteral("abcdefghij\nklm"), "the cursor moved to the next line"},
        {std::string(25, 'w') + "\r\n\r\n\r\n\r\n", QString(25, u'w'), "wrapped lines in the scrollback"},
    };
    for (const auto& c : cases) {
        const auto engine = engineWith({c.bytes});
        EXPECT_EQ(copyOfAll(*engine), c.copy) << c.why;
    }
}

TEST(LibvtermSequences, ACopyJoinsTheLineAWideCharacterWrappedToTheNextRow) {
    // A wide character meeting the last column goes on at the start of the next row and leaves
    // that column empty: the line goes on there, as one whose letters reached the edge.
    const std::string wide = "\xe4\xb8\xad";       // 中
    const std::string emoji = "\xf0\x9f\x98\x80";  // 😀
    for (const int columns : {10, 37, 80}) {
        const std::string before(static_cast<std::size_t>(columns - 1), 'a');
        const QString letters = QString::fromStdString(before);
        struct Case {
            std::vector<std::string> writes;
            QString copy;
            const char* why;
        };
        const Case cases[] = {
            {{before + wide + "b"}, letters + QString::fromStdString(wide) + u'b', "in one write"},
            {{before, wide + "b"}, letters + QString::fromStdString(wide) + u'b', "in a later write"},
            {{before + emoji + emoji}, letters + QString::fromStdString(emoji + emoji), "an emoji"},
            {{"x" + before + wide},
             u'x' + letters + QString::fromStdString(wide),
             "letters reaching the edge, then the wide character"},
            {{before + "\r\n" + wide},
             letters + u'\n' + QString::fromStdString(wide),
             "a line ended by the program"},
            {{before + "\x1b[2;1H" + wide},
             letters + u'\n' + QString::fromStdString(wide),
             "the cursor moved to the next row"},
            {{before + wide + "b\r\n\r\n\r\n\r\n\r\n"},
             letters + QString::fromStdString(wide) + u'b',
             "the rows in the scrollback"},
        };
        for (const auto& c : cases) {
            const auto engine = engineWith(c.writes, 5, columns);
            EXPECT_EQ(copyOfAll(*engine).toStdString(), c.copy.toStdString())
                << c.why << " at " << columns << " columns";
        }
    }
}

// However the cursor came to stand at the last column (a tab, a cursor movement), a wide
// character there does not fit and goes on at the start of the next row, and the line with it.
TEST(LibvtermSequences, ACopyJoinsTheLineAWideCharacterWrappedFromWhereTheCursorWasMoved) {
    const std::string wide = "\xe4\xb8\xad";  // 中
    for (const int columns : {10, 37, 80}) {
        const std::string last = std::to_string(columns);
        const std::string short2 = std::to_string(columns - 3);
        // "ab" and the cells up to the last column, never written, which copy as spaces.
        const QString gap = QStringLiteral("ab") + QString(columns - 3, u' ');
        const std::string nearlyFull(static_cast<std::size_t>(columns - 2), 'a');
        struct Case {
            std::vector<std::string> writes;
            QString copy;
            const char* why;
        };
        const Case cases[] = {
            {{"ab\x1b[" + short2 + "C" + wide + "b"},
             gap + QString::fromStdString(wide) + u'b',
             "cursor forward"},
            {{"ab\x1b[" + short2 + "C", wide + "b"},
             gap + QString::fromStdString(wide) + u'b',
             "cursor forward, the character in a later write"},
            {{"ab\x1b[99C" + wide}, gap + QString::fromStdString(wide), "cursor forward past the edge"},
            {{"ab\x1b[1;" + last + "H" + wide}, gap + QString::fromStdString(wide), "cursor position"},
            {{"ab\x1b[" + last + "G", wide}, gap + QString::fromStdString(wide), "cursor to a column"},
            {{nearlyFull + "\t" + wide + "b"},
             QString::fromStdString(nearlyFull) + u' ' + QString::fromStdString(wide) + u'b',
             "a tab onto the last column"},
            {{"ab\t\t\t\t\t\t\t\t\t\t", wide}, gap + QString::fromStdString(wide), "tabs until the edge"},
            {{"ab\x1b[" + last + "G" + wide + "\r\n\r\n\r\n\r\n\r\n"},
             gap + QString::fromStdString(wide),
             "the rows in the scrollback"},
            // The cursor moved on from the edge: nothing wraps there.
            {{"ab\x1b[" + last + "G\r\n" + wide},
             QStringLiteral("ab\n") + QString::fromStdString(wide),
             "the line ended after the cursor reached the edge"},
            {{"ab\x1b[" + last + "G\x1b[2D" + wide + "\r\nb"},
             gap.left(columns - 3) + QString::fromStdString(wide) + u'\n' + u'b',
             "the cursor moved back from the edge, where the character fits"},
        };
        for (const auto& c : cases) {
            const auto engine = engineWith(c.writes, 5, columns);
            EXPECT_EQ(copyOfAll(*engine).toStdString(), c.copy.toStdString())
                << c.why << " at " << columns << " columns";
        }
    }
}

// What a person sees: concealed cells as blanks, each row without its trailing blanks, and no
// empty rows after the last written one.
QString shownText(const TerminalEngine& engine) {
    QStringList rows;
    for (int row = 0; row < engine.rows(); ++row) {
        QString text;
        for (int column = 0; column < engine.columns(); ++column) {
            const TerminalCell cell = engine.cell(row, column);
            if (cell.width == 0) {
                continue;
            }
            text += cell.concealed || cell.chars[0] == 0 ? QString(cell.width, u' ') : cell.text();
        }
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        rows << text;
    }
    while (!rows.isEmpty() && rows.back().isEmpty()) {
        rows.removeLast();
    }
    return rows.join(u'\n');
}

// The sequences full-screen programs and scripts rely on, with the screen and cursor xterm's
// documentation (ctlseqs) gives for them on a 24 x 80 screen.
TEST(LibvtermSequences, SequencesLeaveTheScreenAndCursorXtermLeaves) {
    struct Case {
        std::string bytes;
        QString screen;
        TerminalPoint cursor;
        const char* why;
        QByteArray reply = {};
        QString copy = {};
        bool reversed = false;
        // The screen's widths after the bytes, one after the other.
        std::vector<int> widths = {};
    };
    const QString clock = QStringLiteral("bin") + QString(56, u' ') + QStringLiteral("[12:00:00]");
    const Case cases[] = {
        // CSI s and CSI u save and restore the cursor while left and right margins are off.
        {"bin\r\nboot\r\ndev\r\netc\r\nhome\r\nstatus: \x1b[s\x1b[1;60H[12:00:00]\x1b[udone\r\n",
         clock + QStringLiteral("\nboot\ndev\netc\nhome\nstatus: done"),
         {6, 0},
         "a status corner"},
        {"C\r\n12345\x1b[s678\x1b[uX\r\n", QStringLiteral("C\n12345X78"), {2, 0}, "CSI u after CSI s"},
        {"\x1b[?69h\x1b[2;8Hab\x1b[s\x1b[1;1H\x1b[uX",
         QStringLiteral("X\n       ab"),
         {0, 1},
         "with DECLRMM on CSI s sets the margins and saves nothing"},
        // A restored cursor brings back the character sets saved with it.
        {"\x1b"
         "7\x1b(0lqqk\x1b"
         "8abc|\r\nq",
         QStringLiteral("abc|\nq"),
         {1, 1},
         "G0 after DECRC"},
        {"\x1b)0\x1b"
         "7\x0eq\x1b"
         "8q",
         QStringLiteral("q"),
         {0, 1},
         "the shift out after DECRC"},
        {"\x1b(0\x1b"
         "7\x1b(B\x1b"
         "8q",
         QStringLiteral("\u2500"),
         {0, 1},
         "line drawing saved and restored"},
        {"\x1b[?1049h\x1b(0lqk\x1b[?1049lq", QStringLiteral("q"), {0, 1}, "G0 after leaving 1049"},
        // Insert and delete line put the cursor at the left margin, inside the region only.
        {"line1\r\nline2\r\nline3\r\nline4\x1b[2;4H\x1b[L*\x1b[4;4H\x1b[M#\x1b[7;1H",
         QStringLiteral("line1\n*\nline2\n#ine4"),
         {6, 0},
         "IL and DL"},
        {"\x1b[2;3r\x1b[5;4H\x1b[LX", QStringLiteral("\n\n\n\n   X"), {4, 4}, "IL outside the region"},
        // Only 1048 and 1049 save and restore the cursor; each screen keeps its own DECSC.
        {"\x1b[2;5H\x1b[?1047h\x1b[4;7H\x1b[?1047lX",
         QStringLiteral("\n\n\n      X"),
         {3, 7},
         "leaving 1047 leaves the cursor"},
        {"\x1b[2;5H\x1b[?47h\x1b[4;7H\x1b[?47lX",
         QStringLiteral("\n\n\n      X"),
         {3, 7},
         "leaving 47 leaves the cursor"},
        {"\x1b[2;5H\x1b"
         "7\x1b[?47h\x1b[4;7H\x1b"
         "7\x1b[?47l\x1b"
         "8X",
         QStringLiteral("\n    X"),
         {1, 5},
         "DECRC after the alternate screen's own DECSC"},
        {"\x1b[2;5H\x1b[?1048h\x1b[4;7H\x1b[?1048lX", QStringLiteral("\n    X"), {1, 5}, "1048"},
        {"\x1b[2;5H\x1b[?1049h\x1b[4;7H\x1b"
         "7\x1b[1;1H\x1b[?1049lX",
         QStringLiteral("\n    X"),
         {1, 5},
         "1049 after a DECSC on the alternate screen"},
        {"\x1b[3;3Hab\x1b"
         "8X",
         QStringLiteral("X\n\n  ab"),
         {0, 1},
         "DECRC with nothing saved goes home"},
        // Concealed text is hidden, and kept for a copy.
        {"shown[\x1b[8msecret\x1b[28m]shown",
         QStringLiteral("shown[      ]shown"),
         {0, 18},
         "SGR 8",
         {},
         QStringLiteral("shown[secret]shown")},
        {"\x1b[38;5;8mA\x1b[8mB\x1b[0mC", QStringLiteral("A C"), {0, 3}, "colour 8 conceals nothing"},
        // The reversed screen.
        {"\x1b[?5hab", QStringLiteral("ab"), {0, 2}, "DECSCNM", {}, {}, true},
        // DECCOLM, once 80/132 switching is allowed, keeps the width but clears, homes and resets
        // the margins; not allowed (the default), it does nothing.
        {"abc\r\ndef\x1b[?40h\x1b[2;3r\x1b[?3htop\x1b[24;1H\nX", QString(23, u'\n') + u'X', {23, 1},
         "DECCOLM set"},
        {"abc\x1b[?40h\x1b[?3lok", QStringLiteral("ok"), {0, 2}, "DECCOLM reset"},
        {"abc\r\ndef\x1b[2;3r\x1b[?3htop\x1b[24;1H\nX", QStringLiteral("top\ndef") + QString(22, u'\n') + u'X',
         {23, 1}, "DECCOLM set without 40"},
        {"abc\x1b[?3lok", QStringLiteral("abcok"), {0, 5}, "DECCOLM reset without 40"},
        {"\x1b[?40h\x1b[?40labc\x1b[?3hok", QStringLiteral("abcok"), {0, 5}, "DECCOLM after 40 reset"},
        {"\x1b[?40h\x1b" "cabc\x1b[?3hok", QStringLiteral("abcok"), {0, 5}, "DECCOLM after a full reset"},
        // A cursor saved waiting at the last column to wrap waits again once restored.
        {std::string(80, 'a') + "\x1b" "7\x1b" "8X", QString(80, u'a') + QStringLiteral("\nX"), {1, 1},
         "DECRC at the last column"},
        {std::string(80, 'a') + "\x1b" "7\x1b[5;5Hm\x1b" "8X", QString(80, u'a') + QStringLiteral("\nX\n\n\n    m"),
         {1, 1}, "DECRC at the last column after moving away"},
        {std::string(80, 'a') + "\x1b[?1049halt\x1b[?1049lX", QString(80, u'a') + QStringLiteral("\nX"), {1, 1},
         "leaving 1049 saved at the last column"},
        {std::string(79, 'a') + "\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "DECRC short of the last column"},
        // Placing the cursor ends its wait to wrap, also on the column where it waits: the
        // character after goes into the last column, saved and restored or not.
        {std::string(80, 'a') + "\x1b[1;80H\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CUP onto the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[80G\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CHA onto the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[80`\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "HPA onto the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[1d\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "VPA onto the cursor's row, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[C\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CUF at the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[1;80H\x1b[s\x1b[uX", QString(79, u'a') + u'X', {0, 79},
         "CUP onto the last column, SCOSC, SCORC"},
        {std::string(80, 'a') + "\r\x1b[80G\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CR, CHA onto the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[2;1H\x1b[1;80H\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CUP away and onto the last column, DECSC, DECRC"},
        {"\x1b[1;80H\x1b" "7\x1b" "8X", QString(79, u' ') + u'X', {0, 79}, "CUP to the last column, DECSC, DECRC"},
        {"\x1b[80G\x1b" "7\x1b" "8X", QString(79, u' ') + u'X', {0, 79}, "CHA to the last column, DECSC, DECRC"},
        {std::string(80, 'a') + "\x1b[1;80H\x1b" "7\x1b" "8X\x1b" "7\x1b" "8Y", QString(79, u'a') + QStringLiteral("X\nY"),
         {1, 1}, "a letter into the last column waits to wrap again"},
        {std::string(80, 'a') + "\x1b[1;80H\x1b[1m\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "CUP onto the last column, SGR, DECSC, DECRC"},
        {"\x1b[?7l" + std::string(80, 'a') + "\x1b" "7\x1b" "8X", QString(79, u'a') + u'X', {0, 79},
         "DECRC at the last column without autowrap"},
        // Erasing, deleting or inserting characters at the last column ends the wait too (xterm 379,
        // its screen printed with MC): the next letter overwrites the last column.
        {std::string(80, 'a') + "\x1b[KX", QString(79, u'a') + u'X', {0, 79}, "EL at the last column"},
        {std::string(80, 'a') + "\x1b[1KX", QString(79, u' ') + u'X', {0, 79}, "EL 1 at the last column"},
        {std::string(80, 'a') + "\x1b[XX", QString(79, u'a') + u'X', {0, 79}, "ECH at the last column"},
        {std::string(80, 'a') + "\x1b[PX", QString(79, u'a') + u'X', {0, 79}, "DCH at the last column"},
        {std::string(80, 'a') + "\x1b[@X", QString(79, u'a') + u'X', {0, 79}, "ICH at the last column"},
        {std::string(80, 'a') + "\x1b[JX", QString(79, u'a') + u'X', {0, 79}, "ED at the last column"},
        {std::string(80, 'a') + "\x1b[1JX", QString(79, u' ') + u'X', {0, 79}, "ED 1 at the last column"},
        {std::string(80, 'a') + "\x1b[2JX", QString(79, u' ') + u'X', {0, 79}, "ED 2 at the last column"},
        {std::string(80, 'a') + "\x1b[?JX", QString(79, u'a') + u'X', {0, 79}, "DECSED at the last column"},
        {std::string(80, 'a') + "\x1b[?KX", QString(79, u'a') + u'X', {0, 79}, "DECSEL at the last column"},
        // REP with the wrap pending repeats onto the next line, as a letter written there would go.
        {std::string(80, 'a') + "\x1b[bX", QString(80, u'a') + QStringLiteral("\naX"), {1, 2},
         "REP at the last column"},
        {std::string(80, 'a') + "\x1b[3bX", QString(80, u'a') + QStringLiteral("\naaaX"), {1, 4},
         "REP 3 at the last column"},
        // A wide character written into the last two columns leaves the cursor on the last one,
        // waiting to wrap.
        {std::string(78, 'a') + "\xe4\xb8\xad\x1b[6n", QString(78, u'a') + QStringLiteral("\u4e2d"), {0, 79},
         "CPR after a wide character in the last two columns", "\x1b[1;80R"},
        {std::string(78, 'a') + "\xe4\xb8\xad\x1b[DX", QString(78, u'a') + u'X', {0, 79},
         "CUB after a wide character in the last two columns"},
        {std::string(78, 'a') + "\xe4\xb8\xad\x1b[2DX", QString(77, u'a') + QStringLiteral("X\u4e2d"), {0, 78},
         "CUB 2 after a wide character in the last two columns"},
        {std::string(78, 'a') + "\xe4\xb8\xadX", QString(78, u'a') + QStringLiteral("\u4e2d\nX"), {1, 1},
         "a letter after a wide character in the last two columns"},
        // A wide character a narrower screen cut, and the text after it, come back whole once the
        // screen is as wide again.
        {std::string(78, 'a') + "\xe4\xb8\xad\r\n" + std::string(77, 'b') + "\xe4\xb8\xad" "c\r\n",
         QString(78, u'a') + QStringLiteral("\u4e2d\n") + QString(77, u'b') + QStringLiteral("\u4e2d" "c"), {2, 0},
         "wide characters cut by narrower screens", {}, {}, false, {79, 78, 80}},
        // 0x5F of DEC Special Graphics is a blank, drawn and copied as a space, as in xterm.
        {"a\x1b(0_q\x1b(B_", QStringLiteral("a \u2500_"), {0, 4}, "0x5F in line drawing", {},
         QStringLiteral("a \u2500_")},
        // ISO protected areas: every erase but a deletion keeps them; DECSCA's protection only
        // selective erases keep, and asking for it ends the ISO kind.
        {"ab\x1bVcd\x1bWef\r\nab\x1bVcd\x1bWef\r\nab\x1bVcd\x1bWef\r\nab\x1bVcd\x1bWef\r\nab\x1bVcd\x1bWef"
         "\x1b[1;1H\x1b[K\x1b[2;1H\x1b[2K\x1b[3;1H\x1b[6X\x1b[4;1H\x1b[?K\x1b[5;3H\x1b[P\x1b[10;1H",
         QStringLiteral("  cd\n  cd\n  cd\n  cd\nabdef"), {9, 0}, "EL, ECH, DECSEL and DCH in ISO protection"},
        {"ab\x1bVcd\x1bWef\r\nxy\x1b[1;1H\x1b[J", QStringLiteral("  cd"), {0, 0}, "ED in ISO protection"},
        {"ab\x1bVcd\x1bWef\x1b[0\"q\x1b[1;1H\x1b[K", QString(), {0, 0}, "DECSCA after an ISO area"},
        {"ab\x1b[1\"qcd\x1b[0\"qef\x1b[1;1H\x1b[K\r\nab\x1b[1\"qcd\x1b[0\"qef\x1b[2;1H\x1b[?K", QStringLiteral("\n  cd"),
         {1, 0}, "DECSCA's protection"},
        {"ab\x1bVcd\x1bW\x1b" "cxy\x1b[1;1H\x1b[K", QString(), {0, 0}, "ISO protection after a full reset"},
        // Double-width and double-height lines are ignored whole.
        {"\x1b#6" + std::string(50, 'w'), QString(50, u'w'), {0, 50}, "DECDWL"},
        {"\x1b#3top\r\n\x1b#4top", QStringLiteral("top\ntop"), {1, 3}, "DECDHL"},
        // The cursor position report follows origin mode.
        {"\x1b[5;20r\x1b[?6h\x1b[3;2H\x1b[6n", QString(), {6, 1}, "CPR in origin mode", "\x1b[3;2R"},
        {"\x1b[5;20r\x1b[?6h\x1b[3;2H\x1b[?6n", QString(), {6, 1}, "DECXCPR in origin mode", "\x1b[?3;2;1R"},
        {"\x1b[5;20r\x1b[3;2H\x1b[6n", QString(), {2, 1}, "CPR", "\x1b[3;2R"},
        // REP repeats the last character the program wrote, never its own.
        {"+\x1b[0b\x1b[10b", QStringLiteral("++"), {0, 2}, "REP after REP"},
        {"a\x1b[2bc\x1b[2b", QStringLiteral("aaaccc"), {0, 6}, "REP after a character after REP"},
    };
    for (const auto& c : cases) {
        QByteArray sent;
        TerminalEngine::Events events;
        events.shellBytes = [&sent](const QByteArray& bytes) { sent += bytes; };
        const auto engine = makeLibvtermTerminalEngine(24, 80, events);
        engine->feed(c.bytes.data(), c.bytes.size());
        for (const int width : c.widths) {
            engine->resize(24, width);
        }
        EXPECT_EQ(shownText(*engine).toStdString(), c.screen.toStdString()) << c.why;
        EXPECT_EQ(engine->cursor(), c.cursor)
            << c.why << ": " << engine->cursor().row << ", " << engine->cursor().column;
        EXPECT_EQ(sent, c.reply) << c.why;
        EXPECT_EQ(engine->columns(), 80) << c.why;
        EXPECT_EQ(engine->reverseScreen(), c.reversed) << c.why;
        if (!c.copy.isEmpty()) {
            EXPECT_EQ(copyOfAll(*engine), c.copy) << c.why;
        }
        // Byte by byte, the same.
        const auto bytewise = makeLibvtermTerminalEngine(24, 80, {});
        for (const char byte : c.bytes) {
            bytewise->feed(&byte, 1);
        }
        for (const int width : c.widths) {
            bytewise->resize(24, width);
        }
        EXPECT_EQ(shownText(*bytewise), shownText(*engine)) << c.why << " fed a byte at a time";
        EXPECT_EQ(bytewise->cursor(), engine->cursor()) << c.why << " fed a byte at a time";
    }
}

// CSI 3 J, which `clear` sends after clearing the screen, empties the scrollback and leaves the
// screen: output the user cleared cannot be scrolled back to.
TEST(LibvtermSequences, ClearingTheScrollbackLeavesNothingToScrollBackTo) {
    const auto engine = engineWith({"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"});
    ASSERT_EQ(engine->scrollbackSize(), 3);
    engine->setViewportOffset(2);
    engine->feed(QByteArray("\x1b[3J"));
    EXPECT_EQ(engine->scrollbackSize(), 0);
    EXPECT_EQ(engine->viewportOffset(), 0);
    EXPECT_EQ(shownText(*engine), QStringLiteral("4\n5\n6\n7\n8"));
    engine->feed(QByteArray("\x1b[H\x1b[2J\x1b[3Jtop"));
    EXPECT_EQ(shownText(*engine), QStringLiteral("top"));
    EXPECT_EQ(copyOfAll(*engine), QStringLiteral("top"));
    // The lines that scroll off after it are kept again.
    engine->feed(QByteArray("\r\n\r\n\r\n\r\n\r\nnext"));
    EXPECT_EQ(engine->scrollbackSize(), 1);
    EXPECT_EQ(engine->lineText(-1), QStringLiteral("top"));
}

// A resize while a program shows the alternate screen leaves the shell's screen, once the
// program ends, as xterm 379 leaves it: the lines where they were and the prompt under the last
// of them, where the cursor saved on entering stood. The shell's own screen here: a screen and a
// half of `seq`, `clear`, two lines and the command line of a pager.
TEST(LibvtermSequences, AResizeDuringTheAlternateScreenLeavesTheShellsScreenAsXtermDoes) {
    std::string scrolled = "\x1b[H\x1b[2J";
    for (int i = 1; i <= 30; ++i) {
        scrolled += std::to_string(i) + "\r\n";
    }
    const std::string shell = "\x1b[H\x1b[2Jone\r\ntwo\r\n$ less\r\n";
    const std::string pager = "\x1b[?1049h\x1b[H\x1b[2Jthe pager's screen\r\n";
    struct Case {
        std::string before;
        std::vector<std::pair<int, int>> sizes;
        const char* why;
    };
    const Case cases[] = {
        {scrolled + shell, {{12, 80}, {24, 80}}, "a split pane opened and closed"},
        {scrolled + shell, {{12, 80}}, "a shorter pane"},
        {shell, {{30, 80}}, "a taller window"},
        {scrolled + shell, {{12, 40}, {24, 80}}, "a smaller pane and back"},
    };
    for (const Case& c : cases) {
        const auto engine = makeLibvtermTerminalEngine(24, 80, {});
        engine->feed(QByteArray::fromStdString(c.before + pager));
        for (const auto& [rows, columns] : c.sizes) {
            engine->resize(rows, columns);
            engine->feed(QByteArray("\x1b[H\x1b[2Jthe pager drawn again"));
        }
        engine->feed(QByteArray("\x1b[?1049l\r\n$ "));
        EXPECT_EQ(shownText(*engine).toStdString(), "one\ntwo\n$ less\n\n$") << c.why;
        EXPECT_EQ(engine->cursor(), (TerminalPoint{4, 2})) << c.why;
    }
}

// A restored cursor brings back the pen and origin mode it was saved with (libvterm's own
// restore, which ours replaces, kept the pen; xterm's keeps origin mode too).
TEST(LibvtermSequences, ARestoredCursorBringsBackItsPenAndOriginMode) {
    QByteArray sent;
    TerminalEngine::Events events;
    events.shellBytes = [&sent](const QByteArray& bytes) { sent += bytes; };
    const auto engine = makeLibvtermTerminalEngine(24, 80, events);
    engine->feed(
        QByteArray("\x1b[1;3;4;38;5;196;48;2;1;2;3m\x1b[5;10r\x1b[?6h\x1b[2;3H\x1b"
                   "7"
                   "\x1b[0m\x1b[?6l\x1b[1;1Hplain\x1b"
                   "8R\x1b[6n"));
    const TerminalCell restored = engine->cell(5, 2);
    EXPECT_EQ(restored.text(), QStringLiteral("R"));
    EXPECT_TRUE(restored.bold && restored.italic && restored.underline);
    EXPECT_EQ(restored.foreground, engine->paletteColor(196));
    EXPECT_EQ(restored.background, (TerminalRgb{1, 2, 3}));
    EXPECT_FALSE(engine->cell(0, 0).bold);
    // Origin mode is on again: the position is reported within the region.
    EXPECT_EQ(sent, QByteArray("\x1b[2;4R"));
}

}  // namespace
}  // namespace brimvale
