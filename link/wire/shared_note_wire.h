#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One step of the shared-text exchange, the payload of a "sharedNote" message. Which operations
// exist and what each carries belong to the shared-text feature; decoding checks JSON types only.
struct SharedNoteWire {
    QString op;
    QString id;
    std::optional<std::int64_t> clock;
    std::optional<QString> author;
    std::optional<std::int64_t> savedAt;  // milliseconds since 1970
    std::optional<std::int64_t> size;     // UTF-8 bytes of the whole text
    std::optional<QString> hash;          // lowercase hex SHA-256 of the whole text
    std::optional<std::int64_t> offset;
    std::optional<QString> data;  // one piece, standard Base64
    std::optional<QString> revision;
    std::optional<QString> error;
    std::optional<QString> mode;

    friend bool operator==(const SharedNoteWire&, const SharedNoteWire&) = default;
};

// "op" and "id" always written, the others only when present, never as null. Unknown keys are
// ignored; a wrong JSON type throws json::JsonError.
void to_json(nlohmann::json& value, const SharedNoteWire& wire);
void to_json(nlohmann::ordered_json& value, const SharedNoteWire& wire);
void from_json(const nlohmann::json& value, SharedNoteWire& wire);

}  // namespace brimvale
