/*
 * Keeps canvas documents as JSON files in one folder, one per id, and lists, reads, writes and
 * removes them under version checks. A save also writes a card, a small metadata file in a cache
 * folder that is tied to the content version it was saved with; a listing uses a card only while
 * that version still fits. Listing is made cheap by three memories held in the store: parsed cards
 * by path, metadata by id and listing version, and finished list entries by file stamps. Writing
 * and removing drop the last two for their id, so that the next listing looks again. Files that
 * are not valid documents are set aside under another name during listing.
 */
#include "canvas/canvas_document_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "foundation/localization/localizer.h"
#include "notes/officefiles/canvas_store_error.h"
#include "platform/crypto/sha256.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <array>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcCanvasMigration, "brimvale.CanvasMigration")
Q_LOGGING_CATEGORY(lcCanvasStore, "brimvale.CanvasStore")

// A document file that was read whole and holds no document of the store's kind.
struct DamagedDocument {};

// How far into a damaged file its title is looked for.
constexpr qint64 kTitleSearchBytes = 65536;

using Invalid = CanvasStoreError;
constexpr auto kInvalid = CanvasStoreError::Kind::invalidRequest;

// A closed set, used in two ways: a card or sidecar with a key outside it is ignored, and a listed
// file whose id contains .meta and that has no key outside it is taken for metadata, not a
// document.
const std::set<std::string> kMetadataKeys = {"title", "modified", "thumbnail", "dark", "documentVersion"};
const std::set<std::string> kLegacyMindMapKeys = {"id",      "version", "title", "created",
                                                  "modified", "layout", "theme", "root"};
const std::set<std::string> kLegacyNodeKeys = {"id", "text", "children", "note", "link", "collapsed", "side", "style"};

[[noreturn]] void invalid() {
    throw CanvasStoreError(kInvalid);
}

QString isoTime(const QDateTime& time) {
    // The time is converted to UTC first, so the appended Z is true; fractions of a second are
    // dropped. Noon at UTC+2 becomes 10:00:00Z.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

// True for a regular file, false when nothing is there; another kind of item is refused.
bool isRegularFile(const QString& path) {
    struct stat status {};
    // lstat looks at the item itself, so a symbolic link is not followed and is refused below as
    // no regular file.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return false;
        }
        PosixError::throwErrno();
    }
    if (!S_ISREG(status.st_mode)) {
        invalid();
    }
    return true;
}

// Checks the outer shape only: the format name and that elements is an array. What the elements
// hold is not looked at.
void checkWhiteboard(const nlohmann::json& document) {
    const auto format = document.find("format");
    const auto elements = document.find("elements");
    if (format == document.end() || *format != "brimvale.whiteboard" || elements == document.end() ||
        !elements->is_array()) {
        invalid();
    }
}

// A map without a format key counts as the legacy form and is held to the closed key lists, for
// the map and for each node. With a format key, further keys are let through. Either way the root
// must be an object, and each node needs a string text and, where children are present, an array
// of objects.
void checkMindMap(const nlohmann::json& document) {
    const auto format = document.find("format");
    const bool legacy = format == document.end();
    if (!legacy && *format != "brimvale.mindmap") {
        invalid();
    }
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object()) {
        invalid();
    }
    if (legacy) {
        for (const auto& item : document.items()) {
            if (!kLegacyMindMapKeys.contains(item.key())) {
                invalid();
            }
        }
    }
    // An explicit stack, so a deep tree needs no recursion.
    std::vector<const nlohmann::json*> nodes = {&*root};
    // The pointers lead into the caller's document, which isn't changed here, so they stay valid
    // while the stack grows. A node without children is a leaf and ends its branch.
    while (!nodes.empty()) {
        const nlohmann::json& node = *nodes.back();
        nodes.pop_back();
        const auto text = node.find("text");
        if (text == node.end() || !text->is_string()) {
            invalid();
        }
        if (legacy) {
            for (const auto& item : node.items()) {
                if (!kLegacyNodeKeys.contains(item.key())) {
                    invalid();
                }
            }
        }
        const auto children = node.find("children");
        if (children == node.end()) {
            continue;
        }
        if (!children->is_array()) {
            invalid();
        }
        for (const nlohmann::json& child : *children) {
            if (!child.is_object()) {
                invalid();
            }
            nodes.push_back(&child);
        }
    }
}

QString cutTo(const QString& text, qsizetype characters) {
    // The length is counted in UTF-16 units, as QString does.
    return text.size() <= characters ? text : text.left(characters);
}

// A small JSON object of metadata keys, or none.
std::optional<nlohmann::json> readMetadataFile(const QString& path) {
    struct stat status {};
    // Anything that can't serve as metadata gives none instead of an error: a missing file, a
    // link, a folder or a file that is too large.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > CanvasDocumentStore::kMaxMetadataBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Asks for one byte more than allowed, so a file that grew after the size check is still
    // noticed and refused.
    const QByteArray bytes = file.read(CanvasDocumentStore::kMaxMetadataBytes + 1);
    if (bytes.size() > CanvasDocumentStore::kMaxMetadataBytes) {
        return std::nullopt;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which is tested
    // next.
    nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    for (const auto& item : parsed.items()) {
        if (!kMetadataKeys.contains(item.key())) {
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace

CanvasFileExistsError::CanvasFileExistsError()
    : Error(Localizer::tr("The file couldn't be saved because a file with the same name already exists.")) {}

// Canvas kinds keep their documents directly in the tool's folder; other kinds get a hidden
// .brimvale-drafts folder inside it.
CanvasDocumentStore::CanvasDocumentStore(const QString& root, CanvasToolKind kind, QString cacheRoot)
    : CanvasDocumentStore(
          kind, isCanvasKind(kind)
              ? QDir(root).filePath(canvasToolStoreFolder(kind))
              : QDir(QDir(root).filePath(canvasToolStoreFolder(kind))).filePath(QStringLiteral(".brimvale-drafts")),
          std::move(cacheRoot)) {}

QString CanvasDocumentStore::defaultCardCache() {
    const QString folder = cacheFolder() + QStringLiteral("/CanvasCards");
    // The cards were once kept under the package's identifier beside the application's cache
    // folder; they move into it, in the naming of the data and settings folders. They can be made
    // again, so where the move fails they are dropped.
    const QString legacyRoot = qEnvironmentVariableIsEmpty("BRIMVALE_HOME")
                                   ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                   : dataFolder();
    const QString legacy = QDir(legacyRoot).filePath(QStringLiteral("com.brimvale.brimvale/CanvasCards"));
    if (QFileInfo(legacy).isDir()) {
        // The parent of the new place has to exist before the rename can succeed.
        ensureFolder(cacheFolder(), kPrivateFolderMode);
        // The two folders are not merged: if the new one is already there, the old cards are
        // deleted.
        if (QFileInfo::exists(folder) || !QDir().rename(legacy, folder)) {
            QDir(legacy).removeRecursively();
        }
        // rmdir takes away the old parent folder only if it is empty, so anything else kept there
        // stays.
        QDir().rmdir(QFileInfo(legacy).absolutePath());
    }
    return folder;
}

// The file store is built from the member, not from the parameter, which has been moved from by
// then. An empty cache root stands for the default place.
CanvasDocumentStore::CanvasDocumentStore(std::optional<CanvasToolKind> kind, QString directory, QString cacheRoot)
    : directory_(std::move(directory)),
      kind_(kind),
      cacheRoot_(std::move(cacheRoot)),
      files_(directory_, QStringLiteral("json")) {
    if (cacheRoot_.isEmpty()) {
        cacheRoot_ = defaultCardCache();
    }
}

// Without a kind, checkDocument asks only for a JSON object within the size limit.
CanvasDocumentStore CanvasDocumentStore::unformatted(const QString& directory) {
    return CanvasDocumentStore(std::nullopt, directory, QString());
}

// Worked out at the first call and then kept, so later calls touch no file system and the name
// stays the same for this store's lifetime.
const QString& CanvasDocumentStore::cacheDirectory() {
    if (!cacheDirectory_) {
        // The folder's resolved path names its cache, so a store finds it again after a restart.
        QString resolved = QFileInfo(directory_).canonicalFilePath();
        // The canonical path is empty when the folder doesn't exist yet; the cleaned absolute path
        // then takes its place.
        if (resolved.isEmpty()) {
            resolved = QDir::cleanPath(QDir(directory_).absolutePath());
        }
        cacheDirectory_ = QDir(cacheRoot_).filePath(digest(resolved));
    }
    return *cacheDirectory_;
}

QString CanvasDocumentStore::digest(const QString& text) {
    return Sha256::hexDigest(text.toUtf8());
}

void CanvasDocumentStore::checkId(const QString& id) {
    if (id.isEmpty() || id.size() > 250 || id.startsWith(QLatin1Char('.')) ||
        id.toLower().endsWith(QLatin1String(".meta")) || id.contains(QLatin1Char('/')) ||
        id.contains(QLatin1Char('\\')) || id.contains(QLatin1Char(':'))) {
        invalid();
    }
    for (const QChar c : id) {
        if (c.category() == QChar::Other_Control) {
            invalid();
        }
    }
}

// The size is checked before parsing, so an oversized text is never parsed. The two error kinds
// matter to the listing: invalidRequest leads to the file being set aside, tooLarge does not.
nlohmann::json CanvasDocumentStore::checkDocument(const QByteArray& bytes, const std::optional<CanvasToolKind>& kind) {
    if (bytes.size() > kMaxDocumentBytes) {
        throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
    }
    nlohmann::json document = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        invalid();
    }
    if (kind == CanvasToolKind::whiteboard) {
        checkWhiteboard(document);
    } else if (kind == CanvasToolKind::mindMap) {
        checkMindMap(document);
    }
    return document;
}

// Drops what doesn't fit instead of failing: unknown keys and values of the wrong type are left
// out, and long titles and times are cut to 200 and 40 units. documentVersion is left out as well,
// so cacheMetadata adds it afterwards.
CanvasDocumentStore::Metadata CanvasDocumentStore::sanitize(const Metadata& meta) {
    Metadata result = Metadata::object();
    if (!meta.is_object()) {
        return result;
    }
    if (const auto title = meta.find("title"); title != meta.end() && title->is_string()) {
        result["title"] = cutTo(QString::fromStdString(title->get<std::string>()), 200).toStdString();
    }
    if (const auto modified = meta.find("modified"); modified != meta.end() && modified->is_string()) {
        result["modified"] = cutTo(QString::fromStdString(modified->get<std::string>()), 40).toStdString();
    }
    if (const auto thumbnail = meta.find("thumbnail"); thumbnail != meta.end() && thumbnail->is_string()) {
        const std::string& text = thumbnail->get_ref<const std::string&>();
        const bool image = text.starts_with("data:image/png;base64,") || text.starts_with("data:image/jpeg;base64,");
        // A thumbnail over the limit is dropped whole, as a shortened data URL would hold only
        // part of the image.
        if (image && static_cast<qsizetype>(text.size()) <= kMaxThumbnailBytes) {
            result["thumbnail"] = text;
        }
    }
    if (const auto dark = meta.find("dark"); dark != meta.end() && dark->is_boolean()) {
        result["dark"] = dark->get<bool>();
    }
    return result;
}

QString CanvasDocumentStore::documentPath(const QString& id) const {
    // The id goes into the path as it stands, so it has to pass checkId first.
    return QDir(directory_).filePath(id + QStringLiteral(".json"));
}

QString CanvasDocumentStore::cacheEntryPath(const QString& id) {
    // The hashed id gives a name of 64 hex digits plus .json, 69 characters however long the id
    // is.
    return QDir(cacheDirectory()).filePath(digest(id) + QStringLiteral(".json"));
}

std::optional<CanvasDocumentStore::Metadata> CanvasDocumentStore::overlay(const QString& path,
                                                                          const QString& contentVersion) const {
    // An entry counts only if it names exactly the content version asked for. Metadata saved with
    // an earlier text is ignored once the document has changed.
    const std::optional<nlohmann::json> entry = card(path);
    if (!entry) {
        return std::nullopt;
    }
    const auto documentVersion = entry->find("documentVersion");
    if (documentVersion == entry->end() || !documentVersion->is_string() ||
        QString::fromStdString(documentVersion->get<std::string>()) != contentVersion) {
        return std::nullopt;
    }
    return sanitize(*entry);
}

// Parses a card once and answers from memory while its stamp is unchanged. A file that is no valid
// card is remembered too, as an empty entry, so it isn't parsed again until it changes.
std::optional<nlohmann::json> CanvasDocumentStore::card(const QString& path) const {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        cards_.erase(path);
        return std::nullopt;
    }
    // Taken before the file is read: if the card is replaced in between, the stored stamp is the
    // older one and the next call reads again.
    const QString stamp = QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
                              .arg(status.st_dev)
                              .arg(status.st_ino)
                              .arg(status.st_size)
                              .arg(status.st_mtim.tv_sec)
                              .arg(status.st_mtim.tv_nsec)
                              .arg(status.st_ctim.tv_sec)
                              .arg(status.st_ctim.tv_nsec);
    if (const auto found = cards_.find(path); found != cards_.end() && found->second.stamp == stamp) {
        return found->second.entry;
    }
    std::optional<nlohmann::json> entry = readMetadataFile(path);
    cards_[path] = Card{stamp, entry};
    return entry;
}

CanvasDocumentStore::FileStamp CanvasDocumentStore::FileStamp::of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// Times are compared to the nanosecond. The change time is included because it also moves when
// content is rewritten and the modification time is then set back.
bool CanvasDocumentStore::FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

// Builds one list entry in layers: first what the document itself says, or the remembered copy of
// that, then the card or the sidecar on top. Returns none for a file that is metadata and throws
// DamagedDocument for one that isn't a document. fromCacheCard, if given, tells the caller whether
// the card was used, since only such entries may be remembered in listed_.
std::optional<CanvasDocumentStore::Metadata> CanvasDocumentStore::listingMetadata(const QString& id,
                                                                                  bool useRevisions,
                                                                                  bool* fromCacheCard) {
    const QString path = documentPath(id);
    QString stamp;
    QString version;
    Metadata metadata;
    bool cached = false;
    if (useRevisions) {
        if (const auto found = libraryRevisions_.find(id); found != libraryRevisions_.end()) {
            const OfficeLocalFiles::Metadata listing = OfficeLocalFiles::Metadata::read(path);
            // The remembered metadata is good only while the file's listing version is the one it
            // was derived from; otherwise the document is read and parsed again.
            if (listing.listingVersion == found->second.stamp) {
                stamp = found->second.stamp;
                version = found->second.version;
                metadata = found->second.metadata;
                cached = true;
            }
        }
    }
    if (!cached) {
        const OfficeLocalFiles::ReadResult read = files_.read(path, true);
        nlohmann::json document;
        try {
            document = checkDocument(read.data, kind_);
        } catch (const CanvasStoreError& error) {
            // Only invalid content marks the file as damaged. A document that is too large passes
            // on as an ordinary error, so it is left out of the list but stays where it is.
            if (error.kind() == CanvasStoreError::Kind::invalidRequest) {
                throw DamagedDocument{};
            }
            throw;
        }
        // checkId has already refused ids ending in .meta, so this catches names such as
        // plan.meta-old. If all the keys are metadata keys the file is left out of the list; a
        // real document with such a name has others and stays.
        if (id.toLower().contains(QLatin1String(".meta"))) {
            bool onlyMetadataKeys = true;
            for (const auto& item : document.items()) {
                onlyMetadataKeys = onlyMetadataKeys && kMetadataKeys.contains(item.key());
            }
            if (onlyMetadataKeys) {
                return std::nullopt;
            }
        }
        Metadata derived = Metadata::object();
        const auto theme = document.find("theme");
        derived["dark"] = theme != document.end() && *theme == "dark";
        const auto modified = document.find("modified");
        // A document without its own time takes the file's modification time.
        derived["modified"] = modified != document.end() && modified->is_string()
                                  ? modified->get<std::string>()
                                  : isoTime(read.metadata.modified).toStdString();
        if (const auto title = document.find("title"); title != document.end()) {
            // Copied without a type check, because sanitize below drops a title that isn't a
            // string.
            derived["title"] = *title;
        }
        metadata = sanitize(derived);
        stamp = read.metadata.listingVersion;
        version = read.contentVersion;
        if (useRevisions) {
            libraryRevisions_[id] = LibraryRevision{stamp, version, metadata};
        }
    }
    std::optional<Metadata> extra = overlay(cacheEntryPath(id), version);
    if (fromCacheCard != nullptr) {
        *fromCacheCard = extra.has_value();
    }
    if (!extra) {
        // The suffix .meta.json has 10 bytes, so an id of 245 bytes just fits a file name of 255.
        // A longer one uses a dot and its digest instead, 75 characters in all.
        const QString sidecar = id.toUtf8().size() > 245
                                    ? QDir(directory_).filePath(QLatin1Char('.') + digest(id) + QStringLiteral(".meta.json"))
                                    : QDir(directory_).filePath(id + QStringLiteral(".meta.json"));
        extra = overlay(sidecar, version);
    }
    if (extra) {
        // Values from the card or sidecar replace those taken from the document, key by key; keys
        // they lack keep the document's value.
        for (const auto& item : extra->items()) {
            metadata[item.key()] = item.value();
        }
    }
    // Joins listing version and content version with a colon. read builds the same text and
    // compares it with the version it is given, so the two must stay alike.
    metadata["fileVersion"] = (stamp + QLatin1Char(':') + version).toStdString();
    return metadata;
}

std::vector<CanvasDocumentStore::Metadata> CanvasDocumentStore::list() {
    std::vector<Metadata> result;
    struct stat folder {};
    // A folder that doesn't exist yet is an empty list, not an error.
    if (::lstat(QFile::encodeName(directory_).constData(), &folder) != 0 && errno == ENOENT) {
        libraryRevisions_.clear();
        return result;
    }
    DIR* listing = ::opendir(QFile::encodeName(directory_).constData());
    if (listing == nullptr) {
        PosixError::throwErrno();
    }
    std::vector<QByteArray> names;
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared first.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name.endsWith(".json")) {
            names.push_back(name);
        }
    }
    // Saved before closedir, which may change errno.
    const int listingError = errno;
    ::closedir(listing);
    if (listingError != 0) {
        PosixError::throwCode(listingError);
    }
    // Where the listing version alone doesn't suffice, no remembered entry is used: the cards
    // folder isn't opened, and each document is read in full.
    const bool useRevisions = files_.listingVersionSuffices();
    // Names are looked up beside the folders' descriptors: an unchanged document then costs one
    // short lookup for itself and one for its card.
    const UniqueFd folderFd(
        ::open(QFile::encodeName(directory_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The descriptor is also invalid when no card was ever written and the folder is missing; the
    // listing then takes the slower way without failing.
    const UniqueFd cardsFd(useRevisions ? ::open(QFile::encodeName(cacheDirectory()).constData(),
                                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                        : -1);
    if (!folderFd) {
        PosixError::throwErrno();
    }
    result.reserve(names.size());
    // Entries touched in this listing are marked with its number, so those left over from earlier
    // listings can be dropped at the end.
    const quint64 pass = ++listings_;
    QSet<QString> seen;
    seen.reserve(static_cast<qsizetype>(names.size()));
    for (const QByteArray& name : names) {
        if (isSetAsideCopy(QFile::decodeName(name))) {
            continue;
        }
        // Removes the five characters of .json: plan.json gives the id plan. A sidecar
        // plan.meta.json gives plan.meta, which checkId refuses, and so stays out of the list.
        const QString id = QFile::decodeName(name.chopped(5));
        try {
            checkId(id);
            struct stat status {};
            if (::fstatat(folderFd.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                // The file may have gone since the names were gathered; that is no error.
                if (errno == ENOENT || errno == ENOTDIR) {
                    continue;
                }
                PosixError::throwErrno();
            }
            if (!S_ISREG(status.st_mode)) {
                continue;
            }
            const FileStamp documentStamp = FileStamp::of(status);
            if (cardsFd) {
                // The quick way: if both the document and its card carry the stamps remembered
                // with the entry, the finished metadata is used again without opening either file.
                if (const auto known = listed_.find(id);
                    known != listed_.end() && known->document == documentStamp) {
                    struct stat cardStatus {};
                    if (::fstatat(cardsFd.get(), known->cardName.constData(), &cardStatus,
                                  AT_SYMLINK_NOFOLLOW) == 0 &&
                        FileStamp::of(cardStatus) == known->card) {
                        seen.insert(id);
                        known->listing = pass;
                        result.push_back(known->metadata);
                        continue;
                    }
                }
            }
            // The card is looked at before it is read: a change in between shows next time.
            const QByteArray cardName =
                cardsFd ? (digest(id) + QStringLiteral(".json")).toUtf8() : QByteArray();
            struct stat cardStatus {};
            const bool cardThere = cardsFd && ::fstatat(cardsFd.get(), cardName.constData(), &cardStatus,
                                                        AT_SYMLINK_NOFOLLOW) == 0;
            bool fromCacheCard = false;
            std::optional<Metadata> metadata = listingMetadata(id, useRevisions, &fromCacheCard);
            if (!metadata) {
                continue;
            }
            seen.insert(id);
            (*metadata)["id"] = id.toStdString();
            // Kept for the quick way only if the card was there before the read and was really
            // used. Entries that rest on a sidecar, or on the document alone, have no card stamp
            // to compare and are built anew each time.
            if (cardThere && fromCacheCard) {
                listed_.insert(
                    id, ListedEntry{documentStamp, FileStamp::of(cardStatus), cardName, *metadata, pass});
                // The entry holds what the card gave (its thumbnail too); one copy is enough.
                cards_.erase(cacheEntryPath(id));
            } else {
                listed_.remove(id);
            }
            result.push_back(std::move(*metadata));
        } catch (const DamagedDocument&) {
            // Read whole, and not a document: kept under another name for the user to look at,
            // so the page can say so and a new document of this id never meets it.
            std::optional<Metadata> listedBefore;
            // Copied before the entry is removed below, as it may hold the only title still known.
            if (const auto known = listed_.find(id); known != listed_.end()) {
                listedBefore = known->metadata;
            }
            listed_.remove(id);
            try {
                // Has to come before the file is set aside, because the title may be read from the
                // damaged file under its present name.
                const QString title = lastKnownTitle(id, listedBefore);
                setAside_.push_back({setAsideDamaged(documentPath(id)), title});
                qCWarning(lcCanvasStore).noquote() << "Damaged document set aside as" << setAside_.back().copy;
            } catch (const FileError& error) {
                qCWarning(lcCanvasStore).noquote() << error.message();
            }
        } catch (const Error&) {
            // One unreadable document never fails the list.
        } catch (const std::exception&) {
        }
    }
    // Drops entries whose document is gone or was not listed this time.
    listed_.removeIf([pass](const auto& entry) { return entry.value().listing != pass; });
    std::erase_if(libraryRevisions_, [&seen](const auto& entry) { return !seen.contains(entry.first); });
    // Bounds the parsed cards: with 10 documents the memory is emptied above 104 entries. That
    // loses nothing, as a card is read again when needed.
    if (cards_.size() > 4 * static_cast<std::size_t>(seen.size()) + 64) {
        cards_.clear();
    }
    return result;
}

// Returns none for a missing document. A given version must be the full fileVersion of a list
// entry, and is handed back unchanged; without one the answer carries the bare content version.
std::optional<std::map<QString, QString>> CanvasDocumentStore::read(const QString& id,
                                                                    const std::optional<QString>& version) {
    checkId(id);
    const QString path = documentPath(id);
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    const OfficeLocalFiles::ReadResult read = files_.read(path, true);
    const QString fileVersion = read.metadata.listingVersion + QLatin1Char(':') + read.contentVersion;
    if (version && *version != fileVersion) {
        throw CanvasStoreError(CanvasStoreError::Kind::changed);
    }
    // Only canvas kinds are checked for their format; other documents are returned as text
    // whatever they hold.
    if (kind_ && isCanvasKind(*kind_)) {
        checkDocument(read.data, kind_);
    }
    QByteArrayView bytes(read.data);
    // A UTF-8 byte order mark is taken off, so the returned text begins with the JSON itself.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Bytes that aren't valid UTF-8 fail the read, so no text with replacement characters is
    // handed out that a later save could write back.
    if (decoder.hasError()) {
        invalid();
    }
    return std::map<QString, QString>{{QStringLiteral("document"), text},
                                      {QStringLiteral("version"), version ? *version : read.contentVersion}};
}

QString CanvasDocumentStore::write(const QString& id, const QString& document, const Metadata& meta,
                                   const std::optional<QString>& version) {
    checkId(id);
    const QByteArray bytes = document.toUtf8();
    checkDocument(bytes, kind_);
    return writeBytes(id, bytes, meta, version);
}

// Takes a document already held as JSON and skips parsing it again. Whiteboards and mind maps are
// refused, since their format is checked only by checkDocument, on the way through write.
QString CanvasDocumentStore::writeMade(const QString& id, const nlohmann::json& document, const Metadata& meta,
                                       const std::optional<QString>& version) {
    checkId(id);
    if (kind_ == CanvasToolKind::whiteboard || kind_ == CanvasToolKind::mindMap || !document.is_object()) {
        invalid();
    }
    // dump throws if a string in the document isn't valid UTF-8, before anything is written.
    const QByteArray bytes = QByteArray::fromStdString(document.dump());
    if (bytes.size() > kMaxDocumentBytes) {
        throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
    }
    return writeBytes(id, bytes, meta, version);
}

QString CanvasDocumentStore::writeBytes(const QString& id, const QByteArray& bytes, const Metadata& meta,
                                        const std::optional<QString>& version) {
    if (!QDir().mkpath(directory_)) {
        PosixError::throwErrno();
    }
    const QString path = documentPath(id);
    // Called for its exception: a folder or link under this name stops the save. A false answer
    // only means that the document is new.
    isRegularFile(path);
    const OfficeLocalFiles::Entry answer = files_.write(bytes, path, version);
    const auto written = answer.find(QStringLiteral("version"));
    // An answer without a version means that nothing was saved under this name, which the caller
    // sees as a name already taken.
    if (written == answer.end()) {
        throw CanvasFileExistsError();
    }
    libraryRevisions_.erase(id);
    listed_.remove(id);
    // Comes after the write, because the card has to name the version that was just stored. A
    // failure here is logged inside and doesn't undo the save.
    cacheMetadata(id, meta, written->second);
    return written->second;
}

// Tries three sources in turn, the card, the last list entry and the raw text of the file, and
// goes on while the title is empty. The card is read without comparing its version, as an outdated
// title still helps to recognise the document. The result may be empty.
QString CanvasDocumentStore::lastKnownTitle(const QString& id, const std::optional<Metadata>& listed) {
    const auto titleOf = [](const std::optional<nlohmann::json>& entry) {
        if (entry && entry->is_object()) {
            if (const auto title = entry->find("title"); title != entry->end() && title->is_string()) {
                return cutTo(QString::fromStdString(title->get<std::string>()).trimmed(), 200);
            }
        }
        return QString();
    };
    // The card of the last save holds the title the page gave, whatever became of the file since.
    QString title = titleOf(card(cacheEntryPath(id)));
    if (title.isEmpty()) {
        title = titleOf(listed);
    }
    if (title.isEmpty()) {
        // A file cut short often still holds its title near the start.
        QFile file(documentPath(id));
        if (file.open(QIODevice::ReadOnly)) {
            // Captures the whole string literal with its quotes, stepping over escaped characters.
            // Parsing that literal as JSON then resolves the escapes, so "A\"B" comes out as A"B.
            static const QRegularExpression kTitle(QStringLiteral(R"re("title"\s*:\s*("(?:[^"\\]|\\.)*"))re"));
            const QRegularExpressionMatch match = kTitle.match(QString::fromUtf8(file.read(kTitleSearchBytes)));
            if (match.hasMatch()) {
                const nlohmann::json literal = nlohmann::json::parse(match.captured(1).toStdString(), nullptr, false);
                title = titleOf(literal.is_string() ? std::optional(nlohmann::json{{"title", literal}}) : std::nullopt);
            }
        }
    }
    return title;
}

void CanvasDocumentStore::cacheMetadata(const QString& id, const Metadata& meta, const QString& contentVersion) {
    // The card is an extra, so a failure to write it is logged and goes no further.
    try {
        Metadata entry = sanitize(meta);
        entry["documentVersion"] = contentVersion.toStdString();
        if (!QDir().mkpath(cacheDirectory())) {
            PosixError::throwErrno();
        }
        AtomicFile::write(cacheEntryPath(id), QByteArray::fromStdString(entry.dump()));
    } catch (const std::exception& error) {
        qCCritical(lcCanvasMigration) << "Could not cache canvas metadata:" << error.what();
    }
}

void CanvasDocumentStore::remove(const QString& id, const std::optional<QString>& version, const Removal& removal) {
    checkId(id);
    const QString path = documentPath(id);
    if (!isRegularFile(path)) {
        // Without a version, removing a missing document is already done. With one, the caller
        // expected a certain state, so its absence counts as a change.
        if (version) {
            throw CanvasStoreError(CanvasStoreError::Kind::changed);
        }
        return;
    }
    const OfficeLocalFiles::ReadResult read = files_.read(path, true);
    const QString fileVersion = read.metadata.listingVersion + QLatin1Char(':') + read.contentVersion;
    // Either form is accepted: the bare content version that write returns, or the joined one from
    // a list entry.
    if (version && *version != read.contentVersion && *version != fileVersion) {
        throw CanvasStoreError(CanvasStoreError::Kind::changed);
    }
    // A file that isn't a document of this kind is not removed; the error leaves it in place.
    checkDocument(read.data, kind_);
    const QString stamp = files_.listingVersionSuffices() ? read.metadata.listingVersion : fileVersion;
    files_.remove(path, stamp, removal);
    libraryRevisions_.erase(id);
    listed_.remove(id);
    QFile::remove(cacheEntryPath(id));
    // rmdir succeeds only on an empty folder, so the cache folder goes with its last card.
    QDir().rmdir(cacheDirectory());
}

}  // namespace brimvale
