#pragma once

#include "utilities/model/recording_types.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace brimvale {

// One saved screenshot or recording of the capture history.
struct UtilityCaptureItem {
    QUuid id;
    UtilityMediaKind kind = UtilityMediaKind::screenshot;
    QDateTime createdAt;
    QUrl url;  // a file URL
    std::int64_t pixelWidth = 0;  // 0 when unknown
    std::int64_t pixelHeight = 0;
    std::optional<double> duration;  // seconds, recordings only
    // The state of the file this entry describes, set and compared by the capture history.
    std::optional<QString> fileRevision;

    friend bool operator==(const UtilityCaptureItem&, const UtilityCaptureItem&) = default;
};

// The stored form: "id" upper-case, "createdAt" seconds since 2001-01-01 UTC, "url" the absolute
// URL text; "duration" and "fileRevision" are left out when absent.
void to_json(nlohmann::json& json, const UtilityCaptureItem& item);
// Throws JsonError for a missing required key, a wrong type, an unknown kind, or a "url" that is
// not a valid URL. A missing or null "duration" or "fileRevision" reads as absent.
void from_json(const nlohmann::json& json, UtilityCaptureItem& item);

}  // namespace brimvale
