#pragma once

#include "core/error.h"

#include <QString>

#include <optional>

namespace brimvale {

// The checks that decide which clone addresses and folder names are accepted: the clone sheet runs
// them while the user types, and the host runs them again on what it receives. Pure functions.
class GitCloneLocation {
public:
    class ValidationError : public Error {
    public:
        using Error::Error;
    };

    // The trimmed address: an http(s), ssh, git or file URL with a path, or the scp form
    // "[user@]host:path" (the host may be a bracketed IPv6 address). Throws ValidationError.
    static QString validatedRemoteURL(const QString& text);
    // The trimmed folder name; no slashes, colons, control characters, ".", "..", ".git", leading
    // "-" or more than 255 UTF-8 bytes. Throws ValidationError.
    static QString validatedDirectoryName(const QString& text);
    // The folder name an address implies, or empty.
    static QString defaultDirectoryName(const QString& url);
    // The path of an scp-form address, or nothing.
    static std::optional<QString> scpPath(const QString& text);
};

}  // namespace brimvale
