/*
 * Works out the encoded size and bit rate of a stream. planVideoEncoding() first finds a scale,
 * from the adaptive fit or the quality, then applies H.264's limits, rounds both sides to even
 * numbers and computes the rate from the rounded size. A last step holds the rate between two
 * bounds, including one chosen by the user.
 */
#include "media/video_encoding_plan.h"

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

constexpr double kH264LongestSide = 4096;
// Equal to 4096 × 2304.
constexpr double kH264LargestPixelCount = 9'437'184;
constexpr double kFittedLongSide = 1920;
constexpr double kFittedShortSide = 1080;
constexpr double kLowestBitRate = 250'000;
constexpr double kHighestBitRate = 24'000'000;

// Cut to an integer, then down to an even number, at least 2. A product meant to land on a whole
// number (1864 × 1080/1864) may come out a hair below it; that hair is not a pixel.
std::int64_t evenSide(double value) {
    const auto whole = static_cast<std::int64_t>(std::floor(value + 1e-6));
    // A side of 270.5 becomes 270, and 481 becomes 480.
    return std::max<std::int64_t>(2, whole - whole % 2);
}

}  // namespace

bool usesAdaptiveDesktopVideo(const SessionConfiguration& configuration, bool peerSupportsAdaptive) {
    return peerSupportsAdaptive && configuration.selection == CaptureSelection::display &&
           configuration.quality == VideoQuality::balanced;
}

double sizeFactor(VideoQuality quality, VideoScale scale) {
    switch (quality) {
    case VideoQuality::economy:
        // Applies to each side, so a quarter of the pixels remain.
        return 0.5;
    case VideoQuality::balanced:
    case VideoQuality::high:
        return 1;
    case VideoQuality::custom:
        switch (scale) {
        case VideoScale::half:
            return 0.5;
        case VideoScale::threeQuarters:
            return 0.75;
        case VideoScale::full:
            return 1;
        }
    }
    return 1;
}

double bitsPerPixel(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::economy:
        return 0.035;
    case VideoQuality::balanced:
        return 0.06;
    case VideoQuality::high:
        return 0.1;
    case VideoQuality::custom:
        // No rate follows from the size here; planVideoEncoding() takes the configured one
        // instead.
        return 0;
    }
    return 0;
}

VideoEncoding planVideoEncoding(const SessionConfiguration& configuration, VideoCodec codec, bool adaptive,
                                double sourceWidth, double sourceHeight) {
    double w = sourceWidth;
    double h = sourceHeight;
    double s = 1;
    const bool fitted = adaptive && configuration.selection == CaptureSelection::display &&
                        configuration.quality == VideoQuality::balanced;
    if (fitted) {
        // Compares the long side with the long limit and the short with the short, so upright
        // displays fit as well. The 1.0 keeps small ones from being enlarged.
        const double fit =
            std::min({1.0, kFittedLongSide / std::max(w, h), kFittedShortSide / std::min(w, h)});
        w *= fit;
        h *= fit;
    } else if (configuration.selection != CaptureSelection::appPanels) {
        // App panels skip this and keep a factor of 1, even for custom quality with a smaller
        // scale.
        s = sizeFactor(configuration.quality, configuration.videoScale);
    }
    if (codec == VideoCodec::h264) {
        // The pixel count shrinks with the square of the factor, hence the root.
        s = std::min({s, kH264LongestSide / std::max(w, h), std::sqrt(kH264LargestPixelCount / (w * h))});
    }
    const std::int64_t width = evenSide(w * s);
    const std::int64_t height = evenSide(h * s);
    const double fps = static_cast<double>(configuration.framesPerSecond);
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    double rate = 0;
    if (configuration.quality == VideoQuality::custom) {
        rate = configuration.customBitRateMbps * 1'000'000;
    } else if (fitted) {
        // 4 Mbit/s for 1920 × 1080 at 30 frames per second, in proportion to pixels and frames.
        // The codec plays no part.
        rate = pixels * 4'000'000 / 2'073'600 * fps / 30;
    } else {
        const double k = codec == VideoCodec::hevc ? 0.65 : 1;
        rate = k * bitsPerPixel(configuration.quality) * pixels * fps;
    }
    // The comparison is false for a rate that is not a number, which then gets the highest rate,
    // so the cast below always has a value in range.
    rate = rate < kHighestBitRate ? std::max(kLowestBitRate, rate) : kHighestBitRate;
    return VideoEncoding{codec, width, height, static_cast<std::int64_t>(rate)};
}

}  // namespace brimvale
