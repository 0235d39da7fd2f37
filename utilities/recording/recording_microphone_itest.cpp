// The recording microphone against the private PulseAudio daemon of the "pulseaudio" fixture
// (testing/fixtures/pulseaudio.cmake): a sine source as the microphone, unplugged by unloading
// its module.
#include "utilities/recording/recording_microphone.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/pulse_module_for_tests.h"
#include "utilities/recording/recording_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace brimvale {
namespace {

using ::brimvale::pulse_for_tests::LoadedModule;
using ::brimvale::pulse_for_tests::pactl;
using ::brimvale::testing::waitUntil;

// Passes the chunks on and counts their frames, so a test can wait for sound to have arrived,
// and notes when the first one came.
class CountingCapture : public MicrophoneCapture {
public:
    CountingCapture(std::unique_ptr<MicrophoneCapture> inner, std::shared_ptr<std::atomic<int>> frames,
                    std::shared_ptr<std::atomic<std::int64_t>> firstChunkAt)
        : inner_(std::move(inner)), frames_(std::move(frames)), firstChunkAt_(std::move(firstChunkAt)) {}
    PcmFormat format() const override { return inner_->format(); }
    void start(int framesPerChunk, ChunkHandler handler) override {
        const int bytesPerFrame = inner_->format().bytesPerFrame();
        inner_->start(framesPerChunk,
                      [handler = std::move(handler), frames = frames_, firstChunkAt = firstChunkAt_,
                       bytesPerFrame](const CapturedChunk& chunk) {
                          std::int64_t none = 0;
                          firstChunkAt->compare_exchange_strong(
                              none, std::chrono::steady_clock::now().time_since_epoch().count());
                          handler(chunk);
                          *frames += static_cast<int>(chunk.samples.size()) / bytesPerFrame;
                      });
    }

private:
    std::unique_ptr<MicrophoneCapture> inner_;
    std::shared_ptr<std::atomic<int>> frames_;
    std::shared_ptr<std::atomic<std::int64_t>> firstChunkAt_;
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
        dependencies.open = [frames = frames_, firstChunkAt = firstChunkAt_](
                                const QByteArray& source) -> std::unique_ptr<MicrophoneCapture> {
            return std::make_unique<CountingCapture>(openMicrophoneCapture(source), frames, firstChunkAt);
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
    std::shared_ptr<std::atomic<std::int64_t>> firstChunkAt_ = std::make_shared<std::atomic<std::int64_t>>(0);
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
    // This source hands its sound over two seconds at a time, each stretch at once: the first
    // when the recording connects (all of it from before), the next, which holds the two
    // seconds after the connection, two seconds later. Read chunk by chunk within a few
    // milliseconds, each must keep its own place for that sound to be in the movie.
    LoadedModule tone({QStringLiteral("module-sine-source"), QStringLiteral("source_name=tone"),
                       QStringLiteral("rate=48000"), QStringLiteral("frequency=440")});
    const auto writer = makeWriter();
    const RecordingWriter::Time begin = now();
    writer->queue().sync([&] { writer->appendPicture(picture(), begin); });
    RecordingMicrophone microphone(writer, record_, counting());
    runSync(microphone.start(QStringLiteral("tone")));
    EXPECT_EQ(microphone.deviceID(), QStringLiteral("tone"));
    ASSERT_TRUE(waitUntil([&] { return frames_->load() >= 190000; })) << "the second stretch did not come";

    // Another input going away says nothing; the one in use does, once.
    LoadedModule({QStringLiteral("module-null-source"), QStringLiteral("source_name=other")}).unload();
    tone.unload();
    ASSERT_TRUE(waitUntil([&] { return interruptionCount() >= 1; }));
    EXPECT_EQ(
        interruptions_.front(),
        QStringLiteral("The microphone disconnected. Screen recording continues without microphone audio."));
    // Nothing records any more: the server's default input is not put in the gone one's place.
    const QString recordings =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
    EXPECT_TRUE(recordings.isEmpty()) << "still recording: " << recordings.toStdString();
    runSync(microphone.stop());
    EXPECT_EQ(interruptionCount(), 1);

    writer->queue().sync([&] { writer->appendPicture(picture(), now()); });
    const double seconds = runSync(writer->finish(false));
    const QString movie = folder_.filePath(QStringLiteral("Capture.mov"));
    EXPECT_EQ(movie_probe::codecsOf(movie), (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    // The second stretch began when the first came: from there on the tone fills the movie.
    const double connected =
        std::chrono::duration<double>(std::chrono::nanoseconds(firstChunkAt_->load()) - begin).count();
    ASSERT_GT(seconds, connected + 1.8);
    for (double from = connected + 0.05; from < connected + 1.8; from += 0.25) {
        EXPECT_GT(movie_probe::maxVolume(movie, from, from + 0.25), -30)
            << "the tone is missing from " << from << " s of " << seconds << " s";
    }
}

}  // namespace
}  // namespace brimvale
