/*
 * Feeds raw bytes to readDelimitedText and compares the rows, the chosen separator or the refusal
 * sentence. Tables of cases cover decoding, quoting and the choice of separator, and the last test
 * pins the column limit from both sides. A small helper builds the expected rows from UTF-8
 * literals.
 */
#include "canvas/delimited_text.h"

#include "core/error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Rows = std::vector<std::vector<QString>>;

// Cells go through fromUtf8, so expected text outside ASCII must be UTF-8 in the literal.
Rows rows(std::initializer_list<std::initializer_list<const char*>> cells) {
    Rows result;
    for (const auto& row : cells) {
        std::vector<QString>& fields = result.emplace_back();
        for (const char* cell : row) {
            fields.push_back(QString::fromUtf8(cell));
        }
    }
    return result;
}

TEST(DelimitedText, ReadsTheFieldsSpreadsheetProgramsWrite) {
    struct Case {
        QByteArray bytes;
        bool tabFirst;
        Rows rows;
        char16_t separator;
        const char* why;
    };
    // The separator follows from counting equal records. In the semicolon case `;` cuts all three
    // records into 3 fields (fit 3), while `,` gives 1, 2 and 1 fields (fit 1). In the two tie
    // cases comma and tab both reach fit 2, and only a greater fit replaces an earlier candidate,
    // so the order set by `tabFirst` decides. With one column or no text every fit is 0 and the
    // first candidate stands. The UTF-16 case passes its length because a plain literal would end
    // at the first zero byte.
    const Case cases[] = {
        {"Name,Price\nApples,3\n", false, rows({{"Name", "Price"}, {"Apples", "3"}}), u',',
         "plain, last line ended"},
        {"\xEF\xBB\xBFName,Price\r\nÄpfel,3", false, rows({{"Name", "Price"}, {"Äpfel", "3"}}), u',',
         "a byte-order mark is no part of the first cell; CRLF ends records"},
        {"a,\"b, c\",\"say \"\"hi\"\"\"\n\"two\nlines\",x,\"\"\n", false,
         rows({{"a", "b, c", "say \"hi\""}, {"two\nlines", "x", ""}}), u',',
         "quotes hold separators, doubled quotes and line breaks"},
        {"Name;Price;Note\nApples;3,5;ripe\nPears;4;\n", false,
         rows({{"Name", "Price", "Note"}, {"Apples", "3,5", "ripe"}, {"Pears", "4", ""}}), u';',
         "semicolons, as where the comma is the decimal mark"},
        {"Name\tNote\nApples\tred, round\n", false, rows({{"Name", "Note"}, {"Apples", "red, round"}}), u'\t',
         "tabs in a .csv, commas inside the text"},
        {"a,b\tc\nd,e\tf\n", true, rows({{"a,b", "c"}, {"d,e", "f"}}), u'\t',
         "a tie goes to the tab in a .tsv"},
        {"a,b\tc\nd,e\tf\n", false, rows({{"a", "b\tc"}, {"d", "e\tf"}}), u',', "and to the comma in a .csv"},
        {"one\ntwo\n", false, rows({{"one"}, {"two"}}), u',', "a single column"},
        {"a,b\n\nc,d\r", false, rows({{"a", "b"}, {""}, {"c", "d"}}), u',',
         "an empty line is an empty row; a bare CR ends a record"},
        {"5 \"in\",x\n\"q\"tail,y\n\"open,z\n", false,
         rows({{"5 \"in\"", "x"}, {"qtail", "y"}, {"open,z\n"}}), u',',
         "quotes as spreadsheet programs read them when they are not RFC 4180's"},
        {"=SUM(A1:A2),2\n", false, rows({{"=SUM(A1:A2)", "2"}}), u',', "a formula is text"},
        {QByteArray("\xFF\xFE"
                    "a\0,\0b\0\n\0",
                    10),
         false, rows({{"a", "b"}}), u',', "UTF-16 with its mark"},
        {"", false, Rows{}, u',', "an empty file"},
    };
    for (const Case& c : cases) {
        const DelimitedText text = readDelimitedText(c.bytes, c.tabFirst);
        EXPECT_EQ(text.rows, c.rows) << c.why;
        EXPECT_EQ(text.separator, QChar(c.separator)) << c.why;
    }
}

TEST(DelimitedText, TextThatIsNotUtf8IsRefusedWithASentence) {
    // Neither input has a mark, so both are decoded as UTF-8. E9 opens a three-byte sequence but a
    // comma follows, and C3 opens a two-byte one but a newline follows.
    for (const QByteArray& bytes : {QByteArray("Caf\xE9,3\n"), QByteArray("ok,\xC3\n")}) {
        try {
            readDelimitedText(bytes, false);
            // Reached only when nothing was thrown; hex keeps the invalid bytes readable in the
            // failure message.
            ADD_FAILURE() << bytes.toHex().toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("This file could not be read: it is not text in UTF-8."));
        }
    }
}

// A surrogate without its other half is no character: a sheet read with it could not be saved as
// it was read (UTF-8 has no form for it), so the table is refused as text that is no text.
TEST(DelimitedText, Utf16WithAHalfCharacterIsRefusedWithASentence) {
    // The leading mark selects UTF-16 and with it the other sentence. The literals are split after
    // a hex escape because a following `a` or `b` would be taken as more hex digits.
    const QByteArray cases[] = {
        QByteArray("\xFF\xFE" "a\0,\0\xFF\xDB" "b\0\n\0", 10),  // a high half before a letter
        QByteArray("\xFF\xFE" "a\0,\0\x00\xDC", 8),               // a low half alone
        QByteArray("\xFE\xFF" "\0a\0,\xD8\x3D", 8),               // a high half at the end, big-endian
        QByteArray("\xFF\xFE\x01\xFF\xFF\xFF\xFF\x01\x00\x00\x08\xFF\xFF\xDB\x00\x00", 16),
    };
    for (const QByteArray& bytes : cases) {
        try {
            readDelimitedText(bytes, false);
            ADD_FAILURE() << bytes.toHex().toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("This file could not be read: it is not text in UTF-16."));
        }
    }
    // A whole pair is one character, read as it is.
    const DelimitedText text =
        readDelimitedText(QByteArray("\xFF\xFE" "a\0,\0\x3D\xD8\x00\xDE\n\0", 12), false);
    // The surrogate pair D83D DE00 and the four UTF-8 bytes here are the same character, so both
    // sides hold the same two QChars.
    EXPECT_EQ(text.rows, rows({{"a", "\xF0\x9F\x98\x80"}}));
}

TEST(DelimitedText, MoreColumnsThanASheetHoldsAreRefused) {
    // Fields outnumber separators by one: 16,384 commas make 16,385 fields, one too many, while
    // 16,383 commas make exactly the 16,384 allowed.
    const QByteArray wide = QByteArray(kMaxSheetColumns, ',');
    EXPECT_THROW(readDelimitedText(wide, false), Error);
    EXPECT_EQ(readDelimitedText(QByteArray(kMaxSheetColumns - 1, ','), false).rows.front().size(),
              static_cast<std::size_t>(kMaxSheetColumns));
}

}  // namespace
}  // namespace brimvale
