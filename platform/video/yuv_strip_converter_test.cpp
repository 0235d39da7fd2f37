#include "platform/video/yuv_strip_converter.h"

#include "platform/video/h26x_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace brimvale {
namespace {

// 200 rows: twelve whole strips and a short one of 8.
constexpr QSize kSize(320, 200);

VideoPicture noise(std::mt19937& random) {
    VideoPicture picture{kSize, kSize.width() * 4, QByteArray(qsizetype(kSize.width()) * 4 * kSize.height(), '\0')};
    for (char& byte : picture.pixels) {
        byte = static_cast<char>(random() & 0xff);
    }
    return picture;
}

// Paints `rect` of the picture one colour; gives the rows it touched.
std::pair<int, int> paint(VideoPicture& picture, const QRect& rect, std::uint32_t bgr) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            std::memcpy(picture.pixels.data() + qsizetype(y) * picture.stride + x * 4, &bgr, 4);
        }
    }
    return {rect.top(), rect.bottom() + 1};
}

struct Frame {
    ffmpeg::FramePtr frame{av_frame_alloc()};
    Frame() {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = kSize.width();
        frame->height = kSize.height();
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            throw std::runtime_error("no frame");
        }
    }
    // The visible bytes of each plane, without the padding at the ends of rows.
    std::vector<unsigned char> planes() const {
        std::vector<unsigned char> bytes;
        for (int plane = 0; plane < 3; ++plane) {
            const int width = plane == 0 ? kSize.width() : kSize.width() / 2;
            const int height = plane == 0 ? kSize.height() : kSize.height() / 2;
            for (int row = 0; row < height; ++row) {
                const unsigned char* start = frame->data[plane] + qsizetype(row) * frame->linesize[plane];
                bytes.insert(bytes.end(), start, start + width);
            }
        }
        return bytes;
    }
};

// Converting only the strips a change touches leaves the planes as a whole conversion of the
// same picture makes them: changes at strip edges, in the short last strip, of one row, none.
TEST(YuvStripConverter, ChangedStripsAloneGiveTheWholeConversion) {
    std::mt19937 random(7);
    VideoPicture picture = noise(random);
    YuvStripConverter changedOnly(kSize, 4);
    YuvStripConverter whole(kSize, 3);
    Frame kept;
    Frame fresh;
    changedOnly.convert(picture, *kept.frame, std::nullopt);
    const struct {
        QRect rect;
        std::uint32_t colour;
    } changes[] = {
        {QRect(10, 15, 40, 2), 0x2060c0},    // across the edge of the first two strips
        {QRect(0, 192, 320, 8), 0xd04020},   // the short last strip whole
        {QRect(300, 77, 5, 1), 0xffffff},    // one row
        {QRect(50, 31, 100, 50), 0x102030},  // strips 1 to 5, starting at a strip's last row
        {QRect(0, 0, 320, 200), 0x808080},   // everything
        {QRect(100, 100, 10, 10), 0x808080}, // painted the colour it already had
    };
    for (const auto& change : changes) {
        const auto rows = paint(picture, change.rect, change.colour);
        changedOnly.convert(picture, *kept.frame, rows);
        whole.convert(picture, *fresh.frame, std::nullopt);
        EXPECT_EQ(kept.planes(), fresh.planes()) << "after a change of " << change.rect.y() << "+" << change.rect.height();
    }
    // An empty range converts nothing: the planes stay those of the last picture.
    VideoPicture other = noise(random);
    changedOnly.convert(other, *kept.frame, std::pair(40, 40));
    EXPECT_EQ(kept.planes(), fresh.planes());
}

// The encoder told where each picture changed makes the same stream as one that converts every
// picture whole.
TEST(YuvStripConverter, AnEncoderToldTheChangesMakesTheSameStream) {
    const H26xEncoderSettings settings{VideoCodecKind::h264, kSize, 30, 400'000};
    auto told = H26xEncoder::open(settings);
    auto untold = H26xEncoder::open(settings);
    std::mt19937 random(11);
    VideoPicture picture = noise(random);
    for (int frame = 0; frame < 12; ++frame) {
        VideoPicture changed = picture;
        changed.pixels.detach();
        picture = changed;
        if (frame > 0) {
            const QRect rect(frame * 20, frame * 13 % 180, 30, 17);
            paint(picture, rect, 0x203040u * static_cast<std::uint32_t>(frame));
            picture.changed = rect;
        }
        VideoPicture plain = picture;
        plain.changed.reset();
        const auto a = told->encode(picture, frame == 0);
        const auto b = untold->encode(plain, frame == 0);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->annexB, b->annexB) << "frame " << frame;
    }
}

}  // namespace
}  // namespace brimvale
