#include "platform/capture/screen_source.h"

#include "platform/capture/capture_error.h"
#include "platform/capture/fake_screen_source.h"
#include "platform/capture/x11_test_screen.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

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

// The source writes a picture's buffer again once no one holds it: a picture still held keeps
// what it showed, and each new one shows the screen as it is now.
TEST(X11ScreenSource, APictureStillHeldKeepsItsPixelsWhileLaterOnesShowTheScreenNow) {
    X11TestScreen screen(QSize(320, 240));
    const auto source = makeScreenSource(QRect(), screen.displayName());
    std::vector<std::pair<VideoPicture, std::uint32_t>> held;
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t colour = 0x101010u * static_cast<std::uint32_t>(i + 1);
        screen.fill(QRect(0, 0, 320, 240), colour);
        const VideoPicture picture = source->capture();
        // Away from the middle, where the server's pointer is drawn in.
        ASSERT_EQ(pixelAt(picture, 5, 5), colour) << "capture " << i;
        ASSERT_EQ(pixelAt(picture, 300, 220), colour) << "capture " << i;
        if (i % 3 == 0) {
            held.emplace_back(picture, colour);
        }
    }
    for (const auto& [picture, colour] : held) {
        EXPECT_EQ(pixelAt(picture, 5, 5), colour);
        EXPECT_EQ(pixelAt(picture, 300, 220), colour);
    }
}

// After a small change the source reads only the changed part into the last picture (when no
// one holds it) and the place the pointer was drawn: every picture must still be the one a whole
// read gives, here a second source's, changes big and small, the pointer moving, with pictures
// held and let go.
TEST(X11ScreenSource, APictureReadInPartsIsTheOneAWholeReadGives) {
    X11TestScreen screen(QSize(320, 240));
    screen.paintPattern();
    const auto source = makeScreenSource(QRect(20, 10, 280, 200), screen.displayName());
    const QRect changes[] = {
        QRect(30, 20, 40, 30),    // inside, small
        QRect(0, 0, 25, 15),      // across the area's corner
        QRect(250, 180, 70, 60),  // across the opposite corner and off the area
        QRect(0, 0, 0, 0),        // nothing drawn
        QRect(0, 0, 320, 240),    // all of it
        QRect(100, 100, 1, 1),    // one pixel
        QRect(60, 40, 200, 150),  // more than half the area
        QRect(150, 110, 20, 20),
    };
    std::vector<VideoPicture> held;
    int round = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (const QRect& change : changes) {
            ++round;
            if (!change.isEmpty()) {
                screen.fill(change, 0x010101u * static_cast<std::uint32_t>(round * 7 % 256) ^ 0x00ff00u);
            }
            // The pointer moves away from where the last picture has it drawn in.
            screen.movePointer(QPoint(40 + round * 37 % 240, 30 + round * 23 % 170));
            const VideoPicture picture = source->capture();
            const VideoPicture whole =
                makeScreenSource(QRect(20, 10, 280, 200), screen.displayName())->capture();
            ASSERT_EQ(picture.size, whole.size);
            ASSERT_TRUE(picture.pixels == whole.pixels) << "round " << round;
            // In the second pass every picture is held, so each capture reads the whole area.
            if (pass == 1) {
                held.push_back(picture);
            }
        }
    }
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

// Composite keeps a window's own pixels: the window on top of it does not show in its capture,
// while the screen shows it.
TEST(X11WindowSource, ReadsAWindowWholeUnderTheWindowsAboveIt) {
    X11TestScreen screen(QSize(640, 480));
    const std::uint32_t below = screen.addWindow(QRect(50, 50, 200, 100), 0xc00000);
    const auto source = makeWindowSource(below, screen.displayName(), ScreenSourceOptions{false});
    screen.fillWindow(below, QRect(0, 0, 20, 20), 0x00c000);
    screen.addWindow(QRect(100, 80, 100, 100), 0x0000c0);
    EXPECT_EQ(source->mechanism(), QStringLiteral("x11-composite"));
    EXPECT_EQ(source->area(), QRect(50, 50, 200, 100));
    const VideoPicture picture = source->capture();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.size, QSize(200, 100));
    EXPECT_EQ(pixelAt(picture, 5, 5), 0x00c000u);
    EXPECT_EQ(pixelAt(picture, 60, 40), 0xc00000u) << "covered on screen, whole in the window's pixels";
    EXPECT_EQ(pixelAt(makeScreenSource(QRect(), screen.displayName(), ScreenSourceOptions{false})->capture(), 110, 90),
              0x0000c0u);
}

TEST(X11WindowSource, AWindowThatIsGoneStopsTheCapture) {
    X11TestScreen screen(QSize(320, 240));
    EXPECT_THROW(makeWindowSource(0x7fffff, screen.displayName()), CaptureError);
}

// Damage and the pointer tell when a still screen need not be read.
TEST(X11ScreenSource, SaysWhenNothingCanHaveChanged) {
    X11TestScreen screen(QSize(640, 480));
    screen.fill(QRect(0, 0, 640, 480), 0x102030);
    const auto source = makeScreenSource(QRect(0, 0, 320, 240), screen.displayName());
    EXPECT_TRUE(source->mayHaveChanged()) << "nothing read yet";
    source->capture();
    EXPECT_FALSE(source->mayHaveChanged());
    screen.fill(QRect(10, 10, 5, 5), 0xffffff);
    EXPECT_TRUE(source->mayHaveChanged());
    source->capture();
    EXPECT_FALSE(source->mayHaveChanged());
    screen.movePointer(QPoint(100, 100));
    EXPECT_TRUE(source->mayHaveChanged());
    source->capture();
    EXPECT_FALSE(source->mayHaveChanged());
}

// A change is reported by what the server sent on its own: the descriptor wakes a thread that
// waits on it, and no round trip is needed to tell.
TEST(X11ScreenSource, ReportsADrawingOnTheDescriptorItGives) {
    X11TestScreen screen(QSize(640, 480));
    screen.fill(QRect(0, 0, 640, 480), 0x102030);
    const auto source = makeScreenSource(QRect(0, 0, 320, 240), screen.displayName());
    const int descriptor = source->changeDescriptor();
    ASSERT_GE(descriptor, 0);
    source->capture();
    EXPECT_FALSE(source->changeReported());
    pollfd quiet{descriptor, POLLIN, 0};
    EXPECT_EQ(::poll(&quiet, 1, 100), 0) << "a still screen sends nothing";

    screen.fill(QRect(10, 10, 5, 5), 0xffffff);
    pollfd waited{descriptor, POLLIN, 0};
    ASSERT_EQ(::poll(&waited, 1, 10000), 1);
    EXPECT_TRUE(source->changeReported());
    EXPECT_TRUE(source->changeReported()) << "until the next read";
    source->capture();
    EXPECT_FALSE(source->changeReported());
    // Moves of the pointer send nothing: they are asked for (mayHaveChanged).
    screen.movePointer(QPoint(100, 100));
    EXPECT_FALSE(source->changeReported());
    EXPECT_TRUE(source->mayHaveChanged());
}

// Each picture says where it differs from the one before: pixel for pixel the same outside,
// after a small change read alone, a large one read whole, the pointer moved, and nothing.
TEST(X11ScreenSource, SaysWhereEachPictureDiffersFromTheOneBefore) {
    X11TestScreen screen(QSize(640, 480));
    screen.fill(QRect(0, 0, 640, 480), 0x102030);
    screen.movePointer(QPoint(300, 300));
    const auto source = makeScreenSource(QRect(0, 0, 640, 480), screen.displayName());
    QByteArray before;
    {
        const VideoPicture first = source->capture();
        EXPECT_FALSE(first.changed) << "the first picture has none before it";
        before = QByteArray(first.pixels.constData(), first.pixels.size());
    }
    const struct {
        const char* what;
        std::function<void()> change;
        bool changes;
    } steps[] = {
        {"a small change", [&] { screen.fill(QRect(20, 40, 30, 10), 0xff0000); }, true},
        {"nothing", [] {}, false},
        {"the pointer moved", [&] { screen.movePointer(QPoint(100, 400)); }, true},
        {"a large change", [&] { screen.fill(QRect(0, 100, 640, 380), 0x00ff00); }, true},
        {"painted as it was", [&] { screen.fill(QRect(200, 200, 50, 50), 0x00ff00); }, false},
        {"a change beside the pointer", [&] { screen.fill(QRect(90, 380, 40, 40), 0x0000ff); }, true},
    };
    for (const auto& step : steps) {
        step.change();
        const VideoPicture picture = source->capture();
        ASSERT_TRUE(picture.changed) << step.what;
        EXPECT_EQ(!picture.changed->isEmpty(), step.changes) << step.what;
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const qsizetype at = qsizetype(y) * picture.stride + x * 4;
                if (std::memcmp(picture.pixels.constData() + at, before.constData() + at, 4) != 0) {
                    ++differing;
                    EXPECT_TRUE(picture.changed->contains(x, y)) << step.what << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(differing > 0, step.changes) << step.what;
        before = QByteArray(picture.pixels.constData(), picture.pixels.size());
    }
}

// The pointer is in the picture, as x11grab and the screen show it; only near the pointer.
TEST(X11ScreenSource, DrawsThePointerWhereItIs) {
    X11TestScreen screen(QSize(640, 480));
    screen.fill(QRect(0, 0, 640, 480), 0x808080);
    screen.movePointer(QPoint(200, 150));
    const QRect area(100, 100, 300, 200);
    const VideoPicture with = makeScreenSource(area, screen.displayName())->capture();
    const VideoPicture without = makeScreenSource(area, screen.displayName(), ScreenSourceOptions{false})->capture();
    int differing = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (pixelAt(with, x, y) != pixelAt(without, x, y)) {
                ++differing;
                EXPECT_LT(std::abs(x + area.x() - 200), 40) << x << "," << y;
                EXPECT_LT(std::abs(y + area.y() - 150), 40) << x << "," << y;
            }
        }
    }
    EXPECT_GT(differing, 10) << "the pointer shows";
    EXPECT_EQ(pixelAt(without, 100, 50), 0x808080u);
}

// A display without the windows that cover it, and an app's windows alone: each window's own
// pixels in stacking order.
TEST(X11ComposedSource, LeavesOutTheWindowsItIsToldToAndKeepsTheOrderOfTheRest) {
    X11TestScreen screen(QSize(640, 480));
    const std::uint32_t document = screen.addWindow(QRect(0, 0, 300, 200), 0xc00000);
    const std::uint32_t cover = screen.addWindow(QRect(0, 0, 640, 480), 0x202020);
    const std::uint32_t palette = screen.addWindow(QRect(250, 150, 100, 100), 0x00c000);
    const auto source = makeComposedSource(QRect(0, 0, 400, 300), [cover](std::uint32_t window) { return window != cover; },
                                           screen.displayName(), ScreenSourceOptions{false});
    VideoPicture picture = source->capture();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(pixelAt(picture, 10, 10), 0xc00000u) << "under the cover";
    EXPECT_EQ(pixelAt(picture, 260, 160), 0x00c000u) << "the window above the document wins";
    EXPECT_EQ(pixelAt(picture, 390, 10), 0x000000u) << "no window: black";
    EXPECT_FALSE(source->mayHaveChanged());
    screen.fillWindow(document, QRect(0, 0, 10, 10), 0x0000c0);
    EXPECT_TRUE(source->mayHaveChanged());
    picture = source->capture();
    EXPECT_EQ(pixelAt(picture, 5, 5), 0x0000c0u);

    const auto app = makeComposedSource(QRect(), [palette](std::uint32_t window) { return window == palette; },
                                        screen.displayName(), ScreenSourceOptions{false});
    picture = app->capture();
    EXPECT_EQ(pixelAt(picture, 10, 10), 0x000000u);
    EXPECT_EQ(pixelAt(picture, 300, 200), 0x00c000u);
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
