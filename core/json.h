#pragma once

#include "core/json_error.h"
#include "core/json_qt.h"

#include <QByteArray>

#include <optional>

#include <nlohmann/json.hpp>

// The boundary between JSON text and JSON values. Every way in or out of text goes through here
// so that invalid input is always a JsonError (see core/json_error.h for the sentences) and never
// a nlohmann exception or a silently altered value. Typed reading of values: core/json_reader.h.
namespace brimvale::json {

// Deeper input is rejected before parsing: writing and comparing values recurses once per level.
inline constexpr int kMaxDepth = 512;

// Parses one JSON text encoded in UTF-8. Throws JsonError for invalid JSON, invalid UTF-8 (also
// inside strings, and lone surrogates written as "\ud800"), anything but whitespace after the
// value (a zero byte included), and nesting deeper than kMaxDepth. A leading UTF-8 byte order
// mark is skipped. When an object repeats a key, the last value wins (in parseOrdered the member
// keeps the place where the key first appeared).
nlohmann::json parse(const QByteArray& utf8);
nlohmann::ordered_json parseOrdered(const QByteArray& utf8);

// Compact UTF-8 text: no spaces, non-ASCII characters written as they are (not as \u escapes).
// Throws JsonError when a string holds invalid UTF-8 or a number is NaN or infinite (JSON has no
// way to write either, and nlohmann would write null).
QByteArray dump(const nlohmann::json& value);
QByteArray dump(const nlohmann::ordered_json& value);

// The same with two spaces of indentation and one member or element per line.
QByteArray dumpPretty(const nlohmann::json& value);
QByteArray dumpPretty(const nlohmann::ordered_json& value);

// Writes value[key] only when the field holds a value: absent fields stay out of the object.
template <typename Json, typename T>
void writeIfPresent(Json& value, const char* key, const std::optional<T>& field) {
    if (field) {
        value[key] = *field;
    }
}

}  // namespace brimvale::json
