/*
 * Reads pictures from a screen source on a thread of its own and passes them, cropped and fitted,
 * to the writer's queue with the time of each read. One mutex guards the source, the crop and the
 * running flag; the thread holds it while it reads and gives it up while it waits for the next
 * frame. Replacing the source therefore takes effect between two reads. An exception from the
 * source is turned into a stream failure on the writer and ends the thread, which stop still has
 * to join.
 */
#include "utilities/recording/screen_picture_loop.h"

#include "platform/capture/capture_error.h"
#include "utilities/recording/recording_writer.h"

#include <QImage>
#include <QPainter>

#include <time.h>

#include <algorithm>

namespace brimvale {

namespace {

// This clock does not jump when the wall time is changed. System audio is stamped on
// CLOCK_MONOTONIC too, so pictures and sound share one time line.
RecordingWriter::Time monotonicTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The image borrows the picture's bytes without copying them, so the picture must outlive it and
// stay unchanged.
QImage imageOf(const VideoPicture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels.constData()), picture.size.width(),
                  picture.size.height(), picture.stride, QImage::Format_RGB32);
}

// Copies the pixels, so the result no longer depends on the image. The stride is taken from the
// image, as its rows may be padded.
VideoPicture pictureOf(const QImage& image) {
    VideoPicture result;
    result.size = image.size();
    result.stride = static_cast<int>(image.bytesPerLine());
    result.pixels = QByteArray(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<qsizetype>(image.sizeInBytes()));
    return result;
}

// The picture cut to `crop` (what of it lies inside) and fitted into `size`, centred over black,
// keeping its proportions.
VideoPicture fitted(const VideoPicture& picture, std::optional<QRect> crop, QSize size) {
    // A crop that covers the whole picture or misses it entirely leaves the picture uncut.
    const QRect kept = crop ? crop->intersected(QRect(QPoint(0, 0), picture.size)) : QRect();
    const bool cut = crop && kept != QRect(QPoint(0, 0), picture.size) && !kept.isEmpty();
    if (!cut && picture.size == size) {
        return picture;
    }
    const QImage source = cut ? imageOf(picture).copy(kept) : imageOf(picture);
    if (source.size() == size) {
        return pictureOf(source);
    }
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::black);
    const QImage scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&target);
    // Half of the spare room goes on each side. A 200 by 100 picture fitted into 100 by 100
    // becomes 100 by 50 and is drawn at (0, 25).
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2),
                      scaled);
    // The painter must let go of the target before its pixels are read.
    painter.end();
    return pictureOf(target);
}

}  // namespace

// At least one frame per second, because run divides by the rate.
ScreenPictureLoop::ScreenPictureLoop(std::shared_ptr<RecordingWriter> writer, QSize outputSize,
                                     int framesPerSecond)
    : writer_(std::move(writer)), outputSize_(outputSize), framesPerSecond_(std::max(framesPerSecond, 1)) {}

ScreenPictureLoop::~ScreenPictureLoop() {
    stop();
}

// The source must not be null, since run uses it unchecked. Call stop before starting again:
// assigning over a thread that is still joinable terminates the process.
void ScreenPictureLoop::start(std::unique_ptr<ScreenSource> source, std::optional<QRect> crop) {
    {
        const std::lock_guard lock(mutex_);
        source_ = std::move(source);
        crop_ = crop;
        running_ = true;
    }
    thread_ = std::thread([this] { run(); });
}

void ScreenPictureLoop::replaceSource(std::unique_ptr<ScreenSource> source) {
    {
        const std::lock_guard lock(mutex_);
        source_.swap(source);
    }
    // The old source goes here, outside the lock, once the thread holds the new one.
}

void ScreenPictureLoop::stop() {
    {
        const std::lock_guard lock(mutex_);
        // Changed under the mutex so that the thread cannot check the flag, miss the wake-up and
        // then sleep on for a whole frame.
        running_ = false;
    }
    wake_.notify_all();
    // Makes a second stop harmless, such as the destructor's after an explicit one, and covers a
    // loop that was never started.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ScreenPictureLoop::run() {
    const auto interval = std::chrono::microseconds(1000000 / framesPerSecond_);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (running_) {
        try {
            if (source_->mayHaveChanged()) {
                // Taken before the read, so the time spent capturing and scaling does not delay
                // the picture's place in the movie.
                const RecordingWriter::Time at = monotonicTime();
                const VideoPicture picture = fitted(source_->capture(), crop_, outputSize_);
                const std::shared_ptr<RecordingWriter> writer = writer_;
                writer->queue().async([writer, picture, at] { writer->appendPicture(picture, at); });
            }
        } catch (const CaptureError& error) {
            // A closed window says what the user sees when the monitor notices it, whichever
            // notices first.
            const QString description =
                error.cause() == CaptureError::Cause::windowGone
                    ? QString::fromUtf8(QT_TRANSLATE_NOOP(
                          "Localizable",
                          "The recorded window or display is no longer available. Saving the recording."))
                    : error.message();
            const std::shared_ptr<RecordingWriter> writer = writer_;
            writer->queue().async([writer, description] { writer->streamStopped(description); });
            return;
        } catch (const std::exception& error) {
            const QString description = QString::fromUtf8(error.what());
            const std::shared_ptr<RecordingWriter> writer = writer_;
            writer->queue().async([writer, description] { writer->streamStopped(description); });
            return;
        }
        // Deadlines advance from the previous deadline, not from now, so small delays do not add
        // up. After a slow read the deadline may already have passed, and the next read follows at
        // once.
        next += interval;
        wake_.wait_until(lock, next, [this] { return !running_; });
    }
}

}  // namespace brimvale
