#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace brimvale::testing {

// The file's bytes, or none when it cannot be read.
QByteArray readFile(const QString& path);

// Writes the bytes (replacing what was there) and, when given, the permissions; a file that
// cannot be opened fails the test.
void writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {});

// Writes the bytes packed by the gzip program (as `gzip -n` makes a ".gz" file); a failure fails
// the test.
void writeGzipFile(const QString& path, const QByteArray& content);

// A user extended attribute of the file ("user.xdg.origin.url"), or none when it has none.
QByteArray extendedAttribute(const QString& path, const char* name);

}  // namespace brimvale::testing
