/*
 * Runs bursts from two threads at once against pools of zero, one and three helpers, and checks
 * that each index runs exactly once and that no two jobs of a burst overlap on a lane.
 */
#include "platform/net/record_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

TEST(RecordWorkers, EveryJobRunsOnceOnALaneOfItsOwnAndBurstsFromTwoThreadsTakeTurns) {
    for (const std::size_t helpers : {0, 1, 3}) {
        RecordWorkers workers(helpers);
        ASSERT_EQ(workers.lanes(), helpers + 1);
        const auto burst = [&workers](std::size_t count) {
            std::vector<std::atomic<int>> runs(count);
            std::vector<std::atomic<int>> busyLanes(workers.lanes());
            std::atomic<bool> laneShared{false};
            workers.forEach(count, [&](std::size_t index, std::size_t lane) {
                // A count already above zero means another job of this burst is still on the lane.
                if (busyLanes.at(lane).fetch_add(1) != 0) {
                    laneShared = true;
                }
                runs[index].fetch_add(1);
                busyLanes[lane].fetch_sub(1);
            });
            EXPECT_FALSE(laneShared.load());
            return std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n.load() == 1; });
        };
        std::atomic<int> good{0};
        std::thread other([&] {
            for (int round = 0; round < 200; ++round) {
                good += burst(17) ? 1 : 0;
            }
        });
        for (int round = 0; round < 200; ++round) {
            // Sizes 0 to 4 mix empty and single-job bursts, which run inline, with shared ones; an
            // empty burst counts as good.
            good += burst(round % 5) ? 1 : 0;
        }
        other.join();
        EXPECT_EQ(good.load(), 400) << helpers << " helpers";
    }
}

}  // namespace
}  // namespace brimvale
