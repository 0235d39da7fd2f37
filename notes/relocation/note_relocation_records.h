#pragma once

#include "notes/vault/note_permissions.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

// One file or folder of a scanned tree, as a relocation records and compares it. Times do not
// count: content, settings, attributes and locking flags do.
struct NoteMigrationEntry {
    bool directory = false;
    NotePermissions permissions;
    // Base64 SHA-256 of a file's bytes; empty for a folder.
    QString digest;
    std::optional<std::map<QString, QString>> attributes;
    // Immutable (2) and append-only (4); absent only in records of writers that had no such field.
    std::optional<std::uint32_t> lockingFlags;

    friend bool operator==(const NoteMigrationEntry&, const NoteMigrationEntry&) = default;
};

// Every file and folder below a root, keyed by the UTF-8 bytes of its path relative to the root
// ("Projects/plan.md"). Keys compare as unsigned bytes, a prefix first, so a folder's key comes
// before its content.
using NoteInventory = std::map<QByteArray, NoteMigrationEntry>;

// The state of one relocation: what was moved from where, and the settings found.
struct NoteMigrationJournal {
    // "<device>/<inode>/<resolved absolute path>" of the source folder.
    QString source;
    NotePermissions sourcePermissions;
    std::optional<NotePermissions> targetPermissions;
    NoteInventory entries;
};

// One move of an item that had to be unlocked first; paths relative to the target folder.
struct NoteDirectoryMove {
    QString from;
    QString to;
    QString identity;
    NotePermissions access;
    std::optional<std::uint32_t> lockingFlags;
};

// Proof that the target folder is still as the relocation left it.
struct NoteWorkingRoot {
    QString identity;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    friend bool operator==(const NoteWorkingRoot&, const NoteWorkingRoot&) = default;
};

// The records' JSON. Readers ignore members they do not know; a missing required member or one
// of the wrong type throws JsonError. A directory move whose paths have an empty, "." or ".."
// component throws NoteDiskError "invalid".
namespace NoteRelocationRecords {

constexpr const char* kJournal = "migration.json";
constexpr const char* kWorkingRoot = "working-root.json";
constexpr const char* kDirectoryMove = "directory-move.json";
constexpr const char* kReceipt = "receipt.json";
constexpr const char* kPayload = "payload";

nlohmann::json toJson(const NotePermissions& permissions);
nlohmann::json toJson(const NoteMigrationEntry& entry);
nlohmann::json toJson(const NoteInventory& inventory);
nlohmann::json toJson(const NoteMigrationJournal& journal);
nlohmann::json toJson(const NoteDirectoryMove& move);
nlohmann::json toJson(const NoteWorkingRoot& root);

NotePermissions permissionsFromJson(const nlohmann::json& value);
NoteMigrationEntry entryFromJson(const nlohmann::json& value);
NoteInventory inventoryFromJson(const nlohmann::json& value);
NoteMigrationJournal journalFromJson(const nlohmann::json& value);
NoteDirectoryMove directoryMoveFromJson(const nlohmann::json& value);
NoteWorkingRoot workingRootFromJson(const nlohmann::json& value);

// Reads and writes a record file whole; writing is atomic. Read failures throw FileError or
// JsonError.
nlohmann::json readRecord(const QString& path);
void writeRecord(const QString& path, const nlohmann::json& record);

// The source key of a folder, from lstat of its resolved path. Throws PosixError.
QString sourceKey(const QString& folder);
// ".brimvale-migrate-" and 24 lower-case hexadecimal digits of the SHA-256 of the source key.
QString workingFolderName(const QString& sourceKey);

}  // namespace NoteRelocationRecords

}  // namespace brimvale
