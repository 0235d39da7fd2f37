/*
 * Guards a set of names with one mutex, so threads may add, remove and look up at once.
 */
#include "notes/vault/note_transient_names.h"

namespace brimvale {

NoteTransientNames& NoteTransientNames::shared() {
    static NoteTransientNames registry;
    return registry;
}

// Names aren't counted: one removal drops a name that was added twice.
void NoteTransientNames::add(const QString& name) {
    std::scoped_lock guard(lock_);
    names_.insert(name);
}

void NoteTransientNames::remove(const QStringList& names) {
    std::scoped_lock guard(lock_);
    for (const QString& name : names) {
        names_.erase(name);
    }
}

bool NoteTransientNames::contains(const QString& name) {
    std::scoped_lock guard(lock_);
    return names_.count(name) > 0;
}

}  // namespace brimvale
