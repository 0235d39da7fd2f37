#include "utilities/recording/x11_recording_stream.h"

#include "platform/capture/capture_error.h"
#include "platform/capture/screen_source.h"
#include "platform/display/monitor_list.h"
#include "platform/windows/x11_window_list.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_writer.h"

#include <QImage>
#include <QPainter>

#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace brimvale {

namespace {

RecordingWriter::Time monotonicTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The picture fitted into `size`, centred over black, keeping its proportions.
VideoPicture fitted(const VideoPicture& picture, QSize size) {
    if (picture.size == size) {
        return picture;
    }
    const QImage source(reinterpret_cast<const uchar*>(picture.pixels.constData()), picture.size.width(),
                        picture.size.height(), picture.stride, QImage::Format_RGB32);
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::black);
    const QImage scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&target);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    VideoPicture result;
    result.size = size;
    result.stride = static_cast<int>(target.bytesPerLine());
    result.pixels = QByteArray(reinterpret_cast<const char*>(target.constBits()),
                               static_cast<qsizetype>(target.sizeInBytes()));
    return result;
}

class X11ScreenStream : public RecordingStream {
public:
    X11ScreenStream(ScreenStreamSetup setup, std::shared_ptr<RecordingWriter> writer, QByteArray displayName)
        : setup_(std::move(setup)), writer_(std::move(writer)), displayName_(std::move(displayName)) {}

    ~X11ScreenStream() override { stopThread(); }

    QCoro::Task<> startCapture() override {
        std::unique_ptr<ScreenSource> source = makeSource(setup_.excludedWindowIDs);
        {
            const std::lock_guard lock(mutex_);
            source_ = std::move(source);
            running_ = true;
        }
        thread_ = std::thread([this] { run(); });
        co_return;
    }

    QCoro::Task<> stopCapture() override {
        stopThread();
        co_return;
    }

    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs) override {
        if (setup_.target.mode == CaptureMode::window) {
            co_return;
        }
        std::unique_ptr<ScreenSource> source = makeSource(windowIDs);
        {
            const std::lock_guard lock(mutex_);
            source_.swap(source);
        }
        // The old source goes here, outside the lock, once the thread holds the new one.
    }

private:
    QRect area() const {
        for (const Monitor& monitor : readMonitors(displayName_)) {
            if (monitor.id == setup_.target.displayID) {
                if (setup_.sourceRect) {
                    return setup_.sourceRect->translated(monitor.geometry.topLeft()).toAlignedRect() &
                           monitor.geometry;
                }
                return monitor.geometry;
            }
        }
        throw RecordingError(RecordingError::Kind::targetUnavailable);
    }

    std::unique_ptr<ScreenSource> makeSource(const std::vector<std::uint32_t>& excluded) const {
        ScreenSourceOptions options;
        options.showsCursor = setup_.showsCursor;
        if (setup_.target.mode == CaptureMode::window) {
            if (!setup_.target.windowID) {
                throw RecordingError(RecordingError::Kind::targetUnavailable);
            }
            return makeWindowSource(*setup_.target.windowID, displayName_, options);
        }
        if (excluded.empty()) {
            return makeScreenSource(area(), displayName_, options);
        }
        const std::unordered_set<std::uint32_t> left(excluded.begin(), excluded.end());
        return makeComposedSource(
            area(), [left](std::uint32_t window) { return !left.contains(window); }, displayName_, options);
    }

    void run() {
        const auto interval = std::chrono::microseconds(1000000 / std::max(setup_.framesPerSecond, 1));
        auto next = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        while (running_) {
            try {
                if (source_->mayHaveChanged()) {
                    const RecordingWriter::Time at = monotonicTime();
                    const VideoPicture picture = fitted(source_->capture(), setup_.outputSize);
                    const std::shared_ptr<RecordingWriter> writer = writer_;
                    writer->queue().async([writer, picture, at] { writer->appendPicture(picture, at); });
                }
            } catch (const CaptureError& error) {
                // A recorded window that closed ends its pictures quietly: the service's check of
                // the target ends the recording with its own sentence, while the writer repeats
                // the last picture.
                if (error.cause() == CaptureError::Cause::windowGone) {
                    return;
                }
                const QString description = error.message();
                const std::shared_ptr<RecordingWriter> writer = writer_;
                writer->queue().async([writer, description] { writer->streamStopped(description); });
                return;
            } catch (const std::exception& error) {
                const QString description = QString::fromUtf8(error.what());
                const std::shared_ptr<RecordingWriter> writer = writer_;
                writer->queue().async([writer, description] { writer->streamStopped(description); });
                return;
            }
            next += interval;
            wake_.wait_until(lock, next, [this] { return !running_; });
        }
    }

    void stopThread() {
        {
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    ScreenStreamSetup setup_;
    std::shared_ptr<RecordingWriter> writer_;
    QByteArray displayName_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<ScreenSource> source_;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace

RecordingContent readX11RecordingContent(const QByteArray& displayName) {
    RecordingContent content;
    for (const Monitor& monitor : readMonitors(displayName)) {
        content.displays.push_back({monitor.id, QRectF(monitor.geometry)});
    }
    X11WindowList windows(displayName);
    for (const DesktopWindow& window : windows.allWindows()) {
        content.windows.push_back({window.id, !window.minimised});
    }
    return content;
}

std::unique_ptr<RecordingStream> makeX11ScreenStream(const ScreenStreamSetup& setup,
                                                     std::shared_ptr<RecordingWriter> writer,
                                                     const QByteArray& displayName) {
    return std::make_unique<X11ScreenStream>(setup, std::move(writer), displayName);
}

}  // namespace brimvale
