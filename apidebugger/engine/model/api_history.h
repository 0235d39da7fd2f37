#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One row of the history: a copy of the request as sent, with oversized texts emptied and
// secrets blanked, and what came of it.
struct ApiHistoryEntry {
    QUuid id = QUuid::createUuid();
    QDateTime date;
    ApiRequest request;
    std::optional<int> statusCode;
    QString summary;
    bool succeeded = false;
    std::optional<double> duration;
    std::optional<qint64> bytes;
    bool omittedLargeFields = false;

    bool operator==(const ApiHistoryEntry& other) const = default;
};

// Texts longer than this many UTF-8 bytes are not kept in the history.
inline constexpr qsizetype kApiHistoryTextLimit = 65536;

// Never fails. Blanks authentication secrets, sensitive header values and the values of query
// parameters with sensitive names (in the rows and in the address), keeping placeholder templates.
ApiHistoryEntry makeHistoryEntry(const ApiRequest& request, std::optional<int> statusCode, const QString& summary,
                                 bool succeeded, std::optional<double> duration, std::optional<qint64> bytes,
                                 const QDateTime& date);

void to_json(nlohmann::json& json, const ApiHistoryEntry& entry);
void from_json(const nlohmann::json& json, ApiHistoryEntry& entry);

// "2024-05-01T10:20:30Z": UTC to whole seconds.
QString apiDateText(const QDateTime& date);

}  // namespace brimvale
