#include "utilities/history/capture_thumbnail.h"

#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/video/movie_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace brimvale {

namespace {

SerialQueue& thumbnailQueue() {
    static SerialQueue queue(QStringLiteral("brimvale.utilities.thumbnails"));
    return queue;
}

}  // namespace

std::optional<QImage> decodeScreenshotThumbnail(const QString& path, int maxPixels) {
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return std::nullopt;
    }
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        size.transpose();
    }
    if (size.width() > maxPixels || size.height() > maxPixels) {
        const QSize bounded = size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio);
        // The reader scales before it turns the picture, so the size asked for is the unturned one.
        reader.setScaledSize(reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                                 ? bounded.transposed()
                                 : bounded);
    }
    QImage image = reader.read();
    // A truncated file reads as an image with its missing rows blank; the reader says so only
    // through its error, which is why an image with any error is no thumbnail.
    if (image.isNull() || reader.error() != QImageReader::UnknownError) {
        return std::nullopt;
    }
    return image;
}

QCoro::Task<std::optional<QImage>> loadCaptureThumbnail(UtilityCaptureItem item, int maxPixels) {
    co_await thumbnailQueue().schedule();
    std::optional<QImage> image;
    const QString path = item.url.toLocalFile();
    if (item.kind == UtilityMediaKind::screenshot) {
        image = decodeScreenshotThumbnail(path, maxPixels);
    } else if (QFileInfo(path).isFile()) {
        QImage frame = readMovieFirstFrame(path, QSize(240, 160));
        if (!frame.isNull()) {
            image = std::move(frame);
        }
    }
    co_await onMain();
    co_return image;
}

void finishThumbnailLoads() {
    // A load started from the main thread reaches the queue through the main thread's events.
    // The queue then runs its jobs in order, and each job hands its coroutine back to the main
    // thread when it ends: once an empty job has run, every earlier load waits in those events.
    QCoreApplication::sendPostedEvents();
    thumbnailQueue().sync([] {});
    QCoreApplication::sendPostedEvents();
}

}  // namespace brimvale
