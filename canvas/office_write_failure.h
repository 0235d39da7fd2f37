#pragma once

#include "core/error.h"

#include <QString>

#include <exception>

namespace brimvale {

// Why an office document or one of its drafts could not be written, said as the user can act on
// it: which document, which folder, what stands in the way (a read-only file system, a folder
// Brimvale may not write in, a full disk) and what to do instead. The system's own words ("Read-only
// file system") say none of that.
class OfficeWriteError : public Error {
public:
    using Error::Error;

    // `failure` stopped writing the library document `name` in `folder`. Errors that already say
    // what happened in our words (a changed file, a file too large) are returned as they are.
    static std::exception_ptr forDocument(std::exception_ptr failure, const QString& name,
                                          const QString& folder);
    // `failure` stopped writing a draft in the drafts folder `folder`.
    static std::exception_ptr forDraft(std::exception_ptr failure, const QString& folder);
};

}  // namespace brimvale
