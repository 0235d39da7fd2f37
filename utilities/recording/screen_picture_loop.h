#pragma once

#include "platform/capture/screen_source.h"

#include <QRect>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace brimvale {

class RecordingWriter;

// The picture side of a screen stream: reads a screen source on a thread of its own at the frame
// rate, skips reads while the source says nothing changed (the writer repeats a still picture),
// cuts each picture to `crop` when one is given, fits it into the output size over black and
// hands it to the writer on the writer's queue. A source that fails ends the pictures with the
// writer's stream failure; a window that went away says the target's own sentence.
class ScreenPictureLoop {
public:
    ScreenPictureLoop(std::shared_ptr<RecordingWriter> writer, QSize outputSize, int framesPerSecond);
    ~ScreenPictureLoop();

    // `crop`: the part of each picture kept, in the source's pixels.
    void start(std::unique_ptr<ScreenSource> source, std::optional<QRect> crop = std::nullopt);
    // The running thread reads `source` from its next picture on; the old one is released here.
    void replaceSource(std::unique_ptr<ScreenSource> source);
    // Afterwards nothing more reaches the writer.
    void stop();

private:
    void run();

    std::shared_ptr<RecordingWriter> writer_;
    const QSize outputSize_;
    const int framesPerSecond_;
    std::optional<QRect> crop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<ScreenSource> source_;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace brimvale
