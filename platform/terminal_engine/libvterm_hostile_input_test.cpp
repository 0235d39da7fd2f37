// Output and resizes that crashed, hung or corrupted libvterm 0.1.4 behind the engine, each
// followed by ordinary output that must still land on the screen.
#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace brimvale {
namespace {

struct Resize {
    int rows;
    int columns;
};
using Step = std::variant<std::string, Resize>;

struct HostileCase {
    const char* what;
    int rows;
    int columns;
    std::vector<Step> steps;
};

std::string manyParameters(int count) {
    std::string sequence = "\x1b[";
    for (int i = 1; i <= count; ++i) {
        sequence += std::to_string(i) + (i < count ? ";" : "m");
    }
    return sequence;
}

std::string fullScreen(int rows) {
    std::string lines;
    for (int row = 0; row < rows; ++row) {
        lines += "line " + std::to_string(row) + (row + 1 < rows ? "\r\n" : "");
    }
    return lines;
}

TEST(LibvtermHostileInput, AScrollbackLineKeepsNoHalfCharacterInANarrowerScreen) {
    auto engine = makeLibvtermTerminalEngine(5, 20, {});
    engine->feed(QByteArray(std::string(18, 'x').c_str()) +
                 "\xe6\xbc\xa2\r\n\n\n\n\n");  // 漢 in columns 18 and 19
    ASSERT_EQ(engine->scrollbackSize(), 1);
    engine->resize(10, 19);
    EXPECT_EQ(engine->scrollbackSize(), 0);
    EXPECT_EQ(engine->lineText(0), QString(18, u'x'));
    EXPECT_EQ(engine->cell(0, 18).width, 1);
}

TEST(LibvtermHostileInput, AScrollbackLineShowsNoHalfCharacterAtANarrowerEdge) {
    auto engine = makeLibvtermTerminalEngine(5, 20, {});
    engine->feed(QByteArray(std::string(18, 'x').c_str()) + "\xe6\xbc\xa2\r\n\n\n\n\n");
    engine->resize(5, 19);
    ASSERT_EQ(engine->scrollbackSize(), 1);
    engine->setViewportOffset(1);
    EXPECT_EQ(engine->cell(0, 18).width, 1);
    EXPECT_EQ(engine->lineText(-1), QString(18, u'x'));
}

// A wide character that a narrower screen cut at its edge shows as a blank there, never as a
// half, and comes back whole, with the text after it, once the screen is wide enough again, as
// in xterm: cut by a narrower screen or by one that widened short of it, on the screen and for a
// line that came back from the scrollback.
TEST(LibvtermHostileInput, AWideCharacterCutByANarrowerEdgeComesBackWholeAndNeverAsAHalf) {
    struct Case {
        const char* what;
        const char* output;
        std::vector<int> widths;
        QString line;
    };
    const Case cases[] = {
        // 😀 in columns 4 and 5.
        {"on the screen", "abcd\xf0\x9f\x98\x80" "ef", {5, 4, 10}, QStringLiteral("abcd\U0001f600ef")},
        {"from the scrollback", "abcd\xf0\x9f\x98\x80" "ef\r\n\n", {5, 4, 10}, QStringLiteral("abcd\U0001f600ef")},
        // 漢 in columns 4 and 5, 字 in 6 and 7: widened to 7, 字 is cut.
        {"widened short of it", "abcd\xe6\xbc\xa2\xe5\xad\x97", {4, 7, 4, 10}, QStringLiteral("abcd\u6f22\u5b57")},
    };
    for (const auto& c : cases) {
        auto engine = makeLibvtermTerminalEngine(2, 10, {});
        engine->feed(QByteArray(c.output));
        for (const int width : c.widths) {
            engine->resize(3, width);
            for (int column = 0; column < engine->columns(); ++column) {
                const TerminalCell cell = engine->cell(0, column);
                if (cell.width == 0) {
                    EXPECT_EQ(engine->cell(0, column - 1).width, 2) << c.what << " at " << column << ", " << width;
                } else if (cell.width == 2) {
                    EXPECT_EQ(engine->cell(0, column + 1).width, 0) << c.what << " at " << column << ", " << width;
                }
            }
        }
        EXPECT_EQ(engine->lineText(0), c.line) << c.what;
    }
}

TEST(LibvtermHostileInput, InvalidUtf8ShowsOneReplacementPerMaximalSubpart) {
    auto engine = makeLibvtermTerminalEngine(5, 40, {});
    // Above U+10FFFF (four), a truncated sequence (one), a surrogate (three), an overlong (two).
    engine->feed(QByteArray("a\xf4\x90\x80\x80" "b\xe1\x80" "c\xed\xa0\x80" "d\xc0\xaf" "e"));
    EXPECT_EQ(engine->lineText(0), QStringLiteral("a\ufffd\ufffd\ufffd\ufffdb\ufffdc\ufffd\ufffd\ufffdd\ufffd\ufffde"));
}

TEST(LibvtermHostileInput, NoOutputOrResizeBreaksTheEngine) {
    const HostileCase cases[] = {
        {"17 parameters", 5, 20, {manyParameters(17)}},
        {"200 parameters and sub-parameters",
         5,
         20,
         {manyParameters(200), "\x1b[38:2:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18m"}},
        {"string terminator cut after its escape", 5, 20, {"\x1b]2;title\x1b", "\\"}},
        {"control between the string terminator's bytes",
         5,
         20,
         {"\x1b]2;title\x1b\n\\", std::string("\x1bP$q\x1b\0\\", 7)}},
        {"repeat before any character", 5, 20, {"\x1b[5b"}},
        {"repeat of a character of width 0", 5, 20, {"\xe2\x80\x8b\x1b[5b"}},
        {"C1 control written as UTF-8",
         5,
         20,
         {std::string(40, 'a') + "\xc2\x85\xc2\x9b" + "\x1b[H" + std::string(30, '\b') + "\xc2\x85"}},
        {"cursor above the screen after fewer rows",
         10,
         20,
         {fullScreen(10) + "\x1b[H", Resize{2, 20}, "xyz\x1b[2L\x1b[M"}},
        {"saved cursor outside a smaller screen",
         20,
         40,
         {"\x1b[20;40H\x1b"
          "7",
          Resize{5, 10},
          "\x1b"
          "8xyz"}},
        {"scroll region below a smaller screen",
         20,
         20,
         {"\x1b[15;20r\x1b[16H", Resize{5, 20}, "\x1b[3S\x1b[2T\n\n\x1bM"}},
        {"wide character on a one-column screen", 3, 1, {"\xe6\xbc\xa2\xe6\xbc\xa2"}},
        {"one very large write", 5, 20, {std::string(16 * 1024 * 1024, 'a')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeLibvtermTerminalEngine(c.rows, c.columns, {});
        for (const auto& step : c.steps) {
            if (const auto* bytes = std::get_if<std::string>(&step)) {
                engine->feed(bytes->data(), bytes->size());
            } else {
                const auto size = std::get<Resize>(step);
                engine->resize(size.rows, size.columns);
            }
            const TerminalPoint cursor = engine->cursor();
            ASSERT_GE(cursor.row, 0);
            ASSERT_LT(cursor.row, engine->rows());
            ASSERT_GE(cursor.column, 0);
            ASSERT_LT(cursor.column, engine->columns());
        }
        engine->feed(QByteArray("\x18\x1b[0m\x1b[r\x1b[2J\x1b[Hok"));
        EXPECT_EQ(engine->lineText(0), QStringLiteral("ok"));
    }
}

}  // namespace
}  // namespace brimvale

