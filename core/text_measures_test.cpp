/*
 * Checks the four length counts, the strict UTF-8 check and the truncation functions against
 * hand-worked numbers. Tables pair an input with its expected result, and a loop feeds each row
 * through the functions and streams the row's text, reason or limit, so that a failure names its
 * row. The validator is also run over whole ranges of byte sequences, where only the number
 * accepted is compared. The tests share no state and can run in any order.
 */
#include "core/text_measures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace brimvale {
namespace {

QString loneSurrogateThenA() {
    QString text;
    text.append(QChar(0xD800));
    text.append(QLatin1Char('a'));
    return text;
}

TEST(TextMeasures, CountsEachWayOfMeasuringText) {
    struct Case {
        QString text;
        qsizetype utf16, scalars, graphemes, utf8;
    };
    // The family row has three emoji of two units and four bytes, and two joiners of one unit and
    // three bytes: 3 * 2 + 2 = 8 units, 5 scalars, 3 * 4 + 2 * 3 = 18 bytes. Regional indicators
    // pair up from the left, so five of them give two flags and one left over, 3 graphemes.
    const Case cases[] = {
        {QString(), 0, 0, 0, 0},
        {QStringLiteral("abc"), 3, 3, 3, 3},
        {QStringLiteral("\u00e9"), 1, 1, 1, 2},
        {QStringLiteral("e\u0301"), 2, 2, 1, 3},
        {QStringLiteral("\u20ac"), 1, 1, 1, 3},
        {QStringLiteral("\U0001F600"), 2, 1, 1, 4},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 8, 5, 1, 18},
        {QStringLiteral("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"), 8, 4, 2, 16},
        {QStringLiteral("\U0001F44D\U0001F3FD"), 4, 2, 1, 8},
        {QStringLiteral("\U0001F467\U0001F1EB\U0001F1F7\U0001F1E9"), 8, 4, 3, 16},
        {QStringLiteral("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE"), 10, 5, 3, 20},
        {QStringLiteral("\U0001F600\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\u0301"), 11, 6, 3, 22},
        {QStringLiteral("\r\n"), 2, 2, 1, 2},
        {loneSurrogateThenA(), 2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::utf16Length(c.text), c.utf16) << c.text.toStdString();
        EXPECT_EQ(text::scalarCount(c.text), c.scalars) << c.text.toStdString();
        EXPECT_EQ(text::graphemeCount(c.text), c.graphemes) << c.text.toStdString();
        EXPECT_EQ(text::utf8Length(c.text), c.utf8) << c.text.toStdString();
        // Ties the count to Qt's own encoder too, so a mistyped number in the utf8 column cannot
        // satisfy both checks.
        EXPECT_EQ(text::utf8Length(c.text), c.text.toUtf8().size()) << c.text.toStdString();
    }
}

TEST(TextMeasures, ValidatesUtf8Strictly) {
    struct Case {
        QByteArray bytes;
        bool valid;
        const char* why;
    };
    // Rows sit on both sides of each limit: after ED the second byte may go up to 9F but not A0,
    // after F4 up to 8F but not 90. A row given as a plain literal ends at its first zero byte,
    // which is why the last one passes its length.
    const Case cases[] = {
        {"", true, "empty"},
        {"plain", true, "ASCII"},
        {"\xC3\xA9", true, "two bytes"},
        {"\xED\x9F\xBF", true, "U+D7FF, just below the surrogates"},
        {"\xEE\x80\x80", true, "U+E000, just above the surrogates"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\xC0\xAF", false, "overlong two bytes"},
        {"\xC1\xBF", false, "overlong two bytes, highest"},
        {"\xE0\x80\xAF", false, "overlong three bytes"},
        {"\xF0\x80\x80\xAF", false, "overlong four bytes"},
        {"\xED\xA0\x80", false, "U+D800"},
        {"\xED\xBF\xBF", false, "U+DFFF"},
        {"\xF4\x90\x80\x80", false, "U+110000"},
        {"\xF5\x80\x80\x80", false, "lead byte F5"},
        {"\xFF", false, "FF"},
        {"\x80", false, "continuation without lead"},
        {"a\xE2\x82", false, "truncated at the end"},
        {"\xE2\x82x", false, "ASCII inside a sequence"},
        {QByteArray("a\0b", 3), true, "a zero byte is a valid scalar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::isValidUtf8(c.bytes), c.valid) << c.why;
    }
}

// Counts of valid sequences that follow from RFC 3629 alone: 1,920 two-byte scalars
// (U+0080..U+07FF), 61,440 three-byte ones (U+0800..U+FFFF without 2,048 surrogates) and
// 1,048,576 four-byte ones (U+10000..U+10FFFF).
TEST(TextMeasures, AcceptsExactlyTheValidSequencesOfEveryLength) {
    std::array<char, 4> buffer{};
    int twoBytes = 0;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            buffer = {static_cast<char>(a), static_cast<char>(b)};
            twoBytes += text::isValidUtf8(QByteArrayView(buffer.data(), 2)) ? 1 : 0;
        }
    }
    // Two bytes are valid either as two ASCII characters or as one two-byte scalar: 16,384 + 1,920
    // = 18,304.
    EXPECT_EQ(twoBytes, 128 * 128 + 1920);

    int threeBytes = 0;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 256; ++c) {
                buffer = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                threeBytes += text::isValidUtf8(QByteArrayView(buffer.data(), 3)) ? 1 : 0;
            }
        }
    }
    // The middle term is one ASCII byte beside one two-byte scalar, doubled because the ASCII byte
    // may come first or last.
    EXPECT_EQ(threeBytes, 128 * 128 * 128 + 2 * 128 * 1920 + 61440);

    int fourBytes = 0;
    // Trying all 2^32 inputs would take too long, so only leads from F0 with true continuation
    // bytes are tried, 16 * 64^3 = 4,194,304 calls. Of these F0 should give 196,608, F1 to F3
    // 786,432 and F4 65,536, together 0x100000.
    for (int a = 0xF0; a < 0x100; ++a) {
        for (int b = 0x80; b < 0xC0; ++b) {
            for (int c = 0x80; c < 0xC0; ++c) {
                for (int d = 0x80; d < 0xC0; ++d) {
                    buffer = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                              static_cast<char>(d)};
                    fourBytes += text::isValidUtf8(QByteArrayView(buffer.data(), 4)) ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(fourBytes, 0x100000);
}

TEST(TextMeasures, TruncatesToUtf8BytesWithoutSplittingAScalar) {
    const QString text = QStringLiteral("a\u00e9\u20ac\U0001F600");  // 1 + 2 + 3 + 4 bytes
    // The index is the byte limit. The scalars end at bytes 1, 3, 6 and 10, so limits 6 to 9 give
    // the same text and the emoji appears only at 10.
    const QString expected[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("a"),
        QStringLiteral("a\u00e9"),
        QStringLiteral("a\u00e9"),
        QStringLiteral("a\u00e9"),
        QStringLiteral("a\u00e9\u20ac"),
        QStringLiteral("a\u00e9\u20ac"),
        QStringLiteral("a\u00e9\u20ac"),
        QStringLiteral("a\u00e9\u20ac"),
        text,
        text,
    };
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype limit = 0; limit < qsizetype(std::size(expected)); ++limit) {
        EXPECT_EQ(text::truncatedToUtf8Bytes(text, limit), expected[limit]) << limit;
        EXPECT_EQ(text::truncatedUtf8(utf8, limit), expected[limit].toUtf8()) << limit;
    }
    // A negative limit gives an empty result, as 0 does.
    EXPECT_EQ(text::truncatedUtf8(utf8, -1), QByteArray());
}

TEST(TextMeasures, TruncatesToGraphemeClusters) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Four clusters: the accented e, the x, the family and the flag. A limit of 3 therefore keeps
    // 2 + 1 + 8 = 11 UTF-16 units, and a limit above 4 returns the whole text.
    const QString text = QStringLiteral("e\u0301x") + family + QStringLiteral("\U0001F1EB\U0001F1F7");
    EXPECT_EQ(text::truncatedToGraphemes(text, 0), QString());
    EXPECT_EQ(text::truncatedToGraphemes(text, 1), QStringLiteral("e\u0301"));
    EXPECT_EQ(text::truncatedToGraphemes(text, 3), QStringLiteral("e\u0301x") + family);
    EXPECT_EQ(text::truncatedToGraphemes(text, 4), text);
    EXPECT_EQ(text::truncatedToGraphemes(text, 100), text);
}

}  // namespace
}  // namespace brimvale
