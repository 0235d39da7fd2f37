/*
 * Compares json::dump() with nlohmann's own dump() over values chosen to reach both the copying
 * path and the fallback. Each case runs in insertion order and again with sorted members. A
 * separate test checks that invalid UTF-8 ends in a JsonError.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

// Peers compare nothing but the bytes, so the compact text must stay what nlohmann writes.
template <typename Json>
void expectTheBytesNlohmannWrites(const Json& value, const char* why) {
    // The arguments must stay those of the compact writer's fallback: no indentation, no ASCII
    // escaping and strict UTF-8.
    const std::string theirs = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    EXPECT_EQ(json::dump(value).toStdString(), theirs) << why;
}

TEST(JsonCompactWriter, WritesTheBytesNlohmannWrites) {
    const std::string base64Chunk = [] {
        std::string text;
        for (int i = 0; i < 43'692; ++i) {
            // The 13 characters repeat, so the text mixes letters, digits and the Base64 signs but
            // holds nothing that needs an escape.
            text += "ABCxyz0189+/="[i % 13];
        }
        return text;
    }();
    std::string everyByte;
    // Runs from 1 to 127. One control character is enough to send the whole string to nlohmann.
    for (int c = 1; c < 0x80; ++c) {
        everyByte += static_cast<char>(c);
    }
    const struct {
        nlohmann::ordered_json value;
        const char* why;
    } cases[] = {
        {nlohmann::ordered_json::parse(R"({"type":"file","file":{"op":"chunk2","offset":32768}})"),
         "a message"},
        {{{"data", base64Chunk}, {"batchID", std::string(64, 'e')}}, "a long Base64 string"},
        {everyByte, "every ASCII character, control characters and DEL"},
        {std::string("quote \" backslash \\ slash / tab \t newline \n") + base64Chunk,
         "escapes in a long string"},
        {{"12345678\\", "123456789\"", "1234567\n", "12345678\x7f\x01"},
         "escapes behind the last eight bytes"},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87", "characters above ASCII"},
        {{{"n\xC3\xA4me \"x\"", 1}, {"\x1f", 2}, {"", 3}}, "names with escapes, control characters and none"},
        {{nullptr, true, false, 0, -1, 2.5, 1e300, -0.0, 0.1}, "scalars"},
        {{std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::min()},
         "64-bit ends"},
        {nlohmann::ordered_json::array(
             {nlohmann::ordered_json::object(), nlohmann::ordered_json::array(), ""}),
         "empty containers and text"},
        {{{"z", {{"b", {1, {{"a", "x"}}}}}}, {"a", nlohmann::ordered_json::binary({1, 2, 3}, 7)}}, "nesting"},
    };
    // The second value comes from parsing the first one's text. A binary value is dumped as an
    // object with "bytes" and "subtype", so only the ordered form tests binary itself.
    for (const auto& c : cases) {
        expectTheBytesNlohmannWrites(c.value, c.why);
        // The unordered form writes its members sorted, as nlohmann does.
        expectTheBytesNlohmannWrites(nlohmann::json::parse(c.value.dump()), c.why);
    }
}

TEST(JsonCompactWriter, RefusesInvalidUtf8InALongString) {
    // The bad byte comes last, after 5000 plain ones, so a check that stopped early would miss it.
    const nlohmann::json value = {{"data", std::string(5000, 'A') + "\xff"}};
    EXPECT_THROW((void)json::dump(value), json::JsonError);
}

}  // namespace
}  // namespace brimvale
