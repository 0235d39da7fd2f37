#include "platform/input/keyboard_grab_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

using std::chrono::milliseconds;

// A probe whose answers the test scripts, read at times the test sets.
struct GrabProbe {
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
    bool grabbed = false;
    int readings = 0;
    KeyboardGrabCache cache{[this] {
                                ++readings;
                                return grabbed;
                            },
                            [this] { return now; }, milliseconds(200)};
};

TEST(KeyboardGrabCache, ReadsOnceWithinTheAgeAndAgainAfterIt) {
    struct Step {
        milliseconds advance;
        bool grabbed;
        bool expected;
        int readings;
    };
    // Each step moves the clock, then changes what the server would say, then asks.
    const std::vector<Step> steps = {
        {milliseconds(0), false, false, 1},    // the first question reads
        {milliseconds(50), true, false, 1},    // a grab taken since is not seen yet
        {milliseconds(149), true, false, 1},   // still within the age
        {milliseconds(1), true, true, 2},      // at the age: read again, and the grab is seen
        {milliseconds(199), false, true, 2},   // released, but the reading holds
        {milliseconds(1), false, false, 3},    // the release is seen at the age
        {milliseconds(-500), true, true, 4},   // a clock that went back reads again
    };
    GrabProbe probe;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        probe.now += steps[i].advance;
        probe.grabbed = steps[i].grabbed;
        EXPECT_EQ(probe.cache.held(), steps[i].expected) << "step " << i;
        EXPECT_EQ(probe.readings, steps[i].readings) << "step " << i;
    }
}

}  // namespace
}  // namespace brimvale
