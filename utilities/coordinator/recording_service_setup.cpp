/*
 * Fills the set of functions through which the recording service reaches the desktop: permissions,
 * screen content, movie writer, screen stream, audio captures and export. The two audio factories
 * come from the caller, and one that is empty is replaced here. The service can therefore call
 * each function without asking whether it was supplied. Nothing is captured while the set is
 * built; the work starts when the service calls a function.
 */
#include "utilities/coordinator/recording_service_setup.h"

#include "utilities/recording/recording_export.h"
#include "utilities/recording/x11_recording_stream.h"

namespace brimvale {

namespace {

// Stands for the system-audio capture where none is given.
class SilentRecordingStream : public RecordingStream {
public:
    QCoro::Task<> startCapture() override { co_return; }
    QCoro::Task<> stopCapture() override { co_return; }
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t>) override { co_return; }
};

// The microphone question is awaited by the service, so the fixed answer is wrapped in a
// coroutine.
QCoro::Task<bool> allowed() {
    co_return true;
}

// The X11 read itself is synchronous and runs on the thread that runs this coroutine; the wrapper
// only gives it the awaitable form the service expects.
QCoro::Task<RecordingContent> currentContent() {
    RecordingContent content = readX11RecordingContent();
    co_return content;
}

}  // namespace

RecordingService::Dependencies recordingServiceDependencies(RecordingAudioFactories audio) {
    RecordingService::Dependencies dependencies;
    // X11 has neither a screen nor a microphone permission.
    dependencies.screenAccess = [] { return true; };
    dependencies.microphoneAccess = [] { return allowed(); };
    dependencies.content = [] { return currentContent(); };
    dependencies.makeWriter = [](RecordingWriter::Options options) {
        return RecordingWriter::create(std::move(options));
    };
    dependencies.makeScreenStream = [](const ScreenStreamSetup& setup,
                                       std::shared_ptr<RecordingWriter> writer) {
        return makeX11ScreenStream(setup, std::move(writer));
    };
    // An empty std::function tests false. A given one is moved out, which is possible because
    // `audio` was taken by value.
    if (audio.systemAudio) {
        dependencies.makeAudioStream = std::move(audio.systemAudio);
    } else {
        dependencies.makeAudioStream =
            [](std::uint32_t, std::shared_ptr<RecordingWriter>) -> std::unique_ptr<RecordingStream> {
            return std::make_unique<SilentRecordingStream>();
        };
    }
    if (audio.microphone) {
        dependencies.makeMicrophone = std::move(audio.microphone);
    } else {
        dependencies.makeMicrophone = [](std::shared_ptr<RecordingWriter> writer,
                                         std::function<void(const QString&)> onInterruption) {
            return std::make_unique<RecordingMicrophone>(std::move(writer), std::move(onInterruption));
        };
    }
    dependencies.exportMovie = [](QString rawPath, QString outputPath) {
        return exportRecording(std::move(rawPath), std::move(outputPath));
    };
    return dependencies;
}

}  // namespace brimvale
