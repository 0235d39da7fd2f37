#pragma once

#include "platform/files/unique_fd.h"

#include <QString>

namespace brimvale {

// Opens a folder as an O_PATH descriptor through openat2(2) with RESOLVE_NO_SYMLINKS, so the
// open fails with ELOOP when any component on the way, not only the last, is a symbolic link.
// The descriptor serves as the base of *at calls. Throws PosixError.
UniqueFd openFolderWithoutLinks(const QString& absolutePath);
// The same for a path relative to an open folder; `relative` may hold several components.
UniqueFd openFolderWithoutLinksAt(int folderFd, const QByteArray& relative);
// The same, opened for reading its entries (O_RDONLY instead of O_PATH).
UniqueFd openFolderForListingWithoutLinks(const QByteArray& absolutePath);

}  // namespace brimvale
