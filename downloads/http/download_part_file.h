#pragma once

#include "downloads/model/download_item.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// The file a download writes into, and the moves around it. Every failure of the system is
// thrown as FileError carrying its errno (so a full volume maps to DownloadError::diskFull);
// names run out as DownloadError::fileSystem "No free file name in <folder>".
//
// An open part file takes positional writes only, so chunks of different ranges may be written
// from different threads at the same time. Closed when destroyed.
class DownloadPartFile {
public:
    explicit DownloadPartFile(const QString& path);  // opens an existing file read-write
    ~DownloadPartFile();
    DownloadPartFile(const DownloadPartFile&) = delete;
    DownloadPartFile& operator=(const DownloadPartFile&) = delete;

    void write(QByteArrayView bytes, std::int64_t offset);
    // Flushes to stable storage, so that a record saved afterwards never claims bytes that are
    // not on disk.
    void sync();
    // The file's current size.
    std::int64_t size() const;
    // The bytes it takes on its volume: the holes of a sparse file take none.
    std::int64_t allocatedBytes() const;
    void truncate(std::int64_t size);

    // Creates a new empty file named `name`, or "stem (1).ext" ... "stem (999).ext" when taken
    // (never opens an existing one); returns its path.
    static QString reserve(const QString& directory, const QString& name);
    // Empties the file and, for a total above 0, extends it to that size (sparse where the file
    // system allows).
    static void prepare(const QString& path, std::optional<std::int64_t> totalBytes);
    // Throws DownloadError::diskFull when the folder's volume has fewer bytes available than the
    // rest of the file (`rest`, nullopt when its size is unknown), what the other downloads there
    // still need (`others`) and `reserve` together (none at all counts as full), naming the folder
    // and, for a known size, the space still needed; passes when the figure cannot be read, and
    // when nothing asks for any.
    static void ensureFreeSpace(const QString& directory, std::optional<std::int64_t> rest,
                                std::int64_t reserve = 0, std::int64_t others = 0);
    // The detail of a full folder: "Free at least 12.6 MB more in /home/u/Downloads. Brimvale keeps
    // 67.1 MB free there.", naming what other downloads there still need when they need any, or
    // without a figure (a file of unknown size, whose need nobody knows) "Free some space in
    // /home/u/Downloads. Brimvale keeps 67.1 MB free there.". The folder is named without a
    // trailing slash.
    static DownloadSentence shortfallSentence(const QString& directory, std::optional<std::int64_t> missing,
                                              std::int64_t reserve = 0, std::int64_t others = 0);
    // Moves a finished file to `name` in `directory`, or the first free numbered variant; never
    // replaces a file. Across volumes the data, mode, times and user extended attributes are
    // copied and the source removed; a failed copy leaves the source and no partial target.
    static QString moveIntoPlace(const QString& source, const QString& directory, const QString& name);

    // Candidate n of a name: n = 0 is the name itself, n >= 1 "stem (n).ext".
    static QString candidateName(const QString& name, int n);

    // For tests: the free-space figure ensureFreeSpace reads, or nullopt when it cannot.
    static std::optional<std::int64_t> availableBytes(const QString& directory);

    const QString& path() const { return path_; }

private:
    QString path_;
    int descriptor_ = -1;
};

}  // namespace brimvale
