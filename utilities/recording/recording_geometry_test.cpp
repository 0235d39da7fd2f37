/*
 * Checks the geometry functions with tables of inputs and expected results, without a display or
 * an encoder. Refusals go through failureOf, which turns a thrown RecordingError into a value that
 * can be compared. Table loops print the failing input, since the line number alone would not tell
 * the rows apart.
 */
#include "utilities/recording/recording_geometry.h"

#include "utilities/recording/recording_error.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace brimvale {
namespace {

// Gives the kind of the RecordingError that `work` throws, or nullopt when it returns normally, so
// a missing refusal fails the comparison instead of passing unnoticed. Exceptions of other types
// are not caught here and fail the test through the framework.
std::optional<RecordingError::Kind> failureOf(const auto& work) {
    try {
        work();
    } catch (const RecordingError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(RecordingGeometry, OutputSizesFitFullHDWithoutEnlargingAndStayEven) {
    struct Case {
        RecordingResolution resolution;
        double width;
        double height;
        QSize expected;
    };
    // The tighter side decides the scale: 1000 × 3000 gets min(1.92, 0.36, 1.0) = 0.36 and becomes
    // 360 × 1080. The native row with height 3 shows a side rounded down to the smallest allowed
    // one while the other sits exactly on the upper limit.
    const Case cases[] = {
        {RecordingResolution::fullHD, 3840, 2160, QSize(1920, 1080)},
        {RecordingResolution::fullHD, 2880, 1800, QSize(1728, 1080)},
        {RecordingResolution::fullHD, 1000, 3000, QSize(360, 1080)},
        {RecordingResolution::fullHD, 801, 603, QSize(800, 602)},  // smaller: kept, made even
        {RecordingResolution::native, 1001, 601, QSize(1000, 600)},
        {RecordingResolution::native, 16384, 3, QSize(16384, 2)},
        {RecordingResolution::fullHD, 2, 2, QSize(2, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordingOutputSize(c.resolution, c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(RecordingGeometry, RefusesSizesTheEncoderCannotTake) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        RecordingResolution resolution;
        double width;
        double height;
    };
    // Covers both checks: the bad source sides fail before scaling, while the sides above 16384 at
    // native fail on the computed output.
    const Case cases[] = {
        {RecordingResolution::native, 20000, 1000},  // wider than 16384
        {RecordingResolution::native, 16386, 100},
        {RecordingResolution::fullHD, 1, 1},
        {RecordingResolution::fullHD, 1.9, 500},
        {RecordingResolution::fullHD, nan, 500},
        {RecordingResolution::native, 500, infinity},
        // fullHD scales 40000 × 2 down to 1920 × 0.096, which leaves no even row.
        {RecordingResolution::fullHD, 40000, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { recordingOutputSize(c.resolution, c.width, c.height); }),
                  RecordingError::Kind::unsupportedResolution)
            << c.width << "x" << c.height;
    }
}

TEST(RecordingGeometry, SourceSizesRoundHalvesAwayAndKeepOnePixel) {
    EXPECT_EQ(recordingSourceSize(QRectF(10, 10, 1440, 900), 2.0), QSize(2880, 1800));
    // 100.25 × 2 = 200.5 and 50.75 × 2 = 101.5 are both exact in binary, so these are true halves
    // and must go up to 201 and 102.
    EXPECT_EQ(recordingSourceSize(QRectF(0, 0, 100.25, 50.75), 2.0), QSize(201, 102));
    EXPECT_EQ(recordingSourceSize(QRectF(0, 0, 0.5, 0.2), 1.0), QSize(1, 1));
    // An area half a point wide is refused for its size before its position is looked at.
    const QSize narrow = recordingSourceSize(QRectF(0, 0, 0.5, 300), 2.0);
    // 0.5 × 2.0 is one device pixel, a valid source size but below the 2 that an output needs.
    EXPECT_EQ(failureOf([&] { recordingOutputSize(RecordingResolution::fullHD, narrow.width(), narrow.height()); }),
              RecordingError::Kind::unsupportedResolution);
}

TEST(RecordingGeometry, FrameRatesStayWithinOneToSixty) {
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {30, 30}, {60, 60}, {120, 60}};
    for (const auto& [asked, used] : cases) {
        EXPECT_EQ(recordingFrameRate(asked), used) << asked;
    }
}

TEST(RecordingGeometry, AreasAreReadRelativeToTheirDisplayAndMustLieOnIt) {
    const QRectF second(1920, 0, 1280, 1024);
    EXPECT_EQ(recordingSourceRect(second, QRectF(2000, 100, 300, 200)), QRectF(80, 100, 300, 200));
    // An area equal to the display must pass, so the edge comparisons have to accept equality.
    EXPECT_EQ(recordingSourceRect(second, second), QRectF(0, 0, 1280, 1024)) << "the whole display";

    const QRectF refused[] = {
        QRectF(1919, 100, 300, 200),   // one point onto the display on its left
        QRectF(2981, 100, 300, 200),   // one point beyond the right edge
        QRectF(2000, 825, 300, 200),   // one point below
        QRectF(2000, 100, 0.5, 200),   // thinner than a point
        QRectF(2000, 100, 300, 0),
    };
    for (const QRectF& area : refused) {
        EXPECT_EQ(failureOf([&] { recordingSourceRect(second, area); }), RecordingError::Kind::targetUnavailable)
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }
}

}  // namespace
}  // namespace brimvale
