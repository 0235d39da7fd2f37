// The office tools' library messages and the rules of their exported copies.
#include "canvas/canvas_message_dispatcher.h"

#include "canvas/office_package_check.h"
#include "canvas/office_write_failure.h"
#include "canvas/spreadsheet_import.h"
#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_local_files.h"
#include "platform/crypto/base64.h"
#include "platform/files/replacing_write.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

using nlohmann::json;

// Since this never returns, callers may read the checked value right after the test that calls it.
[[noreturn]] void refuseOfficeRequest() {
    throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
}

// A missing key and a value that is no string are both refused, while an empty string passes.
// Callers that can't use an empty one test for it themselves, as the import branch does.
QString requiredText(const json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) {
        refuseOfficeRequest();
    }
    return QString::fromStdString(found->get<std::string>());
}

// Entries hold only strings, so each field goes out as a JSON string. A flag of another type, such
// as the listing's "imported", is added by the caller afterwards.
json officeEntry(const OfficeLocalFiles::Entry& entry) {
    json object = json::object();
    for (const auto& [key, value] : entry) {
        object[key.toStdString()] = value.toStdString();
    }
    return object;
}

// The Z is quoted text, not a computed offset, so the conversion to UTC must come first: 14:30:00
// at two hours ahead of UTC becomes 12:30:00Z. Fractions of a second are dropped.
QString officeModifiedText(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

}  // namespace

// The type and body are taken by value because the coroutine can be suspended while a worker runs,
// and references to the caller's objects might not outlive that. A refusal leaves as an exception,
// not as a reply.
QCoro::Task<json> CanvasMessageDispatcher::office(QString type, json body) {
    static const QStringList kTypes = {
        QStringLiteral("office.list"),         QStringLiteral("office.read"),
        QStringLiteral("office.verify"),       QStringLiteral("office.write"),
        QStringLiteral("office.rename"),       QStringLiteral("office.delete"),
        QStringLiteral("office.outside.read"), QStringLiteral("office.outside.verify"),
        QStringLiteral("office.upload"),       QStringLiteral("office.draft"),
        QStringLiteral("office.import"),       QStringLiteral("office.keys")};
    // This list is the gate for the whole chain below, whose last step deletes a file without
    // testing the type. A type added here needs a branch of its own that returns before that step.
    if (!kTypes.contains(type)) {
        refuseOfficeRequest();
    }
    const auto kind = body.find("kind");
    const std::optional<QString> extension = libraryExtension();
    // The page must name the kind of tool this dispatcher serves, so a message meant for another
    // tool is refused. A tool without a library extension is refused too, which is what makes it
    // sound to dereference the extension below.
    if (kind == body.end() || !kind->is_string() ||
        QString::fromStdString(kind->get<std::string>()) != canvasToolRawValue(kind_) || !extension) {
        refuseOfficeRequest();
    }
    const OfficeLocalFiles library(documentsFolder(), *extension);
    if (type == QLatin1String("office.list")) {
        // The spreadsheet's folder lists the other spreadsheet files put there too, marked as
        // files a save does not write: they open as Open… opens them, made workbooks.
        const QStringList others = kind_ == CanvasToolKind::excel ? SpreadsheetImport::extensions() : QStringList();
        const QString folder = documentsFolder();
        // The folder is read on a worker thread. The lambda captures copies of all it needs and
        // not the dispatcher, so it can finish whatever becomes of the tool.
        QFuture<json> listing = QtConcurrent::run([library, others, folder] {
            json list = json::array();
            for (const auto& entry : library.list()) {
                list.push_back(officeEntry(entry));
            }
            for (const QString& other : others) {
                for (const auto& entry : OfficeLocalFiles(folder, other).list()) {
                    json listed = officeEntry(entry);
                    listed["imported"] = true;
                    list.push_back(std::move(listed));
                }
            }
            return list;
        });
        json list = co_await listing;
        co_return list;
    }
    // Outside files, upload slices, drafts and keys are answered before the name is required, as
    // their messages are not obliged to carry one here.
    if (type.startsWith(QLatin1String("office.outside."))) {
        co_return outsideFile(type, body);
    }
    if (type == QLatin1String("office.upload")) {
        takeUploadSlice(body);
        co_return true;
    }
    if (type == QLatin1String("office.draft")) {
        co_return draftOverFile(body);
    }
    if (type == QLatin1String("office.draftLeft")) {
        // Another document is shown: keys from now on are not the saved one's.
        keyJournal_.leftSaved();
        co_return true;
    }
    if (type == QLatin1String("office.keys")) {
        // The page counts the keys it is handed from now, as the journal does.
        if (kind_ == CanvasToolKind::word) {
            keyJournal_.setFolder(documentStore().directory());
            keyJournal_.begin();
        }
        co_return true;
    }
    // From here on each message must carry a name, or it is refused before any file is touched.
    const QString name = requiredText(body, "name");
    if (type == QLatin1String("office.import")) {
        // Only a file of the folder itself, of a kind the spreadsheet makes workbooks of.
        if (kind_ != CanvasToolKind::excel || name.isEmpty() || name.contains(QLatin1Char('/')) ||
            name.startsWith(QLatin1Char('.')) || !SpreadsheetImport::imports(QFileInfo(name).suffix().toLower())) {
            refuseOfficeRequest();
        }
        json opened = co_await openExternalFile(QDir(documentsFolder()).filePath(name));
        co_return opened;
    }
    if (type == QLatin1String("office.read")) {
        const QString path = library.fileURL(name);
        const OfficeLocalFiles::ReadResult read = library.read(path, true);
        checkOfficePackage(read.data);
        // Path, version and text parts are kept together, so that later drafts are made over
        // exactly the bytes the page is being handed.
        keepDraftBase({path, read.contentVersion, officeTextParts(read.data)});
        co_return json{{"name", name.toStdString()},
                       {"modified", officeModifiedText(read.metadata.modified).toStdString()},
                       {"version", read.contentVersion.toStdString()},
                       {"base64", Base64::encode(read.data).toStdString()}};
    }
    if (type == QLatin1String("office.verify")) {
        const QString version = requiredText(body, "version");
        library.verify(library.fileURL(name), version);
        co_return true;
    }
    if (type == QLatin1String("office.write")) {
        json written = co_await writeLibraryFile(library, name, std::move(body));
        co_return written;
    }
    if (type == QLatin1String("office.rename")) {
        const QString newName = requiredText(body, "newName");
        const QString version = requiredText(body, "version");
        co_return officeEntry(library.rename(name, newName, version));
    }
    // Only "office.delete" is left at this point. The version is required, so a page must say
    // which state of the file it means to remove.
    const QString version = requiredText(body, "version");
    library.remove(library.fileURL(name), version, services_.moveToTrash);
    co_return true;
}

QCoro::Task<json> CanvasMessageDispatcher::writeLibraryFile(OfficeLocalFiles library, QString name,
                                                            json body) {
    // Unlike rename and delete, a write may come without a version. It is then passed on as none
    // instead of being refused.
    const auto versionField = body.find("version");
    std::optional<QString> version;
    if (versionField != body.end() && versionField->is_string()) {
        version = QString::fromStdString(versionField->get<std::string>());
    }
    // The package came in slices ("upload", its id), or whole in this message ("base64").
    std::string text;
    if (const auto upload = body.find("upload"); upload != body.end()) {
        // The id must be that of the package now held. An "upload" field that doesn't match is
        // refused even when the message also has "base64".
        if (!upload->is_string() || !upload_ || upload_->id != upload->get<std::string>()) {
            refuseOfficeRequest();
        }
        // The slices are used up before the write is tried, so a second write with the same id is
        // refused, and after a failed write the package must be sent again.
        text = std::move(upload_->text);
        upload_.reset();
    } else if (const auto encoded = body.find("base64"); encoded != body.end() && encoded->is_string()) {
        text = std::move(encoded->get_ref<std::string&>());
    } else {
        refuseOfficeRequest();
    }
    const QString path = library.fileURL(name);
    struct Outcome {
        std::optional<OfficeLocalFiles::Entry> written;
        std::map<std::string, QByteArray> parts;
        // A failure travels as a value, so awaiting the worker returns normally and the count of
        // running saves is lowered before the error is thrown on.
        std::exception_ptr failure;
    };
    // The text moves to the worker; the message keeps nothing of it.
    QFuture<Outcome> writing = QtConcurrent::run([library, path, version, text = std::move(text)] {
        Outcome outcome;
        try {
            // Decoding stands outside the inner try, so bad base64 stays an invalid request and is
            // not reworded as a failure to write this document.
            const std::optional<QByteArray> bytes = Base64::decode(QByteArrayView(text.data(), text.size()));
            if (!bytes) {
                refuseOfficeRequest();
            }
            try {
                outcome.written = library.write(*bytes, path, version);
                // The drafts of what is typed next are made over this version.
                if (outcome.written->contains(QStringLiteral("version"))) {
                    outcome.parts = officeTextParts(*bytes);
                }
            } catch (...) {
                std::rethrow_exception(OfficeWriteError::forDocument(
                    std::current_exception(), QFileInfo(path).fileName(), library.directory()));
            }
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    // Taken before the wait, because afterwards the dispatcher may be gone. Until this has been
    // checked, no member may be touched.
    const std::weak_ptr<bool> alive = alive_;
    ++librarySavesRunning_;
    Outcome outcome = co_await writing;
    // The tool went while its file was written; the file is whole either way.
    if (alive.expired()) {
        co_return json(nullptr);
    }
    --librarySavesRunning_;
    // Runs before the failure is looked at, so it happens after failed writes as well.
    removeSaveLeftovers();
    if (outcome.failure) {
        std::rethrow_exception(outcome.failure);
    }
    // An entry without a version leaves the earlier draft base in place.
    if (const auto written = outcome.written->find(QStringLiteral("version")); written != outcome.written->end()) {
        keepDraftBase({path, written->second, std::move(outcome.parts)});
    }
    co_return officeEntry(*outcome.written);
}

// Slices carry no position and are joined in the order they arrive. One package is held at a time,
// so a slice with a new id discards an unfinished one.
void CanvasMessageDispatcher::takeUploadSlice(const json& body) {
    static const QRegularExpression kId(QStringLiteral("^[0-9a-f]{32}$"));
    const QString id = requiredText(body, "upload");
    const auto slice = body.find("text");
    if (!kId.match(id).hasMatch() || slice == body.end() || !slice->is_string()) {
        refuseOfficeRequest();
    }
    // A new package: whatever was left of one never written goes.
    if (!upload_ || upload_->id != id.toStdString()) {
        upload_ = Upload{id.toStdString(), {}};
    }
    const std::string& text = slice->get_ref<const std::string&>();
    // No more than the largest file a page may be handed, in base64.
    if (upload_->text.size() + text.size() > static_cast<std::size_t>(kMaxPageFileBytes / 3 * 4 + 4)) {
        upload_.reset();
        refuseOfficeRequest();
    }
    upload_->text += text;
}

json CanvasMessageDispatcher::outsideFile(const QString& type, const json& body) {
    // The page sends a token, never a path, and the path comes from this tool's own table.
    const std::optional<QString> path = outsideFiles().path(requiredText(body, "outside"));
    // A token this tool never gave names no file it may read.
    if (!path) {
        refuseOfficeRequest();
    }
    if (type == QLatin1String("office.outside.read")) {
        return readExternalFile(*path);
    }
    const QString version = requiredText(body, "version");
    // The checker is built for the file's own folder and lowered suffix, so "Report.DOCX" is
    // checked as "docx".
    OfficeLocalFiles(QFileInfo(*path).path(), QFileInfo(*path).suffix().toLower()).verify(*path, version);
    return true;
}

// All refusals based on protected sources come first, then the test for the page's own file, and
// only then is anything written.
json CanvasMessageDispatcher::saveExportedFile(const QByteArray& bytes, const QString& target,
                                               const QString& extension,
                                               const std::optional<QString>& activeFile,
                                               const std::optional<QString>& protectedFile,
                                               const std::optional<QString>& protectedSourceToken,
                                               bool newFileOnly) {
    const QString targetName = QFileInfo(target).fileName();
    const auto refuse = [] { throw CanvasStoreError(CanvasStoreError::Kind::protectedExport); };
    if (protectedSourceToken) {
        // A token that is not known is refused like a match, since the file it protects can't be
        // compared with the target.
        const auto source = openedWorkbookSources_.find(*protectedSourceToken);
        if (source == openedWorkbookSources_.end() || isSameCanvasFile(source->second, target)) {
            refuse();
        }
    }
    if (protectedFile) {
        // The protected name is looked up in the spreadsheet library whichever tool is exporting.
        const OfficeLocalFiles workbooks(QDir(root_).filePath(canvasToolStoreFolder(CanvasToolKind::excel)),
                                         QStringLiteral("xlsx"));
        if (isSameCanvasFile(workbooks.fileURL(*protectedFile), target)) {
            refuse();
        }
    }
    const std::optional<QString> library = libraryExtension();
    if (activeFile && library && extension == *library) {
        try {
            const OfficeLocalFiles files(QDir(root_).filePath(canvasToolStoreFolder(kind_)), extension);
            if (isSameCanvasFile(files.fileURL(*activeFile), target)) {
                // Nothing is written here: the reply tells the caller that the target is the file
                // being edited.
                return json{{"name", targetName.toStdString()}, {"currentFile", true}};
            }
        } catch (const CanvasStoreError&) {
            // A name that is not a library name names no current file.
        }
    }
    if (newFileOnly) {
        const OfficeLocalFiles folder(QFileInfo(target).path(), extension);
        // With no version given, a file already at the target comes back as a collision, which is
        // refused here.
        const OfficeLocalFiles::Entry written = folder.write(bytes, target, std::nullopt);
        if (written.contains(QStringLiteral("collision"))) {
            refuse();
        }
    } else {
        // An existing target is resolved through symbolic links, so the linked file is written and
        // the link stays. The canonical path of a file that doesn't exist is empty, hence the
        // cleaned path for a new one.
        const QString resolved =
            QFileInfo(target).exists() ? QFileInfo(target).canonicalFilePath() : QDir::cleanPath(target);
        coordinatedWrite(resolved, [&bytes](const QString& path) {
            writePreservingMetadata(bytes, path, [](const QString&) { return true; });
        });
    }
    return json{{"name", targetName.toStdString()}};
}

}  // namespace brimvale
