#pragma once

#include "platform/audio/microphone_capture.h"
#include "platform/audio/output_monitor.h"
#include "platform/dispatch/serial_queue.h"
#include "utilities/recording/recording_stream.h"
#include "utilities/recording/recording_writer.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace brimvale {

// The system audio of a recording: what the sound server's default output plays, read from its
// monitor, handed to the writer as 48 kHz stereo float on CLOCK_MONOTONIC. When the default
// output changes while it runs (headphones plugged in), it follows to the new output's monitor.
// Start, stop and the switch run on its own queue ("com.brimvale.utilities.recording.system-audio");
// samples come on the sound server's thread. Owned by the recording service for one recording.
class SystemAudioStream final : public RecordingStream {
public:
    struct Dependencies {
        std::function<QByteArray()> monitor;  // the default output's monitor; throws AudioError
        std::function<std::unique_ptr<MicrophoneCapture>(const QByteArray& source)> open;
        std::function<std::unique_ptr<DefaultOutputWatch>(std::function<void(const QByteArray&)> changed)>
            watch;
        std::function<RecordingWriter::Time()> clock;  // CLOCK_MONOTONIC when empty
    };
    static Dependencies pulseDependencies();

    explicit SystemAudioStream(std::shared_ptr<RecordingWriter> writer,
                               Dependencies dependencies = pulseDependencies());
    ~SystemAudioStream() override;

    // Throws AudioError when there is no sound server or no output to record.
    QCoro::Task<> startCapture() override;
    QCoro::Task<> stopCapture() override;
    // Sound has no windows to leave out.
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs) override;

    // The monitor recorded now; empty before the start and after the stop.
    QByteArray source() const;

private:
    struct Session;

    std::shared_ptr<Session> session_;
};

}  // namespace brimvale
