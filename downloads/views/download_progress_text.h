#pragma once

#include "downloads/model/download_item.h"
#include "downloads/model/download_speed_meter.h"
#include "foundation/theme/adaptive_color.h"

#include <QString>

#include <optional>

namespace brimvale {

// What a queue row says about its entry: the status line, the progress bar's fraction and
// colour, and durations in the app language.
namespace DownloadProgressText {

// The facts of the entry's state joined with " · ", each in the app language.
QString text(const DownloadItem& item, const std::optional<DownloadLiveStats>& live);
// At most two units, abbreviated: hours and minutes from an hour on, else minutes and seconds.
QString duration(double seconds);
// A byte count in SI units in the app language.
QString bytes(std::int64_t count);

struct Bar {
    std::optional<double> fraction;  // none: indeterminate
    AdaptiveColor color;
};
Bar bar(const DownloadItem& item);
bool showsBar(const DownloadItem& item);

}  // namespace DownloadProgressText

}  // namespace brimvale
