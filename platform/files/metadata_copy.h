#pragma once

namespace brimvale {

// Gives one open regular file the settings of another: owner and group where the process may set
// them (a refused change of owner is left for the caller to notice by comparing), mode, the
// access list, extended attributes, the unlocking inode flags, then access and modification
// times. Throws PosixError.
void copyMetadata(int fromFd, int toFd);

}  // namespace brimvale
