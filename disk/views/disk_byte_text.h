#pragma once

#include <QString>

#include <cstdint>

namespace brimvale {

// A byte count in decimal units as a file size is written ("532 bytes", "12 KB", "3.4 MB",
// "1.25 GB"); zero is "0 KB" on the clean-up screens.
QString cleanupSizeText(std::int64_t bytes);
// The same on the explorer's pages, where zero is written as a number ("0 bytes").
QString zizuzOzarSizeText(std::int64_t bytes);

}  // namespace brimvale
