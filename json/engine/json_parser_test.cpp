#include "json/engine/json_document.h"

#include "core/error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = JSONParseError::Kind;

JSONParseError errorOf(std::string_view text) {
    auto result = JSONDocument::parse(text);
    if (!std::holds_alternative<JSONParseError>(result)) {
        ADD_FAILURE() << "parsed: " << text;
        return {};
    }
    return std::get<JSONParseError>(result);
}

JSONDocument documentOf(std::string_view text) {
    auto result = JSONDocument::parse(text);
    if (!std::holds_alternative<JSONDocument>(result)) {
        ADD_FAILURE() << "failed: " << text << ": " << std::get<JSONParseError>(result).message().toStdString();
        return {};
    }
    return std::get<JSONDocument>(std::move(result));
}

struct ErrorCase {
    const char* text;
    Kind kind;
    qint64 byteOffset;
    qint64 byteLength;
    const char* sentence;
};

// Every kind with the sentence a user reads and the bytes it covers.
const ErrorCase kErrorCases[] = {
    {"[1", Kind::unexpectedEnd, 2, 0, "Unexpected end of input; expected ']'."},
    {"{\"a\"", Kind::unexpectedEnd, 4, 0, "Unexpected end of input; expected ':'."},
    {"{\"a\":1,", Kind::unexpectedEnd, 7, 0, "Unexpected end of input; expected '\"'."},
    {"[:]", Kind::expectedValue, 1, 1, "Expected a value but found ':'."},
    {"[\xC2\xA0]", Kind::expectedValue, 1, 2, "Expected a value but found U+00A0."},
    // A byte-order mark inside the text is named, not shown as an invisible character.
    {"[\xEF\xBB\xBF" "1]", Kind::expectedValue, 1, 3, "Expected a value but found U+FEFF."},
    {"{\"a\":1,\xEF\xBB\xBF}", Kind::expectedKey, 7, 3, "Expected a double-quoted key but found U+FEFF."},
    {"{:1}", Kind::expectedKey, 1, 1, "Expected a double-quoted key but found ':'."},
    {"{\"a\":1 2}", Kind::expectedCommaOrClose, 7, 1, "Expected ',' or '}' but found '2'."},
    {"[1:]", Kind::expectedCommaOrClose, 2, 1, "Expected ',' or ']' but found ':'."},
    {"[1,]", Kind::trailingComma, 2, 1, "Trailing comma before ']' is not allowed."},
    {"[1,}", Kind::trailingComma, 2, 1, "Trailing comma before '}' is not allowed."},
    {"[1 2]", Kind::missingComma, 3, 1, "Missing comma between array elements."},
    {"[1 \"x\"]", Kind::missingComma, 3, 1, "Missing comma between array elements."},
    {"{\"a\":1 \"b\":2}", Kind::missingComma, 7, 1, "Missing comma between object members."},
    {"[}", Kind::mismatchedBracket, 1, 1, "Expected ']' but found '}'."},
    {"{\"a\":1]", Kind::mismatchedBracket, 6, 1, "Expected '}' but found ']'."},
    {"\"a\tb\"", Kind::controlCharacter, 2, 1, "Control character U+0009 must be escaped in strings."},
    {"\"\\x\"", Kind::invalidEscape, 1, 2, "Invalid escape sequence '\\x'."},
    {"\"\\\t\"", Kind::invalidEscape, 1, 2, "Invalid escape sequence '\\' + U+0009."},
    {"\"\\\xC3\xA9\"", Kind::invalidEscape, 1, 3, "Invalid escape sequence '\\\xC3\xA9'."},
    {"1.5.2", Kind::unexpectedInNumber, 3, 1, "Unexpected '.' in number."},
    {"0x10", Kind::unexpectedInNumber, 1, 1, "Unexpected 'x' in number."},
    {"1e5e", Kind::unexpectedInNumber, 3, 1, "Unexpected 'e' in number."},
    {"NaN", Kind::nonFiniteNumber, 0, 3, "NaN is not a valid JSON number."},
    {"[Infinity]", Kind::nonFiniteNumber, 1, 8, "Infinity is not a valid JSON number."},
    {"-Infinity", Kind::nonFiniteNumber, 0, 9, "-Infinity is not a valid JSON number."},
    {"[True]", Kind::literalCase, 1, 4, "JSON literals are lowercase; use true instead of True."},
    {"FALSE", Kind::literalCase, 0, 5, "JSON literals are lowercase; use false instead of FALSE."},
    {"Null", Kind::literalCase, 0, 4, "JSON literals are lowercase; use null instead of Null."},
    {"nul", Kind::invalidLiteral, 0, 3,
     "Unexpected 'nul'; expected a string, number, object, array, true, false, or null."},
    {"undefined", Kind::invalidLiteral, 0, 9,
     "Unexpected 'undefined'; expected a string, number, object, array, true, false, or null."},
    {"nan", Kind::invalidLiteral, 0, 3,
     "Unexpected 'nan'; expected a string, number, object, array, true, false, or null."},
    {"", Kind::emptyInput, 0, 0, "The input is empty."},
    {" \t\r\n ", Kind::emptyInput, 5, 0, "The input is empty."},
    {"{\"a\":", Kind::unexpectedEndExpectingValue, 5, 0, "Unexpected end of input; expected a value."},
    {"[1,", Kind::unexpectedEndExpectingValue, 3, 0, "Unexpected end of input; expected a value."},
    {"{'a':1}", Kind::singleQuotes, 1, 1, "Strings must use double quotes, not single quotes."},
    {"\xE2\x80\x9C" "a" "\xE2\x80\x9D", Kind::smartQuotes, 0, 3,
     "Curly quotes are not valid; use straight double quotes."},
    {"{a:1}", Kind::unquotedKey, 1, 1, "Object keys must be double-quoted strings."},
    {"[// x\n1]", Kind::comment, 1, 2, "Comments are not allowed in JSON."},
    {"{} /* x */", Kind::comment, 3, 2, "Comments are not allowed in JSON."},
    {"{\"a\" 1}", Kind::missingColon, 5, 1, "Missing ':' after object key."},
    {"[\"abc", Kind::unterminatedString, 1, 1, "Unterminated string; missing closing double quote."},
    {"\"a\nb\"", Kind::lineBreakInString, 2, 1,
     "Strings cannot contain line breaks; add the closing quote or write \\n."},
    {"\"\\u12\"", Kind::invalidUnicodeEscape, 1, 4, "Invalid Unicode escape; expected four hex digits after \\u."},
    {"01", Kind::leadingZero, 0, 2, "Numbers cannot have leading zeros."},
    {"-01", Kind::leadingZero, 0, 3, "Numbers cannot have leading zeros."},
    {"+1", Kind::leadingPlus, 0, 1, "Numbers cannot start with '+'."},
    {".5", Kind::leadingDecimalPoint, 0, 1, "Numbers need a digit before the decimal point."},
    {"-", Kind::missingDigitAfterMinus, 1, 0, "Expected a digit after '-'."},
    {"-x", Kind::missingDigitAfterMinus, 1, 1, "Expected a digit after '-'."},
    {"1.", Kind::missingFractionDigits, 2, 0, "Expected a digit after the decimal point."},
    {"1.e5", Kind::missingFractionDigits, 2, 1, "Expected a digit after the decimal point."},
    {"1e", Kind::missingExponentDigits, 2, 0, "Expected a digit in the exponent."},
    {"1e+", Kind::missingExponentDigits, 3, 0, "Expected a digit in the exponent."},
    {"1 2", Kind::extraData, 2, 1, "Unexpected data after the root value."},
};

TEST(JSONParser, NamesEveryKindOfFaultWithItsSentenceAndBytes) {
    bool seen[JSONParseError::kKindCount] = {};
    seen[static_cast<int>(Kind::tooDeep)] = true;  // a text of 1001 brackets: its own test below
    for (const auto& each : kErrorCases) {
        SCOPED_TRACE(each.text);
        const JSONParseError error = errorOf(each.text);
        EXPECT_EQ(error.kind, each.kind);
        EXPECT_EQ(error.byteOffset, each.byteOffset);
        EXPECT_EQ(error.byteLength, each.byteLength);
        EXPECT_EQ(error.message(), QString::fromUtf8(each.sentence));
        seen[static_cast<int>(each.kind)] = true;
    }
    for (int kind = 0; kind < JSONParseError::kKindCount; ++kind) {
        EXPECT_TRUE(seen[kind]) << "no case for kind " << kind;
    }
}

struct PlaceCase {
    const char* text;
    Kind kind;
    qint64 byteOffset, byteLength, line, column, offset, utf16Location, utf16Length;
};

TEST(JSONParser, PlacesAnErrorInLinesGraphemesAndUtf16Units) {
    const PlaceCase cases[] = {
        {"[1,]", Kind::trailingComma, 2, 1, 1, 3, 2, 2, 1},
        // An emoji is one column and two UTF-16 units.
        {"[\"\xF0\x9F\x98\x80\" x]", Kind::missingComma, 8, 1, 1, 6, 5, 6, 1},
        // CR LF is one break and one character.
        {"{\r\n\"a\" 1}", Kind::missingColon, 7, 1, 2, 5, 6, 7, 1},
        // A lone CR ends a line.
        {"[1,\r2,]", Kind::trailingComma, 5, 1, 2, 2, 5, 5, 1},
        // The byte-order mark counts three bytes but one character and one unit.
        {"\xEF\xBB\xBF[1,]", Kind::trailingComma, 5, 1, 1, 4, 3, 3, 1},
        // "e" + U+0301 is one column.
        {"[\"e\xCC\x81\",]", Kind::trailingComma, 6, 1, 1, 5, 4, 5, 1},
        // A curly quote covers three bytes and one unit.
        {"[\xE2\x80\x9C]", Kind::smartQuotes, 1, 3, 1, 2, 1, 1, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const JSONParseError error = errorOf(each.text);
        EXPECT_EQ(error.kind, each.kind);
        EXPECT_EQ(error.byteOffset, each.byteOffset);
        EXPECT_EQ(error.byteLength, each.byteLength);
        EXPECT_EQ(error.line, each.line);
        EXPECT_EQ(error.column, each.column);
        EXPECT_EQ(error.offset, each.offset);
        EXPECT_EQ(error.utf16Location, each.utf16Location);
        EXPECT_EQ(error.utf16Length, each.utf16Length);
    }
}

TEST(JSONParser, AcceptsAThousandOpenContainersAndRefusesOneMore) {
    const std::string deepest = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_EQ(documentOf(deepest).depth(), 1000);
    const std::string tooDeep = std::string(1001, '[') + std::string(1001, ']');
    const JSONParseError error = errorOf(tooDeep);
    EXPECT_EQ(error.kind, Kind::tooDeep);
    EXPECT_EQ(error.byteOffset, 1000);
    EXPECT_EQ(error.byteLength, 1);
    EXPECT_EQ(error.message(), QStringLiteral("Nesting is deeper than 1000 levels."));
}

TEST(JSONParser, DeepTextsOfOtherShapesNeverRecurse) {
    // Far more open brackets than a call stack could take: refused at the limit, quickly.
    const std::string open(5'000'000, '[');
    EXPECT_EQ(errorOf(open).kind, Kind::tooDeep);
    std::string objects;
    for (int i = 0; i < 999; ++i) {
        objects += "{\"a\":";
    }
    objects += "1";
    objects += std::string(999, '}');
    EXPECT_EQ(documentOf(objects).depth(), 999);
}

TEST(JSONParser, FoundTextIsNeverReadAsAFormat) {
    EXPECT_EQ(errorOf("[%@]").message(), QStringLiteral("Expected a value but found '%'."));
    EXPECT_EQ(errorOf("[%1]").message(), QStringLiteral("Expected a value but found '%'."));
    EXPECT_EQ(errorOf("\"\\%\"").message(), QStringLiteral("Invalid escape sequence '\\%'."));
}

TEST(JSONDocument, BuildsTheFlatTableInDocumentOrder) {
    const JSONDocument document = documentOf(R"({"a":[1,{"b":null}],"c":"x"})");
    ASSERT_EQ(document.size(), 6);
    EXPECT_EQ(document.depth(), 3);
    struct Row {
        JSONNode::Kind kind;
        const char* key;
        int index, depth, parent, childCount, end;
        const char* value;
    };
    using K = JSONNode::Kind;
    const Row rows[] = {
        {K::object, nullptr, 0, 0, -1, 2, 6, ""}, {K::array, "a", 0, 1, 0, 2, 5, ""},
        {K::number, nullptr, 0, 2, 1, 0, 3, "1"}, {K::object, nullptr, 1, 2, 1, 1, 5, ""},
        {K::null, "b", 0, 3, 3, 0, 5, "null"},    {K::string, "c", 1, 1, 0, 0, 6, "x"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const JSONNode& node = document.node(i);
        EXPECT_EQ(node.kind, rows[i].kind);
        EXPECT_EQ(node.hasKey, rows[i].key != nullptr);
        if (rows[i].key != nullptr) {
            EXPECT_EQ(document.key(i), rows[i].key);
        }
        EXPECT_EQ(node.index, rows[i].index);
        EXPECT_EQ(node.depth, rows[i].depth);
        EXPECT_EQ(node.parent, rows[i].parent);
        EXPECT_EQ(node.childCount, rows[i].childCount);
        EXPECT_EQ(node.end, rows[i].end);
        EXPECT_EQ(document.value(i), rows[i].value);
    }
    EXPECT_EQ(document.childIndices(0), (std::vector<int>{1, 5}));
    EXPECT_EQ(document.childIndices(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(documentOf("5").depth(), 0);
    EXPECT_EQ(documentOf("[]").depth(), 1);
    EXPECT_EQ(documentOf("[]").node(0).end, 1);
}

TEST(JSONDocument, KeepsTokensDuplicatesAndLoneSurrogatesAsWritten) {
    const JSONDocument document =
        documentOf(R"({"a":1,"a":2,"n":[123456789012345678901234567890.50,1.50,-0,1E+3],"s":"\ud800\u0041","p":"\ud83d\ude00","\udc00":0})");
    EXPECT_EQ(document.key(1), "a");
    EXPECT_EQ(document.key(2), "a");
    EXPECT_EQ(document.node(2).index, 1);
    EXPECT_EQ(document.value(4), "123456789012345678901234567890.50");
    EXPECT_EQ(document.value(5), "1.50");
    EXPECT_EQ(document.value(6), "-0");
    EXPECT_EQ(document.value(7), "1E+3");
    EXPECT_EQ(document.value(8), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(document.literals().at(8), R"("\ud800\u0041")");
    EXPECT_EQ(document.value(9), "\xF0\x9F\x98\x80");
    EXPECT_FALSE(document.literals().contains(9));
    EXPECT_EQ(document.keyLiterals().at(10), R"("\udc00")");
}

TEST(JSONDocument, StopsWhenItsJobIsCancelled) {
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) {
        big += "1,";
    }
    big += "1]";
    CancellationSource source;
    source.cancel();
    const CancellationToken token = source.token();
    EXPECT_THROW(JSONDocument::parse(big, &token), CancellationError);
}

}  // namespace
}  // namespace brimvale
