#pragma once

#include "notes/vault/note_directory.h"
#include "notes/vault/note_permissions.h"
#include "platform/files/file_status.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace brimvale {

class NoteAccessLease;

// The settings of a note file that a replacement must keep: access settings and the digests of
// its extended attributes.
struct NoteMetadata {
    NotePermissions access;
    std::optional<std::map<QString, QString>> attributes;

    friend bool operator==(const NoteMetadata&, const NoteMetadata&) = default;
    static NoteMetadata read(const QString& path);
};

// The file primitives of the vault that take no vault: existence tests, status comparisons, the
// hidden and derived names, the content digest and the "still exactly what was written" check.
namespace NoteFileIO {

// lstat succeeds; ENOENT (and ENOTDIR) mean absent; other failures throw PosixError.
bool itemExists(const QString& path);
// As itemExists, and a name too long for the file system is absent as well.
bool itemExistsLenient(const QString& path);
// A fresh status of the path equals `recorded` in every field but access time; false on failure.
bool statusUnchanged(const FileStatus& recorded, const QString& path);
bool sameFileVersion(const FileStatus& status, const std::optional<FileStatus>& other);
// Whether a folder's file system can hold a vault: exclusive renames and stable inode numbers.
// Refused: FAT, exFAT, NTFS, FUSE, NFS and SMB mounts.
bool volumeSupportsSafeReplace(const QString& path);

QString noteBaseName(const QString& name);
QString fittedFileName(const QString& name, int limit);
// ".markdown" for names whose extension is "markdown" in any case, else ".md".
QString saveExtension(const QString& name);
QString conflictCopyUrl(const QString& folder, const QString& name);
// A new registered ".brimvale-save-" name in the folder; the name is appended to `registered`.
QString makeSaveUrl(const QString& name, const QString& folder, QStringList& registered);
// Every created copy still present becomes a conflict copy of the note; the registered names leave
// the registry. Never fails.
void keepLeftoversAsConflicts(const QStringList& created, const NoteDirectory& handle, const QString& folder,
                              const QString& name, const QStringList& registered);

// Base64 of the SHA-256 of everything readable from `fd`, read in pieces of at most 1 MiB with the
// lease tested before each piece is hashed ("signin").
QString contentDigest(int fd, NoteAccessLease& lease);
QString versionOf(const QByteArray& content);
// The file's status when it is still exactly what was written (status, content digest, settings
// and attributes), else none.
std::optional<FileStatus> statusIfUnchanged(const QString& path, const FileStatus& recorded, const QString& digest,
                                            const NoteMetadata& metadata, NoteAccessLease& lease);

}  // namespace NoteFileIO

}  // namespace brimvale
