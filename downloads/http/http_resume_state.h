#pragma once

#include "downloads/http/http_probe_result.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// One byte range of a download and what it has received.
struct DownloadSegment {
    std::int64_t start = 0;
    std::optional<std::int64_t> length;  // absent: open-ended (size not announced)
    std::int64_t received = 0;

    bool isComplete() const { return length && received >= *length; }
    bool operator==(const DownloadSegment&) const = default;
};

// The resume record of one download, stored as JSON beside the queue.
struct HTTPResumeState {
    int version = 1;
    QUrl url;
    std::optional<QUrl> partURL;
    std::optional<QString> name;
    std::optional<std::int64_t> totalBytes;
    bool acceptsRanges = false;
    std::optional<QString> etag;
    std::optional<QString> lastModified;
    std::vector<DownloadSegment> segments;

    std::int64_t receivedBytes() const;

    // Whether a fresh probe still describes the file this record was writing: same size, same
    // validators where both sides have one, and range support when bytes were received.
    bool matches(const HTTPProbeResult& probe) const;

    QByteArray toJson() const;
    // Throws JsonError for a record without its required keys or with a value of the wrong type.
    static HTTPResumeState fromJson(const QByteArray& bytes);

    // Written atomically, its folder created when missing. Throws FileError.
    void save(const QString& path) const;
    // nullopt for no file and for a damaged one: either way there is nothing to continue.
    static std::optional<HTTPResumeState> load(const QString& path);

    bool operator==(const HTTPResumeState&) const = default;
};

}  // namespace brimvale
