// The recording's screen stream on a Wayland desktop, over a screen cast played by the test: no
// portal or compositor runs headless here (the portal's own exchange and the PipeWire reader are
// tested in platform/capture). The movie is real: the pictures go through the recording writer.
#include "utilities/recording/portal_recording_stream.h"

#include "core/run_sync.h"
#include "platform/capture/capture_error.h"
#include "platform/video/movie_info.h"
#include "utilities/recording/recording_writer.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A cast picture whose left half is red and right half blue.
class HalvesSource : public ScreenSource {
public:
    explicit HalvesSource(QSize size) : size_(size) {}
    QRect area() const override { return QRect(QPoint(0, 0), size_); }
    VideoPicture capture() override {
        QImage image(size_, QImage::Format_RGB32);
        image.fill(qRgb(0xe0, 0x20, 0x20));
        // Recolours the columns from the middle on: at 640 wide, 320 to 639 turn blue and 0 to 319
        // stay red.
        for (int y = 0; y < size_.height(); ++y) {
            for (int x = size_.width() / 2; x < size_.width(); ++x) {
                image.setPixel(x, y, qRgb(0x20, 0x20, 0xe0));
            }
        }
        VideoPicture picture;
        picture.size = size_;
        picture.stride = int(image.bytesPerLine());
        // This constructor copies the bytes, which the picture needs because the image is gone
        // when capture() returns.
        picture.pixels = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        return picture;
    }
    QString mechanism() const override { return QStringLiteral("fake"); }

private:
    QSize size_;
};

// Plays the desktop for the stream under test. The functions from access() write down what start
// was asked and count the stops, while refuse and failOpen choose which step throws. They hold a
// pointer to the fixture, so the streams are made and destroyed inside a test's body.
class PortalRecordingStream : public ::testing::Test {
protected:
    // The monitor is 320 × 240; the desktop casts it at twice that.
    static constexpr std::uint32_t kMonitor = 77;
    // Empty until start is called, so a stream that never asks the desktop fails the comparison
    // instead of matching a default.
    std::optional<PortalCapture::SourceKind> askedKind;
    std::optional<bool> askedCursor;
    int stops = 0;
    bool refuse = false;
    bool failOpen = false;
    QTemporaryDir folder;

    ScreenCastAccess access() {
        ScreenCastAccess cast;
        // This lambda is a coroutine: the refusal it throws is kept in the task and comes out
        // where startCapture() awaits it, as a real refusal would.
        cast.start = [this](PortalCapture::SourceKind kind,
                            bool showsCursor) -> QCoro::Task<PortalScreenCastStream> {
            askedKind = kind;
            askedCursor = showsCursor;
            if (refuse) {
                throw CaptureError(QStringLiteral("The desktop did not share the screen."));
            }
            PortalScreenCastStream stream;
            stream.nodeID = 57;
            // Twice the monitor's 320 × 240 in both directions, which makes the stream's crop
            // factor 2.
            stream.size = QSize(640, 480);
            co_return stream;
        };
        cast.stop = [this] { ++stops; };
        cast.open = [this](const PortalScreenCastStream& stream) -> std::unique_ptr<ScreenSource> {
            // Shows that the cast handed to open is the one that start returned.
            EXPECT_EQ(stream.nodeID, 57u);
            if (failOpen) {
                throw CaptureError(QStringLiteral("PipeWire is not there."));
            }
            return std::make_unique<HalvesSource>(stream.size);
        };
        cast.monitors = [] {
            return std::vector<Monitor>{
                {kMonitor, QStringLiteral("Only"), QRect(0, 0, 320, 240), true, true}};
        };
        return cast;
    }

    // Records half a second and gives the movie's first picture.
    QImage record(const ScreenStreamSetup& setup) {
        // Expects stops to be zero on entry, so a test that records twice has to reset it in
        // between.
        RecordingWriter::Options options;
        options.path = folder.filePath(QStringLiteral("Capture.mov"));
        options.size = setup.outputSize;
        options.framesPerSecond = setup.framesPerSecond;
        const std::shared_ptr<RecordingWriter> writer = RecordingWriter::create(options);
        const std::unique_ptr<RecordingStream> stream = makePortalScreenStream(setup, writer, access());
        runSync(stream->startCapture());
        EXPECT_EQ(stops, 0);
        // At 10 pictures a second, about five are due in this wait; the length check below asks
        // for more than 0.2 only, which leaves room for a slow start.
        QTest::qWait(500);
        runSync(stream->stopCapture());
        // The stream is still alive here, so the one stop counted comes from stopCapture() and not
        // from the destructor.
        EXPECT_EQ(stops, 1) << "the cast ends with the stream";
        EXPECT_GT(runSync(writer->finish(false)), 0.2);
        return readMovieFirstFrame(options.path, setup.outputSize);
    }

    static ScreenStreamSetup setupFor(CaptureMode mode, QSize output, std::optional<QRectF> sourceRect = {}) {
        ScreenStreamSetup setup;
        setup.target.mode = mode;
        setup.target.displayID = kMonitor;
        if (mode == CaptureMode::window) {
            setup.target.windowID = 0x400001;
        }
        setup.sourceRect = sourceRect;
        setup.outputSize = output;
        setup.framesPerSecond = 10;
        // Differs by mode so that the tests see both true and false reach the desktop.
        setup.showsCursor = mode != CaptureMode::area;
        return setup;
    }
};

TEST_F(PortalRecordingStream, ADisplayIsTheWholeCastAndAnAreaIsCutFromItInProportion) {
    const QImage display = record(setupFor(CaptureMode::display, QSize(640, 480)));
    EXPECT_EQ(askedKind, PortalCapture::SourceKind::display);
    EXPECT_EQ(askedCursor, true);
    ASSERT_EQ(display.size(), QSize(640, 480));
    // The source's strong channel is 0xe0 (224) and its weak ones 0x20 (32). The limits of 180 and
    // 80 lie between them, with room for what video encoding changes.
    EXPECT_GT(qRed(display.pixel(100, 240)), 180) << "the left half is red";
    EXPECT_GT(qBlue(display.pixel(540, 240)), 180) << "the right half is blue";

    // The right half of the monitor in its own points: 160 × 240, which the cast holds at 320 × 480.
    stops = 0;
    // The factor 640 / 320 = 2 turns the area into (320, 0, 320, 480), exactly the blue half.
    // Without the scaling the crop would cover columns 160 to 319, which are all red.
    const QImage area = record(setupFor(CaptureMode::area, QSize(320, 480), QRectF(160, 0, 160, 240)));
    EXPECT_EQ(askedCursor, false);
    ASSERT_EQ(area.size(), QSize(320, 480));
    // Two points near opposite corners and the centre: a crop that began too far left would show
    // red at the first one.
    for (const QPoint at : {QPoint(5, 5), QPoint(160, 240), QPoint(314, 474)}) {
        EXPECT_GT(qBlue(area.pixel(at)), 180) << at.x() << "," << at.y() << ": only the blue half is kept";
        EXPECT_LT(qRed(area.pixel(at)), 80) << at.x() << "," << at.y();
    }
}

TEST_F(PortalRecordingStream, AWindowIsCastAsAWindowAndLeavingWindowsOutChangesNothing) {
    ScreenStreamSetup setup = setupFor(CaptureMode::window, QSize(640, 480));
    RecordingWriter::Options options;
    options.path = folder.filePath(QStringLiteral("Window.mov"));
    options.size = setup.outputSize;
    options.framesPerSecond = setup.framesPerSecond;
    const std::shared_ptr<RecordingWriter> writer = RecordingWriter::create(options);
    const std::unique_ptr<RecordingStream> stream = makePortalScreenStream(setup, writer, access());
    runSync(stream->startCapture());
    EXPECT_EQ(askedKind, PortalCapture::SourceKind::window);
    // The call comes while the cast is running, and the single stop counted at the end shows that
    // it did not restart the cast.
    EXPECT_NO_THROW(runSync(stream->updateExcludedWindows({0x500001})));
    runSync(stream->stopCapture());
    runSync(writer->finish(true));
    EXPECT_EQ(stops, 1);
}

TEST_F(PortalRecordingStream, ARefusalOrAnUnreadableCastFailsTheStartAndLeavesNoCastOpen) {
    // The first round has the desktop refuse, so casting_ is never set and no stop is due. The
    // second grants the cast and fails in open, after which exactly one stop is due.
    for (const bool refused : {true, false}) {
        refuse = refused;
        failOpen = !refused;
        stops = 0;
        ScreenStreamSetup setup = setupFor(CaptureMode::display, QSize(640, 480));
        RecordingWriter::Options options;
        options.path =
            folder.filePath(refused ? QStringLiteral("Refused.mov") : QStringLiteral("Unread.mov"));
        options.size = setup.outputSize;
        const std::shared_ptr<RecordingWriter> writer = RecordingWriter::create(options);
        {
            // The inner scope destroys the stream before the second count, which is how the test
            // sees that the destructor adds no stop of its own.
            const std::unique_ptr<RecordingStream> stream = makePortalScreenStream(setup, writer, access());
            EXPECT_THROW(runSync(stream->startCapture()), CaptureError) << refused;
            EXPECT_EQ(stops, refused ? 0 : 1) << "a cast that was opened is ended at once";
        }
        EXPECT_EQ(stops, refused ? 0 : 1) << "and only once";
        runSync(writer->finish(true));
    }
}

}  // namespace
}  // namespace brimvale
