#include "sharing/note/shared_note_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "core/text_measures.h"
#include "foundation/connections/local_device_identifier.h"
#include "platform/crypto/sha256.h"

#include <QDateTime>
#include <QFileInfo>

namespace brimvale {
namespace {

// Room for the largest text with every character escaped.
constexpr qint64 kMaxFileBytes = 8 * SharedNoteStore::kTextLimit;

struct StoredNote {
    SharedNoteDocument document;
    std::optional<QString> syncedRevision;
};

StoredNote decodeDocument(const QByteArray& bytes) {
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, {});
    SharedNoteDocument document;
    document.text = json::required<QString>(value, "text");
    document.clock = json::required<std::int64_t>(value, "clock");
    document.author = json::required<QString>(value, "author");
    document.savedAt = json::required<std::int64_t>(value, "savedAt");
    if (text::utf8Length(document.text) > SharedNoteStore::kTextLimit || document.clock < 0) {
        throw json::JsonError(QStringLiteral("The shared text is not valid."));
    }
    return {document, json::optional<QString>(value, "syncedRevision")};
}

}  // namespace

NoteError NoteError::invalid() {
    return {Kind::invalid, QStringLiteral("The shared text is not valid.")};
}

NoteError NoteError::tooLarge() {
    return {Kind::tooLarge, QStringLiteral("128 KB limit reached. Original text kept.")};
}

NoteError NoteError::storage() {
    return {Kind::storage, QStringLiteral("The shared text could not be saved.")};
}

SharedNoteStore::SharedNoteStore(QString path, QString author)
    : path_(std::move(path)), author_(std::move(author)) {
    reload();
}

SharedNoteStore::SharedNoteStore(QString path, std::function<QString()> author)
    : path_(std::move(path)), authorSource_(std::move(author)) {
    reload();
}

const QString& SharedNoteStore::author() const {
    if (!author_) {
        author_ = authorSource_ ? authorSource_() : QString();
    }
    return *author_;
}

QString SharedNoteStore::defaultPath() {
    return dataPath(u"shared-note.json");
}

SharedNoteStore& SharedNoteStore::shared() {
    static SharedNoteStore store(defaultPath(), std::function<QString()>(&LocalDeviceIdentifier::shared));
    return store;
}

std::int64_t sharedNoteClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

void SharedNoteStore::reload() {
    notice_.reset();
    std::optional<QByteArray> bytes;
    try {
        bytes = readFile(path_, kMaxFileBytes);
    } catch (const FileError& error) {
        if (QFileInfo(path_).isFile() && QFileInfo(path_).size() > kMaxFileBytes) {
            bytes = QByteArray("{}");  // too large to be ours: set aside below
        } else {
            error_ = NoteError::storage().message();
            return;
        }
    }
    error_.reset();
    if (!bytes) {
        document_ = SharedNoteDocument{};
        syncedRevision_.reset();
        return;
    }
    try {
        StoredNote stored = decodeDocument(*bytes);
        document_ = std::move(stored.document);
        syncedRevision_ = std::move(stored.syncedRevision);
    } catch (const json::JsonError&) {
        try {
            setAsideDamaged(path_);
        } catch (const FileError&) {
            error_ = NoteError::storage().message();
            return;
        }
        document_ = SharedNoteDocument{};
        syncedRevision_.reset();
        notice_ = QStringLiteral("The saved shared text was damaged and has been set aside.");
    }
}

void SharedNoteStore::write(const SharedNoteDocument& document) {
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["version"] = 1;
    value["text"] = document.text;
    value["clock"] = document.clock;
    value["author"] = document.author;
    value["savedAt"] = document.savedAt;
    if (syncedRevision_) {
        value["syncedRevision"] = *syncedRevision_;
    }
    try {
        ensureFolder(QFileInfo(path_).path());
        AtomicFile::write(path_, json::dump(value), AtomicFile::kOwnerOnly);
    } catch (const Error&) {
        error_ = NoteError::storage().message();
        throw NoteError::storage();
    }
    error_.reset();
    document_ = document;
}

void SharedNoteStore::save(const QString& text, std::int64_t savedAt) {
    if (error_) {
        throw NoteError(NoteError::Kind::storage, *error_);
    }
    if (text::utf8Length(text) > kTextLimit) {
        throw NoteError::tooLarge();
    }
    if (text == document_.text) {
        return;
    }
    write(SharedNoteDocument{text, document_.clock + 1, author(), savedAt});
}

void SharedNoteStore::adopt(const SharedNoteDocument& document, std::optional<std::int64_t> clock) {
    if (text::utf8Length(document.text) > kTextLimit) {
        throw NoteError::tooLarge();
    }
    if (document.clock < 0) {
        throw NoteError::invalid();
    }
    SharedNoteDocument adopted = document;
    if (clock && *clock > adopted.clock) {
        adopted.clock = *clock;
    }
    write(adopted);
}

void SharedNoteStore::setSyncedRevision(const QString& revision) {
    if (syncedRevision_ == revision) {
        return;
    }
    syncedRevision_ = revision;
    try {
        write(document_);
    } catch (const NoteError&) {
        // error_ says so; the revision is kept in memory for this run
    }
}

QString sharedNoteDigest(const QString& text) {
    return Sha256::hexDigest(text.toUtf8());
}

QString sharedNoteRevision(const SharedNoteDocument& document) {
    return QStringLiteral("%1:%2:%3")
        .arg(document.clock)
        .arg(document.author, sharedNoteDigest(document.text));
}

}  // namespace brimvale
