#pragma once

#include "platform/dispatch/serial_queue.h"

#include <memory>

namespace brimvale {

// Where what takes long to free is freed, off the main thread: an editor's document of half a
// million blocks, a result of millions of lines ("Brimvale.diff.discard").
SerialQueue& textDiffDiscardQueue();

// Lets go of `held` on that queue once the current turn of the main thread's loop is over (the
// views may still hold it until they have taken what replaced it).
void releaseElsewhere(std::shared_ptr<const void> held);

// On that queue, after freeing: gives the freed memory back to the system once the releases
// queued meanwhile are done.
void returnFreedMemory();

}  // namespace brimvale
