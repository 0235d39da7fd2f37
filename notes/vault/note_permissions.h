#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

// The access settings of one file or folder: permission bits, owner, group and the access-list
// text (AccessList, empty when the mode bits say everything). Every change goes through a
// descriptor opened without following a symbolic link; owners and groups are never changed.
struct NotePermissions {
    std::uint16_t mode = 0;  // st_mode & 07777
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    QString acl;

    friend bool operator==(const NotePermissions&, const NotePermissions&) = default;

    // Mode 0700, the object's own owner and group, no list: what the relocation works with.
    static NotePermissions locked(std::uint32_t owner, std::uint32_t group) { return {0700, owner, group, {}}; }

    // All throw PosixError or NoteDiskError.
    static NotePermissions read(const QString& path);
    // Makes the object's settings equal to `wanted` and checks they hold ("permissions" when the
    // owner or group differ, or when they did not hold). While a list is replaced the mode grants
    // at most the owner bits both the old and the wanted mode grant.
    static void apply(const QString& path, const NotePermissions& wanted);
    static void setModeClearingAcl(const QString& path, std::uint16_t mode);
    // What a relocated vault folder ends with, from the target's and the source's settings.
    static NotePermissions merged(const NotePermissions& target, const NotePermissions& source);
    // Clears the locking flags of the object and everything below it and gives each the locked
    // settings; files with further hard links and other kinds are left alone.
    static void unlockTree(const QString& path);
    // Removes an item; when that fails, unlocks its tree and tries once more.
    static void removeWithUnlock(const QString& path);
};

// Extended attributes of an object as name -> base64 SHA-256 of the value (values are never
// kept); none when it has none worth recording or its file system keeps none. Throws PosixError,
// or NoteDiskError "changed" when the list or a value changed while being read.
std::optional<std::map<QString, QString>> attributeDigests(const QString& path);

}  // namespace brimvale
