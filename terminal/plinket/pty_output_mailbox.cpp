/*
 * Joins batches under one lock; take clears the flag together with the bytes, so the next put asks
 * for a delivery.
 */
#include "terminal/plinket/pty_output_mailbox.h"

#include <utility>

namespace brimvale {

bool PtyOutputMailbox::put(const QByteArray& bytes) {
    const std::lock_guard lock(mutex_);
    bytes_ += bytes;
    return !std::exchange(queued_, true);
}

QByteArray PtyOutputMailbox::take() {
    const std::lock_guard lock(mutex_);
    queued_ = false;
    return std::exchange(bytes_, {});
}

}  // namespace brimvale
