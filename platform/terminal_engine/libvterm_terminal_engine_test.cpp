/*
 * Feeds raw escape sequences to a terminal engine and checks, through its public interface, the
 * cells, colours, text and state that result and the bytes it sends back to the shell. The engine
 * tests build a fresh EngineUnderTest of a small, known size, so row and column numbers in the
 * expectations can be counted by hand. Rows count from 0 at the top of the screen, and negative
 * rows reach into the scrollback, -1 being the newest line there. The tests at the end call the
 * mode tracker, the colour parser and the paste, link, size and binding helpers directly, with no
 * engine.
 */
#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include "platform/terminal_engine/private_mode_tracker.h"
#include "platform/terminal_engine/terminal_color_text.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace brimvale {
namespace {

// Owns one engine and records what it reports. The callbacks capture this, so the object has to
// stay where it was built. The engine is made in the constructor body, after sent and damageEvents
// are initialised, so a callback during creation already finds them ready.
struct EngineUnderTest {
    explicit EngineUnderTest(int rows = 5, int columns = 20) {
        TerminalEngine::Events events;
        events.shellBytes = [this](const QByteArray& bytes) { sent += bytes; };
        events.damaged = [this] { ++damageEvents; };
        engine = makeLibvtermTerminalEngine(rows, columns, std::move(events));
    }
    // QByteArray(text) stops at the first NUL, so input that contains NUL bytes has to go to the
    // engine's feed with a pointer and a length instead.
    void feed(const char* text) { engine->feed(QByteArray(text)); }

    std::unique_ptr<TerminalEngine> engine;
    // Bytes pile up here over the whole test, both replies to queries and encoded input; a test
    // that checks several steps clears it in between.
    QByteArray sent;
    int damageEvents = 0;
};

// Index 196 lies in the 6x6x6 colour cube that starts at 16: 196 - 16 = 180 = 5 * 36, which is
// full red with no green or blue. The reset before C and the one before D keep the attributes
// apart, so D must show the plain default colours.
TEST(LibvtermTerminalEngine, ResolvesIndexedAndTrueColourCells) {
    EngineUnderTest t;
    t.feed("\x1b[38;5;196mA\x1b[48;2;1;2;3mB\x1b[0m\x1b[1;4;7mC\x1b[0mD");
    EXPECT_EQ(t.engine->cell(0, 0).text(), QStringLiteral("A"));
    EXPECT_EQ(t.engine->cell(0, 0).foreground, (TerminalRgb{255, 0, 0}));
    EXPECT_EQ(t.engine->cell(0, 1).background, (TerminalRgb{1, 2, 3}));
    EXPECT_FALSE(t.engine->cell(0, 1).defaultBackground);
    const TerminalCell c = t.engine->cell(0, 2);
    EXPECT_TRUE(c.bold && c.underline && c.reverse);
    EXPECT_EQ(t.engine->cell(0, 3).foreground, t.engine->colors().foreground);
    EXPECT_TRUE(t.engine->cell(0, 3).defaultBackground);
    EXPECT_GT(t.damageEvents, 0);
}

// Erased cells take the pen's background at the time of each erase, however the pen changed
// between erases of the same width; a selective erase keeps the cells written protected.
TEST(LibvtermTerminalEngine, ErasesTakeThePensColoursOfTheirTimeAndSpareProtectedCells) {
    // The background is compared only where defaultBackground is false; the rows that expect the
    // default leave it empty or unused.
    struct Case {
        const char* output;
        int row;
        TerminalRgb background;
        bool defaultBackground;
        const char* text;
    };
    // The newline cases start on the bottom row (5;1H is row 4 here), so each newline scrolls and
    // the fresh bottom line takes the pen's background. In the last two, only CD is written
    // protected: the selective ?2K blanks ab and ef and leaves "  CD", while the plain 2K removes
    // CD as well.
    const Case cases[] = {
        {"abc\x1b[41m\x1b[2K", 0, {205, 0, 0}, false, ""},
        {"\x1b[41m\x1b[2K\x1b[44m\x1b[2K", 0, {0, 0, 238}, false, ""},
        {"\x1b[48;5;1m\x1b[2K\x1b[48;2;9;8;7m\x1b[2K", 0, {9, 8, 7}, false, ""},
        {"\x1b[48;2;9;8;7m\x1b[2K\x1b[48;5;1m\x1b[2K", 0, {205, 0, 0}, false, ""},
        {"\x1b[44m\x1b[2K\x1b[0m\x1b[2K", 0, {}, true, ""},
        {"\x1b[5;1H\x1b[42m\n", 4, {0, 205, 0}, false, ""},
        {"\x1b[42m\x1b[5;1H\n\x1b[43m\n", 4, {205, 205, 0}, false, ""},
        {"ab\x1b[1\"qCD\x1b[0\"qef\x1b[?2K", 0, {}, true, "  CD"},
        {"ab\x1b[1\"qCD\x1b[0\"qef\x1b[2K", 0, {}, true, ""},
    };
    for (const Case& c : cases) {
        EngineUnderTest t;
        t.feed(c.output);
        // Column 10 lies to the right of the text in every case, so its colour can come only from
        // an erase or a scroll, not from a printed character.
        const TerminalCell cell = t.engine->cell(c.row, 10);
        EXPECT_EQ(cell.defaultBackground, c.defaultBackground) << c.output;
        if (!c.defaultBackground) {
            EXPECT_EQ(cell.background, c.background) << c.output;
        }
        EXPECT_EQ(t.engine->lineText(c.row), QString::fromUtf8(c.text)) << c.output;
    }
}

// A wide character puts its text in the left cell with width 2, and the cell to its right has
// width 0. Here 漢 takes columns 0 and 1, 字 2 and 3, x 4 and the emoji 5 and 6, which leaves the
// cursor at column 7. The line's text must not gain blanks from the width 0 cells.
TEST(LibvtermTerminalEngine, WideCharactersSpanTwoCells) {
    EngineUnderTest t;
    t.feed("\xe6\xbc\xa2\xe5\xad\x97x\xf0\x9f\x98\x80");  // 漢字x😀
    EXPECT_EQ(t.engine->cell(0, 0).text(), QStringLiteral("漢"));
    EXPECT_EQ(t.engine->cell(0, 0).width, 2);
    EXPECT_EQ(t.engine->cell(0, 1).width, 0);
    EXPECT_EQ(t.engine->cell(0, 2).text(), QStringLiteral("字"));
    EXPECT_EQ(t.engine->cell(0, 4).text(), QStringLiteral("x"));
    EXPECT_EQ(t.engine->cell(0, 5).width, 2);
    EXPECT_EQ(t.engine->lineText(0), QString::fromUtf8("漢字x😀"));
    EXPECT_EQ(t.engine->cursor(), (TerminalPoint{0, 7}));
}

// The commands end in BEL or in ESC backslash, and both endings have to work. X and Y are printed
// with palette indexes, not fixed colours, which the resets further down depend on.
TEST(LibvtermTerminalEngine, ColourCommandsSetQueryAndReset) {
    EngineUnderTest t;
    t.feed("\x1b]4;1;rgb:11/22/33\x07\x1b]4;200;#445566\x1b\\\x1b]10;rgb:ffff/0000/0000\x07\x1b]11;#000080\x07");
    t.feed("\x1b]12;#00ff00\x07\x1b]17;#010203\x07\x1b]19;#040506\x07\x1b[31mX\x1b[38;5;200mY");
    EXPECT_EQ(t.engine->cell(0, 0).foreground, (TerminalRgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(t.engine->cell(0, 1).foreground, (TerminalRgb{0x44, 0x55, 0x66}));
    TerminalColors colors = t.engine->colors();
    EXPECT_EQ(colors.foreground, (TerminalRgb{255, 0, 0}));
    EXPECT_EQ(colors.background, (TerminalRgb{0, 0, 0x80}));
    EXPECT_EQ(colors.cursor, (TerminalRgb{0, 255, 0}));
    EXPECT_EQ(colors.selectionBackground, (TerminalRgb{1, 2, 3}));
    EXPECT_EQ(colors.selectionForeground, (TerminalRgb{4, 5, 6}));

    // A reply repeats the command number, and for the palette the index, and gives 16 bits per
    // channel by doubling the byte: 0x80 becomes 8080 and 0x11 becomes 1111. It ends in ESC
    // backslash even though the query ended in BEL.
    t.feed("\x1b]11;?\x07\x1b]4;1;?\x07");
    EXPECT_EQ(t.sent, QByteArray("\x1b]11;rgb:0000/0000/8080\x1b\\\x1b]4;1;rgb:1111/2222/3333\x1b\\"));

    // 104 without an index resets the whole palette. X and Y are not printed again, so their cells
    // must follow the palette as it is now rather than keep the colour they were first shown in.
    // The cursor and selection colours become empty, meaning none is set.
    t.feed("\x1b]104\x07\x1b]110\x07\x1b]111\x07\x1b]112\x07\x1b]117\x07\x1b]119\x07");
    colors = t.engine->colors();
    EXPECT_EQ(t.engine->cell(0, 0).foreground, (TerminalRgb{0xcd, 0, 0}));
    EXPECT_EQ(t.engine->cell(0, 1).foreground, t.engine->paletteColor(200));
    EXPECT_EQ(colors.foreground, (TerminalRgb{0xe5, 0xe5, 0xe5}));
    EXPECT_FALSE(colors.cursor || colors.selectionBackground || colors.selectionForeground);
}

// A theme replaces the values that the resets return to. The program overrides entry 1 and the
// default foreground with white, then resets both, and must get the theme's 9,9,9 and 1,1,1 back
// instead of the built-in colours. 104;1 resets that single entry.
TEST(LibvtermTerminalEngine, ResetsGoBackToTheThemeColours) {
    EngineUnderTest t;
    std::array<TerminalRgb, 16> palette{};
    palette[1] = {9, 9, 9};
    t.engine->setBaseColors({{1, 1, 1}, {2, 2, 2}, TerminalRgb{3, 3, 3}, std::nullopt, std::nullopt}, &palette);
    t.feed("\x1b]4;1;#ffffff\x07\x1b]10;#ffffff\x07\x1b]104;1\x07\x1b]110\x07\x1b[31mX");
    EXPECT_EQ(t.engine->cell(0, 0).foreground, (TerminalRgb{9, 9, 9}));
    EXPECT_EQ(t.engine->colors().foreground, (TerminalRgb{1, 1, 1}));
}

// Five lines on three rows push "one" and "two" into the scrollback, as rows -2 and -1. Scrolling
// back by one shows "two" first. When "six" arrives, "three" leaves the screen too, so the offset
// has to grow from 1 to 2 for the view to stay on the same lines.
TEST(LibvtermTerminalEngine, LinesScrolledOffTheTopStayInTheScrollback) {
    EngineUnderTest t(3, 10);
    t.feed("one\r\ntwo\r\nthree\r\nfour\r\nfive");
    EXPECT_EQ(t.engine->scrollbackSize(), 2);
    EXPECT_EQ(t.engine->lineText(-2), QStringLiteral("one"));
    EXPECT_EQ(t.engine->visibleText(), QStringLiteral("three\nfour\nfive"));
    t.engine->scroll(1, {});
    EXPECT_EQ(t.engine->visibleText(), QStringLiteral("two\nthree\nfour"));
    // New output keeps the viewport on the lines the reader looks at.
    t.feed("\r\nsix");
    EXPECT_EQ(t.engine->visibleText(), QStringLiteral("two\nthree\nfour"));
    // Typing takes the view back to the live screen, so that the user sees where the text goes.
    t.engine->text(U'x', {});
    EXPECT_EQ(t.engine->viewportOffset(), 0);
    // Growing the screen brings scrollback lines back.
    t.engine->resize(5, 10);
    // There are six lines by now. Five rows hold "two" to "six", so only "one" stays in the
    // scrollback.
    EXPECT_EQ(t.engine->lineText(0), QStringLiteral("two"));
}

// A screen made narrower for a moment (a pane laid out small, a window dragged narrow and back)
// shows each line whole again once it is as wide as before, unless the program wrote to the
// narrow line's edge or erased up to it meanwhile: that line then ends where the narrow one did.
TEST(LibvtermTerminalEngine, ALineCutByANarrowerScreenComesBackWhenItWidens) {
    const std::string twenty(20, 'a');
    // The expected text is the scrollback and the screen joined. In the scrolled case the cursor
    // starts on row 1: four newlines bring it to row 5 and the last two scroll both lines off. In
    // the edge case ten b's fill the ten columns and c wraps onto the next row, over the $. In the
    // insert case two blanks push two a's past the edge, so two blanks and eight a's remain.
    const struct {
        const char* what;
        int rows;
        int columns;
        std::string meanwhile;
        std::string expected;
    } cases[] = {
        {"narrower", 6, 4, "", twenty + "\n$"},
        {"narrower and shorter: the lines went to the scrollback and back", 1, 5, "", twenty + "\n$"},
        {"scrolled into the scrollback while narrow", 6, 10, "\r\n\r\n\r\n\r\n\r\n\r\n", twenty + "\n$"},
        {"written at the start of the line", 6, 10, "\x1b[Hxy", "xy" + twenty.substr(2) + "\n$"},
        {"written up to the edge, and on", 6, 10, "\x1b[Hbbbbbbbbbbc", "bbbbbbbbbb\nc"},
        {"erased to the end of the line", 6, 10, "\x1b[H\x1b[K", "\n$"},
        {"the screen erased", 6, 10, "\x1b[H\x1b[2J", ""},
        {"characters inserted, pushing the edge", 6, 10, "\x1b[H\x1b[2@", "  " + twenty.substr(0, 8) + "\n$"},
    };
    for (const auto& c : cases) {
        EngineUnderTest t(6, 30);
        t.feed((twenty + "\r\n$").c_str());
        t.engine->resize(c.rows, c.columns);
        t.feed(c.meanwhile.c_str());
        t.engine->resize(6, 30);
        QStringList lines;
        // Reading starts at the oldest scrollback line, because a resize or the newlines may have
        // moved text off the screen and the check is about the text, not about where it ended up.
        for (int row = -t.engine->scrollbackSize(); row < t.engine->rows(); ++row) {
            lines << t.engine->lineText(row);
        }
        // Only blank lines at the end go. A blank line above the $ stays, since it is what the
        // erase case expects.
        while (!lines.isEmpty() && lines.back().isEmpty()) {
            lines.removeLast();
        }
        EXPECT_EQ(lines.join(u'\n').toStdString(), c.expected) << c.what;
    }
}

// The loop sends 50 more newlines than the cap. The first only moves the cursor to the second row
// and the others scroll, so the scrollback would hold 49 lines too many if the oldest were not
// dropped.
TEST(LibvtermTerminalEngine, ScrollbackIsCapped) {
    EngineUnderTest t(2, 5);
    std::string text;
    for (int i = 0; i < TerminalEngine::kScrollbackLines + 50; ++i) {
        text += std::to_string(i % 10) + "\r\n";
    }
    t.engine->feed(text.data(), text.size());
    EXPECT_EQ(t.engine->scrollbackSize(), TerminalEngine::kScrollbackLines);
}

// The ends are given in reverse order and both are included: from row 0, column 6 to row 1, column
// 2 gives "beta" and "gam". Of the three newlines that follow, the first reaches the bottom row
// and the other two scroll, so the selected lines become rows -2 and -1 and the selection has to
// move with them.
TEST(LibvtermTerminalEngine, SelectionFollowsLinesIntoTheScrollback) {
    EngineUnderTest t(3, 10);
    t.feed("alpha beta\r\ngamma");
    t.engine->setSelection({1, 2}, {0, 6});
    EXPECT_EQ(t.engine->selectionText(), QStringLiteral("beta\ngam"));
    EXPECT_TRUE(t.engine->isSelected(0, 6));
    EXPECT_FALSE(t.engine->isSelected(0, 5));
    t.feed("\r\n\r\n\r\n");
    EXPECT_EQ(t.engine->selectionText(), QStringLiteral("beta\ngam"));
    t.engine->selectWord({-1, 1});
    EXPECT_EQ(t.engine->selectionText(), QStringLiteral("gamma"));
}

// A selection is of one screen's text: as in xterm, the switch to the other screen drops it, so
// nothing stays painted over the program and a copy takes nothing of its lines.
TEST(LibvtermTerminalEngine, ASelectionEndsWhenTheOtherScreenComes) {
    for (const char* mode : {"1049", "1047", "47"}) {
        EngineUnderTest t(3, 10);
        t.feed("one\r\ntwo");
        t.engine->setSelection({0, 0}, {1, 2});
        ASSERT_EQ(t.engine->selectionText(), QStringLiteral("one\ntwo"));
        // The cursor is sent home explicitly, so that "less" starts at column 0 whatever the mode
        // does with the cursor.
        t.feed((std::string("\x1b[?") + mode + "h\x1b[Hless").c_str());
        EXPECT_FALSE(t.engine->hasSelection()) << mode;
        EXPECT_EQ(t.engine->selectionText(), QString()) << mode;
        EXPECT_FALSE(t.engine->isSelected(0, 0)) << mode;
        t.engine->setSelection({0, 0}, {0, 3});
        ASSERT_EQ(t.engine->selectionText(), QStringLiteral("less")) << mode;
        t.feed((std::string("\x1b[?") + mode + "l").c_str());
        EXPECT_FALSE(t.engine->hasSelection()) << mode;
        // Asking again for the screen already shown is no switch.
        t.engine->setSelection({0, 0}, {0, 2});
        t.feed("\x1b[?1049l");
        EXPECT_EQ(t.engine->selectionText(), QStringLiteral("one")) << mode;
    }
}

// Rows 0 to 8 are nine lines joined by eight newlines. Rows below the screen give empty lines, and
// a column past the right edge adds no blanks.
TEST(LibvtermTerminalEngine, ASelectionPastTheScreenCopiesWhatIsThere) {
    EngineUnderTest t(3, 10);
    t.feed("one\r\ntwo");
    t.engine->setSelection({0, 0}, {8, 40});
    EXPECT_EQ(t.engine->selectionText(), QStringLiteral("one\ntwo\n\n\n\n\n\n\n"));
}

TEST(LibvtermTerminalEngine, KeysAndTextBecomeShellBytes) {
    struct Case {
        std::function<void(TerminalEngine&)> input;
        QByteArray bytes;
    };
    // Ctrl with a letter keeps its low five bits, so c (0x63) becomes 0x03, and Alt puts an ESC in
    // front. The literal "\x1b" "b" is split because b is a hex digit and would otherwise be read
    // as part of the escape.
    const Case cases[] = {
        {[](TerminalEngine& e) { e.text(U'c', {.control = true}); }, "\x03"},
        {[](TerminalEngine& e) { e.text(QStringLiteral("é")); }, "\xc3\xa9"},
        {[](TerminalEngine& e) { e.key(TerminalKey::up, {}); }, "\x1b[A"},
        {[](TerminalEngine& e) { e.key(TerminalKey::enter, {}); }, "\r"},
        {[](TerminalEngine& e) { e.key(TerminalKey::backspace, {}); }, "\x7f"},
        {[](TerminalEngine& e) { e.text(U'b', {.alt = true}); }, "\x1b" "b"},
    };
    for (const auto& c : cases) {
        EngineUnderTest t;
        c.input(*t.engine);
        EXPECT_EQ(t.sent, c.bytes);
    }
}

TEST(LibvtermTerminalEngine, ModifiedEnterSendsWhatEnterSendsUntilAProgramAsksForExtendedKeys) {
    const TerminalModifiers control{.control = true};
    struct Case {
        const char* asked;
        TerminalKey key;
        TerminalModifiers modifiers;
        QByteArray bytes;
    };
    // In the extended forms 13 is Enter's code and 5 is 1 plus 4 for Ctrl: 27;5;13~ after the >4
    // request, 13;5u after >1u. A bare >4m and <u turn these off again. Shift+Tab stays ESC [ Z
    // whatever else is held, without an extra ESC for Alt, and Ctrl+Backspace stays 0x08 at both
    // >4 levels.
    const Case cases[] = {
        {"", TerminalKey::enter, control, "\r"},
        {"", TerminalKey::enter, {.shift = true}, "\r"},
        {"", TerminalKey::enter, {.alt = true, .control = true}, "\x1b\r"},
        {"\x1b[20h", TerminalKey::enter, control, "\r\n"},
        {"", TerminalKey::tab, control, "\t"},
        {"", TerminalKey::tab, {.shift = true}, "\x1b[Z"},
        {"", TerminalKey::tab, {.alt = true, .control = true}, "\x1b\t"},
        {"", TerminalKey::tab, {.shift = true, .alt = true, .control = true}, "\x1b[Z"},
        {"", TerminalKey::tab, {.shift = true, .alt = true}, "\x1b[Z"},
        {"", TerminalKey::tab, {.shift = true, .control = true}, "\x1b[Z"},
        {"", TerminalKey::backspace, control, "\x08"},
        {"", TerminalKey::escape, {.shift = true}, "\x1b"},
        {"\x1b[>4;2m", TerminalKey::enter, control, "\x1b[27;5;13~"},
        {"\x1b[>4;1m", TerminalKey::enter, control, "\x1b[27;5;13~"},
        {"\x1b[>4;1m", TerminalKey::backspace, control, "\x08"},
        {"\x1b[>4;2m", TerminalKey::backspace, control, "\x08"},
        {"\x1b[>4;1m\x1b[>4m", TerminalKey::enter, control, "\r"},
        {"\x1b[>1u", TerminalKey::enter, control, "\x1b[13;5u"},
        {"\x1b[>1u\x1b[<u", TerminalKey::enter, control, "\r"},
        {"\x1b[>4;2m\x1b" "c", TerminalKey::backspace, control, "\x08"},
    };
    for (const auto& c : cases) {
        EngineUnderTest t;
        t.feed(c.asked);
        t.engine->key(c.key, c.modifiers);
        EXPECT_EQ(t.sent, c.bytes) << c.asked;
    }
}

// Ctrl keys send what xterm sends with modifyOtherKeys off (its table in
// xterm_control_keys.tsv, which app.terminalKeys types in full): the control character, or the
// key's own character where Ctrl makes none; the extended form only once a program asks for it.
TEST(LibvtermTerminalEngine, CtrlKeysSendWhatXtermSendsUntilAProgramAsksForExtendedKeys) {
    const TerminalModifiers control{.control = true};
    const TerminalModifiers controlAlt{.alt = true, .control = true};
    struct Case {
        const char* asked;
        char32_t character;
        TerminalModifiers modifiers;
        QByteArray bytes;
    };
    // Level 1 extends only keys for which Ctrl makes no control character: j (0x6a) still sends
    // 0x0a, but 1 sends 27;5;49~, 49 being its character code. Level 2 extends j as well, and
    // where >1u is also active its form wins. The NUL results are built as QByteArray(1, '\0')
    // because a string literal would end at the NUL and compare as empty.
    const Case cases[] = {
        {"", U'j', control, "\n"},
        {"", U'm', control, "\r"},
        {"", U'i', control, "\t"},
        {"", U'[', control, "\x1b"},
        {"", U'@', control, QByteArray(1, '\0')},
        {"", U'2', control, QByteArray(1, '\0')},
        {"", U' ', control, QByteArray(1, '\0')},
        {"", U'`', control, QByteArray(1, '\0')},
        {"", U'3', control, "\x1b"},
        {"", U'7', control, "\x1f"},
        {"", U'8', control, "\x7f"},
        {"", U'?', control, "\x7f"},
        {"", U'/', control, "\x1f"},
        {"", U'~', control, "\x1e"},
        {"", U'1', control, "1"},
        {"", U'.', control, "."},
        {"", U'j', controlAlt, "\x1b\n"},
        {"", U'[', controlAlt, "\x1b\x1b"},
        {"", U'9', controlAlt, "\x1b" "9"},
        {"\x1b[>4;2m", U'j', control, "\x1b[27;5;106~"},
        {"\x1b[>4;1m", U'j', control, "\n"},
        {"\x1b[>4;1m", U'/', control, "\x1f"},
        {"\x1b[>4;1m", U'1', control, "\x1b[27;5;49~"},
        {"\x1b[>4;2m\x1b[>1u", U'j', control, "\x1b[106;5u"},
        {"\x1b[>1u", U'[', control, "\x1b[91;5u"},
        {"\x1b[>4;2m\x1b[>4m", U'j', control, "\n"},
    };
    for (const auto& c : cases) {
        EngineUnderTest t;
        t.feed(c.asked);
        t.engine->text(c.character, c.modifiers);
        EXPECT_EQ(t.sent, c.bytes) << c.asked << " " << static_cast<unsigned>(c.character);
    }
}

TEST(LibvtermTerminalEngine, PasteIsBracketedOnlyWhileTheProgramAsks) {
    EngineUnderTest t;
    t.engine->paste(QStringLiteral("a\nb"));
    // Outside bracketed mode a line feed is sent as a carriage return, the byte that Enter sends.
    EXPECT_EQ(t.sent, QByteArray("a\rb"));
    t.sent.clear();
    // The mode switch arrives cut in two.
    t.feed("\x1b[?1;20");
    t.feed("04h");
    EXPECT_TRUE(t.engine->bracketedPaste());
    // The end marker inside the pasted text is removed; left in, it would close the bracket early
    // and the y would reach the program as typed input.
    t.engine->paste(QStringLiteral("x\x1b[201~y"));
    EXPECT_EQ(t.sent, QByteArray("\x1b[200~xy\x1b[201~"));
    // A full reset (ESC c) must also clear the mode in the engine's own tracking, or later pastes
    // would carry markers that the program no longer expects.
    t.feed("\x1b" "c");
    EXPECT_FALSE(t.engine->bracketedPaste());
}

TEST(LibvtermTerminalEngine, WheelScrollsTheScrollbackOrTellsTheProgram) {
    EngineUnderTest t(3, 10);
    t.feed("1\r\n2\r\n3\r\n4");
    t.feed("\x1b[?1049h");
    EXPECT_TRUE(t.engine->alternateScreen());
    // On the alternate screen without mouse tracking the wheel turns into arrow keys, one per
    // step: two steps up give two cursor-up sequences.
    t.engine->scroll(2, {});
    EXPECT_EQ(t.sent, QByteArray("\x1b[A\x1b[A"));
    t.sent.clear();
    t.feed("\x1b[?1000h\x1b[?1006h");
    EXPECT_EQ(t.engine->mouseTracking(), TerminalMouseTracking::click);
    // Click tracking reports no motion, so this call only sets the position for the wheel report.
    // Row 1, column 2 is sent counting from 1 and column first, as 3;2, and button 65 is wheel
    // down.
    t.engine->mouseMove(1, 2, {});
    t.engine->scroll(-1, {});
    EXPECT_EQ(t.sent, QByteArray("\x1b[<65;3;2M"));
    t.feed("\x1b[?1000l\x1b[?1049l");
    EXPECT_FALSE(t.engine->alternateScreen());
    // Back on the main screen with tracking off, the wheel moves the view again. Four lines on
    // three rows left one line in the scrollback, so one step is possible.
    t.engine->scroll(1, {});
    EXPECT_EQ(t.engine->viewportOffset(), 1);
}

TEST(LibvtermTerminalEngine, FocusIsReportedOnlyWhenAsked) {
    EngineUnderTest t;
    t.engine->setFocused(true);
    EXPECT_TRUE(t.sent.isEmpty());
    t.feed("\x1b[?1004h");
    t.engine->setFocused(false);
    t.engine->setFocused(true);
    EXPECT_EQ(t.sent, QByteArray("\x1b[O\x1b[I"));
}

// The mode numbers come alone and combined with another in one sequence. The other mode must still
// take effect, which 1047;1000 shows by turning mouse tracking on.
TEST(LibvtermTerminalEngine, TheOldAlternateScreenModeKeepsTheShellsScreen) {
    for (const char* mode : {"47", "1047", "25;47", "1047;1000"}) {
        EngineUnderTest t;
        t.feed("$ prompt");
        t.feed(("\x1b[?" + std::string(mode) + "h\x1b[2J\x1b[Hfull screen").c_str());
        EXPECT_TRUE(t.engine->alternateScreen()) << mode;
        EXPECT_EQ(t.engine->lineText(0), QStringLiteral("full screen")) << mode;
        EXPECT_EQ(t.engine->mouseTracking() != TerminalMouseTracking::none,
                  std::string(mode).ends_with("1000"))
            << mode;
        t.feed(("\x1b[?" + std::string(mode) + "l").c_str());
        EXPECT_FALSE(t.engine->alternateScreen()) << mode;
        EXPECT_EQ(t.engine->lineText(0), QStringLiteral("$ prompt")) << mode;
    }
}

// The random bytes come from a fixed seed, so each run feeds the same stream. Before the final
// check, CAN and ESC backslash end whatever sequence or string is still open, and the pen, the
// protection and the screen are reset, so "after" must appear as ordinary text on the top row.
TEST(LibvtermTerminalEngine, HostileInputNeverStallsTheParser) {
    EngineUnderTest t(4, 30);
    std::string garbage;
    garbage += std::string(100000, '9').insert(0, "\x1b[");  // an endless CSI
    garbage += "\x1b]2;" + std::string(200000, 'T');     // an endless OSC
    // The explicit length keeps the two NUL bytes, at which the string would otherwise end before
    // it began.
    garbage += std::string("\x00\x00\xff\xfe\xc3", 5);   // NUL and invalid UTF-8
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        garbage += static_cast<char>(random() & 0xff);
    }
    t.engine->feed(garbage.data(), garbage.size());
    // DECSCA ends an ISO protected area the garbage may have begun, whose cells an erase keeps.
    t.feed("\x18\x1b\\\x1b[0m\x1b[0\"q\x1b[2J\x1b[H" "after");
    EXPECT_EQ(t.engine->lineText(0), QStringLiteral("after"));
    // The endless title is 200000 characters long; the engine may keep no more than 1000 of them.
    EXPECT_LE(t.engine->title().size(), 1000);
}

TEST(PrivateModeTracker, FollowsBracketedPasteAcrossEveryCut) {
    const std::string stream = "ab\x1b[?2004hcd\x1b[?25;2004lef\x1b[?2004h";
    // The cut runs from 0 to the full size, so one half is empty at either end. When it falls
    // inside the last sequence, the tracker has to join both halves to see the mode set again
    // after the earlier reset.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        PrivateModeTracker tracker;
        tracker.feed(stream.data(), cut);
        tracker.feed(stream.data() + cut, stream.size() - cut);
        EXPECT_TRUE(tracker.bracketedPaste()) << cut;
    }
    // Neither of the later sequences may clear the mode: 20040 is a different number that merely
    // starts with 2004, and the last one lacks the ? that marks a private mode.
    PrivateModeTracker tracker;
    tracker.feed("\x1b[?2004h\x1b[?20040l\x1b[2004l", 25);
    EXPECT_TRUE(tracker.bracketedPaste());
}

TEST(TerminalColorSpec, ParsesTheX11Forms) {
    struct Case {
        const char* spec;
        std::optional<TerminalRgb> color;
    };
    // In the rgb: form a channel has one to four digits and is scaled to the full range, so f
    // gives 255 and 8 gives 8 * 17 = 136. In the # form the digits are the high bits, so #fff
    // gives 0xf0 per channel and #111122223333 keeps the upper byte of each.
    const Case cases[] = {
        {"rgb:ff/80/00", TerminalRgb{255, 128, 0}},
        {"rgb:FFFF/0000/8080", TerminalRgb{255, 0, 128}},
        {"rgb:f/0/8", TerminalRgb{255, 0, 136}},
        {"#102030", TerminalRgb{0x10, 0x20, 0x30}},
        {"#fff", TerminalRgb{0xf0, 0xf0, 0xf0}},
        {"#111122223333", TerminalRgb{0x11, 0x22, 0x33}},
        {"rgb:ff/80", std::nullopt},
        {"rgb:ff/80/00/11", std::nullopt},
        {"rgb:fffff/0/0", std::nullopt},
        {"#12345", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseColorSpec(c.spec), c.color) << c.spec;
    }
    EXPECT_EQ(colorSpec({0xe6, 0xed, 0xf7}), "rgb:E6E6/EDED/F7F7");
}

TEST(TerminalEngineHelpers, JudgesPastes) {
    struct Case {
        const char* text;
        bool bracketed;
        bool unsafe;
    };
    // Without brackets a line feed or carriage return is enough to flag the text, since the shell
    // would run the line at once. With brackets a newline passes, and the end marker inside the
    // text is what gets it flagged.
    const Case cases[] = {
        {"ls -la", false, false}, {"ls\n", false, true}, {"a\rb", false, true},
        {"ls\nrm", true, false},  {"x\x1b[201~rm -rf ~\n", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isUnsafePaste(QString::fromUtf8(c.text), c.bracketed), c.unsafe) << c.text;
    }
}

TEST(TerminalEngineHelpers, OpensOnlyPlainWebUrls) {
    struct Case {
        const char* text;
        bool opens;
    };
    // The scheme is matched without regard to case and must be http or https. A user name and
    // password, a missing host or a line break inside the address makes the helper return nothing.
    const Case cases[] = {
        {"https://example.com/a?b=c", true}, {"HTTP://example.com", true},
        {"ftp://example.com", false},        {"file:///etc/passwd", false},
        {"https://user:pw@example.com", false}, {"https://", false},
        {"https://exa\nmple.com", false},    {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openableUrl(QString::fromUtf8(c.text)).has_value(), c.opens) << c.text;
    }
    // Index 8 falls inside the address, which starts at 4, and the full stop after it is left out.
    // Index 1 is in "see", so there is no address to return.
    EXPECT_EQ(urlAround(QStringLiteral("see https://example.com/x. ok"), 8), QStringLiteral("https://example.com/x"));
    EXPECT_FALSE(urlAround(QStringLiteral("see https://example.com/x. ok"), 1));
}

TEST(TerminalEngineHelpers, GridSizeAndActionNames) {
    // Sizes are in whole cells, columns first: 805 / 8 gives 100 with 5 pixels left over, and 340
    // / 17 gives 20. An area smaller than one cell still gives a 1 by 1 grid, so a size of zero is
    // not handed on.
    EXPECT_EQ(gridSizeForPixels(805, 340, 8, 17), (TerminalGridSize{100, 20}));
    EXPECT_EQ(gridSizeForPixels(3, 0, 8, 17), (TerminalGridSize{1, 1}));
    EXPECT_EQ(parseBindingAction(QStringLiteral("set_font_size:14.00"))->value, 14.0);
    EXPECT_EQ(parseBindingAction(QStringLiteral("copy_to_clipboard"))->kind, TerminalBindingAction::Kind::copy);
    // A number that can't be read and an action name that isn't known both give an empty result,
    // not a default action.
    EXPECT_FALSE(parseBindingAction(QStringLiteral("set_font_size:x")));
    EXPECT_FALSE(parseBindingAction(QStringLiteral("new_window")));
}

}  // namespace
}  // namespace brimvale
