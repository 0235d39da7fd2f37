#pragma once

#include <QString>

#include <array>
#include <optional>

namespace brimvale {

// The four archive formats, in their listed order. `rar` is read only.
enum class ArchiveFormat { zip, sevenZip, tarGzip, rar };

inline constexpr std::array<ArchiveFormat, 4> kAllArchiveFormats{ArchiveFormat::zip, ArchiveFormat::sevenZip,
                                                                 ArchiveFormat::tarGzip, ArchiveFormat::rar};
inline constexpr std::array<ArchiveFormat, 3> kWritableArchiveFormats{
    ArchiveFormat::zip, ArchiveFormat::sevenZip, ArchiveFormat::tarGzip};

// "ZIP", "7Z", "TAR.GZ", "RAR".
QString rawValue(ArchiveFormat format);
// The raw value in lower case: "zip", "7z", "tar.gz", "rar".
QString fileExtension(ArchiveFormat format);
bool isWritable(ArchiveFormat format);
// The format a file name announces by its ending, compared in lower case.
std::optional<ArchiveFormat> archiveFormatForFileName(const QString& fileName);

}  // namespace brimvale
