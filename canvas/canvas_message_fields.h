#pragma once

// The fields of a tool page's message, read as the dispatcher's files all read them: a field of
// the wrong type refuses the request with the page's "not valid" sentence.
#include "notes/officefiles/canvas_store_error.h"

#include <QRegularExpression>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace brimvale::canvas_message_fields {

using nlohmann::json;

[[noreturn]] inline void refuseRequest() {
    throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
}

inline QString requiredString(const json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) {
        refuseRequest();
    }
    return QString::fromStdString(found->get<std::string>());
}

inline std::optional<QString> optionalString(const json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

inline bool validExtension(const QString& extension) {
    static const QRegularExpression rule(QStringLiteral("^[a-z0-9]{1,10}$"));
    return rule.match(extension).hasMatch();
}

}  // namespace brimvale::canvas_message_fields
