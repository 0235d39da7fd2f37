#pragma once

#include "archives/archive_fd.h"
#include "archives/archive_format.h"
#include "archives/archive_input.h"
#include "core/cancellation_token.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace brimvale {

struct ArchiveLimits {
    int64_t bytes = 0;         // largest total of data bytes one extraction may write
    qsizetype entries = 0;     // largest entry count, and largest number of distinct paths
    int64_t reserveBytes = 0;  // free space that must remain on the destination volume

    // What the application uses: 256 GiB, 250,000 items, 32 MiB kept free.
    static ArchiveLimits standard() { return {274877906944, 250000, 33554432}; }
};

using ArchiveProgressSink = std::function<void(const ArchiveProgress&)>;

// Compresses files and folders into ZIP, 7-Zip or tar.gz and extracts ZIP, 7-Zip, RAR and tar.gz
// archives into new folders, defensively: unsafe paths, links, special files and variants it
// cannot handle are refused, every extraction is bounded, and each result is built in a staging
// folder that is published only when complete. Both operations block, report progress on their
// own thread, throw CancellationError once `cancellation` is set and ArchiveFailure otherwise.
// Paths are local file paths.
class ArchiveService {
public:
    explicit ArchiveService(ArchiveLimits limits) : limits_(limits) {}

    const ArchiveLimits& limits() const { return limits_; }

    // Returns the path of the new archive.
    QString compress(const QStringList& inputs, ArchiveFormat format, const QString& name,
                     const QString& destination, bool keepBoth, const ArchiveProgressSink& progress,
                     const CancellationToken& cancellation = {}) const;
    // Returns the path of the new folder. Call it under ScopedUtf8Locale (names are converted
    // with the thread's character-type locale).
    QString extract(const QString& archive, const QString& destination, ArchiveZIPEncoding encoding,
                    bool keepBoth, const ArchiveProgressSink& progress,
                    const CancellationToken& cancellation = {}) const;

    static QString extractionFolderName(const QString& archive);
    // The format of an open regular file, or none for a file that is no archive; throws the
    // failure that makes a recognised archive unusable.
    static std::optional<ArchiveFormat> detectFormat(const ArchiveFD& file, const QString& path,
                                                     int64_t size);
    static ArchiveFailure failureForBridgeCode(int code, ArchiveFormat format);

private:
    ArchiveLimits limits_;
};

}  // namespace brimvale
