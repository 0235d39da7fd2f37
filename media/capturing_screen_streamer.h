#pragma once

#include "media/desktop_video_rate_control.h"
#include "remote/host/media_services.h"

#include <QObject>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace brimvale {

class ComputerAudioSource;
class InputFrameRefresh;
class ScreenSource;
class TolmConnection;
class VideoEncoder;

// The host's pipeline for one stream: reads a rectangle of the screen at the stream's frame rate
// on a thread of its own, encodes each picture that changed (or that must be a keyframe) and sends
// it as one video packet on the session's link, never while two packets wait there.
//
// Main thread for every call; the stream thread owns the source and the encoder and reaches the
// owner only through the callbacks, which it posts to the main thread. stop() (or destruction)
// ends the thread within one frame.
class CapturingScreenStreamer final : public ScreenStreamer {
public:
    struct Dependencies {
        std::shared_ptr<TolmConnection> connection;
        // The rectangle of the root window a start reads. Throws TolmError for a target that is
        // gone.
        std::function<QRect(const Start&)> captureArea;
        // The source of a start over the area captureArea gave. Throws CaptureError.
        std::function<std::unique_ptr<ScreenSource>(const Start&, const QRect&)> makeSource;
        // Starts the computer audio of the stream; chunks arrive on the sound server's thread.
        // Throws AudioError.
        std::function<std::unique_ptr<ComputerAudioSource>(std::function<void(const QByteArray&)>)>
            startAudio;
    };

    CapturingScreenStreamer(Dependencies dependencies, std::optional<std::uint32_t> generation,
                            bool awaitingAnnouncement);
    ~CapturingScreenStreamer() override;

    Flags flags() const override;
    // A pause is for good: the owner stops a paused streamer and makes a new one.
    void setVideoPaused(bool paused) override;
    // Throws TolmError "Could not start the Mac video encoder.", or the capture's error.
    QCoro::Task<> start(Start start) override;
    QCoro::Task<> stop() override;
    void requestKeyframe() override;
    void noteInput() override;
    void notePress() override;
    QCoro::Task<> setAudioEnabled(bool enabled) override;
    void releaseAnnouncement() override;
    std::optional<VideoEncoding> videoEncoding() const override;

    std::int64_t framesSent() const { return framesSent_.load(); }
    std::int64_t currentTargetBitRate() const { return targetBitRate_.load(); }

private:
    // What one pass did.
    enum class Pass {
        skipped,    // nothing read: the screen was still
        unchanged,  // read, and the same as the picture that went out
        read,       // read and sent, or read while sending was held back
        ended,      // the stream ends
    };
    using TimePoint = std::chrono::steady_clock::time_point;

    void run(std::stop_token stop);
    // Until a wake, the tick at `tick`, or (once `reportsFrom` has passed) a change the source
    // reports. True for a wake or a report, false for the tick.
    bool waitForTurn(TimePoint tick, TimePoint reportsFrom);
    // One pass: capture, rate step, then encode and send when allowed.
    Pass step(std::optional<QByteArray>& lastEncodedPixels);
    void sendPayload(const QByteArray& payload);
    void lowerRateAfterRefusal();
    // The stream ends: the failure is reported unless video is paused.
    void fail(const QString& text);
    void report(const QString& text);
    void countSentFrame();
    void wake();
    // Wakes the stream thread to look again at what it waits for, without a read of its own.
    void nudge();
    void requestFreshRead();

    const Dependencies dependencies_;
    const std::optional<std::uint32_t> generation_;
    // Posted callbacks run only while this lives; checked on the main thread.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Stream thread: the last picture read went out or equalled the one that did.
    bool settled_ = false;
    // Stream thread: where the pictures read since the last one encoded changed, when the
    // source tells (an empty rectangle: the same picture).
    std::optional<QRect> sinceEncoded_;

    mutable std::mutex lock_;
    // Written by wake(), waited on by the stream thread beside the source's reports.
    int wakeDescriptor_ = -1;
    bool stopped_ = false;
    bool videoPaused_ = false;
    bool awaitingAnnouncement_;
    bool sentVideo_ = false;
    bool forceKeyframe_ = true;
    bool woken_ = false;
    bool preferFreshInput_ = false;
    // Until then a change the source reports is read at once, whatever went out just before: a
    // press shows as soon as its window has drawn it. The pointer's moves send a picture every
    // frame interval, and a click's repaint had waited for the next interval (a run of late
    // clicks whenever a hand had moved the pointer just before).
    std::optional<TimePoint> pressUntil_;
    std::optional<VideoEncoding> encoding_;

    std::unique_ptr<ComputerAudioSource> computerAudio_;  // main thread
    // Main thread: after each input, fresh reads at up to 30 a second for half a second, even of
    // a screen that reports no damage, so the controller sees what its input did.
    QObject refreshQueue_;
    std::shared_ptr<InputFrameRefresh> frameRefresh_;
    bool freshRead_ = false;  // under lock_: the next step reads the screen whatever its damage

    // Stream thread only (set in start before the thread runs).
    std::unique_ptr<ScreenSource> source_;
    std::unique_ptr<VideoEncoder> encoder_;
    std::optional<DesktopVideoRateControl> rateControl_;
    std::optional<std::int64_t> bufferLimit_;
    std::chrono::nanoseconds interval_{std::chrono::milliseconds(33)};

    std::atomic<std::int64_t> framesSent_{0};
    std::atomic<std::int64_t> targetBitRate_{0};
    std::jthread thread_;  // last: destroyed, and so stopped and joined, first
};

}  // namespace brimvale
