#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale::json::detail {

// nlohmann's lexer reads a string a character at a time (about 10 ns a character): a message with
// a Base64 chunk of 43,692 characters took 0.4 ms to parse, most of a loopback round trip. So the
// long string values that need no more than JSON's one-character escapes are lifted out of the
// text before nlohmann parses it, each replaced by a short stand-in ("\u0000" and its number,
// which no input holds when these are used), read here in one pass, and put back in the parsed
// value. The parsed value is the one nlohmann gives for the whole text.
struct LiftedStrings {
    // The text with stand-ins; empty when nothing was lifted.
    QByteArray text;
    // The lifted strings' contents as they stood in the text, escapes still in them.
    std::vector<std::string_view> raw;
};

// One pass over the whole text. Also refuses, with the sentence of core/json_error.h, what
// nlohmann would take wrongly: a zero byte anywhere (nlohmann ends the input there) and nesting
// deeper than kMaxDepth (it has no limit).
LiftedStrings liftLongStrings(const QByteArray& utf8);

// Puts the lifted strings back; false when a stand-in is not found exactly once (a repeated key
// dropped one), and the text must then be parsed whole.
bool putBack(nlohmann::json& value, const LiftedStrings& lifted);
bool putBack(nlohmann::ordered_json& value, const LiftedStrings& lifted);

}  // namespace brimvale::json::detail
