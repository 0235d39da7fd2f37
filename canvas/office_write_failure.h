#pragma once

#include "core/error.h"
#include "foundation/localization/localized_text.h"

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
    // The failure kept as its sentence's key and values, so that a page showing it says it again
    // in another language; message() is it in the app language of the moment it was made.
    explicit OfficeWriteError(LocalizedText said) : Error(said.text()), said_(std::move(said)) {}

    // The failure, to be said in the app language of any later moment.
    LocalizedText said() const { return said_.text().isEmpty() ? LocalizedText::verbatim(message()) : said_; }

    // `failure` stopped writing the library document `name` in `folder`. Errors that already say
    // what happened in our words (a changed file, a file too large) are returned as they are.
    static std::exception_ptr forDocument(std::exception_ptr failure, const QString& name,
                                          const QString& folder);
    // `failure` stopped writing a draft in the drafts folder `folder`.
    static std::exception_ptr forDraft(std::exception_ptr failure, const QString& folder);

private:
    LocalizedText said_;
};

}  // namespace brimvale
