// What a ChatGPT column streams with: its name and its share of the bit rate.
#include "remote/host/column_stream.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ColumnStream, ACustomRateIsSharedByWidthButNeverBelowAQuarterMegabit) {
    struct Case {
        const char* why;
        VideoQuality quality;
        double requested;
        double column;
        double expected;
    };
    // Each column is measured against the 2,400 width set below. The sliver's share is 0.5 × 100 /
    // 2400, about 0.02, so only the floor can produce 0.25. The balanced row has the same numbers
    // as the first and differs only in its quality.
    const Case cases[] = {
        {"a third of the width", VideoQuality::custom, 6.0, 800, 2.0},
        {"a sliver falls to the floor", VideoQuality::custom, 0.5, 100, 0.25},
        {"the whole width keeps the rate", VideoQuality::custom, 6.0, 2400, 6.0},
        {"presets keep their own rates", VideoQuality::balanced, 6.0, 800, 6.0},
    };
    for (const auto& c : cases) {
        SessionConfiguration configuration;
        configuration.size = DesktopSize{2400, 1280};
        configuration.quality = c.quality;
        configuration.customBitRateMbps = c.requested;
        // Starts at half, so the full-scale check fails if the function leaves the scale alone.
        configuration.videoScale = VideoScale::half;
        const SessionConfiguration column = columnStreamConfiguration(configuration, c.column);
        // 800 / 2400 has no exact binary form, so the comparison must tolerate a few units of
        // rounding.
        EXPECT_DOUBLE_EQ(column.customBitRateMbps, c.expected) << c.why;
        EXPECT_EQ(column.videoScale, VideoScale::full) << c.why << ": a column is streamed at full scale";
        // The column's width affects the rate only; the size stays that of the whole display.
        EXPECT_EQ(column.size, configuration.size) << c.why;
    }
}

TEST(ColumnStream, ColumnsAreNamedLeftConversationRight) {
    EXPECT_EQ(columnSourceName(0), QStringLiteral("ChatGPT · Left"));
    EXPECT_EQ(columnSourceName(1), QStringLiteral("ChatGPT · Conversation"));
    EXPECT_EQ(columnSourceName(2), QStringLiteral("ChatGPT · Right"));
}

}  // namespace
}  // namespace brimvale
