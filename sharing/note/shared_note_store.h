#pragma once

#include "core/error.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace brimvale {

// One version of the shared Markdown text.
struct SharedNoteDocument {
    QString text;
    std::int64_t clock = 0;    // grows with every save; the exchange compares versions by it
    QString author;            // the device that saved this version
    std::int64_t savedAt = 0;  // milliseconds since 1970; below 1: not known

    friend bool operator==(const SharedNoteDocument&, const SharedNoteDocument&) = default;
};

// A refusal of the store, with its sentence.
class NoteError : public Error {
public:
    enum class Kind { invalid, tooLarge, storage };

    NoteError(Kind kind, QString message) : Error(std::move(message)), kind_(kind) {}
    Kind kind() const { return kind_; }

    static NoteError invalid();
    static NoteError tooLarge();
    static NoteError storage();

private:
    Kind kind_;
};

// The shared text on this device: one JSON file in the data folder, written atomically. A file
// that cannot be read as a note is moved aside under a "corrupt-" name and the text starts empty,
// with a notice. Used on the main thread by the shared-text sessions of both connection sides.
class SharedNoteStore {
public:
    static constexpr qsizetype kTextLimit = 131'072;  // UTF-8 bytes

    // `path` is the note file; `author` names this device in the versions it saves.
    SharedNoteStore(QString path, QString author);
    // The author named by `author` when the first version is saved (reading the installation's
    // identifier waits until then).
    SharedNoteStore(QString path, std::function<QString()> author);

    // "<data folder>/shared-note.json".
    static QString defaultPath();
    // The app's one store at the default path, written as this installation; made on first use,
    // main thread only.
    static SharedNoteStore& shared();

    const SharedNoteDocument& document() const { return document_; }
    const QString& author() const;
    // The sentence of the store's last failure to read or write, until a later success.
    const std::optional<QString>& error() const { return error_; }
    // Set when a damaged file was moved aside at the last load.
    const std::optional<QString>& notice() const { return notice_; }

    void reload();
    // Saves `text` as a new version (clock + 1, this device as author); the same text is accepted
    // without a new version. Throws NoteError.
    void save(const QString& text, std::int64_t savedAt);
    // Takes another device's version as it is, or under `clock` when that is higher. Throws NoteError.
    void adopt(const SharedNoteDocument& document, std::optional<std::int64_t> clock = std::nullopt);

    // The revision of the last version this device and its peer both held, kept with the text so
    // that edits made on both sides while apart are found to conflict after a reconnection.
    const std::optional<QString>& syncedRevision() const { return syncedRevision_; }
    void setSyncedRevision(const QString& revision);

private:
    void write(const SharedNoteDocument& document);

    QString path_;
    mutable std::optional<QString> author_;
    std::function<QString()> authorSource_;
    SharedNoteDocument document_;
    std::optional<QString> error_;
    std::optional<QString> notice_;
    std::optional<QString> syncedRevision_;
};

// Milliseconds since 1970 on the system clock, for the versions a session saves.
std::int64_t sharedNoteClock();

// "<clock>:<author>:<lowercase hex SHA-256 of the text>": names one version of the text.
QString sharedNoteRevision(const SharedNoteDocument& document);
// The lowercase hex SHA-256 of the text's UTF-8 bytes.
QString sharedNoteDigest(const QString& text);

}  // namespace brimvale
