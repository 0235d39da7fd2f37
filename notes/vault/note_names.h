#pragma once

#include <QString>

namespace brimvale {

// The rules for names of items in the vault. Both throw NoteDiskError "invalid".
namespace NoteNames {

// An item that must already exist: not empty, not hidden, no "/" and no NUL.
void checkExisting(const QString& name);
// A name the vault creates: the above, and nothing another system could not store or that would
// read ambiguously: no trailing dot or space, none of < > : " / \ | ? *, no line breaks or control
// and format characters, no reserved device name (con, prn, aux, nul, com1-9, lpt1-9).
void checkNew(const QString& name);
bool isValidNew(const QString& name);

// The item's name once case and Unicode normalisation no longer count.
QString folded(const QString& name);
// The name's extension as the desktop reads it ("b" for "a.b", none for ".b" or "a").
QString pathExtension(const QString& name);
QString deletingPathExtension(const QString& name);

}  // namespace NoteNames

}  // namespace brimvale
