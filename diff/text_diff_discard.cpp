#include "diff/text_diff_discard.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <utility>

namespace brimvale {

SerialQueue& textDiffDiscardQueue() {
    static SerialQueue discarding(QStringLiteral("Brimvale.diff.discard"));
    return discarding;
}

void returnFreedMemory() {
    // The allocator keeps what was freed for later unless told: the millions of small lines of a
    // freed result stayed resident, hundreds of megabytes. Once after a run of releases, behind
    // them on this queue.
    static std::atomic<bool> queued{false};
    if (!queued.exchange(true)) {
        textDiffDiscardQueue().async([] {
            queued = false;
            malloc_trim(0);
        });
    }
}

void releaseElsewhere(std::shared_ptr<const void> held) {
    if (!held) {
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)]() mutable {
        textDiffDiscardQueue().async([last = std::move(held)]() mutable {
            last.reset();
            returnFreedMemory();
        });
    });
}

}  // namespace brimvale
