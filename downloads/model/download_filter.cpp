/*
 * Turns list filters into text and back, and decides which download statuses each filter shows.
 * The text lookup runs through the same function that writes the text, so the two directions
 * cannot drift apart.
 */
#include "downloads/model/download_filter.h"

namespace brimvale {

QString rawValue(DownloadFilter filter) {
    switch (filter) {
    case DownloadFilter::all:
        return QStringLiteral("all");
    case DownloadFilter::active:
        return QStringLiteral("active");
    case DownloadFilter::completed:
        return QStringLiteral("completed");
    case DownloadFilter::failed:
        return QStringLiteral("failed");
    }
    return {};
}

// The match is exact: "active" is found, while "Active" and empty text give nullopt, leaving the
// fallback to the caller.
std::optional<DownloadFilter> downloadFilterFromRaw(const QString& raw) {
    for (const DownloadFilter filter : kAllDownloadFilters) {
        if (rawValue(filter) == raw) {
            return filter;
        }
    }
    return std::nullopt;
}

// Apart from "all", the groups do not overlap: a queued entry shows under active alone, a
// cancelled one under failed alone.
bool includes(DownloadFilter filter, DownloadStatus status) {
    using S = DownloadStatus;
    switch (filter) {
    case DownloadFilter::all:
        return true;
    case DownloadFilter::active:
        // Work that runs or waits to run; a paused entry waits for the user and is not counted.
        return status == S::queued || status == S::probing || status == S::needsInput ||
               status == S::downloading || status == S::processing;
    case DownloadFilter::completed:
        return status == S::seeding || status == S::completed;
    case DownloadFilter::failed:
        return status == S::failed || status == S::cancelled;
    }
    return false;
}

}  // namespace brimvale
