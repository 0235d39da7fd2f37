/*
 * Checks that the encoder settings survive a trip through JSON text and that a bad or missing
 * setting is refused with an exact sentence. Both JSON types are used for writing; reading goes
 * through json::read.
 */
#include "link/wire/video_encoding.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

TEST(VideoEncoding, TravelsAsAnObjectOfAllFourSettings) {
    const VideoEncoding encoding{VideoCodec::hevc, 1920, 1080, 8000000};
    const nlohmann::ordered_json encoded = encoding;
    EXPECT_EQ(json::dump(encoded), R"({"codec":"hevc","width":1920,"height":1080,"targetBitRate":8000000})");
    // The empty second argument is the path of the value itself, so errors name a member as plain
    // "codec" with no prefix.
    EXPECT_EQ(json::read<VideoEncoding>(json::parse(json::dump(encoded)), {}), encoding);

    // 2^63 - 1 cannot be held exactly by a double, so equality shows that the rate stays an
    // integer throughout.
    const VideoEncoding extreme{VideoCodec::h264, 2, 4, std::numeric_limits<std::int64_t>::max()};
    const nlohmann::json plain = extreme;
    EXPECT_EQ(json::read<VideoEncoding>(json::parse(json::dump(plain)), {}), extreme);
}

TEST(VideoEncoding, RefusesAnUnknownCodecOrAMissingSetting) {
    struct Case {
        QByteArray text;
        QString error;
    };
    const Case cases[] = {
        {R"({"codec":"av1","width":2,"height":2,"targetBitRate":1})",
         R"(The member "codec" must be "h264" or "hevc".)"},
        {R"({"codec":"H264","width":2,"height":2,"targetBitRate":1})",
         R"(The member "codec" must be "h264" or "hevc".)"},
        {R"({"codec":"h264","width":2,"height":2})", R"(The member "targetBitRate" is missing.)"},
        {R"({"codec":"h264","width":2,"height":2,"targetBitRate":1.5})",
         R"(The member "targetBitRate" must be an integer.)"},
    };
    for (const Case& c : cases) {
        // Reaching ADD_FAILURE means nothing was thrown. It records the failure without leaving
        // the loop, so the remaining rows still run.
        try {
            (void)json::read<VideoEncoding>(json::parse(c.text), {});
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

}  // namespace
}  // namespace brimvale
