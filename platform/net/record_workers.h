#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace brimvale {

// A few threads that help the network thread seal or open a burst of TLS records: each record
// is its own cipher job, so a 256 KiB packet's sixteen records can be sealed side by side
// instead of one after another while the socket waits. Waking a helper costs more than a small
// record, so only bursts go here.
class RecordWorkers {
public:
    // Shared by every connection of the process; started on first use, joined at exit.
    static RecordWorkers& shared();

    // `helpers` threads besides the caller's.
    explicit RecordWorkers(std::size_t helpers);
    ~RecordWorkers();
    RecordWorkers(const RecordWorkers&) = delete;
    RecordWorkers& operator=(const RecordWorkers&) = delete;

    // The caller and its helpers: how many jobs may run at once, each on a lane of its own.
    std::size_t lanes() const;

    // Runs job(index, lane) for every index below `count` and returns once all have run; the
    // caller works on lane 0 meanwhile. One burst at a time: callers on other threads wait.
    void forEach(std::size_t count, const std::function<void(std::size_t index, std::size_t lane)>& job);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brimvale
