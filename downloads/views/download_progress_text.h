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
// A stored sentence in the app language: its format looked up in the tables, its sizes written as
// bytes() writes them, its texts as they are.
QString sentence(const DownloadSentence& stored);
// A failure's detail in the app language: its sentence; else, for a failure stored as English
// text alone (by an older version), that text read back as the sentence of ours it is; else the
// text as it is.
QString detail(const DownloadFailure& failure);
// The entry's name in the app language: a magnet link without a name of its own is listed under
// ours, said again after a change of language; every other name is the file's or the link's own.
QString name(const DownloadItem& item);
// The byte count a size written in English SI units stands for ("216 bytes", "32.8 kB"); none for
// any other text.
std::optional<std::int64_t> englishDataSize(const QString& text);

struct Bar {
    std::optional<double> fraction;  // none: indeterminate
    AdaptiveColor color;
};
Bar bar(const DownloadItem& item);
bool showsBar(const DownloadItem& item);

}  // namespace DownloadProgressText

}  // namespace brimvale
