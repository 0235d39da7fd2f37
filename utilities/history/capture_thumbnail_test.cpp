/*
 * Checks thumbnails on files made in a temporary folder: PNGs drawn here go straight to the
 * decoder, while the coroutine that works off the main thread is run to its end by runSync(). The
 * movie comes from the ffmpeg program, which must be installed for that test to pass.
 */
#include "utilities/history/capture_thumbnail.h"

#include "core/run_sync.h"
#include "testing/support/test_files.h"

#include <QImage>
#include <QTemporaryDir>

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class CaptureThumbnailTest : public ::testing::Test {
protected:
    QTemporaryDir work;

    // The size makes the name, so two pictures of one size share a file. A single colour survives
    // scaling unchanged, which lets a test compare a pixel exactly.
    QString savedPng(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(0x40, 0x90, 0x20));
        const QString path = work.filePath(QStringLiteral("Screenshot_%1x%2.png").arg(width).arg(height));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

TEST_F(CaptureThumbnailTest, ScreenshotsAreDecodedDownToTheThumbnailSize) {
    const auto wide = decodeScreenshotThumbnail(savedPng(1000, 500));
    ASSERT_TRUE(wide);
    // The longer side, 1000, comes down to 240, and the other follows: 500 × 240 / 1000 = 120.
    EXPECT_EQ(wide->size(), QSize(240, 120));
    EXPECT_EQ(wide->pixel(100, 60), qRgb(0x40, 0x90, 0x20));
    const auto small = decodeScreenshotThumbnail(savedPng(100, 40));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(100, 40)) << "never enlarged";
}

TEST_F(CaptureThumbnailTest, FilesThatDoNotDecodeGiveThePlaceholder) {
    const QString truncated = work.filePath(QStringLiteral("truncated.png"));
    // A busy pattern compresses badly, so the PNG stays large and half of it ends in the middle of
    // the pixel data. The size check below guards that.
    QImage noisy(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) {
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
        }
    }
    const QString whole = work.filePath(QStringLiteral("whole.png"));
    ASSERT_TRUE(noisy.save(whole, "PNG"));
    const QByteArray bytes = testing::readFile(whole);
    ASSERT_GT(bytes.size(), 10000);
    // The header is in the kept half, so the size still reads well and the refusal has to come
    // from the error after read().
    testing::writeFile(truncated, bytes.left(bytes.size() / 2));
    const QString text = work.filePath(QStringLiteral("not-an-image.png"));
    testing::writeFile(text, "these are not pixels");
    // The text has no readable image size; the missing path and the folder already fail the
    // isFile() check.
    for (const QString& path : {truncated, text, work.filePath(QStringLiteral("missing.png")), work.path()}) {
        EXPECT_FALSE(decodeScreenshotThumbnail(path)) << path.toStdString();
    }
}

TEST_F(CaptureThumbnailTest, LoadsOffTheMainThreadAndAnswersOnIt) {
    UtilityCaptureItem item;
    item.url = QUrl::fromLocalFile(savedPng(480, 480));
    // The kind keeps its default. A result of 240 × 240 shows the screenshot branch ran, since a
    // recording is fitted into 240 × 160.
    const auto image = runSync(loadCaptureThumbnail(item));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(240, 240));
}

TEST_F(CaptureThumbnailTest, ARecordingGivesItsFirstPictureFittedAndADamagedOneNone) {
    const QString movie = work.filePath(QStringLiteral("movie.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("testsrc=size=640x360:rate=10"), QStringLiteral("-t"),
                                            QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), movie});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    UtilityCaptureItem item;
    item.kind = UtilityMediaKind::recording;
    item.url = QUrl::fromLocalFile(movie);
    const auto image = runSync(loadCaptureThumbnail(item));
    ASSERT_TRUE(image);
    // The width decides: 240 / 640 = 0.375, and 360 × 0.375 = 135 stays below 160.
    EXPECT_EQ(image->size(), QSize(240, 135)) << "fitted into 240 × 160";
    const QString damaged = work.filePath(QStringLiteral("damaged.mp4"));
    // The cut file still exists, so isFile() lets it through and the empty answer must come from a
    // null first frame.
    testing::writeFile(damaged, testing::readFile(movie).left(600));
    item.url = QUrl::fromLocalFile(damaged);
    EXPECT_FALSE(runSync(loadCaptureThumbnail(item)));
}

}  // namespace
}  // namespace brimvale
