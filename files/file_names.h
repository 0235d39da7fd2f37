#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace brimvale {

// The name and path rules every file-transfer path passes before it touches the file system.
// Names are checked by their UTF-8 bytes; paths are "/"-separated and relative.
inline constexpr qsizetype kMaxFileNameBytes = 240;
inline constexpr qsizetype kMaxRelativePathBytes = 1024;

// Any scalar below U+0020 or one of \ / : * ? " < > |. DEL and everything else are allowed.
bool containsForbiddenFileNameCharacter(QStringView name);

// Not empty, not "." or "..", no leading "." unless `allowHidden`, at most 240 UTF-8 bytes, no
// forbidden character, no trailing "." or space, and the upper-cased part before the first "."
// is none of the reserved device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool isValidFileName(QStringView name, bool allowHidden);

// 1 to 1024 UTF-8 bytes and every component (split at each "/", empty ones kept) a valid name.
bool isValidRelativePath(QStringView path, bool allowHidden);

// `name` alone when `base` is empty, else base + "/" + name.
QString joinRemotePath(const QString& base, const QString& name);

// The candidate of one attempt at a free name: the name itself for attempt 0, else a numbered
// variant ("report (1).pdf", "Photos (2)", "archive.tar (1).gz") cut to whole characters so it
// fits min(maxBytes, 240) UTF-8 bytes. Throws TolmError "The receiving filename or path is too
// long." when no such candidate exists.
QString collisionName(const QString& name, int attempt, bool isFolder, qsizetype maxBytes);

}  // namespace brimvale
