/*
 * Converts the downloads settings to JSON bytes and back, and works out the default destination.
 * Reading starts from a default-constructed value and overwrites what the JSON supplies, so an
 * object with only some of the keys is enough.
 */
#include "downloads/store/download_settings.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace brimvale {

QUrl DownloadSettings::defaultDestination() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) {
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    }
    // The slash at the end makes the URL name a folder: a relative address resolved against it
    // lands inside the folder instead of replacing its last segment.
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return QUrl::fromLocalFile(folder);
}

QByteArray DownloadSettings::toJson() const {
    nlohmann::ordered_json value;
    // Fully encoded, a space becomes %20, which the strict parse in fromJson() accepts.
    value["destination"] = destination.toString(QUrl::FullyEncoded);
    value["maxConcurrent"] = maxConcurrent;
    value["connections"] = connections;
    value["stopSeeding"] = stopSeeding;
    value["videoQuality"] = rawValue(videoQuality);
    return json::dump(value);
}

DownloadSettings DownloadSettings::fromJson(const QByteArray& bytes) {
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, "");
    DownloadSettings settings;
    if (const auto destination = json::optional<QString>(value, "destination")) {
        // A URL without a scheme counts as relative, so a plain path such as "/home/ann" is
        // refused too.
        const QUrl url(*destination, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            throw json::JsonError("destination", QStringLiteral("must be an absolute address."));
        }
        settings.destination = url;
    }
    if (const auto count = json::optional<int>(value, "maxConcurrent")) {
        // 0 becomes 1 and 20 becomes 8.
        settings.maxConcurrent = std::clamp(*count, 1, 8);
    }
    if (const auto count = json::optional<int>(value, "connections")) {
        settings.connections = std::clamp(*count, 1, 16);
    }
    // Repeats the member's default; change both together.
    settings.stopSeeding = json::optional<bool>(value, "stopSeeding").value_or(true);
    if (const auto quality = json::optional<QString>(value, "videoQuality")) {
        const std::optional<VideoDownloadQuality> known = videoQualityFromRaw(*quality);
        if (!known) {
            throw json::JsonError("videoQuality", QStringLiteral("is not a known quality."));
        }
        settings.videoQuality = *known;
    }
    return settings;
}

}  // namespace brimvale
