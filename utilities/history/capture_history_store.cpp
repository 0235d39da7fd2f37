/*
 * Keeps the capture history of one storage folder in memory and in a JSON index, and publishes it
 * through itemsChanged. configure() selects folder and owner, then loads the index, refreshes
 * revisions and adopts files on disk that no record lists. addCapture() and removeCapture() edit
 * the loaded list or another folder's index, write it, and publish the result when it belongs to
 * the current folder and an owner is set. A list that addCapture() could not write waits in
 * unwritten_, which readHistory() consults before the file until a later write succeeds.
 */
#include "utilities/history/capture_history_store.h"

#include "core/data_folder.h"
#include "foundation/geometry/utility_folders.h"
#include "foundation/stores/unwritten_stores.h"
#include "notes/officefiles/office_local_files.h"
#include "platform/crypto/sha256.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/freedesktop_trash.h"
#include "utilities/history/capture_file_revision.h"
#include "utilities/history/capture_history_index.h"
#include "utilities/history/capture_history_log.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <set>

namespace brimvale {

Q_LOGGING_CATEGORY(lcCaptureMigration, "brimvale.CaptureMigration")

namespace {

// Extensions must be lower case, because the scan lowers a file's suffix before looking it up.
struct ScanFolder {
    const char* name;
    UtilityMediaKind kind;
    QStringList extensions;
};

const ScanFolder kScanFolders[] = {
    {"Screenshot", UtilityMediaKind::screenshot, {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")}},
    {"ScreenRecording", UtilityMediaKind::recording, {QStringLiteral("mp4"), QStringLiteral("mov")}},
};

QString fullRevisionOf(const QString& path) {
    const QFileInfo file(path);
    return OfficeLocalFiles(file.path(), file.suffix()).revision(path);
}

bool isSameCapture(const UtilityCaptureItem& item, const QString& normalised) {
    return normalisedCapturePath(item.url) == normalised;
}

}  // namespace

CaptureHistoryStore::Dependencies CaptureHistoryStore::defaultDependencies() {
    return {fullRevisionOf, [](const QString& path) { FreedesktopTrash::moveToTrash(path); },
            [] { return QDateTime::currentDateTime(); }, nullptr};
}

CaptureHistoryStore::CaptureHistoryStore(std::optional<QString> root, Dependencies dependencies, QObject* parent)
    : QObject(parent),
      root_(root ? QDir::cleanPath(*root) : dataPath(u"Utilities")),
      dependencies_(std::move(dependencies)),
      trashQueue_(std::make_unique<SerialQueue>(QStringLiteral("brimvale.utilities.captureTrash"))) {}

// Makes one last try to write what is held; the hold is released even if that fails, as the store
// is about to go.
CaptureHistoryStore::~CaptureHistoryStore() {
    writeUnwritten();
    UnwrittenStores::shared().release(this);
}

void CaptureHistoryStore::setItems(std::vector<UtilityCaptureItem> items) {
    items_ = std::move(items);
    Q_EMIT itemsChanged();
}

// The folder is set first because historyPath() and the adoption scan depend on it, and the old
// list is cleared before loading so that a failed load cannot leave another owner's captures
// showing. Failures to prepare folders or import legacy indexes are logged and the load goes on;
// an exception from loadItems() leaves the list empty and loaded_ false.
void CaptureHistoryStore::configure(const QString& storageFolder, const std::optional<QString>& owner) {
    fileRoot_ = normalisedFolderPath(storageFolder);
    if (owner) {
        try {
            prepareUtilityFolders(storageFolder);
        } catch (const std::exception& error) {
            qCCritical(lcCaptureMigration, "Could not prepare all utility folders: %s", error.what());
        }
    }
    reloadForOwner(owner);
    if (!owner) {
        return;
    }
    try {
        importLegacyHistories();
    } catch (const std::exception& error) {
        qCCritical(lcCaptureMigration, "Could not complete capture history migration: %s", error.what());
    }
    std::vector<UtilityCaptureItem> list = loadItems();
    // Newest first; records with equal times keep their order, adopted ones after those from the
    // index. The result is not written back here, so an adopted file's new id lives in memory
    // until a later add or remove writes the list.
    std::stable_sort(list.begin(), list.end(),
                     [](const UtilityCaptureItem& a, const UtilityCaptureItem& b) { return a.createdAt > b.createdAt; });
    loaded_ = true;
    setItems(std::move(list));
}

void CaptureHistoryStore::reloadForOwner(const std::optional<QString>& owner) {
    ownerID_ = owner;
    recoveredHistoryPath_.reset();
    loaded_ = false;
    setItems({});
}

void CaptureHistoryStore::clearOwner() {
    reloadForOwner(std::nullopt);
}

// The first 12 bytes of the SHA-256 become 24 hex digits after "local-"; with no folder the name
// is "local-local.json". The hash covers the exact text of the path, so callers must pass the
// normalised folder or they reach a different index.
QString CaptureHistoryStore::historyPath(const std::optional<QString>& storageFolder) const {
    QString suffix = QStringLiteral("local");
    if (storageFolder) {
        suffix = QString::fromLatin1(Sha256::hash(storageFolder->toUtf8()).left(12).toHex());
    }
    return root_ + QStringLiteral("/History/local-") + suffix + QStringLiteral(".json");
}

std::vector<UtilityCaptureItem> CaptureHistoryStore::readHistory(const QString& path) {
    if (const auto held = unwritten_.find(path); held != unwritten_.end()) {
        return held->second;  // newer than the file
    }
    std::optional<QString> setAside;
    std::vector<UtilityCaptureItem> list = CaptureHistoryIndex::read(path, setAside);
    // Assigned just when something was set aside, so a later good read does not erase the path of
    // an earlier recovery; reloadForOwner() resets it.
    if (setAside) {
        recoveredHistoryPath_ = setAside;
    }
    return list;
}

std::vector<UtilityCaptureItem> CaptureHistoryStore::loadItems() {
    std::vector<UtilityCaptureItem> list = readHistory(historyPath(fileRoot_));
    for (UtilityCaptureItem& item : list) {
        const std::optional<QString> listing = captureListingVersion(item.url.toLocalFile());
        // With the listing "L", a stored "L:sha256:…" still describes the file and is kept. Once
        // the listing is "M" the prefix fails and the record goes to applyCaptureRevision().
        // Including the colon keeps "12" from matching "123:sha256:…".
        if (listing && item.fileRevision && item.fileRevision->startsWith(*listing + QStringLiteral(":sha256:"))) {
            continue;  // a full revision of the same listing: kept until the file changes
        }
        applyCaptureRevision(item, listing);
    }
    if (fileRoot_) {
        adoptCaptureFiles(list);
    }
    return list;
}

void CaptureHistoryStore::adoptCaptureFiles(std::vector<UtilityCaptureItem>& list) const {
    std::set<QString> known;
    for (const UtilityCaptureItem& item : list) {
        known.insert(normalisedCapturePath(item.url));
    }
    for (const ScanFolder& scan : kScanFolders) {
        const QString folderPath = *fileRoot_ + QLatin1Char('/') + QLatin1String(scan.name);
        const QFileInfo folderInfo(folderPath);
        // An absent folder is normal and skipped silently. exists() is also false for a link whose
        // target is gone, so the link test lets that case reach the log below.
        if (!folderInfo.exists() && !folderInfo.isSymLink()) {
            continue;
        }
        const QDir folder(folderPath);
        if (!folderInfo.isDir() || !folderInfo.isReadable()) {
            qCCritical(lcCaptureMigration, "Could not list %s: %s", scan.name, "The folder cannot be read.");
            continue;
        }
        const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                           QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!scan.extensions.contains(entry.suffix().toLower()) || entry.fileName().startsWith(QLatin1Char('.'))) {
                continue;
            }
            const QUrl url = QUrl::fromLocalFile(entry.filePath());
            if (!known.insert(normalisedCapturePath(url)).second) {
                continue;
            }
            // isFile() follows links, so a link to a real image needs the second test to be left
            // out.
            if (!entry.isFile() || entry.isSymLink()) {
                continue;
            }
            const QDateTime modified = entry.lastModified();
            list.push_back({QUuid::createUuid(), scan.kind,
                            modified.isValid() ? modified.toUTC() : dependencies_.now().toUTC(), url, 0, 0,
                            std::nullopt, captureListingVersion(entry.filePath())});
        }
    }
}

UtilityCaptureItem CaptureHistoryStore::addCapture(UtilityMediaKind kind, const QUrl& file, double pixelWidth,
                                                   double pixelHeight, std::optional<double> duration,
                                                   const std::optional<QString>& storageFolder) {
    const UtilityCaptureItem record{QUuid::createUuid(),
                                    kind,
                                    dependencies_.now().toUTC(),
                                    file,
                                    static_cast<std::int64_t>(pixelWidth),
                                    static_cast<std::int64_t>(pixelHeight),
                                    duration,
                                    captureListingVersion(file.toLocalFile())};
    const std::optional<QString> target = storageFolder ? std::optional(normalisedFolderPath(*storageFolder)) : fileRoot_;
    const QString targetIndex = historyPath(target);
    const bool current = targetIndex == historyPath(fileRoot_);
    // The loaded list is preferred because it can hold adopted files and refreshed revisions that
    // the index lacks. A readHistory() failure throws here, before the index or items_ change.
    std::vector<UtilityCaptureItem> list = current && loaded_ ? items_ : readHistory(targetIndex);
    const QString normalised = normalisedCapturePath(file);
    // Matches by path, since the new record has a fresh id: capturing to the same file again
    // replaces the old entry, and the new one goes to the front.
    std::erase_if(list, [&](const UtilityCaptureItem& item) { return isSameCapture(item, normalised); });
    list.insert(list.begin(), record);
    writeOrKeep(list, targetIndex);
    if (current && ownerID_) {
        loaded_ = true;
        setItems(std::move(list));
    }
    return record;
}

void CaptureHistoryStore::writeOrKeep(const std::vector<UtilityCaptureItem>& list, const QString& indexPath) {
    try {
        CaptureHistoryIndex::write(list, indexPath);
        unwritten_.erase(indexPath);
    } catch (const std::exception& error) {
        qCWarning(lcCaptureMigration, "The capture history could not be written, kept in memory: %s",
                  error.what());
        unwritten_[indexPath] = list;
    }
    if (unwritten_.empty()) {
        UnwrittenStores::shared().release(this);
        return;
    }
    // The hold covers the whole store, not one index, so it stays while unwritten_ has entries.
    // The callback goes through a QPointer and answers true, nothing left, if it runs after the
    // store is gone.
    QPointer<CaptureHistoryStore> self(this);
    UnwrittenStores::shared().hold(this, LocalizedText::tr("Recent captures"),
                                   [self] { return self == nullptr || self->writeUnwritten(); });
}

bool CaptureHistoryStore::writeUnwritten() {
    // Iterates a copy, because a successful write erases from unwritten_ and would invalidate the
    // loop. A failure on one index does not stop the others.
    const std::map<QString, std::vector<UtilityCaptureItem>> held = unwritten_;
    for (const auto& [path, list] : held) {
        try {
            CaptureHistoryIndex::write(list, path);
            unwritten_.erase(path);
        } catch (const std::exception&) {
            // Still kept; the next try comes.
        }
    }
    if (unwritten_.empty()) {
        UnwrittenStores::shared().release(this);
    }
    return unwritten_.empty();
}

// Unlike in addCapture(), a failed write throws and is not kept for later: unwritten_, loaded_ and
// items_ change after the write, so the record stays listed. A record not found by both id and url
// returns early, with no write and no signal.
void CaptureHistoryStore::removeCapture(const UtilityCaptureItem& record, const QString& indexPath) {
    const bool current = indexPath == historyPath(fileRoot_) && ownerID_;
    std::vector<UtilityCaptureItem> list;
    if (current) {
        list = loaded_ ? items_ : loadItems();
    } else {
        list = readHistory(indexPath);
    }
    const bool listed = std::any_of(list.begin(), list.end(), [&](const UtilityCaptureItem& item) {
        return item.id == record.id && item.url == record.url;
    });
    if (!listed) {
        return;
    }
    std::erase_if(list, [&](const UtilityCaptureItem& item) { return item.id == record.id; });
    CaptureHistoryIndex::write(list, indexPath);
    if (unwritten_.erase(indexPath) != 0 && unwritten_.empty()) {
        UnwrittenStores::shared().release(this);  // what was kept went with this write
    }
    if (current) {
        loaded_ = true;
        setItems(std::move(list));
    }
}

QString CaptureHistoryStore::uniqueCapturePath(const QString& folder, const QString& prefix,
                                               const QString& extension) const {
    ensureFolder(folder, kSharedFolderMode);
    // The C locale keeps digits and layout the same under every user language; 14:07:09 and 42
    // milliseconds ends as "14-07-09-042".
    const QString stamp =
        QLocale::c().toString(dependencies_.now().toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"));
    const QString base = QDir(folder).filePath(prefix + QLatin1Char('_') + stamp);
    QString candidate = base + QLatin1Char('.') + extension;
    // exists() is false for a dangling link although its name is taken, hence the second test.
    // Each retry starts from base again, so suffixes do not pile up.
    while (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) {
        candidate = base + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper() +
                    QLatin1Char('.') + extension;
    }
    return candidate;
}

// A new UUID gives each call a folder of its own, whereas makeRecoveryFolder() returns the same
// one each time.
QString CaptureHistoryStore::makeProcessingFolder() const {
    const QString folder =
        root_ + QStringLiteral("/Processing/") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ensureFolder(folder);
    return folder;
}

QString CaptureHistoryStore::makeRecoveryFolder() const {
    const QString folder = root_ + QStringLiteral("/Recovery");
    ensureFolder(folder);
    return folder;
}

}  // namespace brimvale
