/*
 * Copies each document of one kind from the older per-account folders into this store, once.
 * importLegacyLibrary takes a lock for the kind, picks the account folders and hands each to
 * importLegacyAccount, which walks its .json files and calls importLegacyDocument for those
 * without a marker. The markers lie outside the store, in CanvasLibraryImports, so a copy deleted
 * later is not brought back. An error in one document or account is logged and the rest go on. An
 * id already taken by other content gets a new id computed from the account folder, so a repeated
 * run arrives at the same one.
 */
#include "canvas/canvas_document_store.h"

#include "core/atomic_file.h"
#include "notes/officefiles/canvas_store_error.h"
#include "platform/crypto/sha256.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcCanvasImport, "brimvale.CanvasMigration")

bool isAccountFolderName(const QString& name) {
    // The name must be exactly 24 lowercase hex digits; uppercase A to F or a 25th digit makes it
    // no account folder.
    if (name.size() != 24) {
        return false;
    }
    for (const QChar c : name) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

// The names in a folder in the file system's order; throws PosixError.
QStringList folderNames(const QString& folder) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        PosixError::throwErrno();
    }
    QStringList names;
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before the loop and kept before closedir can change it.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            names.append(name);
        }
    }
    const int failure = errno;
    ::closedir(listing);
    if (failure != 0) {
        PosixError::throwCode(failure);
    }
    return names;
}

bool exists(const QString& path) {
    // lstat does not follow links, so a dangling symbolic link counts as existing. Any failure,
    // not just a missing file, counts as absent.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QString utf8Text(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of a state kept
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
    }
    return text;
}

// The file's text when it is a regular file of at most the document limit, else none.
std::optional<QString> existingText(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || status.st_size > CanvasDocumentStore::kMaxDocumentBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    try {
        return utf8Text(file.readAll());
    } catch (const Error&) {
        return std::nullopt;
    }
}

// The lock of one kind's import: open with mode 600, held until destroyed.
class ImportLock {
public:
    explicit ImportLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            PosixError::throwErrno();
        }
        // LOCK_NB returns at once when another open file holds the lock; held() is then false and
        // the caller gives up without waiting.
        held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the only descriptor releases the lock. The lock file itself stays for the next run.
    ~ImportLock() { ::close(fd_); }
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace

QString CanvasDocumentStore::legacyFolder(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("MindMaps");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("Whiteboards");
        case CanvasToolKind::word:
            return QStringLiteral("Word");
        case CanvasToolKind::excel:
            return QStringLiteral("Excel");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("PowerPoint");
    }
    return {};
}

void CanvasDocumentStore::importLegacyLibrary(const QString& legacyRoot, CanvasToolKind kind) {
    const QString source = QDir(legacyRoot).filePath(legacyFolder(kind));
    if (!exists(source)) {
        return;
    }
    // The markers go beside the legacy root: for .../Brimvale/Utilities they are under
    // .../Brimvale/CanvasLibraryImports. cleanPath drops a trailing slash, with which path() would
    // give the root itself instead of its parent.
    const QString imports = QDir(QFileInfo(QDir::cleanPath(legacyRoot)).path())
                                .filePath(QStringLiteral("CanvasLibraryImports/") + canvasToolRawValue(kind));
    if (!QDir().mkpath(imports)) {
        PosixError::throwErrno();
    }
    // Held to the end of the function, so it covers every account and the markers written for it.
    const ImportLock lock(QDir(imports).filePath(QStringLiteral(".lock")));
    if (!lock.held()) {
        // Another instance is importing this kind.
        return;
    }
    for (const QString& name : folderNames(source)) {
        if (!isAccountFolderName(name)) {
            continue;
        }
        const QString account = QDir(source).filePath(name);
        struct stat status {};
        // lstat again, so a symbolic link to an account folder is passed over and its documents
        // are not read under a second account name.
        if (::lstat(QFile::encodeName(account).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            continue;
        }
        if (exists(QDir(account).filePath(QStringLiteral(".shared-library-imported")))) {
            continue;
        }
        importLegacyAccount(account, QDir(imports).filePath(name));
    }
}

void CanvasDocumentStore::importLegacyAccount(const QString& accountFolder, const QString& markerFolder) {
    // A second store object over the account folder finds the legacy documents' paths and
    // metadata; the copies are written through this store.
    CanvasDocumentStore source(std::nullopt, accountFolder, cacheRoot_);
    QStringList names;
    // Without the marker folder or the listing, this account is left for a later run and the
    // caller goes on with the next.
    try {
        if (!QDir().mkpath(markerFolder)) {
            PosixError::throwErrno();
        }
        names = folderNames(accountFolder);
    } catch (const std::exception& error) {
        qCCritical(lcCanvasImport) << "Could not enumerate a legacy account folder:" << error.what();
        return;
    }
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".json"))) {
            continue;
        }
        const QString id = name.chopped(5);
        try {
            // A name the store would not take as an id is skipped quietly and gets no marker.
            checkId(id);
        } catch (const Error&) {
            continue;
        }
        const QString marker = QDir(markerFolder).filePath(id);
        if (exists(marker)) {
            continue;
        }
        // The marker comes only after the import returns. A failure leaves none, so the next run
        // tries again; a stop between the two steps is harmless, as that run finds the same text
        // in the store and only adds the marker.
        try {
            importLegacyDocument(id, source);
            AtomicFile::write(marker, QByteArray());
        } catch (const std::exception& error) {
            qCCritical(lcCanvasImport) << "Could not import a legacy document:" << error.what();
        }
    }
}

void CanvasDocumentStore::importLegacyDocument(const QString& id, CanvasDocumentStore& source) {
    const QString path = source.documentPath(id);
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        PosixError::throwErrno();
    }
    if (!S_ISREG(status.st_mode) || status.st_size <= 0 || status.st_size > kMaxDocumentBytes) {
        throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(file.errorString());
    }
    const QByteArray bytes = file.readAll();
    // A small file with .meta in its id may be metadata that lay beside a document. It is passed
    // over only if it is an object with no key outside the known set, and the normal return lets
    // the caller mark it. Unparsable text gives a discarded value, which is no object, and goes on
    // as a document.
    if (id.toLower().contains(QLatin1String(".meta")) && bytes.size() <= kMaxMetadataBytes) {
        const nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (parsed.is_object()) {
            static const std::set<std::string> kKeys = {"title", "modified", "thumbnail", "dark", "documentVersion"};
            bool onlyMetadata = true;
            for (const auto& item : parsed.items()) {
                onlyMetadata = onlyMetadata && kKeys.contains(item.key());
            }
            if (onlyMetadata) {
                return;
            }
        }
    }
    QString text = utf8Text(bytes);
    QString candidate = id;
    // Each round tries one id: a free one is written, one holding the same text ends the import,
    // and one holding other text leads to the next derived id.
    for (int counter = 0;;) {
        const QString target = documentPath(candidate);
        struct stat there {};
        if (::lstat(QFile::encodeName(target).constData(), &there) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                PosixError::throwErrno();
            }
            // Metadata is a help and no condition: if it cannot be read, the document is still
            // written with an empty object.
            Metadata metadata = Metadata::object();
            try {
                if (auto listed = source.listingMetadata(id, false)) {
                    metadata = std::move(*listed);
                }
            } catch (const std::exception&) {
            }
            write(candidate, text, metadata, std::nullopt);
            return;
        }
        if (!S_ISREG(there.st_mode)) {
            throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
        }
        // From the second round on, text already carries the derived id, so this also recognises a
        // copy that was renamed by an earlier run.
        if (existingText(target) == text) {
            // Copied by an earlier run.
            return;
        }
        ++counter;
        // For the id notes the first seed is the account folder's name followed by :notes:1, and
        // the next ends in :2. The first 16 bytes of its hash give an id of 32 hex digits. Nothing
        // random goes in, or repeated runs would pile up copies.
        const QString seed = QFileInfo(source.directory()).fileName() + QLatin1Char(':') + id + QLatin1Char(':') +
                             QString::number(counter);
        candidate = QString::fromLatin1(Sha256::hash(seed.toUtf8()).left(16).toHex());
        const QByteArray legacy = utf8Text(bytes).toUtf8();
        nlohmann::json document = nlohmann::json::parse(legacy.constBegin(), legacy.constEnd());
        if (!document.is_object()) {
            throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
        }
        // The id inside the document must match the name it is stored under. The dump has to come
        // out the same on every run, since the next round compares it with the stored text.
        document["id"] = candidate.toStdString();
        // nlohmann's objects keep their keys sorted.
        text = QString::fromStdString(document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

}  // namespace brimvale
