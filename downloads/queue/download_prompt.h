#pragma once

#include "downloads/model/download_item.h"

#include <QString>
#include <QUuid>

namespace brimvale {

// The one question the downloads page asks at a time: which files of a scanned page, or which
// format of a video.
struct DownloadPrompt {
    enum class Kind { page, video };
    Kind kind = Kind::video;
    QUuid entry;

    // "page-<UUID>" or "video-<UUID>", the UUID in upper case.
    QString id() const {
        return (kind == Kind::page ? QStringLiteral("page-") : QStringLiteral("video-")) + uuidText(entry);
    }
    bool operator==(const DownloadPrompt&) const = default;
};

}  // namespace brimvale
