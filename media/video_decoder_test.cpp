/*
 * Checks the decoder against real streams, made by the project's own encoder or by ffmpeg, and
 * against damaged ones. stream() gives one payload per picture, Observed counts the callbacks, and
 * the tests compare these counts with what decode() returned. Both codecs are opened for real, so
 * the tests need them installed.
 */
#include "media/video_decoder.h"

#include "link/wire/packet_framing.h"
#include "link/wire/session_configuration.h"
#include "media/video_encoder.h"
#include "media/video_payload.h"
#include "testing/support/wait_until.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// One flat colour, stored as blue, green, red and a fourth byte left at zero. For 0x2060c0 the
// bytes are c0, 60, 20, 00.
VideoPicture picture(QSize size, std::uint32_t rgb) {
    VideoPicture p{size, size.width() * 4, QByteArray(qsizetype(size.width()) * 4 * size.height(), '\0')};
    for (qsizetype i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = static_cast<char>(rgb & 0xff);
        p.pixels[i + 1] = static_cast<char>((rgb >> 8) & 0xff);
        p.pixels[i + 2] = static_cast<char>((rgb >> 16) & 0xff);
    }
    return p;
}

struct Encoded {
    std::vector<QByteArray> payloads;
};

// Payloads of a stream of `frames` pictures, the first a keyframe.
std::vector<QByteArray> stream(bool hevc, QSize size, int frames) {
    SessionConfiguration c;
    c.selection = CaptureSelection::window;
    VideoEncoder encoder(c, hevc, false, size.width(), size.height());
    std::vector<QByteArray> payloads;
    for (int i = 0; i < frames; ++i) {
        // Two colours alternate, so a test can tell an odd frame from an even one.
        auto encoded = encoder.encode(picture(size, i % 2 ? 0x2060c0 : 0xc06020), false);
        // Counts on the encoder giving a payload for each picture at once.
        payloads.push_back(*encoded.payload);
    }
    return payloads;
}

// The callbacks keep a pointer to this object, so it must neither move nor go away while the
// decoder is being fed.
struct Observed {
    int frames = 0;
    int ready = 0;
    int keyframeRequests = 0;
    std::vector<QSize> sizes;

    void attach(VideoDecoder& decoder) {
        decoder.onFrame = [this](const QImage&) { ++frames; };
        decoder.onFrameReady = [this] { ++ready; };
        decoder.onNeedsKeyframe = [this] { ++keyframeRequests; };
        decoder.onSize = [this](QSize size) { sizes.push_back(size); };
    }
};

TEST(VideoDecoder, ShowsEveryFrameOfOurStreamAndReportsItsSizeOnce) {
    for (const bool hevc : {false, true}) {
        VideoDecoder decoder;
        decoder.reset(hevc ? VideoCodec::hevc : VideoCodec::h264);
        Observed seen;
        seen.attach(decoder);
        for (const QByteArray& payload : stream(hevc, QSize(320, 180), 12)) {
            EXPECT_TRUE(decoder.decode(payload));
        }
        EXPECT_EQ(seen.frames, 12);
        EXPECT_EQ(seen.ready, 1);
        EXPECT_EQ(seen.sizes, (std::vector<QSize>{QSize(320, 180)}));
        EXPECT_EQ(seen.keyframeRequests, 0);
        // The last of 12 frames has the odd index 11 and so the colour 0x2060c0, with red 0x20.
        // Even frames have red 0xc0. The limit of 0x60 lies between them and leaves room for lossy
        // coding.
        EXPECT_EQ(qRed(decoder.latestImage().pixel(10, 10)) < 0x60, true);
    }
}

// Later payloads bring no parameter sets, so no format can form and they are refused. The keyframe
// then works on the same decoder, without a reset.
TEST(VideoDecoder, RefusesFramesBeforeTheFirstKeyframe) {
    const auto payloads = stream(false, QSize(160, 96), 3);
    VideoDecoder decoder;
    Observed seen;
    seen.attach(decoder);
    EXPECT_FALSE(decoder.decode(payloads[1]));
    EXPECT_FALSE(decoder.decode(payloads[2]));
    EXPECT_EQ(seen.frames, 0);
    EXPECT_TRUE(decoder.decode(payloads[0]));
    EXPECT_EQ(seen.frames, 1);
}

TEST(VideoDecoder, NewParameterSetsMakeANewFormatAndTheSameOnesDoNot) {
    const auto small = stream(false, QSize(160, 96), 2);
    const auto large = stream(false, QSize(320, 192), 1);
    VideoDecoder decoder;
    Observed seen;
    seen.attach(decoder);
    EXPECT_TRUE(decoder.decode(small[0]));
    EXPECT_TRUE(decoder.decode(small[1]));
    // The same keyframe again brings equal sets, so the codec is kept and no second size is
    // reported.
    EXPECT_TRUE(decoder.decode(small[0]));
    EXPECT_EQ(seen.sizes.size(), 1u);
    // These sets differ, so a new codec is opened and its first picture reports the new size.
    EXPECT_TRUE(decoder.decode(large[0]));
    EXPECT_EQ(seen.sizes, (std::vector<QSize>{QSize(160, 96), QSize(320, 192)}));
}

// Unit types are read by the rules of the codec that is set, so HEVC sets are not recognised as
// H.264 ones. The same payload is accepted once the codec matches.
TEST(VideoDecoder, AnHevcStreamReadAsH264NeverFormsAFormatUntilTheCodecIsSet) {
    const auto payloads = stream(true, QSize(160, 96), 1);
    VideoDecoder decoder;
    EXPECT_FALSE(decoder.decode(payloads[0]));
    decoder.reset(VideoCodec::hevc);
    EXPECT_TRUE(decoder.decode(payloads[0]));
}

TEST(VideoDecoder, ThreeByteStartCodesDecodeLikeFourByteOnes) {
    const auto payloads = stream(false, QSize(160, 96), 1);
    QByteArray threeByte;
    for (const QByteArray& unit : annexBUnits(payloads[0])) {
        // Rebuilds the keyframe with the short start code before each unit.
        threeByte += QByteArray::fromHex("000001") + unit;
    }
    VideoDecoder decoder;
    Observed seen;
    seen.attach(decoder);
    EXPECT_TRUE(decoder.decode(threeByte));
    EXPECT_EQ(seen.frames, 1);
}

TEST(VideoDecoder, DamagedPayloadsAreDroppedWithoutHarm) {
    const auto payloads = stream(false, QSize(160, 96), 2);
    const QByteArray key = payloads[0];
    // In order: nothing, a start code without a unit, a keyframe slice of one byte, a keyframe cut
    // in half, bytes without a start code, and sets and a slice filled with nonsense. The low five
    // bits of the byte after the start code give the H.264 type: 0x65 is 5, a keyframe slice, 0x67
    // is 7 and 0x68 is 8, the two sets.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray::fromHex("00000001"),
        QByteArray::fromHex("0000000165"),
        key.left(key.size() / 2),
        QByteArray(200, '\xff'),
        QByteArray::fromHex("0000000167") + QByteArray(40, '\x00') + QByteArray::fromHex("0000000168ff0000000165") +
            QByteArray(100, '\x33'),
    };
    // A fresh decoder for each case, followed by an ordinary later frame. Results are ignored: the
    // point is that both calls return.
    for (const QByteArray& damaged : cases) {
        VideoDecoder decoder;
        decoder.decode(damaged);
        decoder.decode(payloads[1]);
    }
    VideoDecoder decoder;
    Observed seen;
    seen.attach(decoder);
    // Here one decoder takes all the cases in a row, so their effects can add up.
    for (const QByteArray& damaged : cases) {
        decoder.decode(damaged);
    }
    // Whatever the damage did, a keyframe brings the picture back.
    decoder.reset();
    EXPECT_TRUE(decoder.decode(key));
    // At least one, because a damaged payload such as the half keyframe may have given a picture
    // too.
    EXPECT_GE(seen.frames, 1);
}

// Splits an Annex-B H.264 elementary stream into access units: each ends with its slice (one
// slice per frame, as ffmpeg's libx264 writes by default).
std::vector<QByteArray> accessUnits(const QByteArray& stream) {
    std::vector<QByteArray> units;
    QByteArray current;
    for (const QByteArray& unit : annexBUnits(stream)) {
        current += QByteArray::fromHex("00000001") + unit;
        const int type = unit.at(0) & 0x1f;
        // Types 1 and 5 are the slices of ordinary and key pictures. Units before a slice, such as
        // parameter sets, are gathered in `current` and go out with it; units after the last slice
        // are left out.
        if (type == 1 || type == 5) {
            units.push_back(current);
            current.clear();
        }
    }
    return units;
}

TEST(VideoDecoder, ShowsEveryFrameOfAStreamFfmpegMade) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "scripts/setup installs ffmpeg";
    QTemporaryDir folder;
    const QString mp4 = folder.filePath(QStringLiteral("clip.mp4"));
    const QString annexB = folder.filePath(QStringLiteral("clip.h264"));
    QProcess make;
    // Without B-frames (-bf 0) the pictures come in decoding order. With -g 30 a second keyframe
    // falls inside the clip.
    make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=30:duration=2", "-c:v",
                        "libx264", "-bf", "0", "-g", "30", "-pix_fmt", "yuv420p", mp4});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    QProcess convert;
    // MP4 stores units with a length in front; the filter turns these into start codes, without
    // encoding again.
    convert.start(ffmpeg, {"-v", "error", "-i", mp4, "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", "-f", "h264", annexB});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    QFile file(annexB);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto units = accessUnits(file.readAll());
    // Two seconds at 30 frames per second.
    ASSERT_EQ(units.size(), 60u);
    VideoDecoder decoder;
    Observed seen;
    seen.attach(decoder);
    for (const QByteArray& unit : units) {
        EXPECT_TRUE(decoder.decode(unit));
    }
    EXPECT_EQ(seen.frames, 60);
    // The second keyframe repeats the same sets, so the size is still reported once.
    EXPECT_EQ(seen.sizes, (std::vector<QSize>{QSize(320, 240)}));
}

}  // namespace
}  // namespace brimvale
