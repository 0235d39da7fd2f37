/*
 * Keeps one account's download queue and settings as JSON files, with paths for the resume records
 * and torrents beside them. Both loads go through readStored, which records in a Held whether the
 * file on disk still needs protecting. Both saves ask checkWritable about that same Held before
 * writing. A Held starts clear, so the protection works only when the load comes before the first
 * save on the same object.
 */
#include "downloads/store/download_queue_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace brimvale {

namespace {

constexpr qint64 kMaxStoredBytes = 64 * 1024 * 1024;

Q_LOGGING_CATEGORY(lcDownloads, "brimvale.Downloads")

std::vector<DownloadItem> parseQueue(const QByteArray& bytes) {
    // Throws on the first thing it cannot accept, so one bad entry rejects the whole queue and
    // readStored treats the file as damaged. A missing "items" is not damage. The "version" member
    // is not looked at.
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, "");
    std::vector<DownloadItem> items;
    const nlohmann::json* list = json::optionalMember(value, "items");
    if (list == nullptr) {
        return items;
    }
    json::requireArray(*list, "items");
    const QUrl destination = DownloadSettings::defaultDestination();
    for (const nlohmann::json& item : *list) {
        items.push_back(downloadItemFromJson(item, destination));
    }
    return items;
}

// No transfer survives a restart, so a state that claims running work would be false. The
// interrupted mark tells these entries from ones that were already paused when saved.
void restoreAfterRestart(DownloadItem& item) {
    switch (item.status) {
    case DownloadStatus::queued:
    case DownloadStatus::probing:
    case DownloadStatus::downloading:
    case DownloadStatus::processing:
        item.status = DownloadStatus::paused;
        item.interrupted = true;
        break;
    case DownloadStatus::seeding:
        item.status = DownloadStatus::completed;
        break;
    default:
        break;
    }
}

}  // namespace

// Twelve digest bytes become 24 hex digits, so any account text, even an empty one, gives a valid
// folder name: "abc" gives "ba7816bf8f01cfea414140de".
QString downloadsFolderName(const QString& account) {
    const QByteArray digest = QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(12).toHex());
}

DownloadQueueStore::DownloadQueueStore(const QString& account, const QString& base, SetAside setAside)
    : root_(QDir(base).filePath(downloadsFolderName(account))),
      setAside_(setAside ? std::move(setAside)
                         : SetAside([](const QString& path) { return setAsideDamaged(path); })) {}

QString DownloadQueueStore::queuePath() const {
    return QDir(root_).filePath(QStringLiteral("queue.json"));
}

QString DownloadQueueStore::settingsPath() const {
    return QDir(root_).filePath(QStringLiteral("settings.json"));
}

QString DownloadQueueStore::resumePath(const QUuid& id) const {
    return QDir(root_).filePath(QStringLiteral("Resume/") + uuidText(id) + QStringLiteral(".json"));
}

QString DownloadQueueStore::torrentPath(const QUuid& id) const {
    return QDir(root_).filePath(QStringLiteral("Torrents/") + uuidText(id) + QStringLiteral(".torrent"));
}

// The parsed value leaves through what `parse` captures; the returned bytes only say that parsing
// worked. A missing file returns nullopt with `load` and `held` both clear, which separates it
// from a damaged or unreadable one.
std::optional<QByteArray> DownloadQueueStore::readStored(
    const QString& path, Held& held, DownloadStoreLoad& load,
    const std::function<void(const QByteArray&)>& parse) {
    // Each load judges the file afresh; this is the only place where an unreadable mark is
    // cleared.
    held = {};
    std::optional<QByteArray> bytes;
    try {
        bytes = readFile(path, kMaxStoredBytes);
    } catch (const FileError& error) {
        held.unreadable = true;
        load.unreadable = error.message();
        qCWarning(lcDownloads).noquote() << "Stored downloads file left alone:" << error.message();
        return std::nullopt;
    }
    if (!bytes) {
        return std::nullopt;
    }
    // Both parse errors fall through to the set-aside step below. Other exception types leave the
    // function.
    try {
        parse(*bytes);
        return bytes;
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    try {
        load.setAside = setAside_(path);
        qCWarning(lcDownloads).noquote() << "Damaged downloads file set aside as" << *load.setAside;
    } catch (const FileError& error) {
        held.damagedInPlace = true;
        load.unreadable = error.message();
        qCWarning(lcDownloads).noquote() << error.message();
    }
    return std::nullopt;
}

// A damaged file gets another attempt at being moved, and success frees the path for the write. An
// unreadable file has no such retry: saves keep throwing until a later load can read it.
void DownloadQueueStore::checkWritable(const QString& path, Held& held) {
    if (held.damagedInPlace) {
        try {
            setAside_(path);
            held.damagedInPlace = false;
        } catch (const FileError&) {
        }
    }
    if (held.damagedInPlace || held.unreadable) {
        // Writing now would destroy the only copy of what could not be read.
        throw FileError(
            QStringLiteral("The file \"%1\" could not be read, so it is not written over.").arg(path), path);
    }
}

DownloadQueueStore::Queue DownloadQueueStore::loadQueue() {
    Queue queue;
    // The lambda assigns only after parseQueue has returned, so a failed parse leaves the items
    // empty rather than half filled.
    readStored(queuePath(), queue_, queue.load,
               [&](const QByteArray& bytes) { queue.items = parseQueue(bytes); });
    // Changes the loaded copy only; the file keeps the old states until the next saveQueue.
    for (DownloadItem& item : queue.items) {
        restoreAfterRestart(item);
    }
    return queue;
}

void DownloadQueueStore::saveQueue(const std::vector<DownloadItem>& items) {
    ensureFolder(root_);
    // Must come before the write, since it may have to move the old file away first.
    checkWritable(queuePath(), queue_);
    nlohmann::json list = nlohmann::json::array();
    for (const DownloadItem& item : items) {
        list.push_back(toJson(item));
    }
    const nlohmann::json file = {{"version", 1}, {"items", list}};
    AtomicFile::write(queuePath(), json::dump(file), AtomicFile::kOwnerOnly);
}

DownloadQueueStore::Settings DownloadQueueStore::loadSettings() {
    Settings settings;
    readStored(settingsPath(), settings_, settings.load,
               [&](const QByteArray& bytes) { settings.settings = DownloadSettings::fromJson(bytes); });
    return settings;
}

void DownloadQueueStore::saveSettings(const DownloadSettings& settings) {
    ensureFolder(root_);
    checkWritable(settingsPath(), settings_);
    AtomicFile::write(settingsPath(), settings.toJson(), AtomicFile::kOwnerOnly);
}

// Without a destination the working folder is not touched. Files already gone are no error, so the
// call can be repeated.
void DownloadQueueStore::removeFiles(const QUuid& id, const std::optional<QString>& destination, bool keepTorrent) const {
    QFile::remove(resumePath(id));
    if (destination) {
        QDir(QDir(*destination).filePath(QStringLiteral(".Brimvale-") + uuidText(id))).removeRecursively();
    }
    if (!keepTorrent) {
        QFile::remove(torrentPath(id));
    }
}

}  // namespace brimvale
