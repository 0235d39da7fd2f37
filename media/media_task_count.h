#pragma once

#include <atomic>

namespace brimvale {

// How many background tasks of the media side links (heartbeats, watchdogs, time-outs, retries,
// link and preparation tasks) are still running. Their owners cancel them when they go, and each
// ends at its next turn of the main loop; tests wait for this count to reach 0 before they end,
// so no task of one test outlives it.
class MediaTaskCount {
public:
    static int running() { return count().load(); }

    // Counts one task for as long as it lives.
    class Scope {
    public:
        Scope() { ++count(); }
        ~Scope() { --count(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    static std::atomic<int>& count() {
        static std::atomic<int> running{0};
        return running;
    }
};

}  // namespace brimvale
