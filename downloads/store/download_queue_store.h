#pragma once

#include "downloads/model/download_item.h"
#include "downloads/store/download_settings.h"

#include <QString>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// The downloads folder of one account: "<base>/<24 hex digits of SHA-256(account)>" holding
// "queue.json", "settings.json", "Resume/<UUID>.json" and "Torrents/<UUID>.torrent". Files are
// replaced atomically; nothing is cached. Used from one thread at a time.
class DownloadQueueStore {
public:
    // `base` is normally dataPath("Utilities/Downloads"); `account` the signed-in user's
    // identifier, or empty.
    // `renameFile` moves a damaged queue aside (::rename; tests make it fail).
    DownloadQueueStore(const QString& account, const QString& base,
                       std::function<int(const char*, const char*)> renameFile = &std::rename);

    const QString& root() const { return root_; }
    QString resumePath(const QUuid& id) const;
    QString torrentPath(const QUuid& id) const;

    // Never fails: no file gives an empty queue; a damaged one is moved aside as
    // "queue.corrupt-<UUID>.json" and the queue starts empty. Entries that were running come back
    // paused and marked interrupted; seeding ones as completed.
    std::vector<DownloadItem> loadQueue();
    // Throws FileError. While a damaged queue file could not be moved aside, it is tried again
    // first, and the queue is not written over it until that works.
    void saveQueue(const std::vector<DownloadItem>& items);

    // The settings, or the defaults when the file is missing or cannot be read.
    DownloadSettings loadSettings() const;
    void saveSettings(const DownloadSettings& settings);

    // Deletes the entry's resume record, its working folder ".Brimvale-<UUID>" in `destination`
    // and, unless kept, its stored torrent; failures are ignored.
    void removeFiles(const QUuid& id, const std::optional<QString>& destination, bool keepTorrent) const;

private:
    bool setAsideDamagedQueue();

    QString root_;
    std::function<int(const char*, const char*)> rename_;
    bool damagedQueueInPlace_ = false;
};

// The queue file's name for an account: the first 12 bytes of SHA-256 of its UTF-8, in hex.
QString downloadsFolderName(const QString& account);

}  // namespace brimvale
