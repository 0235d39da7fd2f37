#pragma once

// Starts Qt Multimedia's back end for the media window tests. Included by test files only.
//
// GStreamer's PulseAudio device provider, which the back end starts once per process, drops
// what it made there: the context of a probe that found no sound server, or the operation of
// its subscription when one answers (checked with a bare program that only shows a
// QVideoWidget). Their allocation stacks end inside libpulse, which keeps no frame pointers, so
// no suppression pattern could tell them from a leak of our own PulseAudio code; the leak
// checker looks away for this one start on this thread instead.

#include <QVideoSink>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace brimvale::media_backend {

inline void start() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler lookingAway;
#endif
    // The first video sink brings the back end up; it stays for the process.
    const QVideoSink sink;
}

}  // namespace brimvale::media_backend
