#pragma once

#include <QString>

#include <exception>

namespace brimvale {

// What kept a file from being written in a folder, as far as a sentence for the user goes.
enum class WriteFailureCause { readOnly, notPermitted, full, other };

// The cause, from the errno the failed call gave (0 when it was lost on the way: Qt's folder
// calls keep none) and from the folder itself (or the nearest folder above it that exists): its
// volume mounted read-only, or no write access for this process.
WriteFailureCause writeFailureCause(int code, const QString& folder);

// The errno a failed file operation carried (PosixError, FileError); 0 for any other failure.
int failureErrno(std::exception_ptr failure);

}  // namespace brimvale
