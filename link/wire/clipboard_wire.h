#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One step of a clipboard exchange, the payload of a "clipboard" message. The operations and
// what each carries belong to the clipboard feature; a content transfer is a "begin" with
// `size`, "chunk"s with `offset` and `data`, and a "commit" with `hash`.
struct ClipboardWire {
    QString op;
    QString id;  // the offer or transfer; every message of one transfer carries the same
    std::optional<std::int64_t> size;    // of the whole content, in bytes
    std::optional<std::int64_t> offset;  // of the piece in `data`, in bytes
    std::optional<QString> data;         // one piece, standard Base64
    std::optional<QString> hash;         // SHA-256 of the whole content, 64 lower-case hex digits
    std::optional<QStringList> names;    // file names, for a clipboard of files

    friend bool operator==(const ClipboardWire&, const ClipboardWire&) = default;
};

// "op" and "id" written and required; the others only when present, missing or null on reading.
// Any text is accepted; the feature checks values. Throws json::JsonError.
void to_json(nlohmann::json& value, const ClipboardWire& wire);
void to_json(nlohmann::ordered_json& value, const ClipboardWire& wire);
void from_json(const nlohmann::json& value, ClipboardWire& wire);

}  // namespace brimvale
