/*
 * Converts a relocation's records between their structs and JSON, reads and writes record files,
 * and derives the name of a source folder's working folder. The toJson overloads nest: a journal
 * holds an inventory, an inventory holds entries, and entries hold permissions. The FromJson
 * functions mirror them, so a member's name has to change on both sides together. Optional fields
 * are left out when unset and come back unset. The output of sourceKey feeds workingFolderName, so
 * the same key leads to the same folder again.
 */
#include "notes/relocation/note_relocation_records.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/json_reader.h"
#include "notes/vault/note_disk_error.h"
#include "platform/crypto/sha256.h"
#include "platform/files/posix_error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace brimvale::NoteRelocationRecords {

namespace {

using nlohmann::json;
namespace reader = ::brimvale::json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Record files are small; anything larger is not one of ours.
constexpr qint64 kMaxRecordBytes = 256LL * 1024 * 1024;

// The split keeps empty parts, so a leading, trailing or doubled slash is refused, and with it an
// absolute path or an empty string. Components are compared whole: "a/..b" passes, "a/../b" does
// not.
void checkRelativePath(const QString& path) {
    for (const QString& component : path.split(QLatin1Char('/'))) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
    }
}

}  // namespace

// The mode is stored as a plain number, so 0755 appears as decimal 493.
json toJson(const NotePermissions& permissions) {
    return json{{"mode", permissions.mode}, {"owner", permissions.owner}, {"group", permissions.group}, {"acl", utf8(permissions.acl)}};
}

json toJson(const NoteMigrationEntry& entry) {
    json value{{"directory", entry.directory}, {"permissions", toJson(entry.permissions)}, {"digest", utf8(entry.digest)}};
    // An empty map is left out like an unset one, and both read back as unset.
    if (entry.attributes && !entry.attributes->empty()) {
        json attributes = json::object();
        for (const auto& [name, digest] : *entry.attributes) {
            attributes[utf8(name)] = utf8(digest);
        }
        value["attributes"] = attributes;
    }
    // Zero is written too: it records that no flag was set, whereas a missing member says the
    // flags were not recorded.
    if (entry.lockingFlags) {
        value["lockingFlags"] = *entry.lockingFlags;
    }
    return value;
}

// A flat array that alternates key and entry, so "A" and "A/x" give four elements. Keys are Base64
// because a path's bytes need not be valid UTF-8, which a JSON string must be.
json toJson(const NoteInventory& inventory) {
    json pairs = json::array();
    for (const auto& [key, entry] : inventory) {
        pairs.push_back(key.toBase64().toStdString());
        pairs.push_back(toJson(entry));
    }
    return pairs;
}

json toJson(const NoteMigrationJournal& journal) {
    json value{{"source", utf8(journal.source)},
               {"sourcePermissions", toJson(journal.sourcePermissions)},
               {"entries", toJson(journal.entries)}};
    if (journal.targetPermissions) {
        value["targetPermissions"] = toJson(*journal.targetPermissions);
    }
    return value;
}

json toJson(const NoteDirectoryMove& move) {
    json value{{"from", utf8(move.from)}, {"to", utf8(move.to)}, {"identity", utf8(move.identity)}, {"access", toJson(move.access)}};
    if (move.lockingFlags) {
        value["lockingFlags"] = *move.lockingFlags;
    }
    return value;
}

json toJson(const NoteWorkingRoot& root) {
    return json{{"identity", utf8(root.identity)}, {"seconds", root.seconds}, {"nanoseconds", root.nanoseconds}};
}

NotePermissions permissionsFromJson(const json& value) {
    reader::requireObject(value, "");
    return NotePermissions{reader::required<std::uint16_t>(value, "mode"), reader::required<std::uint32_t>(value, "owner"),
                           reader::required<std::uint32_t>(value, "group"), reader::required<QString>(value, "acl")};
}

NoteMigrationEntry entryFromJson(const json& value) {
    reader::requireObject(value, "");
    NoteMigrationEntry entry;
    entry.directory = reader::required<bool>(value, "directory");
    entry.permissions = permissionsFromJson(reader::requiredMember(value, "permissions"));
    entry.digest = reader::required<QString>(value, "digest");
    entry.attributes = reader::optional<std::map<QString, QString>>(value, "attributes");
    entry.lockingFlags = reader::optional<std::uint32_t>(value, "lockingFlags");
    return entry;
}

NoteInventory inventoryFromJson(const json& value) {
    reader::requireArray(value, "");
    // An odd count means a key without its entry; the loop below relies on value[i + 1] being
    // there.
    if (value.size() % 2 != 0) {
        throw reader::JsonError(std::string(), QStringLiteral("is not valid."));
    }
    NoteInventory inventory;
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const QByteArray encoded = reader::read<QByteArray>(value[i], reader::detail::elementPath("", i));
        // By default Qt skips characters that are not Base64, which would turn a damaged key into
        // a different path; aborting reports it instead.
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw reader::JsonError(reader::detail::elementPath("", i), QStringLiteral("is not valid."));
        }
        // A repeated key keeps its last entry. The map sorts by key, so the order of the pairs in
        // the array does not matter.
        inventory[*decoded] = entryFromJson(value[i + 1]);
    }
    return inventory;
}

NoteMigrationJournal journalFromJson(const json& value) {
    reader::requireObject(value, "");
    NoteMigrationJournal journal;
    journal.source = reader::required<QString>(value, "source");
    journal.sourcePermissions = permissionsFromJson(reader::requiredMember(value, "sourcePermissions"));
    if (const json* target = reader::optionalMember(value, "targetPermissions")) {
        journal.targetPermissions = permissionsFromJson(*target);
    }
    journal.entries = inventoryFromJson(reader::requiredMember(value, "entries"));
    return journal;
}

NoteDirectoryMove directoryMoveFromJson(const json& value) {
    reader::requireObject(value, "");
    NoteDirectoryMove move;
    move.from = reader::required<QString>(value, "from");
    move.to = reader::required<QString>(value, "to");
    move.identity = reader::required<QString>(value, "identity");
    move.access = permissionsFromJson(reader::requiredMember(value, "access"));
    move.lockingFlags = reader::optional<std::uint32_t>(value, "lockingFlags");
    // The paths are tested after the members have been read, so a missing or mistyped member is
    // reported as JsonError before a bad path is reported as NoteDiskError.
    checkRelativePath(move.from);
    checkRelativePath(move.to);
    return move;
}

NoteWorkingRoot workingRootFromJson(const json& value) {
    reader::requireObject(value, "");
    return NoteWorkingRoot{reader::required<QString>(value, "identity"), reader::required<std::int64_t>(value, "seconds"),
                           reader::required<std::int64_t>(value, "nanoseconds")};
}

json readRecord(const QString& path) {
    const std::optional<QByteArray> data = readFile(path, kMaxRecordBytes);
    if (!data) {
        // No data is treated as a missing file, hence the fixed ENOENT.
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"), ENOENT);
    }
    // With exceptions switched off, malformed text yields a discarded value, so callers get this
    // program's JsonError and not the library's parse error.
    const json value = json::parse(data->toStdString(), nullptr, false);
    if (value.is_discarded()) {
        throw reader::JsonError(QStringLiteral("The data is not valid JSON."));
    }
    return value;
}

void writeRecord(const QString& path, const json& record) {
    AtomicFile::write(path, QByteArray::fromStdString(record.dump()), AtomicFile::kOwnerOnly);
}

QString sourceKey(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path resolves links and "." components, so different spellings of one folder
    // share a key. It is empty when the path cannot be resolved; the absolute path then lets lstat
    // supply the error.
    const QString resolved = canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
    struct stat status {};
    if (::lstat(QFile::encodeName(resolved).constData(), &status) != 0) {
        PosixError::throwErrno();
    }
    // The resolved path starts with its own slash, so device 1, inode 2 and "/a" give "1/2//a".
    // The path is substituted last, so a "%1" inside a folder name stays as it is.
    return QStringLiteral("%1/%2/%3")
        .arg(static_cast<qint64>(status.st_dev))
        .arg(static_cast<quint64>(status.st_ino))
        .arg(resolved);
}

QString workingFolderName(const QString& key) {
    // Twelve bytes of the digest give 24 digits, which with the 18-character prefix makes a name
    // of 42 characters.
    return QStringLiteral(".brimvale-migrate-") + QString::fromLatin1(Sha256::hash(key.toUtf8()).left(12).toHex());
}

}  // namespace brimvale::NoteRelocationRecords
