/*
 * Pins the planned sizes and rates to exact numbers, because planning is plain arithmetic and
 * needs no codec. The tests go through ordinary plans, H.264's limits, the adaptive fit, and the
 * cases where scale or rate come from elsewhere than the quality. Expected rates are cut, not
 * rounded, to whole bits per second.
 */
#include "media/video_encoding_plan.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The default selection is neither fitted nor held at full size, so the quality alone sets the
// scale.
SessionConfiguration configuration(VideoQuality quality, std::int64_t fps,
                                   CaptureSelection selection = CaptureSelection::desktop) {
    SessionConfiguration c;
    c.quality = quality;
    c.framesPerSecond = fps;
    c.selection = selection;
    return c;
}

TEST(VideoEncodingPlan, SamplePlansForBothCodecs) {
    // The first row: economy halves 1920 × 1080 to 960 × 540, and 518,400 pixels × 0.035 × 30 give
    // 544,320; HEVC takes 0.65 of that, 353,808. At 5120 × 2880 only H.264 is cut, by 4096 / 5120
    // = 0.8. The 4K row at 60 frames would need 49,766,400 and stops at the highest rate; the last
    // two fall below the lowest and are raised to it.
    const struct {
        double w, h;
        std::int64_t fps;
        VideoQuality quality;
        VideoEncoding h264, hevc;
    } cases[] = {
        {1920, 1080, 30, VideoQuality::economy, {VideoCodec::h264, 960, 540, 544'320}, {VideoCodec::hevc, 960, 540, 353'808}},
        {1920, 1080, 30, VideoQuality::balanced, {VideoCodec::h264, 1920, 1080, 3'732'480}, {VideoCodec::hevc, 1920, 1080, 2'426'112}},
        {2560, 1440, 60, VideoQuality::high, {VideoCodec::h264, 2560, 1440, 22'118'400}, {VideoCodec::hevc, 2560, 1440, 14'376'960}},
        {3840, 2160, 30, VideoQuality::balanced, {VideoCodec::h264, 3840, 2160, 14'929'920}, {VideoCodec::hevc, 3840, 2160, 9'704'448}},
        {3840, 2160, 60, VideoQuality::high, {VideoCodec::h264, 3840, 2160, 24'000'000}, {VideoCodec::hevc, 3840, 2160, 24'000'000}},
        {5120, 2880, 30, VideoQuality::balanced, {VideoCodec::h264, 4096, 2304, 16'986'931}, {VideoCodec::hevc, 5120, 2880, 17'252'352}},
        {2880, 1864, 30, VideoQuality::economy, {VideoCodec::h264, 1440, 932, 1'409'184}, {VideoCodec::hevc, 1440, 932, 915'969}},
        {5120, 2160, 30, VideoQuality::balanced, {VideoCodec::h264, 4096, 1728, 12'740'198}, {VideoCodec::hevc, 5120, 2160, 12'939'264}},
        {962, 541, 30, VideoQuality::economy, {VideoCodec::h264, 480, 270, 250'000}, {VideoCodec::hevc, 480, 270, 250'000}},
        {200, 100, 30, VideoQuality::balanced, {VideoCodec::h264, 200, 100, 250'000}, {VideoCodec::hevc, 200, 100, 250'000}},
    };
    for (const auto& c : cases) {
        const auto config = configuration(c.quality, c.fps);
        EXPECT_EQ(planVideoEncoding(config, VideoCodec::h264, false, c.w, c.h), c.h264) << c.w << "x" << c.h;
        EXPECT_EQ(planVideoEncoding(config, VideoCodec::hevc, false, c.w, c.h), c.hevc) << c.w << "x" << c.h;
    }
}

// The long side is within its limit, so only the count cuts: the root of 9,437,184 / 12,000,000 is
// about 0.8868, giving 3547.2 × 2660.4, and the odd 3547 drops to 3546.
TEST(VideoEncodingPlan, H264IsCappedByPixelCount) {
    const auto plan = planVideoEncoding(configuration(VideoQuality::balanced, 30), VideoCodec::h264, false, 4000, 3000);
    EXPECT_EQ(plan.width, 3546);
    EXPECT_EQ(plan.height, 2660);
}

TEST(VideoEncodingPlan, AdaptiveDisplaysFitWithin1080pAtFourMegabitsPerThirtyFrames) {
    const struct {
        double w, h;
        std::int64_t fps;
        std::int64_t width, height, rate;
    } cases[] = {
        {2560, 1440, 30, 1920, 1080, 4'000'000},
        {3840, 2160, 60, 1920, 1080, 8'000'000},
        {2880, 1864, 30, 1668, 1080, 3'475'000},
        {1280, 720, 30, 1280, 720, 1'777'777},  // never enlarged
    };
    for (const auto& c : cases) {
        // Both codecs must give the same plan, as the adaptive rate has no HEVC discount.
        for (const VideoCodec codec : {VideoCodec::h264, VideoCodec::hevc}) {
            const auto plan = planVideoEncoding(configuration(VideoQuality::balanced, c.fps, CaptureSelection::display),
                                                codec, true, c.w, c.h);
            EXPECT_EQ(plan, (VideoEncoding{codec, c.width, c.height, c.rate})) << c.w << "x" << c.h;
        }
    }
}

TEST(VideoEncodingPlan, AppSplitKeepsFullSizeAndCustomKeepsItsRate) {
    // Economy would halve the sides elsewhere; here only its bits per pixel count: 3,072,000 ×
    // 0.035 × 30.
    EXPECT_EQ(planVideoEncoding(configuration(VideoQuality::economy, 30, CaptureSelection::appPanels),
                                VideoCodec::h264, false, 2400, 1280),
              (VideoEncoding{VideoCodec::h264, 2400, 1280, 3'225'600}));
    auto custom = configuration(VideoQuality::custom, 30, CaptureSelection::appPanels);
    // Set to show that it is ignored for app panels.
    custom.videoScale = VideoScale::half;
    custom.customBitRateMbps = 6;
    EXPECT_EQ(planVideoEncoding(custom, VideoCodec::h264, false, 2400, 1280),
              (VideoEncoding{VideoCodec::h264, 2400, 1280, 6'000'000}));
    // For a window the scale does count: three quarters of 2560 × 1440 is 1920 × 1080.
    auto window = configuration(VideoQuality::custom, 30, CaptureSelection::window);
    window.videoScale = VideoScale::threeQuarters;
    window.customBitRateMbps = 8.5;
    EXPECT_EQ(planVideoEncoding(window, VideoCodec::h264, false, 2560, 1440),
              (VideoEncoding{VideoCodec::h264, 1920, 1080, 8'500'000}));
}

// Starts from the one combination that qualifies and then breaks a single condition at a time.
TEST(VideoEncodingPlan, AdaptiveVideoNeedsThePeerADisplayAndBalancedQuality) {
    EXPECT_TRUE(usesAdaptiveDesktopVideo(configuration(VideoQuality::balanced, 30, CaptureSelection::display), true));
    EXPECT_FALSE(usesAdaptiveDesktopVideo(configuration(VideoQuality::balanced, 30, CaptureSelection::display), false));
    EXPECT_FALSE(usesAdaptiveDesktopVideo(configuration(VideoQuality::high, 30, CaptureSelection::display), true));
    EXPECT_FALSE(usesAdaptiveDesktopVideo(configuration(VideoQuality::balanced, 30, CaptureSelection::desktop), true));
}

}  // namespace
}  // namespace brimvale
