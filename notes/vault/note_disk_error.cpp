/*
 * Turns a Latin-1 code into a thrown error carrying it as message.
 */
#include "notes/vault/note_disk_error.h"

namespace brimvale {

NoteDiskError::NoteDiskError(QString code) : Error(std::move(code)) {}

void throwNoteDisk(const char* code) {
    throw NoteDiskError(QString::fromLatin1(code));
}

}  // namespace brimvale
