/*
 * Turns pictures and sound stamped with host time into one movie whose own time leaves out the
 * pauses. Each item passes the accepting, paused and error checks, gets its movie time from the
 * timeline, and reaches the MovieWriter only if that time is later than the last one of its kind.
 * State is changed on the serial queue, to which the main-thread timer, pause(), resume() and
 * finish() post their work. The first write error is kept: it stops further media, is reported
 * once, and is thrown again when the recording finishes.
 */
#include "utilities/recording/recording_writer.h"

#include "platform/dispatch/main_thread.h"
#include "utilities/recording/recording_error.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace brimvale {
namespace {

// Limits a still screen to about five pictures a second. With checks every 100 ms, the one 100 ms
// after the last picture is skipped and the one at 200 ms repeats it.
constexpr RecordingWriter::Time kStillFrameGap = std::chrono::milliseconds(200);

const char* const kVideoFailed = QT_TRANSLATE_NOOP("Localizable", "Video encoding failed.");
const char* const kAudioFailed = QT_TRANSLATE_NOOP("Localizable", "Audio encoding failed.");

}  // namespace

std::shared_ptr<RecordingWriter> RecordingWriter::create(Options options) {
    // The constructor is private, so std::make_shared cannot be used. The shared pointer must
    // exist before the timer below can hold a weak one.
    std::shared_ptr<RecordingWriter> writer(new RecordingWriter(std::move(options)));
    const Options& settings = writer->options_;
    MovieWriterSettings movie{settings.path, settings.size, settings.framesPerSecond,
                              int(settings.systemAudio) + int(settings.microphone)};
    try {
        writer->movie_ = std::make_unique<MovieWriter>(movie);
    } catch (const MovieWriterError& error) {
        // Asked before the kind, so a full disk is named as such whichever step hit it.
        if (error.noSpace()) {
            throw RecordingError(RecordingError::Kind::noSpaceToStart);
        }
        switch (error.kind()) {
            case MovieWriterError::Kind::unsupportedSize:
                throw RecordingError(RecordingError::Kind::unsupportedResolution);
            case MovieWriterError::Kind::audioTrack:
                throw RecordingError::startFailed(QString::fromUtf8(
                    QT_TRANSLATE_NOOP("Localizable", "Could not configure an audio track.")));
            case MovieWriterError::Kind::create:
            case MovieWriterError::Kind::encoding:
                throw RecordingError::startFailed(error.message());
        }
    }
    if (settings.stillFrameInterval.count() > 0) {
        // The timer lives on the main thread and only posts the check to the queue.
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(settings.stillFrameInterval);
        // Weak, so that neither the timer nor a check waiting on the queue keeps a dropped
        // recording alive.
        const std::weak_ptr<RecordingWriter> weak = writer;
        QObject::connect(timer, &QTimer::timeout, timer, [weak, timer] {
            const std::shared_ptr<RecordingWriter> held = weak.lock();
            if (!held || !held->timerWanted_) {
                // Finished or gone: the timer ends itself on the thread it lives on.
                timer->deleteLater();
                return;
            }
            held->queue_.async([weak] {
                if (const std::shared_ptr<RecordingWriter> alive = weak.lock()) {
                    alive->repeatStillFrame(false);
                }
            });
        });
        timer->start();
    }
    return writer;
}

// The rate is clamped to 1 to 60, so zero cannot divide: 30 gives 33,333,333 ns for a frame, and 0
// counts as 1.
RecordingWriter::RecordingWriter(Options options)
    : options_(std::move(options)),
      frameDuration_(std::chrono::nanoseconds(1000000000LL / std::clamp(options_.framesPerSecond, 1, 60))) {}

RecordingWriter::~RecordingWriter() = default;

RecordingWriter::Time RecordingWriter::now() const {
    if (options_.clock) {
        return options_.clock();
    }
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

void RecordingWriter::report(const QString& message) {
    if (reportedFailure_) {
        return;
    }
    // Set before the callback runs, so a callback that leads back here is not called a second
    // time.
    reportedFailure_ = true;
    if (options_.onFailure) {
        options_.onFailure(message);
    }
}

void RecordingWriter::appendAt(const VideoPicture& picture, Time movieTime) {
    try {
        movie_->appendPicture(picture, movieTime);
    } catch (const MovieWriterError& error) {
        writerError_ = error.message();
        report(error.message());
        return;
    }
    // Reached only when the picture was written, so the last time and the last frame describe what
    // the movie really holds.
    lastVideoTime_ = movieTime;
    lastRecordedFrame_ = picture;
    ++pictures_;
}

void RecordingWriter::appendPicture(const VideoPicture& picture, Time hostTime) {
    if (!accepting_ || !picture.isValid()) {
        return;
    }
    if (writerError_) {
        report(*writerError_);
        return;
    }
    if (picture.size != options_.size) {
        return;
    }
    // Kept even while paused, so the forced repeat after a resume shows the screen as it is by
    // then. A picture that arrives late does not replace a newer one.
    if (!lastSurfaceTime_ || hostTime >= *lastSurfaceTime_) {
        latestSurface_ = picture;
        lastSurfaceTime_ = hostTime;
    }
    if (paused_) {
        return;
    }
    timeline_.begin(hostTime);
    const std::optional<Time> movieTime = timeline_.recordingTime(hostTime);
    if (!movieTime || (lastVideoTime_ && *movieTime <= *lastVideoTime_)) {
        return;
    }
    appendAt(picture, *movieTime);
}

void RecordingWriter::repeatStillFrame(bool force) {
    if (!accepting_ || paused_ || writerError_ || !latestSurface_) {
        return;
    }
    const Time current = now();
    timeline_.begin(current);
    const std::optional<Time> movieTime = timeline_.recordingTime(current);
    if (!movieTime) {
        return;
    }
    Time at = *movieTime;
    // With nothing written yet, the picture goes to time zero, so the movie does not open with a
    // gap.
    if (!lastVideoTime_) {
        at = Time(0);
    } else if (!force && *movieTime - *lastVideoTime_ < kStillFrameGap) {
        return;
    }
    // Times must rise: a forced repeat right after a resume can fall on the last picture's time.
    if (lastVideoTime_ && at <= *lastVideoTime_) {
        return;
    }
    appendAt(*latestSurface_, at);
}

void RecordingWriter::appendAudio(std::span<const float> interleavedStereo, Time hostTime,
                                  bool fromMicrophone) {
    if (!accepting_ || paused_ || interleavedStereo.size() < 2) {
        return;
    }
    const bool present = fromMicrophone ? options_.microphone : options_.systemAudio;
    if (!present || writerError_) {
        return;
    }
    const std::optional<Time> movieTime = timeline_.recordingTime(hostTime);
    std::optional<Time>& last = fromMicrophone ? lastMicrophoneTime_ : lastSystemTime_;
    if (!movieTime || (last && *movieTime <= *last)) {
        return;
    }
    // Tracks are numbered by what is recorded: the microphone is track 1 beside system audio, but
    // track 0 when it is alone.
    const int track = fromMicrophone && options_.systemAudio ? 1 : 0;
    try {
        movie_->appendAudio(track, interleavedStereo, *movieTime);
    } catch (const MovieWriterError& error) {
        writerError_ = error.message();
        audioError_ = error.message();
        report(error.message().isEmpty() ? QString::fromUtf8(kAudioFailed) : error.message());
        return;
    }
    last = movieTime;
}

void RecordingWriter::streamStopped(const QString& description) {
    // A stream that ends once finishing has begun is expected and not reported as a failure.
    if (accepting_) {
        report(description);
    }
}

double RecordingWriter::elapsedSeconds() const {
    return timeline_.elapsed(now());
}

void RecordingWriter::pause() {
    // Read here and not in the job: if the queue reaches a pause asked for at 5.0 s only at 5.3 s,
    // the pause still begins at 5.0 s.
    const Time at = now();
    queue_.async([self = shared_from_this(), at] {
        self->paused_ = true;
        self->timeline_.pause(at);
    });
}

void RecordingWriter::resume() {
    const Time at = now();
    queue_.async([self = shared_from_this(), at] {
        // The order matters: repeatStillFrame() returns at once while paused_ is set, and it needs
        // a timeline that is running again.
        self->timeline_.resume(at);
        self->paused_ = false;
        self->repeatStillFrame(true);
    });
}

double RecordingWriter::finishOnQueue(bool discard) {
    if (finishing_) {
        throw RecordingError(RecordingError::Kind::alreadyRecording);
    }
    finishing_ = true;
    accepting_ = false;
    timerWanted_ = false;
    if (discard) {
        movie_->cancel();
        return 0;
    }
    if (!lastVideoTime_ || !lastRecordedFrame_) {
        movie_->cancel();
        throw RecordingError(RecordingError::Kind::noVideo);
    }
    if (writerError_) {
        // The file is not cancelled here; its path goes along with the error so that what was
        // written can be recovered.
        throw RecordingError::media(audioError_.value_or(*writerError_), options_.path);
    }
    const double recorded = timeline_.elapsed(now());
    const Time end =
        std::max(frameDuration_, std::chrono::duration_cast<Time>(std::chrono::duration<double>(recorded)));
    // Holds the last picture to the end. At 30 fps with the last picture at 1.9 s and an end of
    // 3.0 s, it is written again at about 2.967 s. With the last one at 2.98 s, closing would be
    // 3.013 s, past the end, and nothing is added.
    const Time closing = std::max(*lastVideoTime_ + frameDuration_, end - frameDuration_);
    if (closing < end) {
        try {
            movie_->appendPicture(*lastRecordedFrame_, closing);
            ++pictures_;
        } catch (const MovieWriterError&) {
            // The closing picture only stretches the last one; finishing says whether the movie is whole.
        }
    }
    try {
        movie_->finish(end);
    } catch (const MovieWriterError& error) {
        throw RecordingError::media(
            error.message().isEmpty() ? QString::fromUtf8(kVideoFailed) : error.message(), options_.path);
    }
    return std::chrono::duration<double>(end).count();
}

QCoro::Task<double> RecordingWriter::finish(bool discard) {
    const std::shared_ptr<RecordingWriter> self = shared_from_this();
    co_await queue_.schedule();
    double seconds = 0;
    // Carries the error across the switch to the main thread, since co_await is not allowed inside
    // a catch block. The caller gets result and error on the same thread.
    std::exception_ptr failure;
    try {
        seconds = self->finishOnQueue(discard);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return seconds;
}

}  // namespace brimvale
