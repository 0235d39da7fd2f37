// The recording microphone against the private PulseAudio daemon of the "pulseaudio" fixture
// (testing/fixtures/pulseaudio.cmake): a sine source as the microphone, unplugged by unloading
// its module.
#include "utilities/recording/recording_microphone.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_error.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

QString pactl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Passes the chunks on and counts their frames, so a test can wait for sound to have arrived.
class CountingCapture : public MicrophoneCapture {
public:
    CountingCapture(std::unique_ptr<MicrophoneCapture> inner, std::shared_ptr<std::atomic<int>> frames)
        : inner_(std::move(inner)), frames_(std::move(frames)) {}
    PcmFormat format() const override { return inner_->format(); }
    void start(int framesPerChunk, ChunkHandler handler) override {
        const int bytesPerFrame = inner_->format().bytesPerFrame();
        inner_->start(framesPerChunk, [handler = std::move(handler), frames = frames_,
                                       bytesPerFrame](const QByteArray& chunk) {
            handler(chunk);
            *frames += static_cast<int>(chunk.size()) / bytesPerFrame;
        });
    }

private:
    std::unique_ptr<MicrophoneCapture> inner_;
    std::shared_ptr<std::atomic<int>> frames_;
};

class RecordingMicrophoneOnPulse : public ::testing::Test {
protected:
    std::shared_ptr<RecordingWriter> makeWriter() {
        RecordingWriter::Options options;
        options.path = folder_.filePath(QStringLiteral("Capture.mov"));
        options.size = QSize(160, 120);
        options.framesPerSecond = 10;
        options.microphone = true;
        return RecordingWriter::create(options);
    }

    RecordingMicrophone::Dependencies counting() {
        RecordingMicrophone::Dependencies dependencies = RecordingMicrophone::pulseDependencies();
        dependencies.open = [frames =
                                 frames_](const QByteArray& source) -> std::unique_ptr<MicrophoneCapture> {
            return std::make_unique<CountingCapture>(openMicrophoneCapture(source), frames);
        };
        return dependencies;
    }

    static VideoPicture picture() {
        VideoPicture value;
        value.size = QSize(160, 120);
        value.stride = 160 * 4;
        value.pixels = QByteArray(value.stride * 120, '\x30');
        return value;
    }

    static RecordingWriter::Time now() {
        return std::chrono::duration_cast<RecordingWriter::Time>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    QTemporaryDir folder_;
    std::shared_ptr<std::atomic<int>> frames_ = std::make_shared<std::atomic<int>>(0);
    std::mutex mutex_;
    std::vector<QString> interruptions_;
    std::function<void(const QString&)> record_ = [this](const QString& message) {
        const std::lock_guard lock(mutex_);
        interruptions_.push_back(message);
    };
    int interruptionCount() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(interruptions_.size());
    }
};

TEST_F(RecordingMicrophoneOnPulse, AnUnknownInputIsUnavailableAndTheDefaultOneIsTakenWhenNoneIsNamed) {
    const auto writer = makeWriter();
    {
        RecordingMicrophone microphone(writer, record_);
        try {
            runSync(microphone.start(QStringLiteral("unplugged-headset")));
            ADD_FAILURE() << "started a microphone that is not there";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.kind(), RecordingError::Kind::microphoneUnavailable);
        }
        EXPECT_FALSE(microphone.deviceID());
    }
    RecordingMicrophone microphone(writer, record_);
    runSync(microphone.start(QString()));
    EXPECT_EQ(microphone.deviceID(), QStringLiteral("microphone"));
    runSync(microphone.stop());
    runSync(writer->finish(true));
}

TEST_F(RecordingMicrophoneOnPulse, ATonesSamplesReachTheMovieAndUnpluggingItIsReportedOnce) {
    const QString tone = pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                                QStringLiteral("source_name=tone"), QStringLiteral("rate=48000"),
                                QStringLiteral("frequency=440")});
    const auto writer = makeWriter();
    writer->queue().sync([&] { writer->appendPicture(picture(), now()); });
    RecordingMicrophone microphone(writer, record_, counting());
    QElapsedTimer recording;
    recording.start();
    runSync(microphone.start(QStringLiteral("tone")));
    EXPECT_EQ(microphone.deviceID(), QStringLiteral("tone"));
    // Most of a second of sound, in the recording's time too: the server may hand over what it
    // buffered faster than it plays, and the movie ends with its last picture.
    ASSERT_TRUE(waitUntil([&] { return frames_->load() >= 40000 && recording.elapsed() >= 800; }))
        << "no sound from the tone";

    // Another input going away says nothing; the one in use does, once.
    const QString other = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                 QStringLiteral("source_name=other")});
    pactl({QStringLiteral("unload-module"), other});
    pactl({QStringLiteral("unload-module"), tone});
    ASSERT_TRUE(waitUntil([&] { return interruptionCount() >= 1; }));
    EXPECT_EQ(
        interruptions_.front(),
        QStringLiteral("The microphone disconnected. Screen recording continues without microphone audio."));
    runSync(microphone.stop());
    EXPECT_EQ(interruptionCount(), 1);

    writer->queue().sync([&] { writer->appendPicture(picture(), now()); });
    const double seconds = runSync(writer->finish(false));
    EXPECT_GT(seconds, 0.5);
    const QString movie = folder_.filePath(QStringLiteral("Capture.mov"));
    EXPECT_EQ(movie_probe::codecsOf(movie), (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_GT(movie_probe::maxVolume(movie, 0, seconds), -30) << "the tone is missing from the movie";
}

}  // namespace
}  // namespace brimvale
