#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A file or folder that could not be read, written, created or moved. The sentence names the
// path and, where the system gave one, its reason: `The file "/a/b" could not be written (No
// space left on device).`
class FileError : public Error {
public:
    FileError(QString sentence, QString path, int code = 0);

    const QString& path() const noexcept { return path_; }
    // The errno value behind the failure, or 0 when the system reported none.
    int code() const noexcept { return code_; }

    // "<what> "<path>" <failed> (<strerror(code)>)." e.g. forErrno("The file", path, "could not be
    // read", ENOENT).
    static FileError forErrno(const QString& what, const QString& path, const QString& failed, int code);

private:
    QString path_;
    int code_;
};

}  // namespace brimvale
