/*
 * Makes the notes object and the draft-recovery object separately, each on its first shared()
 * call, as null implementations that stay for the process.
 */
#include "app/lifetime/mac_local_notes.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

MacLocalNotes& MacLocalNotes::shared() {
    static MacLocalNotes* const instance = makeSharedInstance<NullMacLocalNotes>();
    return *instance;
}

QCoro::Task<> NullMacLocalNotes::prepareForSignOut() {
    co_return;
}

QCoro::Task<MacLocalNotes::QuitReadiness> NullMacLocalNotes::prepareForQuit() {
    // Answers at once, as there is nothing to flush.
    co_return QuitReadiness::saved;
}

QCoro::Task<bool> NullMacLocalNotes::finishQuit(QuitReadiness) {
    // The readiness is ignored, so quitting is not refused here.
    co_return true;
}

MacNoteDraftRecovery& MacNoteDraftRecovery::shared() {
    static MacNoteDraftRecovery* const instance = makeSharedInstance<NullMacNoteDraftRecovery>();
    return *instance;
}

QCoro::Task<> NullMacNoteDraftRecovery::waitForPendingWrite() {
    co_return;
}

}  // namespace brimvale
