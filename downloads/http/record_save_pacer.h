#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace brimvale {

// When the resume record is saved while data flows. Each save first syncs the part file, and a
// sync makes the disk take every byte written since the last one while the transfers go on
// writing: on a disk slower than the network the syncs, not the network, set the pace (a 1 GiB
// download from loopback took up to twice as long with a sync every second). So a save comes no
// sooner than `interval` after the previous one began, and no sooner than `kSpacing` times that
// save's own length, which keeps the syncs to a fifth of the time at most. A download whose
// rest, at its rate so far, arrives within one interval is not saved at all: its record is
// removed a moment later. A slow disk makes the saves rarer, never the claims looser, since each
// still claims only bytes synced before it.
class RecordSavePacer {
public:
    static constexpr double kSpacing = 5.0;

    RecordSavePacer(double interval, double now, std::int64_t received)
        : interval_(interval), started_(now), startBytes_(received), last_(now), gap_(interval) {}

    bool due(double now, std::int64_t received, std::optional<std::int64_t> total) const {
        if (now - last_ < gap_) {
            return false;
        }
        const double elapsed = now - started_;
        const auto gained = double(received - startBytes_);
        if (!total || elapsed <= 0 || gained <= 0) {
            return true;
        }
        const double rest = double(std::max<std::int64_t>(0, *total - received));
        return rest / (gained / elapsed) >= interval_;
    }

    // A save that began at `began` and ended at `ended`.
    void saved(double began, double ended) {
        last_ = began;
        gap_ = std::max(interval_, kSpacing * std::max(0.0, ended - began));
    }

private:
    double interval_;
    double started_;
    std::int64_t startBytes_;
    double last_;
    double gap_;
};

}  // namespace brimvale
