#pragma once

#include "downloads/model/download_item.h"

#include <QString>

#include <array>
#include <optional>

namespace brimvale {

// The list filter of the downloads window.
enum class DownloadFilter { all, active, completed, failed };
inline constexpr std::array kAllDownloadFilters{DownloadFilter::all, DownloadFilter::active, DownloadFilter::completed,
                                                DownloadFilter::failed};

QString rawValue(DownloadFilter filter);
std::optional<DownloadFilter> downloadFilterFromRaw(const QString& raw);

// Seeding counts as completed, cancelled as failed; a paused entry is in no list but "all".
bool includes(DownloadFilter filter, DownloadStatus status);

}  // namespace brimvale
