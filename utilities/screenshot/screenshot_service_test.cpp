/*
 * Checks the service at three levels, each with its own fixture. Fake sources record the areas
 * they are asked for, which tests the geometry and the error sentences without a screen. A fake
 * portal hands over a generated desktop picture, whose cuts are compared pixel by pixel. Last, a
 * real X server with two monitors is captured and compared with what xwd reads from it. The
 * fixtures' take() and failure() helpers build a service per call and run its coroutine to the end
 * with runSync().
 */
#include "utilities/screenshot/screenshot_service.h"

#include "core/error.h"
#include "core/run_sync.h"
#include "platform/capture/capture_error.h"
#include "platform/capture/fake_screen_source.h"
#include "platform/capture/x11_test_screen.h"
#include "utilities/model/utility_capture_error.h"

#include <QBuffer>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// The service against fake sources: the areas it asks for and the sentences it fails with.
class ScreenshotServiceRules : public ::testing::Test {
protected:
    // The monitors differ in size and Right starts where Left ends, so a mixed-up ID or a
    // forgotten origin changes the expected rectangle.
    std::vector<Monitor> monitors{{101, QStringLiteral("Left"), QRect(0, 0, 1000, 800), true, false},
                                  {102, QStringLiteral("Right"), QRect(1000, 0, 2000, 1600), false, false}};
    // Filled by the screen and the composed source alike, so an empty list means that neither was
    // asked for.
    std::vector<QRect> asked;
    std::optional<std::uint32_t> askedWindow;
    bool windowGone = false;

    // The lambdas capture the fixture, not copies of its members: a test can change monitors or
    // windowGone after the service is made, and the service must not outlive the fixture.
    ScreenshotService service() {
        return ScreenshotService({[this] { return monitors; },
                                  [this](const QRect& area, ScreenSourceOptions) {
                                      asked.push_back(area);
                                      return std::make_unique<FakeScreenSource>(area.size());
                                  },
                                  [this](std::uint32_t window, ScreenSourceOptions) -> std::unique_ptr<ScreenSource> {
                                      askedWindow = window;
                                      if (windowGone) {
                                          throw CaptureError(QStringLiteral("gone"), CaptureError::Cause::windowGone);
                                      }
                                      return std::make_unique<FakeScreenSource>(QSize(801, 400));
                                  },
                                  [this](const QRect& area, std::function<bool(std::uint32_t)>, ScreenSourceOptions) {
                                      asked.push_back(area);
                                      return std::make_unique<FakeScreenSource>(area.size());
                                  }});
    }

    static CaptureTarget target(CaptureMode mode, std::uint32_t display, QRectF rect = {}, double scale = 1) {
        // No window ID is set here; a test that needs one adds it to the target afterwards.
        return {mode, display, std::nullopt, rect, scale};
    }

    // Returns a marker when nothing is thrown, so a missing failure shows up as a wrong sentence.
    // Exceptions of other types are not caught and fail the test themselves.
    QString failure(const ScreenshotRequest& request) {
        try {
            runSync(service().capture(request));
        } catch (const UtilityCaptureError& error) {
            return error.message();
        }
        return QStringLiteral("no failure");
    }
};

TEST_F(ScreenshotServiceRules, PixelSizesRoundHalvesAwayFromZeroAndNeverFallBelowOne) {
    struct Case {
        QSizeF points;
        double scale;
        QSize pixels;
    };
    // 100.25 and 800.25 are exact in binary, so doubling them gives true halves: 200.5 becomes 201
    // and 1600.5 becomes 1601. In the third case both sides round to 0 and are raised to 1.
    const Case cases[] = {
        {{100.25, 1}, 2, {201, 2}},
        {{800.25, 10}, 2, {1601, 20}},
        {{0.1, 0.2}, 1, {1, 1}},
        {{640, 480}, 1.5, {960, 720}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenshotService::pixelSize(c.points, c.scale), c.pixels) << c.points.width();
    }
}

TEST_F(ScreenshotServiceRules, TargetsThatAreGoneFailWithTheirSentences) {
    struct Case {
        ScreenshotRequest request;
        const char* sentence;
    };
    // In order: a window target without an ID, a display ID that is not in the list, an area
    // starting at x 1200 beyond Left's 1000, and an area only half a point high.
    const Case cases[] = {
        {{target(CaptureMode::window, 101), 0, false, {}},
         "The selected window is no longer available. Select it again."},
        {{target(CaptureMode::display, 7), 0, false, {}}, "The selected display was disconnected. Select it again."},
        {{target(CaptureMode::area, 101, QRectF(1200, 10, 50, 50)), 0, false, {}},
         "The capture area is no longer on this display. Select it again."},
        {{target(CaptureMode::area, 101, QRectF(10, 10, 50, 0.5)), 0, false, {}},
         "The capture area is no longer on this display. Select it again."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.request), QString::fromUtf8(c.sentence));
    }
    EXPECT_FALSE(askedWindow) << "a window target without a window asks for nothing";
    // The display and area cases fail in placeOnMonitor(), before a source is made.
    EXPECT_TRUE(asked.empty());

    // With an ID set the window source is reached and throws its own CaptureError, which has to
    // come out as the sentence for the user.
    windowGone = true;
    ScreenshotRequest closed{target(CaptureMode::window, 101), 0, false, {}};
    closed.target.windowID = 0x400001;
    EXPECT_EQ(failure(closed), QStringLiteral("The selected window is no longer available. Select it again."));
}

TEST_F(ScreenshotServiceRules, AreasAreClippedToTheirMonitorAndDisplaysIgnoreTheRect) {
    ScreenshotService screenshots = service();
    const QImage clipped = runSync(
        screenshots.capture({target(CaptureMode::area, 102, QRectF(1400, 700, 400, 50), 2), 0, false, {}}));
    // Right is 1000 × 800 points from x 500 at scale 2: 100 points of the area remain.
    EXPECT_EQ(asked.back(), QRect(1000 + 1800, 1400, 200, 100));
    // The wanted size is taken after clipping, so the picture is not stretched back to the 800 ×
    // 100 pixels of the whole area.
    EXPECT_EQ(clipped.size(), QSize(200, 100));

    const QImage thin =
        runSync(screenshots.capture({target(CaptureMode::area, 101, QRectF(10, 10, 50, 1), 2), 0, false, {}}));
    // One point is the smallest height accepted, and at scale 2 it makes two pixels.
    EXPECT_EQ(thin.size(), QSize(100, 2));

    const QImage whole = runSync(
        screenshots.capture({target(CaptureMode::display, 102, QRectF(5, 5, 10, 10), 2), 0, false, {}}));
    // The rectangle in the request is ignored for a display: the whole of Right is asked for.
    EXPECT_EQ(asked.back(), QRect(1000, 0, 2000, 1600));
    EXPECT_EQ(whole.size(), QSize(2000, 1600));
}

TEST_F(ScreenshotServiceRules, ACancelledDelayTakesNoPicture) {
    CancellationSource cancel;
    // Cancelled before the first call. If the wait ignored the token, the next expectation would
    // hold the test up for 30 seconds.
    cancel.cancel();
    ScreenshotService screenshots = service();
    EXPECT_THROW(runSync(screenshots.capture({target(CaptureMode::display, 101), 30, false, {}}, cancel.token())),
                 CancellationError);
    // A delay of 0 skips the sleep, so here the check in capture() itself has to throw.
    EXPECT_THROW(runSync(screenshots.capture({target(CaptureMode::display, 101), 0, false, {}}, cancel.token())),
                 CancellationError);
    EXPECT_TRUE(asked.empty());
}

// ---- On a Wayland desktop: the portal's picture of the whole desktop, cut to the target.

// A desktop of two monitors whose every pixel differs from its neighbours.
QImage desktopPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The colour encodes the position: (300, 260) gives red 44, green 4 and blue 16 + 1 =
            // 17. Red and green repeat after 256 pixels, and blue tells the repeats apart, so a
            // cut shifted by exactly 256 would be noticed too.
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
        }
    }
    return image;
}

// PNG is lossless, so a picture that went through it can still be compared exactly.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

class ScreenshotServiceFromPortal : public ::testing::Test {
protected:
    // Left is 400 × 300 at the origin, Right 600 × 400 beside it: the desktop is 1000 × 400.
    std::vector<Monitor> monitors{{101, QStringLiteral("Left"), QRect(0, 0, 400, 300), true, false},
                                  {102, QStringLiteral("Right"), QRect(400, 0, 600, 400), false, false}};
    QByteArray handedOver;
    // Counts the requests to the portal, to show that one capture takes one picture.
    int pictures = 0;

    // The three source functions stay empty. If the service called one on this path, std::function
    // would throw and the test would fail.
    QImage take(const ScreenshotRequest& request) {
        ScreenshotService::Dependencies dependencies;
        dependencies.monitors = [this] { return monitors; };
        // The lambda is itself a coroutine, and its captured this lives in the lambda object, not
        // in the coroutine's frame. The service holds that object until runSync() has finished,
        // which keeps the capture valid.
        dependencies.wholeDesktop = [this]() -> QCoro::Task<QByteArray> {
            ++pictures;
            // QCoro moves what co_return names; the test hands the same bytes out again.
            QByteArray bytes = handedOver;
            co_return bytes;
        };
        ScreenshotService screenshots(std::move(dependencies));
        return runSync(screenshots.capture(request));
    }

    QString failure(const ScreenshotRequest& request) {
        try {
            take(request);
        } catch (const UtilityCaptureError& error) {
            return error.message();
        }
        return QStringLiteral("no failure");
    }
};

TEST_F(ScreenshotServiceFromPortal, DisplaysAreasAndWindowsAreCutFromTheDesktopsPicture) {
    // The picture is as large as the two monitors together, so the factor is 1, nothing is scaled
    // and the cuts can be compared exactly.
    const QImage desktop = desktopPicture(QSize(1000, 400));
    handedOver = png(desktop);
    struct Case {
        CaptureTarget target;
        QRect cut;  // of the desktop's picture
        QSize size;
    };
    const Case cases[] = {
        {{CaptureMode::display, 102, std::nullopt, {}, 1}, QRect(400, 0, 600, 400), {600, 400}},
        // Left's area reaching into Right is cut at Left's edge.
        {{CaptureMode::area, 101, std::nullopt, QRectF(350, 20, 100, 30), 1},
         QRect(350, 20, 50, 30),
         {50, 30}},
        // At scale 2 Right is 300 × 200 points from x 200.
        {{CaptureMode::area, 102, std::nullopt, QRectF(210, 5, 40, 20), 2}, QRect(420, 10, 80, 40), {80, 40}},
        // A window is its frame as the selection saw it, across both monitors.
        {{CaptureMode::window, 101, 0x400001u, QRectF(300, 50, 250, 100), 1},
         QRect(300, 50, 250, 100),
         {250, 100}},
    };
    for (const Case& c : cases) {
        const QImage picture = take({c.target, 0, false, {}});
        EXPECT_EQ(picture.size(), c.size) << c.cut.x();
        EXPECT_EQ(picture, desktop.copy(c.cut)) << c.cut.x();
    }
    // One request for each of the four cases.
    EXPECT_EQ(pictures, 4);
}

TEST_F(ScreenshotServiceFromPortal, AHalfSizedPictureIsCutInProportionAndBroughtToThePixelSize) {
    // Half the desktop's 1000 × 400, so the factor is 500 / 1000 = 0.5.
    handedOver = png(desktopPicture(QSize(500, 200)));
    const QImage right = take({{CaptureMode::display, 102, std::nullopt, {}, 1}, 0, false, {}});
    EXPECT_EQ(right.size(), QSize(600, 400));
    const QImage area =
        take({{CaptureMode::area, 102, std::nullopt, QRectF(500, 100, 100, 50), 1}, 0, false, {}});
    // The area starts 100 pixels into Right, at desktop pixel (500, 100). It is cut as 50 × 25 at
    // (250, 50) and enlarged to 100 × 50. Smooth scaling mixes neighbouring pixels, so only the
    // size is compared.
    EXPECT_EQ(area.size(), QSize(100, 50));
}

TEST_F(ScreenshotServiceFromPortal, WhatCannotBeCutFailsWithItsSentence) {
    handedOver = png(desktopPicture(QSize(1000, 400)));
    struct Case {
        CaptureTarget target;
        const char* sentence;
    };
    // Both window cases share a sentence but fail for different reasons: the first has a frame and
    // no ID, the second an ID and a frame at x 2000, beyond the desktop's 1000 pixels.
    const Case cases[] = {
        {{CaptureMode::display, 7, std::nullopt, {}, 1},
         "The selected display was disconnected. Select it again."},
        {{CaptureMode::area, 101, std::nullopt, QRectF(500, 10, 50, 50), 1},
         "The capture area is no longer on this display. Select it again."},
        {{CaptureMode::window, 101, std::nullopt, QRectF(10, 10, 50, 50), 1},
         "The selected window is no longer available. Select it again."},
        {{CaptureMode::window, 101, 0x400001u, QRectF(2000, 10, 50, 50), 1},
         "The selected window is no longer available. Select it again."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure({c.target, 0, false, {}}), QString::fromUtf8(c.sentence));
    }
    // The portal handed over something that is no picture.
    handedOver = QByteArrayLiteral("\x89PNG\r\n\x1a\ncut short");
    // The display exists, so the sentence can only come from decoding: the bytes begin like a PNG,
    // but no image can be read from them.
    EXPECT_EQ(failure({{CaptureMode::display, 101, std::nullopt, {}, 1}, 0, false, {}}),
              QStringLiteral("The screenshot could not be captured. Try again."));
}

// ---- Against a real X server with two RandR monitors, checked against xwd's pixels.

// The pixels of xwd's dump of a 24- or 32-bit screen, as 0xRRGGBB.
QImage readXwd(const QByteArray& dump) {
    // The header of an xwd dump is a row of 32-bit numbers, most significant byte first; index
    // counts these numbers, not bytes.
    const auto field = [&](int index) { return qFromBigEndian<quint32>(dump.constData() + index * 4); };
    const quint32 headerSize = field(0);
    const int width = int(field(4));
    const int height = int(field(5));
    // Zero stands for least significant byte first, the order in which the loop below picks the
    // colours.
    const bool lsbFirst = field(7) == 0;
    const int bitsPerPixel = int(field(11));
    const int bytesPerLine = int(field(12));
    const quint32 colours = field(19);
    // The header's size includes the window name that follows its fixed part, so it has to be read
    // from the dump. After it come the colour map's entries of 12 bytes each, and only then the
    // pixels.
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    // The loop below is right only for this layout. EXPECT is used because ASSERT needs a function
    // that returns nothing.
    EXPECT_EQ(bitsPerPixel, 32);
    EXPECT_TRUE(lsbFirst);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the dump's own line length, which may include padding beyond width ×
        // 4.
        const auto* row = reinterpret_cast<const uchar*>(dump.constData() + start + qsizetype(y) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            // With the lowest byte first a pixel is stored as blue, green, red and an unused byte,
            // so red is at offset 2.
            image.setPixel(x, y, qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]));
        }
    }
    return image;
}

// Reads the screen with a separate program, so the expected pixels do not pass through the code
// under test. what selects the root or one window.
QImage xwd(const QByteArray& display, const QStringList& what) {
    QProcess process;
    process.start(QStringLiteral("xwd"), QStringList{QStringLiteral("-display"), QString::fromLatin1(display),
                                                     QStringLiteral("-silent")} + what);
    // A missing xwd program also ends up here, as waitForFinished() is false when nothing was
    // started.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return readXwd(process.readAllStandardOutput());
}

// A failed ASSERT leaves only this function, not the SetUp() that called it, which goes on to its
// next step.
void setMonitor(const QByteArray& display, const QString& name, const QString& geometry, const QString& output) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("-display"), QString::fromLatin1(display), QStringLiteral("--setmonitor"), name,
                  geometry, output});
    ASSERT_TRUE(xrandr.waitForFinished(30000));
    ASSERT_EQ(xrandr.exitCode(), 0) << xrandr.readAllStandardError().toStdString();
}

class ScreenshotServiceOnX : public ::testing::Test {
protected:
    // Wide enough for two monitors of 640 × 480 side by side.
    X11TestScreen screen{QSize(1280, 480)};
    std::uint32_t left = 0;
    std::uint32_t right = 0;

    void SetUp() override {
        // The geometry reads width in pixels/millimetres x height in pixels/millimetres, then the
        // offset. Left takes the server's output named "screen"; Right is given "none", as a
        // monitor needs no output of its own.
        setMonitor(screen.displayName(), QStringLiteral("Left"), QStringLiteral("640/169x480/127+0+0"),
                   QStringLiteral("screen"));
        setMonitor(screen.displayName(), QStringLiteral("Right"), QStringLiteral("640/169x480/127+640+0"),
                   QStringLiteral("none"));
        // The IDs are not known in advance, so they are looked up by name. Both start at 0, and
        // the assertions below stop a test whose monitor was not found.
        for (const Monitor& monitor : readMonitors(screen.displayName())) {
            (monitor.name == QStringLiteral("Left") ? left : right) = monitor.id;
        }
        ASSERT_NE(left, 0u);
        ASSERT_NE(right, 0u);
        screen.paintPattern(3);
    }

    QImage take(const ScreenshotRequest& request) {
        // The display is named explicitly, so the picture comes from the test's server and not
        // from the session that $DISPLAY points to.
        ScreenshotService screenshots(ScreenshotService::x11Dependencies(screen.displayName()));
        return runSync(screenshots.capture(request));
    }
};

TEST_F(ScreenshotServiceOnX, DisplayAndAreaPicturesAreTheScreensPixels) {
    const QImage root = xwd(screen.displayName(), {QStringLiteral("-root")});
    ASSERT_EQ(root.size(), QSize(1280, 480));

    const QImage rightDisplay = take({{CaptureMode::display, right, std::nullopt, {}, 1}, 0, false, {}});
    // Right begins at root pixel 640, so a picture that started at the root's corner would show
    // Left instead.
    EXPECT_EQ(rightDisplay, root.copy(640, 0, 640, 480));

    // An area of Left reaching into Right is cut at Left's edge.
    const QImage across =
        take({{CaptureMode::area, left, std::nullopt, QRectF(600, 100, 200, 50), 1}, 0, false, {}});
    // Left ends at x 640, so 40 of the 200 points from x 600 remain.
    EXPECT_EQ(across.size(), QSize(40, 50));
    EXPECT_EQ(across, root.copy(600, 100, 40, 50));
}

TEST_F(ScreenshotServiceOnX, AWindowAloneAndWithoutTheExcludedPanel) {
    // Both windows lie on Right. The panel covers the document's pixels from (20, 20) to (119,
    // 119) and leaves its upper left corner visible.
    const std::uint32_t document = screen.addWindow(QRect(700, 40, 300, 200), 0xc03000);
    // The rectangle counts from the window's corner, so this patch is at root (710, 50) and
    // reaches under the panel.
    screen.fillWindow(document, QRect(10, 10, 50, 20), 0x2040f0);
    const std::uint32_t panel = screen.addWindow(QRect(720, 60, 100, 100), 0x30c030);

    const QImage root = xwd(screen.displayName(), {QStringLiteral("-root")});
    // Makes sure that the panel really covers the document here; without this the next picture
    // would prove nothing.
    EXPECT_EQ(root.pixel(750, 90), qRgb(0x30, 0xc0, 0x30)) << "the screen shows the panel";
    const QImage withoutPanel =
        take({{CaptureMode::area, right, std::nullopt, QRectF(700, 40, 300, 200), 1}, 0, false, {panel}});
    // The picture starts at root (700, 40), so this is the same spot, root (750, 90), where the
    // panel was just seen.
    EXPECT_EQ(withoutPanel.pixel(50, 50), qRgb(0xc0, 0x30, 0x00)) << "the document shows where the panel is";
    // Root (715, 55) lies inside the blue patch and just outside the panel, so the document's
    // drawn content is there, not only its background.
    EXPECT_EQ(withoutPanel.pixel(15, 15), qRgb(0x20, 0x40, 0xf0));

    // The window alone, as xwd reads it once nothing covers it.
    const QImage alone = take({{CaptureMode::window, right, document, {}, 1}, 0, false, {}});
    // The target's rectangle is empty, so the size can only come from the window itself.
    EXPECT_EQ(alone.size(), QSize(300, 200));
    EXPECT_EQ(alone.pixel(50, 50), qRgb(0xc0, 0x30, 0x00)) << "the panel above it is not in the window's picture";
    // The panel was added last and nothing lies over it, so xwd can read all of it. The window
    // branch of captureNow() does not look at the excluded list.
    const QImage uncovered = take({{CaptureMode::window, right, panel, {}, 1}, 0, false, {panel}});
    EXPECT_EQ(uncovered, xwd(screen.displayName(), {QStringLiteral("-id"), QString::number(panel)}))
        << "a window target in the excluded list is still captured";
}

}  // namespace
}  // namespace brimvale
