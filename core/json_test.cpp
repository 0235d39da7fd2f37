/*
 * Exercises parsing, dumping and QString conversion through the json wrapper, comparing exact
 * output bytes and exact error sentences. Failures are turned into text by parseError and by a
 * lambda in the dump test, which return a placeholder when nothing was thrown, so a missing
 * exception shows up as a plain mismatch. Most cases feed in raw bytes, since the rules under test
 * concern byte positions, UTF-8 and zero bytes.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace brimvale {
namespace {

// Bytes must be chosen explicitly (base64 or UTF-8); through `const char*` they would be cut at
// the first zero byte.
static_assert(!std::is_constructible_v<nlohmann::json, QByteArray>);
// ordered_json is a separate instantiation of nlohmann's template, so the check on json says
// nothing about it.
static_assert(!std::is_constructible_v<nlohmann::ordered_json, QByteArray>);
// The contrast to the two checks above: a QString already has a known encoding, so it converts
// directly.
static_assert(std::is_constructible_v<nlohmann::json, QString>);

// Returns the sentence of the JsonError. An exception of another type is not caught here and fails
// the calling test.
QString parseError(const QByteArray& text) {
    try {
        (void)json::parse(text);
    } catch (const json::JsonError& error) {
        return error.message();
    }
    return QStringLiteral("(parsed)");
}

TEST(Json, ParsesDuplicateKeysKeepingTheLastValue) {
    const QByteArray text = R"({"a":1,"b":2,"a":3})";
    // A plain json object sorts its keys, so "a" comes first whatever the order of the input.
    EXPECT_EQ(json::dump(json::parse(text)), QByteArray(R"({"a":3,"b":2})"));
    // The ordered form keeps the member where the key first appeared.
    EXPECT_EQ(json::dump(json::parseOrdered(text)), QByteArray(R"({"a":3,"b":2})"));
    // Here first appearance and alphabetical order differ: "b" takes the later value 3 yet stays
    // ahead of "a". In the text above both orders give the same result.
    EXPECT_EQ(json::dump(json::parseOrdered(R"({"b":1,"a":2,"b":3})")), QByteArray(R"({"b":3,"a":2})"));
}

TEST(Json, RejectsInvalidInputWithASentence) {
    struct Case {
        QByteArray text;
        QString message;
    };
    // Positions count from 1: in "[1] x" the array fills bytes 1 to 3, the space is byte 4 and the
    // stray x is byte 5. Empty input reports byte 1. The texts with a zero byte pass their length
    // explicitly, or the QByteArray would end there. In "[1] \xff" the stray byte is also a syntax
    // error, but the UTF-8 sentence is the one expected.
    const Case cases[] = {
        {"", QStringLiteral("The data is not valid JSON (error at byte 1).")},
        {"[1] x", QStringLiteral("The data is not valid JSON (error at byte 5).")},
        {"1 2", QStringLiteral("The data is not valid JSON (error at byte 3).")},
        {"[1,]", QStringLiteral("The data is not valid JSON (error at byte 4).")},
        {"NaN", QStringLiteral("The data is not valid JSON (error at byte 1).")},
        {"/* comment */ 1", QStringLiteral("The data is not valid JSON (error at byte 1).")},
        {"{'a':1}", QStringLiteral("The data is not valid JSON (error at byte 2).")},
        // nlohmann stops at a zero byte and would ignore what follows.
        {QByteArray("{}\0{\"a\"", 7), QStringLiteral("The data is not valid JSON (error at byte 3).")},
        {QByteArray("\"a\0\"", 4), QStringLiteral("The data is not valid JSON (error at byte 3).")},
        {"\"\xff\"", QStringLiteral("The data is not valid UTF-8.")},
        {"\"\xc0\xaf\"", QStringLiteral("The data is not valid UTF-8.")},
        {"\"\xed\xa0\x80\"", QStringLiteral("The data is not valid UTF-8.")},
        {"[1] \xff", QStringLiteral("The data is not valid UTF-8.")},
        {"{\"x\":1e400}", QStringLiteral("The data holds a number too large to read.")},
        {"[-1e309]", QStringLiteral("The data holds a number too large to read.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseError(c.text), c.message) << c.text.toStdString();
        // The ordered parser must refuse the same inputs; only the exception type is compared
        // here, not its sentence.
        EXPECT_THROW((void)json::parseOrdered(c.text), json::JsonError) << c.text.toStdString();
    }
}

TEST(Json, RejectsEscapedLoneSurrogates) {
    EXPECT_THROW((void)json::parse(R"(["\ud800"])"), json::JsonError);
    // Both halves are present but in the wrong order, low before high, so they form no pair.
    EXPECT_THROW((void)json::parse(R"(["\udc00\ud800"])"), json::JsonError);
    // A proper pair is joined into one character: D83D and DE00 give U+1F600, which is four bytes
    // in UTF-8.
    EXPECT_EQ(json::parse(R"("\ud83d\ude00")").get<std::string>(), "\xF0\x9F\x98\x80");
}

TEST(Json, LimitsNestingDepthButNotBracketsInsideStrings) {
    // nested(3) gives "[[[]]]": valid JSON whose depth equals the argument.
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_NO_THROW((void)json::parse(nested(json::kMaxDepth)));
    // The sentence spells out 512, so this text has to change together with kMaxDepth.
    EXPECT_EQ(parseError(nested(json::kMaxDepth + 1)),
              QStringLiteral("The data is nested more than 512 levels deep."));
    // A quote escaped inside a string does not end it, so the brackets after it stay text.
    const QByteArray inString = "[\"\\\"" + QByteArray(2000, '[') + "\"]";
    // The string holds the unescaped quote and the 2000 brackets, hence 2001 characters. Its real
    // nesting depth is 1.
    EXPECT_EQ(json::parse(inString)[0].get<std::string>().size(), 2001u);
    // Far too deep for the stack if it were parsed or dumped recursively.
    EXPECT_THROW((void)json::parse(nested(1'000'000)), json::JsonError);
}

TEST(Json, SkipsALeadingByteOrderMark) {
    // The three bytes EF BB BF come before the opening brace and must not count as content.
    EXPECT_EQ(json::parse("\xEF\xBB\xBF{\"a\":1}")["a"], 1);
}

TEST(Json, KeepsSixtyFourBitIntegersExact) {
    // The edges of both integer types: the largest unsigned value, one past the signed maximum,
    // the signed minimum and the signed maximum. A detour through double would show, for example
    // by rounding 9223372036854775807 up to 9223372036854775808.
    const QByteArray text =
        "[18446744073709551615,9223372036854775808,-9223372036854775808,9223372036854775807]";
    EXPECT_EQ(json::dump(json::parse(text)), text);
    EXPECT_EQ(json::parse(text)[0].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
}

TEST(Json, DumpsCompactUtf8AndPrettyWithTwoSpaces) {
    // The ordered form writes members as they were inserted; a plain json would put "empty" before
    // "list" and "name".
    nlohmann::ordered_json value;
    value["name"] = QStringLiteral("Caf\u00e9 \U0001F600");
    // The braces make an array, because their elements are not all pairs that begin with a string.
    value["list"] = {1, 2.5, nullptr, true};
    // A new member is null until assigned, so the empty object has to be made explicitly.
    value["empty"] = nlohmann::ordered_json::object();
    EXPECT_EQ(
        json::dump(value),
        QByteArray("{\"name\":\"Caf\xC3\xA9 \xF0\x9F\x98\x80\",\"list\":[1,2.5,null,true],\"empty\":{}}"));
    // The empty object stays "{}" on one line in the pretty form too, and no newline follows the
    // last brace.
    EXPECT_EQ(json::dumpPretty(value), QByteArray("{\n"
                                                  "  \"name\": \"Caf\xC3\xA9 \xF0\x9F\x98\x80\",\n"
                                                  "  \"list\": [\n"
                                                  "    1,\n"
                                                  "    2.5,\n"
                                                  "    null,\n"
                                                  "    true\n"
                                                  "  ],\n"
                                                  "  \"empty\": {}\n"
                                                  "}"));
}

TEST(Json, DumpRejectsInvalidUtf8AndNonFiniteNumbers) {
    const QString badText = QStringLiteral("The JSON value holds text that is not valid UTF-8.");
    const QString badNumber = QStringLiteral("The JSON value holds a number that is not finite.");
    // Takes any value type, so json and ordered_json go through the same check.
    const auto dumpError = [](const auto& value) {
        try {
            (void)json::dump(value);
            (void)json::dumpPretty(value);
        } catch (const json::JsonError& error) {
            return error.message();
        }
        return QStringLiteral("(dumped)");
    };

    nlohmann::json nested;
    // The bad byte sits in an array inside two objects, so looking at the top level alone would
    // miss it.
    nested["outer"]["list"] = {1, std::string("ok \xff")};
    EXPECT_EQ(dumpError(nested), badText);
    nlohmann::ordered_json key;
    // A lead byte without its continuation, used as a key: member names have to be valid UTF-8 as
    // well as values.
    key[std::string("\xc3")] = 1;
    EXPECT_EQ(dumpError(key), badText);

    for (const double number :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        nlohmann::json deep;
        // Indexing turns null into the container it needs, which builds {"a":[{"b":number}]}.
        deep["a"][0]["b"] = number;
        EXPECT_EQ(dumpError(deep), badNumber);
        // The same number as the whole document, with no container around it.
        EXPECT_EQ(dumpError(nlohmann::ordered_json(number)), badNumber);
    }
}

TEST(Json, ConvertsQStringAsUtf8BothWays) {
    // Covers UTF-8 lengths of two, three and four bytes, the last from a surrogate pair in the
    // QString. The quotes make the trip through dump and parse depend on escaping.
    const QString text = QStringLiteral("\u00e9\u2713\U0001F600 \"quoted\"");
    const nlohmann::json value = text;
    EXPECT_EQ(value.get<std::string>(), "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80 \"quoted\"");
    EXPECT_EQ(value.get<QString>(), text);
    EXPECT_EQ(json::parse(json::dump(value)).get<QString>(), text);

    try {
        (void)nlohmann::json(42).get<QString>();
        // Reached only when the conversion returned instead of throwing.
        FAIL() << "a number read as a QString";
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The value must be a string."));
    }
}

}  // namespace
}  // namespace brimvale
