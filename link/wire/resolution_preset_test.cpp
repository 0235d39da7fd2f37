/*
 * Checks the exact text of size labels, with and without a name, including a width of five digits.
 */
#include "link/wire/resolution_preset.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ResolutionPreset, LabelShowsTheSizeAndTheNameWhenThereIsOne) {
    EXPECT_EQ((ResolutionPreset{{2400, 1280}, std::nullopt}).label(), u"2400 \u00d7 1280"_qs);
    // The name follows the size after a middle dot.
    EXPECT_EQ((ResolutionPreset{{4480, 2520}, QStringLiteral("24-inch iMac")}).label(),
              u"4480 \u00d7 2520 \u00b7 24-inch iMac"_qs);
    EXPECT_EQ((ResolutionPreset{{10000, 480}, std::nullopt}).label(), u"10000 \u00d7 480"_qs);  // no grouping
}

}  // namespace
}  // namespace brimvale
