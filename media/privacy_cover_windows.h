#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace brimvale {

// The X windows of the privacy screen's covers, which every capture of the screen leaves out:
// the people in the room see black while the remote user keeps seeing the desktop beneath.
// Written on the main thread by the covers, read on capture threads.
class PrivacyCoverWindows {
public:
    static PrivacyCoverWindows& shared();

    // Replaces the list; an empty one: no cover shows.
    void set(std::vector<std::uint32_t> windows);
    std::vector<std::uint32_t> windows() const;
    // Changes with every set(), so a reader sees that the covers changed without comparing lists.
    std::uint64_t revision() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> windows_;
    std::uint64_t revision_ = 0;
};

}  // namespace brimvale
