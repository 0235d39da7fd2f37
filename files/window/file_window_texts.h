#pragma once

#include "foundation/localization/localized_text.h"
#include "link/wire/file_wire.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// A byte count the way file browsers write sizes: decimal units, "Zero KB" for nothing, whole
// kilobytes, one decimal of megabytes and two of larger units, always in English so that sizes
// read the same whatever the interface language.
QString byteCountText(std::int64_t bytes);

// The short label of an engine status ("Sending (resumable)" -> "Sending"); any other text as it is.
QString transferStatusLabel(const QString& status);

// Abbreviated month, day, hour with AM/PM and minute, in `locale` and local time.
QString modifiedDateText(double secondsSince1970, const QLocale& locale);

// The whole percent of `completed` out of `size` (at least 1), "0%" for an empty item.
QString percentText(std::int64_t completed, std::int64_t size);

// A "/"-separated path shown with `separator` between its non-empty parts.
QString joinedPathText(const QString& path, const QString& separator);

// What a deletion with failures leaves to read: how many items went and how many did not, the first
// three failed names in code-point order with their messages (sentences of the engine or of the
// peer, said as written sentences are), and how many more failed. Nothing when nothing failed.
// In English it reads as the engine's deletionSummary.
std::optional<LocalizedText> deletionSummaryText(const FileDeletionResult& result);

}  // namespace brimvale
