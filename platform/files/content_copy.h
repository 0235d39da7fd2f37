#pragma once

namespace brimvale {

// Copies the whole content of one open regular file into another, empty one: a shared-extent
// clone (FICLONE) where the file system offers one, else copy_file_range(2), else plain reads and
// writes. Throws PosixError.
void copyContent(int fromFd, int toFd);

}  // namespace brimvale
