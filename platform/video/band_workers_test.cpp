#include "platform/video/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

// Each run calls every band exactly once, on as many threads as there are bands, and returns
// only when all are done: a band still running when run() returns would write into a picture
// the caller already hands on.
TEST(BandWorkers, EveryBandRunsOnceEachRoundAndTheRoundEndsWithIt) {
    for (const int bands : {1, 2, 4}) {
        BandWorkers workers(bands);
        ASSERT_EQ(workers.bands(), bands);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(bands));
            std::vector<std::thread::id> threads(static_cast<std::size_t>(bands));
            workers.run([&](int band) {
                if (band == bands - 1) {
                    std::this_thread::yield();  // the last band late, as a slow core makes it
                }
                threads[static_cast<std::size_t>(band)] = std::this_thread::get_id();
                calls[static_cast<std::size_t>(band)].fetch_add(1);
            });
            for (int band = 0; band < bands; ++band) {
                ASSERT_EQ(calls[static_cast<std::size_t>(band)].load(), 1)
                    << bands << " bands, round " << round;
            }
            EXPECT_EQ(threads[0], std::this_thread::get_id()) << "band 0 is the caller's";
            for (int band = 1; band < bands; ++band) {
                EXPECT_NE(threads[static_cast<std::size_t>(band)], std::this_thread::get_id());
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
