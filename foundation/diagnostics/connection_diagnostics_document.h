#pragma once

#include <QByteArray>
#include <QString>

namespace brimvale {

// The file the diagnostics export hands to the save panel: the recorder's JSON bytes, written
// unchanged. JSON is the one content type it reads and writes.
struct ConnectionDiagnosticsDocument {
    static constexpr const char* kContentType = "application/json";
    static constexpr const char* kExtension = "json";

    QByteArray data;

    // The contents of the file at `path`; empty data when it is not a regular file. Throws
    // FileError when it cannot be read or is larger than a recording can be.
    static ConnectionDiagnosticsDocument read(const QString& path);
    // Replaces the file at `path` atomically with `data`, with the usual permissions of a file the
    // user saves (0644 less the umask): the user exports it to pass it on. Throws FileError.
    void write(const QString& path) const;
};

}  // namespace brimvale
