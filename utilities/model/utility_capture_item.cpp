#include "utilities/model/utility_capture_item.h"

#include "core/dates.h"
#include "core/json_dates.h"
#include "core/json_reader.h"

#include <nlohmann/json.hpp>

namespace brimvale {

void to_json(nlohmann::json& json, const UtilityCaptureItem& item) {
    json = nlohmann::json{{"id", item.id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
                          {"kind", rawValueOf(item.kind).toStdString()},
                          {"createdAt", dates::toReferenceSeconds(item.createdAt)},
                          {"url", item.url.toString(QUrl::FullyEncoded).toStdString()},
                          {"pixelWidth", item.pixelWidth},
                          {"pixelHeight", item.pixelHeight}};
    if (item.duration) {
        json["duration"] = *item.duration;
    }
    if (item.fileRevision) {
        json["fileRevision"] = item.fileRevision->toStdString();
    }
}

void from_json(const nlohmann::json& json, UtilityCaptureItem& item) {
    json::requireObject(json, "");
    const QString id = json::required<QString>(json, "id");
    item.id = QUuid::fromString(id);
    if (item.id.isNull() || id.size() != 36) {
        throw json::JsonError("id", QStringLiteral("is not a UUID."));
    }
    const auto kind = utilityMediaKindFromRawValue(json::required<QString>(json, "kind"));
    if (!kind) {
        throw json::JsonError("kind", QStringLiteral("is not a capture kind."));
    }
    item.kind = *kind;
    item.createdAt = json::readReferenceDate(json::requiredMember(json, "createdAt"), "createdAt");
    const QString url = json::required<QString>(json, "url");
    item.url = QUrl(url, QUrl::StrictMode);
    if (url.isEmpty() || !item.url.isValid()) {
        throw json::JsonError("url", QStringLiteral("is not a valid URL."));
    }
    item.pixelWidth = json::required<std::int64_t>(json, "pixelWidth");
    item.pixelHeight = json::required<std::int64_t>(json, "pixelHeight");
    item.duration = json::optional<double>(json, "duration");
    item.fileRevision = json::optional<QString>(json, "fileRevision");
}

}  // namespace brimvale
