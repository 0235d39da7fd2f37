#pragma once

#include <QString>

namespace brimvale {

// renameat2(2) in its two forms that never replace anything. Names are relative to the given
// folder descriptors (or absolute). Throw PosixError: EEXIST when the target is taken, EINVAL or
// ENOSYS where the file system cannot do the form asked for.
void renameExclusiveAt(int fromDirectory, const QString& from, int toDirectory, const QString& to);
// Both names stay; the two objects trade places in one step.
void exchangeAt(int fromDirectory, const QString& from, int toDirectory, const QString& to);
void renameExclusive(const QString& fromPath, const QString& toPath);

}  // namespace brimvale
