#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One record of a screenshot paste: the controller sends "begin", "chunk"s and "commit", the
// host answers once with "result". A record carries only the fields of its operation.
struct ScreenshotWire {
    QString op;
    QString id;                      // the transfer, a UUID text; echoed in the result
    std::optional<std::int64_t> size;    // "begin": the whole PNG file in bytes
    std::optional<std::int64_t> offset;  // "chunk": bytes the host has received so far
    std::optional<QString> data;     // "chunk": standard Base64 of the chunk
    std::optional<QString> hash;     // "commit": SHA-256 of the file, lowercase hexadecimal
    std::optional<QString> status;   // "result": "ok" or "failed"
    std::optional<QString> text;     // "result" when failed: the sentence the user reads

    static ScreenshotWire succeeded(const QString& id);
    static ScreenshotWire failed(const QString& id, const QString& sentence);

    friend bool operator==(const ScreenshotWire&, const ScreenshotWire&) = default;
};

// "op" and "id" written and required; the others only when present, missing or null on reading.
void to_json(nlohmann::json& value, const ScreenshotWire& wire);
void to_json(nlohmann::ordered_json& value, const ScreenshotWire& wire);
void from_json(const nlohmann::json& value, ScreenshotWire& wire);

}  // namespace brimvale
