#pragma once

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One step of a focused-text exchange, the payload of a "focusedText" message: the controller
// sends "begin", "replace" and "cancel", the host answers "snapshot" and "result".
struct FocusedTextWire {
    QString op;
    QString id;                     // the exchange; replies carry the request's
    std::optional<QString> token;   // one snapshot of the field's text; a replacement names it
    std::optional<QString> status;  // outcome word of a reply ("ready", "tooLong", "stale", ...)
    std::optional<QString> text;

    friend bool operator==(const FocusedTextWire&, const FocusedTextWire&) = default;
};

// "op" and "id" written and required; the others only when present, missing or null on reading.
void to_json(nlohmann::json& value, const FocusedTextWire& wire);
void to_json(nlohmann::ordered_json& value, const FocusedTextWire& wire);
void from_json(const nlohmann::json& value, FocusedTextWire& wire);

}  // namespace brimvale
