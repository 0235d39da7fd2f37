/*
 * Checks that texts holding 43,692-character strings parse to the values nlohmann gives, in sorted
 * and in ordered form. One test looks at the lifted form directly, and another checks that errors
 * keep their sentence and their byte position in the original text. longBase64 makes the long
 * strings, and liftedParseError turns a thrown JsonError into text to compare.
 */
#include "core/json_long_strings.h"
#include "core/json.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The seed shifts where the twelve-character cycle starts: 'a' is 97 and 97 % 12 is 1, so that
// text begins with "B", while 'b' begins with "C". Different texts let a comparison notice two
// strings put back in each other's place.
QByteArray longBase64(char seed) {
    QByteArray text;
    for (int i = 0; i < 43'692; ++i) {
        text += "ABCxyz0189+="[(i + seed) % 12];
    }
    return text;
}

QString liftedParseError(const QByteArray& text) {
    try {
        (void)json::parse(text);
    } catch (const json::JsonError& error) {
        return error.message();
    }
    // Matches none of the expected sentences, so a text that parses by mistake fails its case.
    return QStringLiteral("(parsed)");
}

TEST(JsonLongStrings, ParsesWhatNlohmannParsesFromTheWholeText) {
    const QByteArray a = longBase64('a');
    const QByteArray b = longBase64('b');
    // What another system's encoder writes: "/" escaped, keys in another order, spaces.
    QByteArray escapedSlashes = a;
    // The cycle holds one "+" in twelve characters, so this puts 3,641 escapes into the string.
    escapedSlashes.replace("+", "\\/");
    const struct {
        QByteArray text;
        const char* why;
    } cases[] = {
        {R"({"type":"file","file":{"op":"chunk2","data":")" + a + R"(","offset":0}})", "a chunk"},
        {R"({ "file" : { "data" : ")" + escapedSlashes + R"(" , "op" : "chunk2" } , "type" : "file" })",
         "escaped slashes and spaces"},
        {"[\"" + a + "\",\"" + b + "\",{\"x\":[\"" + a + "\"]}]", "several, in arrays and objects"},
        {"{\"k\":\"" + a + "\\\"\\\\\\b\\f\\n\\r\\t\"}", "every one-character escape"},
        {"{\"k\":\"" + a + "\\u00e9\\ud83d\\ude00\"}", "\\u escapes"},
        {"{\"k\":\"" + a + "\",\"z\":\"\\u0000\"}", "an escaped zero elsewhere"},
        {"{\"" + a + "\" :1,\"v\":\"" + b + "\"}", "a long member name"},
        {"{\"d\":\"" + a + "\",\"d\":\"" + b + "\"}", "a repeated name"},
        {"{\"d\":\"" + a + "\xC3\xA9\"}", "characters above ASCII"},
    };
    for (const auto& c : cases) {
        const nlohmann::json theirs = nlohmann::json::parse(c.text.toStdString());
        EXPECT_EQ(json::parse(c.text), theirs) << c.why;
        // ordered_json compares members in their order, so this also catches a changed order,
        // which the sorted json above cannot show.
        EXPECT_EQ(json::parseOrdered(c.text), nlohmann::ordered_json::parse(c.text.toStdString())) << c.why;
    }
}

TEST(JsonLongStrings, LiftsAChunksBase64) {
    const QByteArray text = R"({"type":"file","file":{"data":")" + longBase64('a') + R"("}})";
    const json::detail::LiftedStrings lifted = json::detail::liftLongStrings(text);
    ASSERT_EQ(lifted.raw.size(), 1u);
    EXPECT_EQ(lifted.text, QByteArray(R"({"type":"file","file":{"data":"\u00000"}})"));
}

TEST(JsonLongStrings, RefusesWhatTheWholeTextWouldFailWithTheSameSentence) {
    const QByteArray a = longBase64('a');
    // Positions count from 1 in the unshortened text: {"d":" takes bytes 1 to 6 and the long
    // string 7 to 43698. The "}" after the stray comma is thus byte 43701, and a text that just
    // ends is reported one past its last byte, at 43699.
    const struct {
        QByteArray text;
        QString message;
    } cases[] = {
        {"{\"d\":\"" + a + "\",}", QStringLiteral("The data is not valid JSON (error at byte 43701).")},
        {"{\"d\":\"" + a + "\" \"e\"}", QStringLiteral("The data is not valid JSON (error at byte 43703).")},
        {"{\"d\":\"" + a + "\\x\"}", QStringLiteral("The data is not valid JSON (error at byte 43700).")},
        {"{\"d\":\"" + a + "\t\"}", QStringLiteral("The data is not valid JSON (error at byte 43699).")},
        {"{\"d\":\"" + a, QStringLiteral("The data is not valid JSON (error at byte 43699).")},
        {"{\"d\":\"" + a + "\xff\"}", QStringLiteral("The data is not valid UTF-8.")},
        {QByteArray("{\"d\":\"") + a + QByteArray("\0\"}", 3),
         QStringLiteral("The data is not valid JSON (error at byte 43699).")},
        {QByteArray("{\"d\":\"") + a + QByteArray("\\\0\"}", 4),
         QStringLiteral("The data is not valid JSON (error at byte 43700).")},
        {"[\"" + a + "\"," + QByteArray(600, '[') + QByteArray(600, ']') + "]",
         QStringLiteral("The data is nested more than 512 levels deep.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(liftedParseError(c.text).toStdString(), c.message.toStdString())
            << c.text.right(20).toStdString();
    }
}

}  // namespace
}  // namespace brimvale
