#include "platform/capture/screen_source.h"

#include "platform/capture/capture_error.h"
#include "platform/capture/fake_screen_source.h"
#include "platform/capture/x11_test_screen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brimvale {
namespace {

// 0xRRGGBB of one pixel of a captured picture.
std::uint32_t pixelAt(const VideoPicture& picture, int x, int y) {
    const auto* p = reinterpret_cast<const unsigned char*>(picture.pixels.constData()) +
                    qsizetype(y) * picture.stride + qsizetype(x) * 4;
    return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

TEST(X11ScreenSource, SeesWhatWasDrawnInItsArea) {
    X11TestScreen screen(QSize(640, 480));
    screen.fill(QRect(0, 0, 640, 480), 0x102030);
    screen.fill(QRect(100, 50, 40, 30), 0xff0000);
    const auto source = makeScreenSource(QRect(90, 40, 200, 100), screen.displayName());
    EXPECT_EQ(source->mechanism(), QStringLiteral("x11-shm"));
    const VideoPicture picture = source->capture();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.size, QSize(200, 100));
    EXPECT_EQ(pixelAt(picture, 10, 10), 0xff0000u);  // (100, 50) on screen
    EXPECT_EQ(pixelAt(picture, 9, 10), 0x102030u);
    EXPECT_EQ(pixelAt(picture, 49, 39), 0xff0000u);
    EXPECT_EQ(pixelAt(picture, 50, 40), 0x102030u);

    screen.fill(QRect(100, 50, 40, 30), 0x00ff00);
    EXPECT_EQ(pixelAt(source->capture(), 10, 10), 0x00ff00u);
}

TEST(X11ScreenSource, CutsTheAreaToTheScreenAndRefusesOneOutsideIt) {
    X11TestScreen screen(QSize(640, 480));
    EXPECT_EQ(makeScreenSource(QRect(600, 400, 100, 100), screen.displayName())->area(),
              QRect(600, 400, 40, 80));
    EXPECT_EQ(makeScreenSource(QRect(), screen.displayName())->area(), QRect(0, 0, 640, 480));
    EXPECT_THROW(makeScreenSource(QRect(700, 0, 10, 10), screen.displayName()), CaptureError);
}

TEST(X11ScreenSource, WithoutAServerSaysCaptureIsUnavailable) {
    EXPECT_THROW(makeScreenSource(QRect(), QByteArray(":65000")), CaptureError);
}

TEST(FakeScreenSource, PaintsItsColourInTheServersLayout) {
    FakeScreenSource source(QSize(4, 2), 0x123456);
    EXPECT_EQ(pixelAt(source.capture(), 3, 1), 0x123456u);
    source.failNextCapture();
    EXPECT_THROW(source.capture(), CaptureError);
    EXPECT_EQ(source.captures(), 2);
}

}  // namespace
}  // namespace brimvale
