/*
 * Builds the callables a RecordingService works through on a real desktop; nothing is recorded
 * while building. The one choice made here is the picture's origin: the portal's screen cast when
 * a portal is given, the X server otherwise. The screen, system audio and microphone factories are
 * each handed a shared RecordingWriter, where picture and sound meet, and the export then goes
 * from the raw file to the output path.
 */
#include "utilities/recording/desktop_recording.h"

#include "core/error.h"
#include "platform/audio/output_monitor.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"

#include "utilities/recording/portal_recording_stream.h"
#include "utilities/recording/recording_export.h"
#include "utilities/recording/system_audio_stream.h"
#include "utilities/recording/x11_recording_stream.h"

namespace brimvale {

namespace {

// The same look the system audio stream takes when it starts, so it fails for the same reasons.
// It connects to the server, which blocks until it answers or is found missing: off the main
// thread.
QCoro::Task<std::optional<QString>> systemAudioProblem() {
    // Made on the first call and kept for later ones, so repeated looks share one queue instead of
    // making a new one each time.
    static SerialQueue queue(QStringLiteral("com.brimvale.utilities.recording.sound-server"));
    co_await queue.schedule();
    std::optional<QString> problem;
    try {
        // The monitor it finds is dropped: only whether the look throws counts here.
        defaultOutputMonitor();
    } catch (const Error& error) {
        problem = error.message();
    }
    // C++ allows no co_await inside a catch handler, so the message is kept in `problem` and both
    // outcomes come back to the main thread here.
    co_await onMain();
    co_return problem;
}

}  // namespace

RecordingService::Dependencies desktopRecordingDependencies(const QByteArray& displayName,
                                                            PortalCapture* portal) {
    RecordingService::Dependencies dependencies;
    dependencies.screenAccess = [] { return true; };
    dependencies.microphoneAccess = []() -> QCoro::Task<bool> { co_return true; };
    // Holds its own copy of the name, as the caller's reference may be gone when the service asks.
    // Nothing is awaited, so the read runs on the calling thread.
    dependencies.content = [displayName]() -> QCoro::Task<RecordingContent> {
        RecordingContent content = readX11RecordingContent(displayName);
        co_return content;
    };
    dependencies.makeWriter = [](RecordingWriter::Options options) {
        return RecordingWriter::create(std::move(options));
    };
    if (portal) {
        dependencies.makeScreenStream = [portal](const ScreenStreamSetup& setup,
                                                 std::shared_ptr<RecordingWriter> writer) {
            return makePortalScreenStream(setup, std::move(writer), portalScreenCast(*portal));
        };
    } else {
        dependencies.makeScreenStream = [displayName](const ScreenStreamSetup& setup,
                                                      std::shared_ptr<RecordingWriter> writer) {
            return makeX11ScreenStream(setup, std::move(writer), displayName);
        };
    }
    // The system audio is the computer's, whichever display is recorded.
    dependencies.makeAudioStream = [](std::uint32_t, std::shared_ptr<RecordingWriter> writer) {
        return std::unique_ptr<RecordingStream>(std::make_unique<SystemAudioStream>(std::move(writer)));
    };
    dependencies.makeMicrophone = [](std::shared_ptr<RecordingWriter> writer,
                                     std::function<void(const QString&)> onInterruption) {
        return std::make_unique<RecordingMicrophone>(std::move(writer), std::move(onInterruption));
    };
    dependencies.exportMovie = [](QString raw, QString output) { return exportRecording(raw, output); };
    dependencies.systemAudioProblem = systemAudioProblem;
    return dependencies;
}

}  // namespace brimvale
