#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// The one failure of compressing, extracting and inspecting archives. message() is the sentence
// the page shows; the payload (for the first five cases) is detail for the user, never part of it.
class ArchiveFailure : public Error {
public:
    enum class Case {
        invalidName,
        // The archive's name is longer than this computer's file systems take.
        nameTooLong,
        unsafePath,
        unsafeEntry,
        duplicatePath,
        changed,
        notArchive,
        corrupted,
        encrypted,
        split,
        selfExtracting,
        zipx,
        standaloneGzip,
        unsupported,
        encoding,
        permission,
        unsupportedDestination,
        diskSpace,
        limit,
        exists,
        io,
    };

    explicit ArchiveFailure(Case failureCase, QString payload = {});

    // The failure for a system error number.
    static ArchiveFailure fromErrno(int error);

    static QString sentence(Case failureCase);
    // Whether the case carries a text payload.
    static bool carriesText(Case failureCase);

    Case failureCase() const { return case_; }
    const QString& payload() const { return payload_; }

    friend bool operator==(const ArchiveFailure& a, const ArchiveFailure& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_;
    }

private:
    Case case_;
    QString payload_;
};

}  // namespace brimvale
