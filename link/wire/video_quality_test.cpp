/*
 * Checks the quality presets and the video scales side by side: each value must become its string,
 * be read back from it, and have no looser spelling accepted.
 */
#include "link/wire/video_quality.h"

#include "core/json_reader.h"
#include "link/wire/video_scale.h"

#include <gtest/gtest.h>

#include <utility>

namespace brimvale {
namespace {

TEST(VideoQuality, QualityAndScaleTravelAsTheirRawValuesAndNothingElse) {
    const std::pair<VideoQuality, const char*> qualities[] = {{VideoQuality::economy, "economy"},
                                                              {VideoQuality::balanced, "balanced"},
                                                              {VideoQuality::high, "high"},
                                                              {VideoQuality::custom, "custom"}};
    for (const auto& [quality, raw] : qualities) {
        // Compares JSON values, so the type counts as well. Without a to_json overload nlohmann
        // would store the enumerator's number, for example 1 for `balanced`.
        EXPECT_EQ(nlohmann::json(quality), nlohmann::json(raw));
        EXPECT_EQ(json::read<VideoQuality>(nlohmann::json(raw), "quality"), quality);
    }
    const std::pair<VideoScale, const char*> scales[] = {
        {VideoScale::half, "half"}, {VideoScale::threeQuarters, "threeQuarters"}, {VideoScale::full, "full"}};
    for (const auto& [scale, raw] : scales) {
        EXPECT_EQ(nlohmann::json(scale), nlohmann::json(raw));
        EXPECT_EQ(json::read<VideoScale>(nlohmann::json(raw), "videoScale"), scale);
    }
    // Near misses, one in case and one in word separation, give nullopt instead of the closest
    // match.
    EXPECT_EQ(videoQualityFromRawValue("Balanced"), std::nullopt);
    EXPECT_EQ(videoScaleFromRawValue("three_quarters"), std::nullopt);
}

}  // namespace
}  // namespace brimvale
