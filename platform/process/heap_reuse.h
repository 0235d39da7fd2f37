#pragma once

#include <malloc.h>

namespace brimvale {

// At most this many heaps serve the threads of the process (see keepFreedHeapForReuse).
inline constexpr int kHeapArenas = 2;

// glibc hands freed memory back to the system as soon as the top of the heap holds 128 KiB
// unused, and serves blocks above a moving threshold with mmap, so a program that allocates and
// frees a few hundred kilobytes per message (a file chunk is 44 KB of JSON, its text twice that
// as UTF-16, and their copies) maps, faults in, zeroes and unmaps the same pages for every
// message: half the CPU of a loopback round trip went there. Kept for reuse instead: up to 32 MiB
// at the top of each heap, and blocks below 1 MiB from the heap.
//
// glibc also makes further heaps for threads that allocate at once, up to eight per core, and a
// heap keeps what it freed: the pools' threads come and go, their successors take other heaps,
// and each heap holds the pages its last threads touched. Ten minutes of file batches grew by
// 13 % after the first minute that way while holding nothing more; 5.5 % with four heaps, 2 %
// with two, and neither the batches nor the video decoder's threads went slower. Called at the
// start of main, before any thread starts.
inline void keepFreedHeapForReuse() {
    ::mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    ::mallopt(M_ARENA_MAX, kHeapArenas);
}

}  // namespace brimvale
