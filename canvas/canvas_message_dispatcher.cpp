/*
 * Answers the canvas page's messages for one kind of tool: stored documents and drafts, files
 * opened from outside, the clipboard and links. Store messages pass through documentStore(body),
 * which checks the kind and runs the legacy import before the first use; opened files are read
 * within a size bound and returned as base64. The store and the record of outside files are made
 * on first need and replaced when the root moves. beginPage must run for each new page, as it
 * drops what belonged to the page before. For Word, writes, deletes and reads also keep the key
 * journal in step with the draft.
 */
#include "canvas/canvas_message_dispatcher.h"

#include "canvas/canvas_message_fields.h"
#include "canvas/office_package_check.h"
#include "canvas/office_draft_files.h"
#include "canvas/office_write_failure.h"
#include "canvas/spreadsheet_import.h"

#include "core/bounded_read.h"
#include "core/logging.h"
#include "notes/officefiles/canvas_store_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/files/file_status.h"
#include "platform/pasteboard/pasteboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcCanvasMessages, "brimvale.CanvasMigration")
}  // namespace

namespace brimvale {

using namespace canvas_message_fields;

namespace {

using nlohmann::json;

// The count is in UTF-16 units. With a count of 3, two letters followed by an emoji are cut to the
// two letters, because the third unit is only the emoji's first half.
QString firstCharacters(const QString& text, qsizetype count) {
    if (text.size() <= count) {
        return text;
    }
    // A cut inside a surrogate pair would leave half a character.
    const qsizetype cut = text.at(count - 1).isHighSurrogate() ? count - 1 : count;
    return text.left(cut);
}

json entryObject(const std::map<QString, QString>& entry) {
    json object = json::object();
    for (const auto& [key, value] : entry) {
        object[key.toStdString()] = value.toStdString();
    }
    return object;
}

}  // namespace

// Equal resolved paths settle it, links included; otherwise the same device and inode show two
// hard links to one file. Two missing files are never the same, since an empty path does not count
// and stat fails.
bool isSameCanvasFile(const QString& a, const QString& b) {
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    if (!first.isEmpty() && first == second) {
        return true;
    }
    struct stat one {};
    struct stat two {};
    return ::stat(QFile::encodeName(a).constData(), &one) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

CanvasMessageDispatcher::CanvasMessageDispatcher(CanvasToolKind kind, QString root,
                                                 std::optional<QString> legacyRoot, CanvasServices services)
    : kind_(kind),
      root_(std::move(root)),
      legacyRoot_(std::move(legacyRoot)),
      services_(std::move(services)) {}

// References taken from documentStore() or outsideFiles() before this call are no longer valid
// after it. The outside files go too, as their path lies in the old store's folder, and the legacy
// import runs again for the new root.
void CanvasMessageDispatcher::relocate(const QString& root) {
    root_ = root;
    importedLegacy_ = false;
    store_ = std::make_unique<CanvasDocumentStore>(root_, kind_, services_.cacheRoot);
    outsideFiles_.reset();
}

// Workbook tokens, the upload and the draft bases belong to the page that is gone; kept, they
// would be matched with messages of the new one.
void CanvasMessageDispatcher::beginPage(const QUrl& page) {
    openedWorkbookSources_.clear();
    upload_.reset();
    draftBases_.clear();
    draftBaseFiles_.clear();
    keyJournal_.end();
    activePage_ = page;
    removeSaveLeftovers();
}

void CanvasMessageDispatcher::removeSaveLeftovers() {
    // The store writes on this thread, so none runs now.
    const OfficeLocalFiles stored(documentStore().directory(), QStringLiteral("json"));
    // The base files of drafts that went (a kill between a base and its draft).
    if (libraryExtension()) {
        removeDraftBases(stored.directory(), QString());
    }
    if (const int removed = stored.removeSaveLeftovers(); removed > 0) {
        qCInfo(lcCanvasMessages) << "removed" << removed << "leftovers of stopped saves from"
                                 << stored.directory();
    }
    const std::optional<QString> extension = libraryExtension();
    // A library save still writing on its worker keeps its staging folder until it ends.
    if (!extension || librarySavesRunning_ > 0) {
        // Clearing the library now could take the staging folder from under that save. The
        // leftovers stay until a later page begins.
        return;
    }
    const OfficeLocalFiles library(QDir(root_).filePath(canvasToolStoreFolder(kind_)), *extension);
    if (const int removed = library.removeSaveLeftovers(); removed > 0) {
        qCInfo(lcCanvasMessages) << "removed" << removed << "leftovers of stopped saves from"
                                 << library.directory();
    }
}

// Made on first need, with its file inside the document store's folder, so asking for it also
// creates the store.
OfficeOutsideFiles& CanvasMessageDispatcher::outsideFiles() {
    if (!outsideFiles_) {
        outsideFiles_ = std::make_unique<OfficeOutsideFiles>(documentStore().directory() +
                                                             QStringLiteral("/outside-files.v1"));
    }
    return *outsideFiles_;
}

CanvasDocumentStore& CanvasMessageDispatcher::documentStore() {
    if (!store_) {
        store_ = std::make_unique<CanvasDocumentStore>(root_, kind_, services_.cacheRoot);
    }
    return *store_;
}

// For requests from the page: the body must name this dispatcher's own kind, or it is refused
// before the store is touched.
CanvasDocumentStore& CanvasMessageDispatcher::documentStore(const json& body) {
    const auto kind = body.find("kind");
    if (kind == body.end() || !kind->is_string() ||
        QString::fromStdString(kind->get<std::string>()) != canvasToolRawValue(kind_)) {
        refuseRequest();
    }
    CanvasDocumentStore& store = documentStore();
    // Runs before the first request is answered, so that even the first list includes the imported
    // documents. A failure is logged and the request goes on.
    if (!importedLegacy_ && legacyRoot_) {
        try {
            store.importLegacyLibrary(*legacyRoot_, kind_);
        } catch (const Error& error) {
            qCCritical(lcCanvasMessages) << "Could not access legacy drafts:" << error.message();
        }
    }
    // Set after a failed import as well; otherwise each further message would try it again. Only
    // relocate clears it.
    importedLegacy_ = true;
    return store;
}

QString CanvasMessageDispatcher::documentsFolder() const {
    const QString folder = QDir(root_).filePath(canvasToolStoreFolder(kind_));
    if (!QDir().mkpath(folder)) {
        throw Error(QStringLiteral("The folder \"%1\" could not be created.").arg(folder));
    }
    return folder;
}

// A file panel needs some folder to start in, so when the documents folder cannot be made, the
// root's parent serves.
QString CanvasMessageDispatcher::panelFolder() const {
    try {
        return documentsFolder();
    } catch (const Error&) {
        return QFileInfo(root_).path();
    }
}

std::optional<QString> CanvasMessageDispatcher::libraryExtension() const {
    return canvasLibraryExtension(kind_);
}

// Made from the cleaned path and not from the content: /a/./b.xlsx and /a/b.xlsx share a token,
// and editing the file does not change it.
QString CanvasMessageDispatcher::sourceToken(const QString& path) {
    return QStringLiteral("sha256:") + Sha256::hexDigest(QDir::cleanPath(path).toUtf8());
}

// Each slash, colon or backslash becomes one space, so a/b:c gives a b c. Only an empty name
// becomes Untitled.
QString CanvasMessageDispatcher::suggestedName(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[/:\\\\]"));
    QString suggested = name;
    suggested.replace(separators, QStringLiteral(" "));
    return suggested.isEmpty() ? QStringLiteral("Untitled") : suggested;
}

namespace {

// A file that is already gone counts as removed; any other failure is thrown.
void removeDraftFile(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        throw Error(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

}  // namespace

json CanvasMessageDispatcher::store(const QString& type, const json& body) {
    static const QStringList kTypes = {QStringLiteral("store.list"), QStringLiteral("store.read"),
                                       QStringLiteral("store.write"), QStringLiteral("store.delete")};
    // Checked first, so an unknown type neither opens the store nor starts the legacy import.
    if (!kTypes.contains(type)) {
        refuseRequest();
    }
    CanvasDocumentStore& store = documentStore(body);
    if (type == QLatin1String("store.list")) {
        json list = json::array();
        for (const auto& meta : store.list()) {
            list.push_back(meta);
        }
        // Taken after the listing, and taken whether or not a callback is set, so a set-aside
        // document is reported at most once.
        for (const CanvasDocumentStore::SetAside& setAside : store.takeSetAside()) {
            if (onDocumentSetAside) {
                onDocumentSetAside(setAside);
            }
        }
        return list;
    }
    if (type == QLatin1String("store.read")) {
        const QString id = requiredString(body, "id");
        auto read = store.read(id, optionalString(body, "version"));
        if (!read) {
            // No such document is an ordinary answer of null, not an error.
            return nullptr;
        }
        json typedAfter;
        if (libraryExtension()) {
            QString& document = (*read)[QStringLiteral("document")];
            // Parsed without exceptions: a draft that is not valid JSON goes back to the page as
            // it was stored.
            const json kept = json::parse(document.toStdString(), nullptr, false);
            // An office draft of edits over its base file is read with its parts whole.
            if (kept.is_object() && kept.contains("edits")) {
                document = QString::fromStdString(wholeDraft(store.directory(), kept).dump());
            }
            // The keys the page had been handed beyond the draft when its last run ended.
            if (kind_ == CanvasToolKind::word) {
                const auto held = kept.is_object() ? kept.find("keys") : kept.end();
                // Only a whole number of zero or more counts: {"keys": 42} gives 42, while -1,
                // 42.0 or a missing field gives the journal no count at all. The test against
                // end() must come before held is used.
                const bool counted = kept.is_object() && held != kept.end() && held->is_number_unsigned();
                keyJournal_.setFolder(store.directory());
                // The journal needs the draft's own count to know which keys came after it, so the
                // stored draft is read first.
                typedAfter = keyJournal_.replay(
                    id, counted ? std::optional<std::uint64_t>(held->get<std::uint64_t>()) : std::nullopt);
            }
        }
        json answer = entryObject(*read);
        if (!typedAfter.is_null()) {
            answer["typedAfter"] = std::move(typedAfter);
        }
        return answer;
    }
    if (type == QLatin1String("store.write")) {
        const QString id = requiredString(body, "id");
        const QString document = requiredString(body, "document");
        const auto meta = body.find("meta");
        const json metadata = meta != body.end() && meta->is_object() ? *meta : json::object();
        if (!libraryExtension()) {
            return store.write(id, document, metadata, optionalString(body, "version")).toStdString();
        }
        // The order matters: the new draft is on disk before the base files go. If the write
        // throws, they are still there for the older draft, and the journal is not told of a
        // landing that did not happen.
        try {
            const std::string written = store.write(id, document, metadata, optionalString(body, "version")).toStdString();
            // A draft written whole names no base file.
            draftBaseFiles_.erase(id);
            removeDraftBases(store.directory(), id);
            draftLanded(body);
            return written;
        } catch (...) {
            // An office tool's drafts: the page says what the failure means for the edits.
            std::rethrow_exception(OfficeWriteError::forDraft(std::current_exception(), store.directory()));
        }
    }
    const QString id = requiredString(body, "id");
    // A delete must name the version it means, while reads and writes may leave it out.
    const QString version = requiredString(body, "version");
    // The office tools' store holds only their drafts, the program's own copies of unsaved
    // edits: one that is no longer needed goes at once instead of filling the Trash.
    store.remove(
        id, version,
        libraryExtension() ? std::function<void(const QString&)>(removeDraftFile) : services_.moveToTrash);
    // Reached only if the removal did not throw. What hangs on the draft goes with it: its base
    // files, its journalled keys and the note that it was kept after a save.
    if (libraryExtension()) {
        draftBaseFiles_.erase(id);
        removeDraftBases(store.directory(), id);
        keyJournal_.forget(id);
        if (keptAfterSave_ == id) {
            keptAfterSave_.reset();
        }
        // Must follow forget(id) above, which would otherwise wipe the keys that are to be kept
        // under this same id.
        if (const auto afterSave = body.find("afterSave");
            kind_ == CanvasToolKind::word && afterSave != body.end()) {
            keepKeysAfterSave(id, *afterSave);
        }
    }
    return true;
}

// After a save has made the draft needless, keys typed since then still need a document to be
// replayed over. Without both an unsigned key count and the document's text nothing is kept, and
// the delete still succeeds.
void CanvasMessageDispatcher::keepKeysAfterSave(const QString& id, const json& afterSave) {
    const auto held = afterSave.is_object() ? afterSave.find("keys") : afterSave.end();
    const auto document = afterSave.is_object() ? afterSave.find("document") : afterSave.end();
    if (held == afterSave.end() || !held->is_number_unsigned() || document == afterSave.end() ||
        !document->is_string()) {
        return;
    }
    const auto meta = afterSave.find("meta");
    const json metadata = meta != afterSave.end() && meta->is_object() ? *meta : json::object();
    keyJournal_.setFolder(documentStore().directory());
    // The callback has its own copies of the id, text and metadata, so it does not depend on the
    // message body. It uses this object, though, which must still exist when the journal calls it.
    keyJournal_.savedOver(id, held->get<std::uint64_t>(),
                          [this, id, text = QString::fromStdString(document->get<std::string>()), metadata] {
                              try {
                                  documentStore().write(id, text, metadata, std::nullopt);
                              } catch (const std::exception&) {
                                  return false;  // a full disk: the keys wait for the page's own draft
                              }
                              // Set only once the write has succeeded, so that dropKeptAfterSave
                              // removes nothing but a draft made here.
                              keptAfterSave_ = id;
                              return true;
                          });
}

void CanvasMessageDispatcher::dropKeptAfterSave(const QString& unless) {
    // If the page's draft landed under the same id, it has replaced the kept one, and removing
    // that id would delete the new draft.
    if (!keptAfterSave_ || *keptAfterSave_ == unless) {
        return;
    }
    // Copied out before the reset, which destroys the string held inside.
    const QString id = *keptAfterSave_;
    keptAfterSave_.reset();
    try {
        documentStore().remove(id, std::nullopt, removeDraftFile);
    } catch (const std::exception&) {
        // Left for the next start, which offers it with its keys or drops it.
    }
    keyJournal_.forget(id);
}

// To be called only after a draft is written: it tells the journal how many keys the draft holds,
// and keys counted before the draft is on disk could be lost.
void CanvasMessageDispatcher::draftLanded(const json& body) {
    if (kind_ != CanvasToolKind::word) {
        return;
    }
    // The page's own draft holds the keys typed after the save.
    dropKeptAfterSave(QString::fromStdString(body.value("id", std::string())));
    const auto held = body.find("keys");
    keyJournal_.setFolder(documentStore().directory());
    keyJournal_.landed(QString::fromStdString(body.value("id", std::string())),
                       held != body.end() && held->is_number_unsigned()
                           ? std::optional<std::uint64_t>(held->get<std::uint64_t>())
                           : std::nullopt);
}

namespace {

struct ExternalBytes {
    QString resolved;
    QByteArray bytes;
};

// A regular file's bytes by its resolved path, within the bound a page takes.
ExternalBytes readExternalBytes(const QString& path, qint64 bound) {
    // Links are resolved first, so the lstat below looks at the real file. A missing file gives an
    // empty path and is refused, as are folders and devices.
    const QString resolved = QFileInfo(QDir::cleanPath(path)).canonicalFilePath();
    struct stat status {};
    if (resolved.isEmpty() || ::lstat(QFile::encodeName(resolved).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        refuseRequest();
    }
    // A file too large by its status is turned away before it is read. The bytes are measured
    // again afterwards, as the file can grow in between.
    if (status.st_size > bound) {
        throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
    }
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(file.errorString());
    }
    QByteArray bytes = readAtMost(file, bound);
    if (file.error() != QFileDevice::NoError) {
        throw Error(file.errorString());
    }
    if (bytes.size() > bound) {
        throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
    }
    return {resolved, std::move(bytes)};
}

}  // namespace

// Answers with the file's name, its bytes and whether it lies in the library. The further fields,
// for drafts and workbook sources, are only for files outside it.
json CanvasMessageDispatcher::readExternalFile(const QString& path) {
    const ExternalBytes read = readExternalBytes(path, kMaxPageFileBytes);
    const QString& resolved = read.resolved;
    const QByteArray& bytes = read.bytes;
    bool inLibrary = false;
    if (const std::optional<QString> extension = libraryExtension()) {
        // Checked before anything is remembered, so a package that is refused leaves no token or
        // draft base behind.
        checkOfficePackage(bytes);
        inLibrary = OfficeLocalFiles(QDir(root_).filePath(canvasToolStoreFolder(kind_)), *extension)
                        .contains(resolved);
    }
    json object = {{"name", QFileInfo(resolved).fileName().toStdString()},
                   {"base64", Base64::encode(bytes).toStdString()},
                   {"inLibrary", inLibrary}};
    // An office file from outside the library gets a token its drafts name it by, with the folder
    // it lies in and the version they are made over. Without a token (the drafts' folder cannot be
    // written) the page keeps whole drafts of it.
    if (libraryExtension() && !inLibrary) {
        try {
            // Comes first on purpose: if remembering throws, the folder and version are not added
            // either, and the file still opens.
            object["outside"] = outsideFiles().remember(resolved).toStdString();
            object["folder"] = QFileInfo(resolved).path().toStdString();
            const QString version = OfficeLocalFiles::contentVersion(bytes);
            object["version"] = version.toStdString();
            keepDraftBase({resolved, version, officeTextParts(bytes)});
        } catch (const Error& error) {
            qCWarning(lcCanvasMessages)
                << "could not remember a file opened from outside:" << error.message();
        }
        if (const std::optional<QString> copy = outsideFiles().takeSetAside(); copy && onDocumentSetAside) {
            onDocumentSetAside({*copy, QString(), true});
        }
    }
    if (kind_ == CanvasToolKind::excel && !inLibrary &&
        QFileInfo(resolved).suffix().toLower() == QLatin1String("xlsx")) {
        // The map leads from the token back to the path for as long as this page lasts. Excel
        // files with another ending get no token here.
        const QString token = sourceToken(resolved);
        openedWorkbookSources_[token] = QDir::cleanPath(resolved);
        object["sourceToken"] = token.toStdString();
    }
    return object;
}

// The path is taken by value because the coroutine can outlive the caller's string. Only
// spreadsheets that need converting go past the first return; the rest are read directly.
QCoro::Task<json> CanvasMessageDispatcher::openExternalFile(QString path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (kind_ != CanvasToolKind::excel || !SpreadsheetImport::imports(extension)) {
        co_return readExternalFile(path);
    }
    ExternalBytes read = readExternalBytes(path, kMaxPageFileBytes);
    // The dispatcher may be destroyed while the conversion runs, so this is tested after the wait
    // and before any member is used.
    const std::weak_ptr<bool> alive = alive_;
    const SpreadsheetImport importer(services_.spreadsheetConverter);
    const QByteArray workbook = co_await importer.workbook(read.resolved, std::move(read.bytes));
    if (alive.expired()) {
        throw CancellationError();
    }
    // The converter's output must pass the same check as a package read from disk.
    checkOfficePackage(workbook);
    // Shown as a workbook of that name that no file holds yet: a save puts it into the library,
    // and the file it was read from is only ever read. Its drafts hold the whole package.
    const QString token = sourceToken(read.resolved);
    openedWorkbookSources_[token] = QDir::cleanPath(read.resolved);
    // completeBaseName drops only the last ending, so q1.final.csv is shown as q1.final.xlsx.
    // importedFrom keeps the real name.
    co_return json{{"name", (QFileInfo(read.resolved).completeBaseName() + QStringLiteral(".xlsx")).toStdString()},
                   {"base64", Base64::encode(workbook).toStdString()},
                   {"inLibrary", false},
                   {"importedFrom", QFileInfo(read.resolved).fileName().toStdString()},
                   {"folder", QFileInfo(read.resolved).path().toStdString()},
                   {"sourceToken", token.toStdString()}};
}

QCoro::Task<json> CanvasMessageDispatcher::consumeExternal() {
    if (pendingExternalFiles_.empty()) {
        co_return json(nullptr);
    }
    const QString path = pendingExternalFiles_.front();
    // Removed before the wait: a second call during it takes the next file, and one that fails to
    // open is not offered again.
    pendingExternalFiles_.pop_front();
    json reply = co_await openExternalFile(path);
    co_return reply;
}

// Returns at most one image and one text, and an empty object when there is no pasteboard or
// nothing fits.
json CanvasMessageDispatcher::clipboardSnapshot() const {
    json object = json::object();
    if (services_.pasteboard == nullptr) {
        return object;
    }
    static const QStringList kImageExtensions = {QStringLiteral("png"), QStringLiteral("jpg"),
                                                 QStringLiteral("jpeg"), QStringLiteral("gif"),
                                                 QStringLiteral("webp")};
    const std::map<QString, QByteArray> data = services_.pasteboard->snapshotData();
    const auto uris = data.find(QStringLiteral("text/uri-list"));
    QStringList files;
    if (uris != data.end()) {
        // Lines of a URI list end in CR LF, so trimming takes off the CR left by the split.
        // Comment lines and web addresses are no local files and drop out.
        for (const QByteArray& line : uris->second.split('\n')) {
            const QUrl url(QString::fromUtf8(line.trimmed()));
            if (url.isLocalFile()) {
                files << url.toLocalFile();
            }
        }
    }
    // Copied files take precedence: once one is listed, image data on the clipboard is not looked
    // at, even if no listed file is an image.
    if (!files.isEmpty()) {
        for (const QString& file : files) {
            if (!kImageExtensions.contains(QFileInfo(file).suffix().toLower())) {
                continue;
            }
            const QFileInfo info(file);
            if (info.isFile() && info.size() <= kMaxPageFileBytes) {
                QFile source(file);
                if (source.open(QIODevice::ReadOnly)) {
                    const QByteArray image = readAtMost(source, kMaxPageFileBytes).left(kMaxPageFileBytes);
                    object["image"] = Base64::encode(image).toStdString();
                }
            }
            // Only the first file with an image ending is considered; if it is too large or
            // unreadable, no other is tried.
            break;
        }
    } else if (const auto png = data.find(QStringLiteral("image/png")); png != data.end()) {
        object["image"] = Base64::encode(png->second).toStdString();
    } else if (const auto tiff = data.find(QStringLiteral("image/tiff")); tiff != data.end()) {
        // TIFF is turned into PNG for the page. If it cannot be decoded or encoded, the answer
        // simply has no image.
        const QImage image = QImage::fromData(tiff->second, "TIFF");
        QByteArray converted;
        QBuffer buffer(&converted);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
            object["image"] = Base64::encode(converted).toStdString();
        }
    }
    // The form that names its charset is preferred, and the first one found ends the search, even
    // if its text is empty.
    for (const char* format : {"text/plain;charset=utf-8", "text/plain"}) {
        if (const auto text = data.find(QString::fromLatin1(format)); text != data.end()) {
            object["text"] =
                firstCharacters(QString::fromUtf8(text->second), kMaxClipboardText).toStdString();
            break;
        }
    }
    return object;
}

json CanvasMessageDispatcher::writeClipboardText(const json& body) {
    const QString text = requiredString(body, "text");
    if (services_.pasteboard != nullptr) {
        services_.pasteboard->writeText(firstCharacters(text, kMaxClipboardText));
    }
    // The answer is true without a pasteboard as well, so it does not prove that the text was
    // written.
    return true;
}

json CanvasMessageDispatcher::writeClipboardImage(const json& body) {
    const QString encoded = requiredString(body, "base64");
    const std::optional<QByteArray> bytes = Base64::decode(QStringView(encoded));
    if (!bytes) {
        refuseRequest();
    }
    // Decoding shows that the bytes really are an image before the clipboard is changed, and gives
    // the pixels for the TIFF form.
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull()) {
        refuseRequest();
    }
    std::map<QString, QByteArray> formats{{QStringLiteral("image/png"), *bytes}};
    QByteArray tiff;
    QBuffer buffer(&tiff);
    // TIFF is an extra for programs that ask for it; if it cannot be made, the other form is still
    // written.
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "TIFF")) {
        formats[QStringLiteral("image/tiff")] = tiff;
    }
    if (services_.pasteboard != nullptr) {
        services_.pasteboard->writeData(formats);
    }
    return true;
}

json CanvasMessageDispatcher::openLink(const json& body) {
    const QUrl url(requiredString(body, "url"), QUrl::StrictMode);
    static const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("mailto")};
    // The page may open only web and mail addresses. A file: address is refused, and so is
    // example.com, which has no scheme.
    if (!url.isValid() || !kSchemes.contains(url.scheme().toLower())) {
        refuseRequest();
    }
    if (services_.openLink) {
        services_.openLink(url);
    }
    return true;
}

}  // namespace brimvale
