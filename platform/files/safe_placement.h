#pragma once

#include "core/file_error.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace brimvale {

// A destination that is taken where nothing may be replaced: the platform's file-exists
// failure (code 516 where files are saved by the document framework).
class FileExistsError : public FileError {
public:
    static constexpr int kDocumentCode = 516;
    explicit FileExistsError(const QString& path);
};

// Copies the file `source` to `destination` through a hidden copy (".Brimvale-save-" and a new
// UUID) in the destination's folder, so the destination never shows a half-written file. The copy
// keeps the source's mode, access list, extended attributes and times. With `overwrite` a file at
// the destination is replaced in one step; without it a taken destination, also one made while
// the copy ran, fails with FileExistsError and stays untouched. The hidden copy is gone
// afterwards, whatever happened. The work runs off the calling thread; the task ends on the main
// thread. Throws FileError or PosixError.
QCoro::Task<> copyItemSafely(QString source, QString destination, bool overwrite);

// Removes a file, a link or a whole folder; every failure is ignored.
void removeItemIgnoringErrors(const QString& path);

}  // namespace brimvale
