#pragma once

#include "downloads/model/download_item.h"

#include <QByteArray>
#include <QUrl>

namespace brimvale {

// The user's downloads settings.
struct DownloadSettings {
    QUrl destination = defaultDestination();
    int maxConcurrent = 3;  // 1...8
    int connections = 6;    // 1...16
    bool stopSeeding = true;
    VideoDownloadQuality videoQuality = VideoDownloadQuality::best;

    // The user's downloads folder (XDG), else ~/Downloads, as a folder URL.
    static QUrl defaultDestination();

    // Compact JSON with all five keys in field order.
    QByteArray toJson() const;
    // Missing keys take their defaults, numbers are clamped; a value of the wrong type or an
    // unknown quality throws JsonError (callers then use the defaults as a whole).
    static DownloadSettings fromJson(const QByteArray& bytes);

    bool operator==(const DownloadSettings&) const = default;
};

}  // namespace brimvale
