#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace brimvale::json::detail {

// Appends the bytes `value.dump()` gives with no indentation, characters above ASCII as they are
// and strict UTF-8: nlohmann writes a string a character at a time through its UTF-8 decoder, a
// few nanoseconds a byte, which is most of the cost of a message carrying 43,692 characters of
// Base64. Plain ASCII strings are copied here; every other string and every scalar is written by
// nlohmann itself, so the text stays the same byte for byte. Throws nlohmann's type_error for a
// string that is not valid UTF-8, as dump() does.
void writeCompact(const nlohmann::json& value, std::string& out);
void writeCompact(const nlohmann::ordered_json& value, std::string& out);

}  // namespace brimvale::json::detail
