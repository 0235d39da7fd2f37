/*
 * Supplies the shared notes and draft-recovery objects, both null implementations whose coroutines
 * await nothing and so hold up neither sign-out nor quit.
 */
#include "app/lifetime/local_notes.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

LocalNotes& LocalNotes::shared() {
    static LocalNotes* const instance = makeSharedInstance<NullMacLocalNotes>();
    return *instance;
}

QCoro::Task<> NullMacLocalNotes::prepareForSignOut() {
    co_return;
}

QCoro::Task<LocalNotes::QuitReadiness> NullMacLocalNotes::prepareForQuit() {
    co_return QuitReadiness::saved;
}

QCoro::Task<bool> NullMacLocalNotes::finishQuit(QuitReadiness) {
    // True lets quitting go on whatever the readiness, since no draft is kept here.
    co_return true;
}

NoteDraftRecovery& NoteDraftRecovery::shared() {
    static NoteDraftRecovery* const instance = makeSharedInstance<NullMacNoteDraftRecovery>();
    return *instance;
}

QCoro::Task<> NullMacNoteDraftRecovery::waitForPendingWrite() {
    co_return;
}

}  // namespace brimvale
