#pragma once

#include <cstdint>

namespace brimvale {

class ObjectHandle;

// The two inode flags that stop an object from being renamed or removed, in the values the rest
// of the system uses for them: 2 for immutable (FS_IMMUTABLE_FL), 4 for append-only
// (FS_APPEND_FL). File systems without inode flags report none.
namespace LockingFlags {

constexpr std::uint32_t kImmutable = 2;
constexpr std::uint32_t kAppendOnly = 4;

// Throws PosixError.
std::uint32_t read(const ObjectHandle& object);
// Sets exactly `flags` of the two, leaving the object's other inode flags as they are.
void write(const ObjectHandle& object, std::uint32_t flags);
// Copies the inode flags of one open file to another, without the two locking ones: a replacement
// made immutable could never be put in place. Where either file system has no flags, nothing.
void copyUnlocked(int fromFd, int toFd);

}  // namespace LockingFlags

}  // namespace brimvale
