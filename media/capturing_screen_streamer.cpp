#include "media/capturing_screen_streamer.h"

#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_error.h"
#include "media/media_logging.h"
#include "media/video_encoder.h"
#include "media/video_encoding_plan.h"
#include "media/video_payload.h"
#include "platform/audio/computer_audio_source.h"
#include "platform/capture/capture_error.h"
#include "platform/capture/screen_source.h"
#include "platform/dispatch/main_thread.h"
#include "sharing/input/protocol/input_frame_refresh.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace brimvale {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long after a press the screen's reports are read at once: the press's window draws within
// it, and it bounds the pictures beyond the frame rate to a few per press.
constexpr std::chrono::milliseconds kPressReportsWindow{200};

double uptimeSeconds() {
    return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
}

}  // namespace

CapturingScreenStreamer::CapturingScreenStreamer(Dependencies dependencies,
                                                 std::optional<std::uint32_t> generation,
                                                 bool awaitingAnnouncement)
    : dependencies_(std::move(dependencies)),
      generation_(generation),
      wakeDescriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      awaitingAnnouncement_(awaitingAnnouncement) {}

CapturingScreenStreamer::~CapturingScreenStreamer() {
    {
        std::scoped_lock lock(lock_);
        stopped_ = true;
    }
    wake();
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    if (wakeDescriptor_ >= 0) {
        ::close(wakeDescriptor_);
    }
}

ScreenStreamer::Flags CapturingScreenStreamer::flags() const {
    std::scoped_lock lock(lock_);
    return Flags{.sentVideo = sentVideo_, .videoPaused = videoPaused_, .stopped = stopped_};
}

void CapturingScreenStreamer::setVideoPaused(bool paused) {
    if (!paused) {
        return;
    }
    std::scoped_lock lock(lock_);
    videoPaused_ = true;
}

std::optional<VideoEncoding> CapturingScreenStreamer::videoEncoding() const {
    std::scoped_lock lock(lock_);
    return encoding_;
}

QCoro::Task<> CapturingScreenStreamer::start(Start start) {
    const bool peerAdaptive = dependencies_.connection->supportsAdaptiveDesktopVideo();
    const QRect area = dependencies_.captureArea(start);
    source_ = dependencies_.makeSource(start, area);
    const QRect read = source_->area();
    const bool adaptive = usesAdaptiveDesktopVideo(start.configuration, peerAdaptive);
    encoder_ = std::make_unique<VideoEncoder>(start.configuration, start.hevc, adaptive, read.width(),
                                              read.height());
    const VideoEncoding encoding = encoder_->encoding();
    targetBitRate_ = encoding.targetBitRate;
    if (adaptive) {
        rateControl_ = DesktopVideoRateControl::starting(encoding.targetBitRate);
        bufferLimit_ = videoBufferLimit(encoding.targetBitRate);
        qCInfo(lcDesktopVideo).nospace()
            << "Adaptive desktop: source=" << read.width() << "x" << read.height()
            << " video=" << encoding.width << "x" << encoding.height << " codec=" << rawValue(encoding.codec)
            << " fps=" << start.configuration.framesPerSecond << " target=" << encoding.targetBitRate
            << " bps";
    }
    interval_ = std::chrono::nanoseconds(1'000'000'000 /
                                         std::max<std::int64_t>(1, start.configuration.framesPerSecond));
    const std::int64_t refreshesPerSecond =
        std::clamp<std::int64_t>(start.configuration.framesPerSecond, 1, 30);
    frameRefresh_ = InputFrameRefresh::make(
        &refreshQueue_, std::chrono::milliseconds(1000 / refreshesPerSecond), std::chrono::milliseconds(500),
        [this](const InputFrameRefresh::Completion& done) {
            requestFreshRead();
            done();
        });
    {
        std::scoped_lock lock(lock_);
        encoding_ = encoding;
        preferFreshInput_ = peerAdaptive && start.configuration.selection == CaptureSelection::display;
        if (stopped_) {
            co_return;
        }
    }
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    co_return;
}

QCoro::Task<> CapturingScreenStreamer::stop() {
    if (frameRefresh_) {
        frameRefresh_->stop();
    }
    {
        std::scoped_lock lock(lock_);
        stopped_ = true;
    }
    wake();
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    computerAudio_.reset();
    // The thread is gone: what it owned can go too.
    encoder_.reset();
    source_.reset();
    co_return;
}

void CapturingScreenStreamer::requestKeyframe() {
    {
        std::scoped_lock lock(lock_);
        forceKeyframe_ = true;
    }
    wake();
}

void CapturingScreenStreamer::noteInput() {
    {
        std::scoped_lock lock(lock_);
        if (stopped_ || videoPaused_) {
            return;
        }
        // Without a stream that refreshes itself quickly, input may change what a keyframe
        // should show at once.
        if (!preferFreshInput_) {
            forceKeyframe_ = true;
        }
        pressUntil_ = SteadyClock::now() + kPressReportsWindow;
    }
    if (frameRefresh_) {
        frameRefresh_->poke();  // its first step reads the screen now
    } else {
        wake();  // read the screen now rather than at the next tick
    }
}

void CapturingScreenStreamer::notePress() {
    {
        std::scoped_lock lock(lock_);
        if (stopped_ || videoPaused_) {
            return;
        }
        pressUntil_ = SteadyClock::now() + kPressReportsWindow;
    }
    nudge();
}

void CapturingScreenStreamer::requestFreshRead() {
    {
        std::scoped_lock lock(lock_);
        freshRead_ = true;
    }
    wake();
}

QCoro::Task<> CapturingScreenStreamer::setAudioEnabled(bool enabled) {
    computerAudio_.reset();
    if (!enabled || !dependencies_.startAudio) {
        co_return;
    }
    {
        std::scoped_lock lock(lock_);
        if (stopped_ || videoPaused_) {
            co_return;
        }
    }
    // Chunks come on the sound server's thread; the owner hears them on the main thread.
    computerAudio_ =
        dependencies_.startAudio([this, alive = std::weak_ptr<bool>(alive_)](const QByteArray& chunk) {
            runOnMain([this, alive, chunk] {
                if (alive.expired() || !onAudio) {
                    return;
                }
                const Flags now = flags();
                if (!now.stopped && !now.videoPaused) {
                    onAudio(chunk);
                }
            });
        });
    co_return;
}

void CapturingScreenStreamer::releaseAnnouncement() {
    {
        std::scoped_lock lock(lock_);
        if (!awaitingAnnouncement_) {
            return;
        }
        awaitingAnnouncement_ = false;
    }
    wake();
}

void CapturingScreenStreamer::wake() {
    {
        std::scoped_lock lock(lock_);
        woken_ = true;
    }
    nudge();
}

void CapturingScreenStreamer::nudge() {
    const std::uint64_t one = 1;
    // Full only after 2^64 - 2 wakes nobody took: the flags are what counts.
    (void)!::write(wakeDescriptor_, &one, sizeof one);
}

bool CapturingScreenStreamer::waitForTurn(TimePoint tick, TimePoint reportsFrom) {
    for (;;) {
        std::optional<TimePoint> pressUntil;
        {
            std::scoped_lock lock(lock_);
            if (std::exchange(woken_, false) || stopped_) {
                return true;
            }
            pressUntil = pressUntil_;
        }
        const TimePoint now = SteadyClock::now();
        if (now >= tick) {
            return false;
        }
        // After a press the reports count at once, the hold after the last picture aside.
        const bool pressed = pressUntil && now < *pressUntil;
        const bool reportsWake = pressed || now >= reportsFrom;
        // Reports already received count before waiting for more: they no longer show on the
        // descriptor.
        if (reportsWake && source_->changeReported()) {
            return true;
        }
        TimePoint until = reportsWake ? tick : std::min(tick, reportsFrom);
        if (pressed) {
            until = std::min(until, *pressUntil);
        }
        pollfd waited[2] = {{wakeDescriptor_, POLLIN, 0},
                            {reportsWake ? source_->changeDescriptor() : -1, POLLIN, 0}};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
        if (::poll(waited, 2, static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000))) <= 0) {
            continue;
        }
        if ((waited[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            (void)!::read(wakeDescriptor_, &count, sizeof count);
        }
        // Something came from the server: the pass tells whether it changed anything (and a
        // connection that closed fails the read instead of waking this loop over and over).
        if (waited[1].revents != 0) {
            return true;
        }
    }
}

void CapturingScreenStreamer::run(std::stop_token stop) {
    std::optional<QByteArray> lastEncodedPixels;
    TimePoint tick = SteadyClock::now();
    // Until then a change the source reports waits for the tick: one picture per frame interval
    // goes out at most, and a read that found nothing new holds the next back a little only.
    TimePoint reportsFrom = tick;
    while (!stop.stop_requested()) {
        const bool early = waitForTurn(tick, reportsFrom);
        if (stop.stop_requested()) {
            return;
        }
        const TimePoint now = SteadyClock::now();
        if (!early) {
            // A late tick restarts the rhythm from now instead of catching up in a burst.
            tick = std::max(tick + interval_, now);
        }
        const Pass pass = step(lastEncodedPixels);
        if (pass == Pass::ended) {
            return;
        }
        if (pass == Pass::read) {
            tick = std::max(tick, now + interval_);
            reportsFrom = now + interval_;
        } else if (pass == Pass::unchanged) {
            reportsFrom = now + interval_ / 4;
        }
    }
}

CapturingScreenStreamer::Pass CapturingScreenStreamer::step(std::optional<QByteArray>& lastEncodedPixels) {
    {
        std::scoped_lock lock(lock_);
        if (stopped_) {
            return Pass::ended;
        }
        if (videoPaused_) {
            return Pass::skipped;
        }
    }
    VideoPicture picture;
    bool sourceTells = false;  // whether the source says where the picture changed
    try {
        // A still screen (no damage, the pointer unmoved) is not even read, once the last picture
        // read has gone out or was the one already sent.
        bool mustEncode = false;
        bool fresh = false;
        {
            std::scoped_lock lock(lock_);
            mustEncode = forceKeyframe_;
            fresh = std::exchange(freshRead_, false);
        }
        if (settled_ && !mustEncode && !fresh && !source_->mayHaveChanged()) {
            return Pass::skipped;
        }
        settled_ = false;
        picture = source_->capture();
        sourceTells = picture.changed.has_value();
        if (sinceEncoded_ && picture.changed) {
            *sinceEncoded_ |= *picture.changed;
        } else {
            sinceEncoded_.reset();
        }
    } catch (const CaptureError& error) {
        fail(error.message());
        return Pass::ended;
    }
    TolmConnection& link = *dependencies_.connection;
    if (rateControl_) {
        const bool backedUp = link.pendingVideoCount() > 1;
        if (const auto target = rateControl_->update(backedUp, uptimeSeconds())) {
            if (const int status = encoder_->setTargetBitRate(*target); status != 0) {
                qCCritical(lcDesktopVideo) << "Encoder rejected desktop bitrate update (" << status
                                           << "); keeping the last accepted target";
                rateControl_.reset();
            } else {
                targetBitRate_ = *target;
                bufferLimit_ = videoBufferLimit(*target);
                qCInfo(lcDesktopVideo).nospace() << "Adaptive desktop target=" << *target << " bps";
            }
        }
    }
    bool forced = false;
    {
        std::scoped_lock lock(lock_);
        if (stopped_ || videoPaused_ || awaitingAnnouncement_) {
            return Pass::read;
        }
        // At most two packets wait on the link; a newer picture replaces this one next time.
        if (link.pendingVideoCount() >= 2) {
            return Pass::read;
        }
        const bool unchanged = (sinceEncoded_ && sinceEncoded_->isEmpty()) ||
                               (lastEncodedPixels && *lastEncodedPixels == picture.pixels);
        if (unchanged && !forceKeyframe_) {
            settled_ = true;
            return Pass::unchanged;  // a still screen costs nothing on the link
        }
        forced = forceKeyframe_;
        forceKeyframe_ = false;
    }
    // Against the picture encoded last, which the pictures read since may not have gone out.
    picture.changed = sinceEncoded_;
    const VideoEncoder::Encoded encoded = encoder_->encode(picture, forced);
    if (encoded.status == VideoEncoder::kSubmissionFailedStatus) {
        bool paused = false;
        {
            std::scoped_lock lock(lock_);
            forceKeyframe_ = true;
            paused = videoPaused_;
        }
        if (!paused) {
            report(QStringLiteral("Video encoding failed (%1).").arg(encoded.status));
        }
        return Pass::read;
    }
    if (!encoded.payload) {
        if (encoded.status != 0 || forced) {
            std::scoped_lock lock(lock_);
            forceKeyframe_ = true;
        }
        return Pass::read;
    }
    // A source that tells what changed needs no copy kept to compare with, and a copy kept
    // would stop it from reading only the changed part into the picture it gave last.
    sinceEncoded_ = QRect();
    lastEncodedPixels.reset();
    if (!sourceTells) {
        lastEncodedPixels = std::move(picture.pixels);
    }
    sendPayload(withStreamIdentifier(generation_, *encoded.payload));
    settled_ = true;
    return Pass::read;
}

void CapturingScreenStreamer::sendPayload(const QByteArray& payload) {
    {
        std::scoped_lock lock(lock_);
        if (stopped_ || videoPaused_) {
            return;
        }
    }
    try {
        dependencies_.connection->sendVideo(
            payload, bufferLimit_ ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*bufferLimit_))
                                  : std::nullopt);
    } catch (const TolmError&) {
        // Larger than any peer takes: the link stays up, the frame goes, the next is smaller.
        lowerRateAfterRefusal();
        return;
    }
    {
        std::scoped_lock lock(lock_);
        sentVideo_ = true;
    }
    countSentFrame();
}

void CapturingScreenStreamer::lowerRateAfterRefusal() {
    const std::int64_t lower = std::max<std::int64_t>(250'000, targetBitRate_.load() / 2);
    if (encoder_->setTargetBitRate(lower) == 0) {
        targetBitRate_ = lower;
        if (rateControl_) {
            rateControl_->target = lower;
        }
    }
    qCWarning(lcDesktopVideo) << "A video frame was larger than the link takes; dropped, target now"
                              << targetBitRate_.load();
    std::scoped_lock lock(lock_);
    forceKeyframe_ = true;
}

void CapturingScreenStreamer::countSentFrame() {
    const std::int64_t count = ++framesSent_;
    if (count != 1 && count % 30 != 0) {
        return;
    }
    runOnMain([this, alive = std::weak_ptr<bool>(alive_), count] {
        if (!alive.expired() && onFrames) {
            onFrames(count);
        }
    });
}

void CapturingScreenStreamer::fail(const QString& text) {
    {
        std::scoped_lock lock(lock_);
        stopped_ = true;
        if (videoPaused_) {
            return;
        }
    }
    report(text);
}

void CapturingScreenStreamer::report(const QString& text) {
    runOnMain([this, alive = std::weak_ptr<bool>(alive_), text] {
        if (!alive.expired() && onFailure) {
            onFailure(text);
        }
    });
}

}  // namespace brimvale
