/*
 * Tests the H.264 and HEVC encoder and decoder against each other with generated pictures. Most
 * tests encode a pattern, then look at the byte stream's unit types or decode it and compare
 * pixels with known colours. The comparisons allow a margin because the codecs are lossy. Tests
 * with a codec parameter run once for each codec; the others cover behaviour of one codec or a
 * difference between the two.
 */
#include "platform/video/h26x_decoder.h"
#include "platform/video/h26x_encoder.h"
#include "platform/video/video_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

// Vertical bands of colour with a white square: enough structure to see a wrong picture.
VideoPicture pattern(QSize size, int shift) {
    VideoPicture picture{size, size.width() * 4, {}};
    picture.pixels.resize(qsizetype(picture.stride) * size.height());
    auto* p = reinterpret_cast<unsigned char*>(picture.pixels.data());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            unsigned char* px = p + qsizetype(y) * picture.stride + x * 4;
            // Bands are 16 pixels wide and repeat every 64; a larger shift moves them to the left.
            // At x 100 with shift 4, 104 / 16 is 6, so the band is 2 and red is the strong
            // channel. Bytes lie in the order blue, green, red, unused.
            const int band = ((x + shift) / 16) % 4;
            px[0] = band == 0 ? 200 : 20;
            px[1] = band == 1 ? 180 : 40;
            px[2] = band == 2 ? 220 : 30;
            // The square ignores the shift, so its middle at (56, 56) is white in every frame.
            if (x >= 40 && x < 72 && y >= 40 && y < 72) {
                px[0] = px[1] = px[2] = 255;
            }
            px[3] = 0;
        }
    }
    return picture;
}

// H.264 keeps the type in the low five bits of the unit's first byte, HEVC in the six bits below
// the top one. So 0x65 is type 5 in H.264, and 0x40 is type 32 in HEVC.
int unitType(VideoCodecKind codec, unsigned char first) {
    return codec == VideoCodecKind::h264 ? (first & 0x1f) : ((first >> 1) & 0x3f);
}

// NAL unit types in stream order, reading 3- and 4-byte start codes.
std::vector<int> unitTypes(VideoCodecKind codec, const QByteArray& stream) {
    std::vector<int> types;
    const auto* b = reinterpret_cast<const unsigned char*>(stream.constData());
    // A 4-byte start code is a zero followed by the 3-byte one, so searching for the short form
    // finds both. The bound guarantees that a byte follows the code. Adding 2, plus the loop's own
    // step, continues at that byte.
    for (qsizetype i = 0; i + 3 < stream.size(); ++i) {
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) {
            types.push_back(unitType(codec, b[i + 3]));
            i += 2;
        }
    }
    return types;
}

class H26xCodec : public ::testing::TestWithParam<VideoCodecKind> {};

TEST_P(H26xCodec, EveryFrameComesOutAtOnceAndDecodesToThePicture) {
    const VideoCodecKind codec = GetParam();
    const QSize size(320, 240);
    auto encoder = H26xEncoder::open({codec, size, 30, 2'000'000});
    auto decoder = H26xDecoder::open(codec);
    for (int i = 0; i < 5; ++i) {
        const VideoPicture picture = pattern(size, i * 4);
        const auto frame = encoder->encode(picture, false);
        ASSERT_TRUE(frame.has_value()) << "frame " << i << " was held back";
        // The encoder starts with a keyframe, and five frames are too few for the next regular
        // one, so only the first may be one.
        EXPECT_EQ(frame->keyframe, i == 0);
        const auto image = decoder->decode(frame->annexB);
        ASSERT_TRUE(image.has_value()) << "frame " << i << " did not decode at once";
        EXPECT_EQ(image->size(), size);
        // Inside the white square and inside a dark band, allowing for compression.
        EXPECT_GT(qGray(image->pixel(56, 56)), 230);
        // This point lies below the white square. Over the five frames x + shift runs from 100 to
        // 116, which is band 2 for the first three and band 3 after that.
        const QRgb band = image->pixel(100, 200);
        const int expected = (((100 + i * 4) / 16) % 4 == 0) ? 200 : 20;
        EXPECT_NEAR(qBlue(band), expected, 30) << "frame " << i;
    }
}

TEST_P(H26xCodec, AForcedFrameIsAKeyframeWithItsParameterSets) {
    const VideoCodecKind codec = GetParam();
    auto encoder = H26xEncoder::open({codec, QSize(160, 96), 10, 500'000});
    // The first frame is a keyframe without being asked, so it is used up here. Only then does the
    // difference between a plain and a forced frame show.
    ASSERT_TRUE(encoder->encode(pattern(QSize(160, 96), 0), false)->keyframe);
    const auto plain = encoder->encode(pattern(QSize(160, 96), 1), false);
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->keyframe);
    const auto forced = encoder->encode(pattern(QSize(160, 96), 2), true);
    ASSERT_TRUE(forced.has_value());
    EXPECT_TRUE(forced->keyframe);
    // The standards number these units: 7 and 8 are the sequence and picture parameter sets of
    // H.264, while 32, 33 and 34 are the video, sequence and picture sets of HEVC.
    const std::vector<int> sets = codec == VideoCodecKind::h264 ? std::vector<int>{7, 8} : std::vector<int>{32, 33, 34};
    const std::vector<int> types = unitTypes(codec, forced->annexB);
    for (const int set : sets) {
        EXPECT_NE(std::find(types.begin(), types.end(), set), types.end()) << "parameter set " << set;
    }
    // The same sets must be absent from an ordinary frame, which shows that they come with the
    // keyframe and are not simply repeated in every frame.
    const std::vector<int> plainTypes = unitTypes(codec, plain->annexB);
    for (const int set : sets) {
        EXPECT_EQ(std::find(plainTypes.begin(), plainTypes.end(), set), plainTypes.end());
    }
}

TEST_P(H26xCodec, ScalesAPictureOfAnotherSizeToItsOwn) {
    const VideoCodecKind codec = GetParam();
    auto encoder = H26xEncoder::open({codec, QSize(160, 120), 30, 1'000'000});
    auto decoder = H26xDecoder::open(codec);
    // The input has twice the encoder's width and height, and the decoded size must be the
    // encoder's.
    const auto frame = encoder->encode(pattern(QSize(320, 240), 0), false);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(decoder->decode(frame->annexB)->size(), QSize(160, 120));
}

INSTANTIATE_TEST_SUITE_P(Codecs, H26xCodec, ::testing::Values(VideoCodecKind::h264, VideoCodecKind::hevc),
                         [](const ::testing::TestParamInfo<VideoCodecKind>& param) {
                             return param.param == VideoCodecKind::h264 ? "H264" : "Hevc";
                         });

TEST(H26xEncoder, OnlyH264ChangesItsRateWhileRunning) {
    auto h264 = H26xEncoder::open({VideoCodecKind::h264, QSize(160, 96), 30, 1'000'000});
    EXPECT_TRUE(h264->setBitRate(600'000));
    EXPECT_EQ(h264->settings().bitRate, 600'000);
    EXPECT_TRUE(h264->encode(pattern(QSize(160, 96), 0), false).has_value());
    auto hevc = H26xEncoder::open({VideoCodecKind::hevc, QSize(160, 96), 30, 1'000'000});
    // The refusal must also leave the reported rate as it was, so settings() keeps describing what
    // the encoder really does.
    EXPECT_FALSE(hevc->setBitRate(600'000));
    EXPECT_EQ(hevc->settings().bitRate, 1'000'000);
}

// A picture in several slices is what lets the controller decode it on several cores at once;
// the codecs' default of one thread made one slice and left the decoder to one core.
TEST(H26xEncoder, AFullHDPictureComesInSeveralSlicesAndTheDecoderUsesSliceThreads) {
    ASSERT_GT(std::thread::hardware_concurrency(), 1u) << "one core: nothing to spread";
    const QSize size(1920, 1080);
    auto encoder = H26xEncoder::open({VideoCodecKind::h264, size, 30, 8'000'000});
    const auto frame = encoder->encode(pattern(size, 0), true);
    ASSERT_TRUE(frame.has_value());
    const std::vector<int> types = unitTypes(VideoCodecKind::h264, frame->annexB);
    // Type 5 is a slice of an H.264 keyframe, and each slice is a unit of its own, so more than
    // one such unit means more than one slice.
    EXPECT_GT(std::count(types.begin(), types.end(), 5), 1) << "keyframe slices";
    auto decoder = H26xDecoder::open(VideoCodecKind::h264);
    ASSERT_TRUE(decoder->decode(frame->annexB).has_value());
    EXPECT_TRUE(decoder->threading().contains(QStringLiteral("slice"))) << decoder->threading().toStdString();
    // The text ends in the thread count, so this rules out a decoder that names slice threads but
    // runs just one.
    EXPECT_FALSE(decoder->threading().endsWith(QString::fromUtf8("\u00d7 1"))) << decoder->threading().toStdString();
}

// Horizontal stripes 30 rows high whose colours move down by `shift` rows: a picture converted in
// bands shows a wrong row or colour at a band's edge.
VideoPicture stripes(QSize size, int shift) {
    VideoPicture picture{size, size.width() * 4, {}};
    picture.pixels.resize(qsizetype(picture.stride) * size.height());
    auto* p = reinterpret_cast<unsigned char*>(picture.pixels.data());
    for (int y = 0; y < size.height(); ++y) {
        // With shift 10, rows 0 to 19 are stripe 0 and row 20 begins stripe 1. Colours repeat
        // every 90 rows.
        const int stripe = ((y + shift) / 30) % 3;
        for (int x = 0; x < size.width(); ++x) {
            unsigned char* px = p + qsizetype(y) * picture.stride + x * 4;
            px[0] = stripe == 0 ? 210 : 30;
            px[1] = stripe == 1 ? 190 : 40;
            px[2] = stripe == 2 ? 220 : 20;
            px[3] = 0;
        }
    }
    return picture;
}

// The decoder converts each picture in bands on its threads and writes a picture again once no
// one holds it: every row must come out right, and a picture still held must never change.
TEST(H26xDecoder, EveryRowIsRightAndAPictureStillHeldNeverChanges) {
    const QSize size(1920, 1080);
    auto encoder = H26xEncoder::open({VideoCodecKind::h264, size, 30, 8'000'000});
    auto decoder = H26xDecoder::open(VideoCodecKind::h264);
    // Assigning a QImage shares its pixels, while copy() duplicates them. If the decoder wrote
    // into memory that is still held, the first of a pair would change and the second would not.
    std::vector<std::pair<QImage, QImage>> held;  // a picture kept, and a copy of it as it came
    for (int i = 0; i < 8; ++i) {
        const VideoPicture picture = stripes(size, i * 10);
        const auto frame = encoder->encode(picture, i == 0);
        ASSERT_TRUE(frame.has_value());
        std::optional<QImage> image = decoder->decode(frame->annexB);
        ASSERT_TRUE(image.has_value()) << "frame " << i;
        ASSERT_EQ(image->size(), size);
        const auto* source = reinterpret_cast<const unsigned char*>(picture.pixels.constData());
        int wrong = 0;
        for (int y = 15; y < size.height(); y += 30) {
            // The middle of each source stripe, away from its edges.
            const int middle = std::min(size.height() - 1, y - ((y + i * 10) % 30) + 15);
            const unsigned char* px = source + qsizetype(middle) * picture.stride + 960 * 4;
            const QRgb seen = image->pixel(960, middle);
            // A channel differs by at least 150 between its strong and weak value, so a margin of
            // 40 forgives compression but not a row from the wrong stripe. Each sampled row counts
            // once, however many channels are off.
            wrong += std::abs(qBlue(seen) - px[0]) > 40 || std::abs(qGreen(seen) - px[1]) > 40 ||
                     std::abs(qRed(seen) - px[2]) > 40;
        }
        EXPECT_EQ(wrong, 0) << "frame " << i;
        // Every other picture is kept, as a canvas keeps the one it shows.
        if (i % 2 == 0) {
            // Pictures of odd frames are released at the end of the round, so the decoder gets
            // both cases: memory it may use again and memory it must leave alone.
            held.emplace_back(*image, image->copy());
        }
    }
    // Compared only after all eight frames, so that later decodes have had the chance to overwrite
    // an earlier picture.
    for (std::size_t k = 0; k < held.size(); ++k) {
        EXPECT_TRUE(held[k].first == held[k].second) << "held picture " << k << " was written again";
    }
}

TEST(H26xEncoder, RefusesSizesTheCodecCannotTake) {
    // Each case breaks one value and leaves the others valid, so a refusal can only come from the
    // one named.
    const struct {
        QSize size;
        int fps;
        const char* why;
    } cases[] = {
        {QSize(161, 96), 30, "odd width"},
        {QSize(0, 96), 30, "no width"},
        {QSize(160, 96), 0, "no frame rate"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(H26xEncoder::open({VideoCodecKind::h264, c.size, c.fps, 1'000'000}), VideoError) << c.why;
    }
}

TEST(H26xDecoder, GarbageIsRefusedOrShowsNothingAndTheNextKeyframeDecodes) {
    auto encoder = H26xEncoder::open({VideoCodecKind::h264, QSize(160, 96), 30, 1'000'000});
    auto decoder = H26xDecoder::open(VideoCodecKind::h264);
    const QByteArray garbage = QByteArray::fromHex("00000001650000ffff00000001") + QByteArray(300, '\x5a');
    // Either outcome is accepted, an exception or no picture; what may not happen is a picture
    // made from garbage.
    try {
        EXPECT_FALSE(decoder->decode(garbage).has_value());
    } catch (const VideoError&) {
    }
    // A keyframe needs no earlier frame, so the same decoder must show it even right after an
    // error.
    const auto key = encoder->encode(pattern(QSize(160, 96), 0), true);
    EXPECT_TRUE(decoder->decode(key->annexB).has_value());
}

}  // namespace
}  // namespace brimvale
