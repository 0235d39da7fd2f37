/*
 * Checks equality for matching and empty inputs, and inequality for a changed last byte, a longer
 * input that starts alike, and empty against non-empty.
 */
#include "platform/crypto/constant_time.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ConstantTimeTest, EqualOnlyForTheSameBytesOfTheSameLength) {
    EXPECT_TRUE(constantTimeEquals("012345", "012345"));
    EXPECT_TRUE(constantTimeEquals("", ""));
    EXPECT_FALSE(constantTimeEquals("012345", "012346"));
    EXPECT_FALSE(constantTimeEquals("012345", "0123456"));
    EXPECT_FALSE(constantTimeEquals("", "0"));
}

}  // namespace
}  // namespace brimvale
