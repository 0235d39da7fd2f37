#pragma once

#include <QtGlobal>

#include <optional>

namespace brimvale {

// The memory process `pid` holds in RAM (its resident set) in bytes, as the kernel tells it now;
// none when the process is gone or cannot be read.
std::optional<qint64> residentBytes(qint64 pid);

}  // namespace brimvale
