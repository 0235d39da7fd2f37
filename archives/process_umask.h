#pragma once

#include <sys/types.h>

namespace brimvale {

// The process's file-creation mask, read without changing it: umask(2) can only be read by
// setting it, which would let another thread create a file under the wrong mask meanwhile.
mode_t processUmask();

// What bsdtar gives an extracted item when it does not restore ownership: the stored
// permission bits without set-user-ID, set-group-ID and sticky, less the umask.
mode_t extractedMode(mode_t stored, mode_t umask);

}  // namespace brimvale
