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

}  // namespace brimvale::testing
