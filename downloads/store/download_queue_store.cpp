#include "downloads/store/download_queue_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace brimvale {

namespace {

constexpr qint64 kMaxQueueBytes = 64 * 1024 * 1024;

std::vector<DownloadItem> parseQueue(const QByteArray& bytes) {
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

QString downloadsFolderName(const QString& account) {
    const QByteArray digest = QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(12).toHex());
}

DownloadQueueStore::DownloadQueueStore(const QString& account, const QString& base,
                                       std::function<int(const char*, const char*)> renameFile)
    : root_(QDir(base).filePath(downloadsFolderName(account))), rename_(std::move(renameFile)) {}

QString DownloadQueueStore::resumePath(const QUuid& id) const {
    return QDir(root_).filePath(QStringLiteral("Resume/") + uuidText(id) + QStringLiteral(".json"));
}

QString DownloadQueueStore::torrentPath(const QUuid& id) const {
    return QDir(root_).filePath(QStringLiteral("Torrents/") + uuidText(id) + QStringLiteral(".torrent"));
}

bool DownloadQueueStore::setAsideDamagedQueue() {
    const QByteArray from = QFile::encodeName(QDir(root_).filePath(QStringLiteral("queue.json")));
    const QString aside = QStringLiteral("queue.corrupt-") + uuidText(QUuid::createUuid()) + QStringLiteral(".json");
    const QByteArray to = QFile::encodeName(QDir(root_).filePath(aside));
    damagedQueueInPlace_ = rename_(from.constData(), to.constData()) != 0;
    return !damagedQueueInPlace_;
}

std::vector<DownloadItem> DownloadQueueStore::loadQueue() {
    std::optional<QByteArray> bytes;
    try {
        bytes = readFile(QDir(root_).filePath(QStringLiteral("queue.json")), kMaxQueueBytes);
    } catch (const FileError&) {
        return {};
    }
    if (!bytes) {
        return {};
    }
    std::vector<DownloadItem> items;
    try {
        items = parseQueue(*bytes);
    } catch (const Error&) {
        setAsideDamagedQueue();
        return {};
    }
    for (DownloadItem& item : items) {
        restoreAfterRestart(item);
    }
    return items;
}

void DownloadQueueStore::saveQueue(const std::vector<DownloadItem>& items) {
    ensureFolder(root_);
    if (damagedQueueInPlace_ && !setAsideDamagedQueue()) {
        // Writing now would destroy the only copy of the entries we could not read.
        throw FileError(QStringLiteral("The damaged queue file in \"%1\" could not be moved aside, so the "
                                       "queue is not saved over it.")
                            .arg(root_),
                        root_);
    }
    nlohmann::json list = nlohmann::json::array();
    for (const DownloadItem& item : items) {
        list.push_back(toJson(item));
    }
    const nlohmann::json file = {{"version", 1}, {"items", list}};
    AtomicFile::write(QDir(root_).filePath(QStringLiteral("queue.json")), json::dump(file), AtomicFile::kOwnerOnly);
}

DownloadSettings DownloadQueueStore::loadSettings() const {
    try {
        const std::optional<QByteArray> bytes = readFile(QDir(root_).filePath(QStringLiteral("settings.json")), 1 << 20);
        return bytes ? DownloadSettings::fromJson(*bytes) : DownloadSettings();
    } catch (const Error&) {
        return {};
    }
}

void DownloadQueueStore::saveSettings(const DownloadSettings& settings) {
    ensureFolder(root_);
    AtomicFile::write(QDir(root_).filePath(QStringLiteral("settings.json")), settings.toJson(), AtomicFile::kOwnerOnly);
}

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
