#pragma once

#include "platform/audio/microphone_capture.h"
#include "platform/audio/source_watch.h"
#include "platform/dispatch/serial_queue.h"
#include "utilities/recording/recording_writer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// One microphone for one recording: opens the chosen input (a sound-server source, or the
// default one), turns its samples into 48 kHz stereo float, stamps them on CLOCK_MONOTONIC and
// hands them to the writer on the writer's queue, and says when the input goes away. Start and
// stop run on its control queue ("com.brimvale.utilities.recording.microphone"); samples come on
// the sound server's thread. Owned by the recording service for one recording.
class RecordingMicrophone {
public:
    struct Dependencies {
        std::function<std::unique_ptr<MicrophoneCapture>(const QByteArray& source)> open;
        std::function<std::unique_ptr<SourceWatch>(const QByteArray& source, std::function<void()> removed)>
            watch;
        std::function<RecordingWriter::Time()> clock;  // CLOCK_MONOTONIC when empty
    };
    static Dependencies pulseDependencies();

    // `onInterruption` gets an English sentence, on any thread.
    RecordingMicrophone(std::shared_ptr<RecordingWriter> writer,
                        std::function<void(const QString&)> onInterruption,
                        Dependencies dependencies = pulseDependencies());
    ~RecordingMicrophone();

    // The source named by `deviceID`, or the default input when it is empty or absent; an input
    // that is gone is not replaced by the default one. Throws
    // RecordingError(microphoneUnavailable); on failure nothing is left open.
    QCoro::Task<> start(std::optional<QString> deviceID);
    // Closes the input; samples stop.
    QCoro::Task<> stop();

    // The source in use, once one was chosen.
    std::optional<QString> deviceID() const;

private:
    struct Session;

    std::shared_ptr<RecordingWriter> writer_;
    std::function<void(const QString&)> onInterruption_;
    Dependencies dependencies_;
    SerialQueue control_{QStringLiteral("com.brimvale.utilities.recording.microphone")};
    std::shared_ptr<Session> session_;
};

}  // namespace brimvale
