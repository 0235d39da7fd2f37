#pragma once

#include <malloc.h>

namespace brimvale {

// glibc hands freed memory back to the system as soon as the top of the heap holds 128 KiB
// unused, and serves blocks above a moving threshold with mmap, so a program that allocates and
// frees a few hundred kilobytes per message (a file chunk is 44 KB of JSON, its text twice that
// as UTF-16, and their copies) maps, faults in, zeroes and unmaps the same pages for every
// message: half the CPU of a loopback round trip went there. Kept for reuse instead: up to 32 MiB
// at the top of each heap, and blocks below 1 MiB from the heap. Called at the start of main,
// before any thread starts.
inline void keepFreedHeapForReuse() {
    ::mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
}

}  // namespace brimvale
