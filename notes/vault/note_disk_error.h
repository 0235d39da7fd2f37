#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A condition the notes vault found itself. The code is the whole error: it reaches the note page
// unchanged, and the page decides what to show; so the message is the code too.
class NoteDiskError : public Error {
public:
    explicit NoteDiskError(QString code);

    const QString& code() const noexcept { return message(); }

    static constexpr const char* kSignIn = "signin";
    static constexpr const char* kChangedRoot = "changedRoot";
    static constexpr const char* kChangedFile = "changedFile";
    static constexpr const char* kInvalid = "invalid";
    static constexpr const char* kUnsupported = "unsupported";
    static constexpr const char* kMissing = "missing";
    static constexpr const char* kCollision = "collision";
    static constexpr const char* kPending = "pending";
    static constexpr const char* kExists = "exists";
    static constexpr const char* kFailed = "failed";
    static constexpr const char* kVolume = "volume";
    static constexpr const char* kUtf8 = "utf8";
    static constexpr const char* kReadOnly = "readOnly";
    static constexpr const char* kBusy = "busy";
    static constexpr const char* kChanged = "changed";
    static constexpr const char* kPermissions = "permissions";
    static constexpr const char* kEmptyTarget = "emptyTarget";
    static constexpr const char* kOwnData = "ownData";
};

[[noreturn]] void throwNoteDisk(const char* code);

}  // namespace brimvale
