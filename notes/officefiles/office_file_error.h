#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A document file that changed on disk since the caller read it, or a save that could not
// finish. A save that failed with copies left behind names them in its sentence.
class OfficeFileError : public Error {
public:
    enum class Code { changedOnDisk, writeUnknown };

    OfficeFileError(Code code, QString message) : Error(std::move(message)), code_(code) {}

    Code code() const noexcept { return code_; }

    // "The file changed on disk. Reopen it or export a copy."
    static OfficeFileError changedOnDisk();
    // A coordinated write whose block never ran.
    static OfficeFileError notWritten();

private:
    Code code_;
};

}  // namespace brimvale
