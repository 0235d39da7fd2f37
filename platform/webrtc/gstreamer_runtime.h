#pragma once

#include <chrono>
#include <functional>

namespace brimvale::gstreamer {

// GStreamer initialised once per process, and one thread of ours running its own GLib main
// context: the backend's timers and the teardown of pipelines run there, away from the
// streaming threads that must not stop their own pipeline.
void ensureInitialized();

// Runs fn on the backend thread, never inside the caller.
void post(std::function<void()> fn);

// Runs fn on the backend thread every `interval` while it returns true.
void repeat(std::chrono::milliseconds interval, std::function<bool()> fn);

}  // namespace brimvale::gstreamer
