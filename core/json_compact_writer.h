#pragma once

#include <QByteArray>

#include <string>

#include <nlohmann/json.hpp>

namespace brimvale::json::detail {

// Appends the bytes `value.dump()` gives with no indentation, characters above ASCII as they are
// and strict UTF-8: nlohmann writes a string a character at a time through its UTF-8 decoder, a
// few nanoseconds a byte, which is most of the cost of a message carrying 43,692 characters of
// Base64. Plain ASCII strings are copied here; every other string and every scalar is written by
// nlohmann itself, so the text stays the same byte for byte. Throws nlohmann's type_error for a
// string that is not valid UTF-8, as dump() does.
// Written straight into the payload, which is made large enough first: a chunk's 43,692
// characters are copied once, not again as the text grows and into a QByteArray after.
void writeCompact(const nlohmann::json& value, QByteArray& out);
void writeCompact(const nlohmann::ordered_json& value, QByteArray& out);

}  // namespace brimvale::json::detail
