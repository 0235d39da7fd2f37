#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names on Linux are bytes, and not every name is UTF-8 (a Latin-1 "caf\xE9.txt" beside a
// UTF-8 "café.txt"). Text made here keeps each byte that is not part of a UTF-8 character as one
// character of a private range (U+10FD80 to U+10FDFF), so the name comes back byte for byte after
// a trip through QString, JSON and a peer. A UTF-8 name is its plain text.
namespace brimvale {

inline constexpr char32_t kPathByteBase = 0x10FD00;

// Lossless: pathToBytes(pathFromBytes(b)) == b for any bytes.
QString pathFromBytes(QByteArrayView bytes);
QByteArray pathToBytes(QStringView path);
// Whether `path` holds a kept byte (its bytes are then not its UTF-8).
bool holdsPathBytes(QStringView path);
// For people: every kept byte written as "\xE9", so two such names never read the same.
QString visiblePath(QStringView path);

}  // namespace brimvale
