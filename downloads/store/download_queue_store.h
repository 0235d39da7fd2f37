#pragma once

#include "downloads/model/download_item.h"
#include "downloads/store/download_settings.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// What loading one of the store's files found, besides its value.
struct DownloadStoreLoad {
    // The damaged file's copy when the file could not be parsed: it was set aside under
    // "<name>.corrupt-<UUID>.json" and the value is the defaults.
    std::optional<QString> setAside;
    // Why the file could not be read at all (permissions, an I/O error, far too large); it is left
    // where it is, the value is the defaults, and the store does not write over it.
    std::optional<QString> unreadable;
};

// The downloads folder of one account: "<base>/<24 hex digits of SHA-256(account)>" holding
// "queue.json", "settings.json", "Resume/<UUID>.json" and "Torrents/<UUID>.torrent". Files are
// replaced atomically; nothing is cached. A file that cannot be read is never written over: a
// damaged one is set aside first (setAsideDamaged), an unreadable one holds its writes back. Used
// from one thread at a time.
class DownloadQueueStore {
public:
    // Moves a damaged file aside and returns its copy's path; throws FileError when it cannot.
    using SetAside = std::function<QString(const QString&)>;

    struct Queue {
        std::vector<DownloadItem> items;
        DownloadStoreLoad load;
    };
    struct Settings {
        DownloadSettings settings;
        DownloadStoreLoad load;
    };

    // `base` is normally dataPath("Utilities/Downloads"); `account` the signed-in user's
    // identifier, or empty. `setAside` is setAsideDamaged unless a test makes it fail.
    DownloadQueueStore(const QString& account, const QString& base, SetAside setAside = {});

    const QString& root() const { return root_; }
    QString queuePath() const;
    QString settingsPath() const;
    QString resumePath(const QUuid& id) const;
    QString torrentPath(const QUuid& id) const;

    // Never fails: no file gives an empty queue; a damaged one is set aside as
    // "queue.corrupt-<UUID>.json" and the queue starts empty. Entries that were running come back
    // paused and marked interrupted; seeding ones as completed.
    Queue loadQueue();
    // Throws FileError. A damaged queue file that could not be set aside is tried again first,
    // and neither it nor an unreadable one is written over.
    void saveQueue(const std::vector<DownloadItem>& items);

    // The settings, or the defaults when the file is missing, damaged (set aside like the queue)
    // or unreadable.
    Settings loadSettings();
    // Throws FileError, like saveQueue.
    void saveSettings(const DownloadSettings& settings);

    // Deletes the entry's resume record, its working folder ".Brimvale-<UUID>" in `destination`
    // and, unless kept, its stored torrent; failures are ignored.
    void removeFiles(const QUuid& id, const std::optional<QString>& destination, bool keepTorrent) const;

private:
    // One stored file's state between its load and its saves.
    struct Held {
        bool damagedInPlace = false;  // damaged, and setting it aside failed
        bool unreadable = false;
    };
    // Reads `path`; on damage sets it aside (or marks it held); fills `load`.
    std::optional<QByteArray> readStored(const QString& path, Held& held, DownloadStoreLoad& load,
                                         const std::function<void(const QByteArray&)>& parse);
    // Throws while `path` must not be written over.
    void checkWritable(const QString& path, Held& held);

    QString root_;
    SetAside setAside_;
    Held queue_;
    Held settings_;
};

// The queue file's name for an account: the first 12 bytes of SHA-256 of its UTF-8, in hex.
QString downloadsFolderName(const QString& account);

}  // namespace brimvale
