/*
 * Checks the payload format both on real encoder output and on hand-written bytes. The encoder
 * tests push striped pictures through VideoEncoder and read the unit types back from the payload,
 * while the builder tests feed hex frames and compare whole results. The last test covers a change
 * of bit rate.
 */
#include "media/video_payload.h"

#include "link/wire/packet_framing.h"
#include "link/wire/session_configuration.h"
#include "media/video_encoder.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A picture of vertical stripes 8 pixels wide. A different shift moves the stripes, so successive
// frames differ and the encoder has something to code.
VideoPicture stripes(QSize size, int shift) {
    VideoPicture picture{size, size.width() * 4, QByteArray(qsizetype(size.width()) * 4 * size.height(), '\0')};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Sets the second of a pixel's four bytes to 0 or 200. With shift 3, x = 4 gives 7 / 8
            // = 0 and stays 0, while x = 5 gives 8 / 8 = 1 and becomes 200.
            picture.pixels[qsizetype(y) * picture.stride + x * 4 + 1] = static_cast<char>(((x + shift) / 8 % 2) * 200);
        }
    }
    return picture;
}

std::vector<int> types(VideoCodec codec, const QByteArray& payload) {
    std::vector<int> result;
    for (const QByteArray& unit : annexBUnits(payload)) {
        result.push_back(nalUnitType(codec, static_cast<unsigned char>(unit.at(0))));
    }
    return result;
}

SessionConfiguration configuration(std::int64_t fps = 30) {
    SessionConfiguration c;
    c.selection = CaptureSelection::window;
    c.framesPerSecond = fps;
    return c;
}

TEST(VideoPayload, KeyframesLeadWithTheParameterSetsAndOtherFramesCarryNone) {
    for (const bool hevc : {false, true}) {
        const VideoCodec codec = hevc ? VideoCodec::hevc : VideoCodec::h264;
        VideoEncoder encoder(configuration(), hevc, false, 320, 192);
        // The unit types below are read by this codec's rules, so a different codec would make
        // them meaningless.
        ASSERT_EQ(encoder.encoding().codec, codec);
        // No keyframe is requested here; the first frame of a stream has to be one anyway.
        const auto key = encoder.encode(stripes(QSize(320, 192), 0), false);
        ASSERT_TRUE(key.payload.has_value());
        EXPECT_TRUE(key.payload->startsWith(QByteArray::fromHex("00000001")));
        const std::vector<int> keyTypes = types(codec, *key.payload);
        const std::vector<int>& sets = parameterSetTypes(codec);
        // Strictly greater, because a keyframe needs a picture unit after its sets. It also keeps
        // the iterator range below within bounds.
        ASSERT_GT(keyTypes.size(), sets.size());
        EXPECT_EQ(std::vector<int>(keyTypes.begin(), keyTypes.begin() + static_cast<long>(sets.size())), sets);
        const auto next = encoder.encode(stripes(QSize(320, 192), 3), false);
        ASSERT_TRUE(next.payload.has_value());
        for (const int type : types(codec, *next.payload)) {
            EXPECT_EQ(std::count(sets.begin(), sets.end(), type), 0) << "type " << type;
        }
        // A keyframe in mid-stream must lead with the sets again.
        const auto forced = encoder.encode(stripes(QSize(320, 192), 6), true);
        EXPECT_EQ(types(codec, *forced.payload).front(), sets.front());
    }
}

TEST(VideoPayload, EveryUnitGetsAFourByteStartCode) {
    VideoPayloadBuilder builder(VideoCodec::h264);
    // Mixes 3-byte and 4-byte start codes. The types are 7, 8, 6 and 5, so the unit of type 6 has
    // to stay behind the sets, in its place before the picture.
    const QByteArray emitted = QByteArray::fromHex("000001 6742 000001 68ce 000001 0605 00000165 88");
    EXPECT_EQ(builder.build(emitted, true),
              QByteArray::fromHex("000000016742 0000000168ce 000000010605 0000000165 88"));
    EXPECT_EQ(builder.build(QByteArray::fromHex("000001419a"), false), QByteArray::fromHex("00000001419a"));
    // Sets kept from an earlier keyframe lead a keyframe that came without them.
    EXPECT_EQ(builder.build(QByteArray::fromHex("0000016588"), true),
              QByteArray::fromHex("000000016742 0000000168ce 000000016588"));
}

TEST(VideoPayload, NothingForAnEmptyFrameOrAKeyframeWithoutItsSets) {
    VideoPayloadBuilder builder(VideoCodec::hevc);
    EXPECT_FALSE(builder.build(QByteArray(), false));
    // 0x40 >> 1 is type 32, which is stored and leaves the frame empty.
    EXPECT_FALSE(builder.build(QByteArray::fromHex("000001 4001"), true)) << "VPS only";
    // 0x26 >> 1 is type 19, a picture unit. Set 32 is known from the call before, but the lookup
    // of 33 fails.
    EXPECT_FALSE(builder.build(QByteArray::fromHex("000001 2601 aa"), true)) << "no SPS or PPS yet";
}

TEST(VideoPayload, StreamIdentifierAndBufferLimits) {
    EXPECT_EQ(withStreamIdentifier(7, QByteArray::fromHex("0000000165")), QByteArray::fromHex("000000070000000165"));
    EXPECT_EQ(withStreamIdentifier(1, QByteArray::fromHex("00000001")), QByteArray::fromHex("0000000100000001"));
    EXPECT_EQ(withStreamIdentifier(std::nullopt, QByteArray::fromHex("00000001")), QByteArray::fromHex("00000001"));
    const struct {
        // The second case is one below the threshold; 4,000,000 / 64 is 62,500; 12,000,000 / 64
        // would be 187,500 and is capped.
        std::int64_t rate, limit;
    } cases[] = {{1'000'000, 32'768}, {2'097'151, 32'768}, {4'000'000, 62'500}, {12'000'000, 131'072}};
    for (const auto& c : cases) {
        EXPECT_EQ(videoBufferLimit(c.rate), c.limit) << c.rate;
    }
}

TEST(VideoEncoder, HevcKeepsItsRateAndH264TakesANewOne) {
    VideoEncoder hevc(configuration(), true, false, 320, 192);
    EXPECT_EQ(hevc.setTargetBitRate(400'000), VideoEncoder::kRateNotChangedStatus);
    VideoEncoder h264(configuration(), false, false, 320, 192);
    EXPECT_EQ(h264.setTargetBitRate(400'000), 0);
    EXPECT_EQ(h264.encoding().targetBitRate, 250'000) << "the announced encoding keeps the plan";
}

}  // namespace
}  // namespace brimvale
