#pragma once

#include "platform/dispatch/serial_queue.h"
#include "platform/video/movie_writer.h"
#include "platform/video/video_picture.h"
#include "utilities/recording/recording_timeline.h"

#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The sink of one screen recording: takes the screen's pictures, the system audio and the
// microphone, keeps paused stretches out of the movie's time, repeats the newest picture while
// the screen is still, and writes the raw QuickTime movie. Media and state live on its serial
// queue ("com.brimvale.utilities.recording.media"): the capture and the microphone deliver
// there; pause(), resume() and finish() may be called from anywhere. Made on the main thread,
// which runs its still-picture timer; shared by the recording service and its sources.
class RecordingWriter : public std::enable_shared_from_this<RecordingWriter> {
public:
    using Time = RecordingTimeline::Time;  // CLOCK_MONOTONIC

    struct Options {
        QString path;
        QSize size;  // even width and height, in pixels
        int framesPerSecond = 30;
        bool systemAudio = false;
        bool microphone = false;
        // Called on the queue, once per recording, with an English sentence.
        std::function<void(const QString&)> onFailure;
        std::function<Time()> clock;  // CLOCK_MONOTONIC when empty
        // How often the newest picture is considered again while the screen is still; zero for
        // never (tests drive repeatStillFrame themselves).
        std::chrono::milliseconds stillFrameInterval{100};
    };

    // Creates the file and starts writing. Throws RecordingError: unsupportedResolution, or
    // media "Could not configure an audio track." or with the reason the file cannot be made.
    static std::shared_ptr<RecordingWriter> create(Options options);
    ~RecordingWriter();

    SerialQueue& queue() { return queue_; }

    // On the queue. A picture of another size than the recording's is left out; `hostTime` is
    // when it was on screen.
    void appendPicture(const VideoPicture& picture, Time hostTime);
    // On the queue: interleaved stereo float samples at 48 kHz captured at `hostTime`.
    void appendAudio(std::span<const float> interleavedStereo, Time hostTime, bool fromMicrophone);
    // On the queue: the screen's stream ended with an error.
    void streamStopped(const QString& description);
    // On the queue: appends the newest picture again when the screen has been still for 0.2 s,
    // or at once with `force` (after a resume).
    void repeatStillFrame(bool force);
    // On the queue: seconds recorded so far.
    double elapsedSeconds() const;
    // Whether media are still taken (until finish begins). On the queue.
    bool isAccepting() const { return accepting_; }
    // Pictures in the movie so far; once finish returned, all of them. Any thread.
    int pictures() const { return pictures_; }

    // Read the clock now, apply on the queue.
    void pause();
    void resume();

    // Ends the movie and gives its length in seconds (0 when discarding, which removes the file).
    // Continues on the main thread. Throws RecordingError: alreadyRecording for a second call,
    // noVideo when no picture was ever written, media (recovery: the movie) when writing failed.
    QCoro::Task<double> finish(bool discard);

private:
    explicit RecordingWriter(Options options);
    Time now() const;
    void appendAt(const VideoPicture& picture, Time movieTime);
    void report(const QString& message);
    double finishOnQueue(bool discard);

    Options options_;
    SerialQueue queue_{QStringLiteral("com.brimvale.utilities.recording.media")};
    std::unique_ptr<MovieWriter> movie_;
    RecordingTimeline timeline_;
    Time frameDuration_;
    std::optional<VideoPicture> latestSurface_;
    std::optional<VideoPicture> lastRecordedFrame_;
    std::optional<Time> lastSurfaceTime_;
    std::optional<Time> lastVideoTime_;
    std::optional<Time> lastSystemTime_;
    std::optional<Time> lastMicrophoneTime_;
    bool accepting_ = true;
    bool paused_ = false;
    bool reportedFailure_ = false;
    bool finishing_ = false;
    std::optional<QString> writerError_;  // set once the movie failed; what it said
    std::optional<QString> audioError_;
    std::atomic<bool> timerWanted_{true};  // read by the timer on the main thread
    std::atomic<int> pictures_{0};
};

}  // namespace brimvale
