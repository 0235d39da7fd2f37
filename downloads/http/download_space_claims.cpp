/*
 * Keeps one process-wide table of part files being written, with their final sizes, and works out
 * from the disk how much space they have yet to take. A claim holds just the id of its table
 * entry, and destroying it removes that entry. One mutex guards the table and the id counter.
 */
#include "downloads/http/download_space_claims.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace brimvale {

namespace {

struct ClaimedFile {
    QString partPath;
    std::int64_t totalBytes = 0;
};

struct Registry {
    std::mutex lock;
    // Ids start at 1 because 0 marks a claim that holds nothing.
    std::uint64_t next = 1;
    std::map<std::uint64_t, ClaimedFile> claims;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::optional<dev_t> volumeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_dev;
}

// What a claimed file has not taken on its volume yet; nothing once it is gone.
std::int64_t holesOf(const ClaimedFile& file) {
    struct stat info {};
    if (::stat(QFile::encodeName(file.partPath).constData(), &info) != 0) {
        return 0;
    }
    // st_blocks counts 512-byte units. A 10,000,000-byte file with 8,192 blocks holds 4,194,304
    // bytes and still needs 5,805,696. Block rounding can push the allocation past the total,
    // hence the floor of 0.
    return std::max<std::int64_t>(0, file.totalBytes - std::int64_t(info.st_blocks) * 512);
}

}  // namespace

DownloadSpaceClaims::Claim::Claim(Claim&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

DownloadSpaceClaims::Claim& DownloadSpaceClaims::Claim::operator=(Claim&& other) noexcept {
    if (this != &other) {
        // Takes over the old id and erases its entry at the end of this block, before the
        // assignment returns.
        Claim released(std::move(*this));
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

DownloadSpaceClaims::Claim::~Claim() {
    if (id_ != 0) {
        Registry& all = registry();
        const std::scoped_lock guard(all.lock);
        all.claims.erase(id_);
    }
}

DownloadSpaceClaims::Claim DownloadSpaceClaims::claim(const QString& partPath,
                                                      std::optional<std::int64_t> totalBytes) {
    if (!totalBytes || *totalBytes <= 0) {
        return Claim();
    }
    Registry& all = registry();
    const std::scoped_lock guard(all.lock);
    const std::uint64_t id = all.next++;
    all.claims.emplace(id, ClaimedFile{QFileInfo(partPath).absoluteFilePath(), *totalBytes});
    return Claim(id);
}

std::int64_t DownloadSpaceClaims::othersNeed(const QString& directory, const QString& partPath) {
    const std::optional<dev_t> volume = volumeOf(directory);
    if (!volume) {
        return 0;
    }
    const QString own = QFileInfo(partPath).absoluteFilePath();
    // Entries are copied under the lock and examined after it is released, so a slow disk does not
    // hold up other claims.
    std::vector<ClaimedFile> others;
    {
        Registry& all = registry();
        const std::scoped_lock guard(all.lock);
        for (const auto& [id, file] : all.claims) {
            if (file.partPath != own) {
                others.push_back(file);
            }
        }
    }
    std::int64_t needed = 0;
    for (const ClaimedFile& file : others) {
        // Compares the containing folder's volume; a folder that cannot be read gives no volume
        // and is left out.
        if (volumeOf(QFileInfo(file.partPath).absolutePath()) == volume) {
            needed += holesOf(file);
        }
    }
    return needed;
}

}  // namespace brimvale
