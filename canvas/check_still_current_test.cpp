/*
 * Checks by counting calls that the value is asked for exactly once per check, and not at all
 * after cancellation.
 */
#include "canvas/check_still_current.h"

#include "core/error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(CheckStillCurrent, PassesOnlyWhileTheValueIsTheExpectedOne) {
    const std::pair<std::optional<qint64>, bool> cases[] = {{7, true}, {8, false}, {std::nullopt, false}, {-7, false}};
    for (const auto& [value, passes] : cases) {
        int calls = 0;
        // The init-capture copies the structured binding, so the lambda returns
        // std::optional<qint64> by value, as the parameter's signature wants.
        const auto current = [&calls, value = value] {
            ++calls;
            return value;
        };
        if (passes) {
            EXPECT_NO_THROW(checkStillCurrent(current, 7));
        } else {
            EXPECT_THROW(checkStillCurrent(current, 7), CancellationError);
        }
        EXPECT_EQ(calls, 1);
    }
}

TEST(CheckStillCurrent, ACancelledTaskStopsWithoutAsking) {
    CancellationSource source;
    source.cancel();
    // The lambda would return the expected 7, so the throw can come only from the token, and a
    // count of zero shows the token is tested before the value.
    int calls = 0;
    EXPECT_THROW(checkStillCurrent(
                     [&calls] {
                         ++calls;
                         return std::optional<qint64>(7);
                     },
                     7, source.token()),
                 CancellationError);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace brimvale
