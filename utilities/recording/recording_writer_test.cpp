/*
 * Drives a RecordingWriter with made-up pictures, tones and a hand-set clock, then reads the
 * finished movie back through movie_probe. The fixture builds each writer around one shared path,
 * clock value and failure list, so a test decides what time it is. Pictures and sound are handed
 * over in jobs run on the writer's queue, while pause, resume and finish are called from the
 * test's thread. The first accepted picture marks time zero, and the expected lengths are clock
 * differences from it, less the paused time.
 */
#include "utilities/recording/recording_writer.h"

#include "core/run_sync.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using Time = RecordingWriter::Time;

// Rows are packed without padding and each byte, the fourth of a pixel included, holds the shade.
// At 160 by 120 the stride is 640 and the buffer 76800 bytes.
VideoPicture solidPicture(QSize size, std::uint8_t shade) {
    VideoPicture picture;
    picture.size = size;
    picture.stride = size.width() * 4;
    picture.pixels = QByteArray(picture.stride * size.height(), static_cast<char>(shade));
    return picture;
}

// 20 ms of a 440 Hz tone at half of full scale starting at sample `first`.
std::vector<float> toneChunk(std::int64_t first) {
    // 960 frames at 48000 per second are 20 ms; with left and right interleaved that makes 1920
    // floats.
    std::vector<float> samples(960 * 2);
    for (std::size_t index = 0; index < 960; ++index) {
        // The time counts from sample zero of the whole tone, not of the chunk. A chunk holds 8.8
        // periods of 440 Hz, so restarting the phase in each would put a jump at every join.
        const double t = double(first + std::int64_t(index)) / 48000.0;
        const auto value = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t));
        samples[2 * index] = value;
        samples[2 * index + 1] = value;
    }
    return samples;
}

class RecordingWriterTest : public ::testing::Test {
protected:
    // Ten frames per second makes one frame 0.1 s, which the expected lengths below rely on. Two
    // writers made in one test write to the same path and read the same clock, so the first must
    // be done before the second starts.
    std::shared_ptr<RecordingWriter> make(bool systemAudio = false, bool microphone = false,
                                          QSize size = {160, 120}) {
        RecordingWriter::Options options;
        options.path = path();
        options.size = size;
        options.framesPerSecond = 10;
        options.systemAudio = systemAudio;
        options.microphone = microphone;
        // The callbacks hold their own shared pointers to the clock and the failure list, not the
        // fixture, so they stay valid for as long as the writer keeps them.
        options.clock = [clock = clock_] { return Time(clock->load()); };
        options.onFailure = [failures = failures_](const QString& message) { failures->push_back(message); };
        // The still screen test calls repeatStillFrame itself and counts exact frames, so a repeat
        // on a timer would upset its numbers.
        options.stillFrameInterval = 0ms;
        return RecordingWriter::create(options);
    }

    QString path() const { return folder_.path() + QStringLiteral("/Capture.mov"); }
    // The count is stored in Time's own units, and the clock callback turns it back with
    // Time(...). Changing the unit on one side alone would shift all the expected lengths.
    void setClock(Time at) { clock_->store(at.count()); }
    static void onQueue(RecordingWriter& writer, const std::function<void()>& job) {
        writer.queue().sync(job);
    }
    // An empty job that is waited for: on a serial queue it returns only after the jobs queued
    // ahead of it have run.
    static void drain(RecordingWriter& writer) {
        writer.queue().sync([] {});
    }

    // The probe gives the duration as text, hence the detour through a string. Stream 0 is the
    // video track, which the codec order in the first test confirms.
    double videoSeconds() const {
        return movie_probe::streamsOf(path())[0]
            .toObject()
            .value(QStringLiteral("duration"))
            .toString()
            .toDouble();
    }
    // The frame count is text as well; a missing or unreadable value becomes 0 and so fails the
    // comparison.
    int videoFrames() const {
        return movie_probe::streamsOf(path())[0]
            .toObject()
            .value(QStringLiteral("nb_frames"))
            .toString()
            .toInt();
    }

    QTemporaryDir folder_;
    // Atomic because the test's thread sets the time while the writer may read it from its queue.
    std::shared_ptr<std::atomic<std::int64_t>> clock_ = std::make_shared<std::atomic<std::int64_t>>(0);
    // A plain vector without a lock: look at it only after a job on the queue or a finish has been
    // waited for.
    std::shared_ptr<std::vector<QString>> failures_ = std::make_shared<std::vector<QString>>();
};

// The movie starts at clock 1 s, pauses at 2 s, resumes at 12 s and finishes at 13 s. That is 12 s
// of clock less 10 s paused, so 2 s of movie.
TEST_F(RecordingWriterTest, PausedStretchesAreLeftOutAndTracksComeInOrder) {
    const auto writer = make(true, true);
    const VideoPicture picture = solidPicture({160, 120}, 0x40);
    onQueue(*writer, [&] {
        // Audio before the first picture starts nothing and is dropped.
        writer->appendAudio(toneChunk(0), 500ms, false);
        writer->appendPicture(picture, 1s);
        writer->appendPicture(solidPicture({160, 120}, 0x80), 1500ms);
        // Fifty chunks of 20 ms fill both audio tracks from 1 s up to 2 s, exactly the stretch
        // before the pause.
        for (int chunk = 0; chunk < 50; ++chunk) {
            const Time at = 1s + chunk * 20ms;
            writer->appendAudio(toneChunk(chunk * 960), at, false);
            writer->appendAudio(toneChunk(chunk * 960), at, true);
        }
    });
    setClock(2s);
    writer->pause();
    // Whatever the pause put on the queue must have run before the next picture is offered, or
    // that picture could count as recorded.
    drain(*writer);
    // Ten seconds paused: nothing taken meanwhile adds to the movie.
    onQueue(*writer, [&] { writer->appendPicture(solidPicture({160, 120}, 0xC0), 5s); });
    setClock(12s);
    writer->resume();
    onQueue(*writer, [&] {
        // 12 s on the clock, less the start at 1 s and the 10 s paused, leaves 1 s. The next
        // picture, at 12.5 s, belongs at 1.5 s of the movie.
        EXPECT_NEAR(writer->elapsedSeconds(), 1.0, 1e-9);
        writer->appendPicture(solidPicture({160, 120}, 0xF0), 12500ms);
    });
    setClock(13s);
    const double seconds = runSync(writer->finish(false));
    EXPECT_NEAR(seconds, 2.0, 1e-9);
    EXPECT_EQ(movie_probe::codecsOf(path()),
              (QStringList{QStringLiteral("h264"), QStringLiteral("aac"), QStringLiteral("aac")}));
    // The writer's own figure must match almost exactly, while the length stored in the file gets
    // half a frame of tolerance.
    EXPECT_NEAR(videoSeconds(), 2.0, 0.05);
    const QJsonObject video = movie_probe::streamsOf(path())[0].toObject();
    EXPECT_EQ(video.value(QStringLiteral("profile")).toString(), QStringLiteral("High"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_TRUE(failures_->empty());
}

TEST_F(RecordingWriterTest, AStillScreenIsRepeatedNoOftenerThanEveryFifthOfASecond) {
    const auto writer = make();
    setClock(1s);
    onQueue(*writer, [&] {
        // Before any picture was written the newest one goes in at time zero.
        writer->appendPicture(solidPicture({160, 120}, 0x40), 1s);
    });
    struct Step {
        Time clock;
        bool force;
    };
    // Measured from the first picture at 1 s, 0.1 s is too soon, 0.25 s is past the 0.2 s gap, and
    // 0.3 s is again only 0.05 s after the last repeat. The two steps at 1300 ms differ only in
    // the force flag.
    const Step steps[] = {{1100ms, false}, {1250ms, false}, {1300ms, false}, {1300ms, true}, {1350ms, true}};
    for (const Step& step : steps) {
        setClock(step.clock);
        onQueue(*writer, [&] { writer->repeatStillFrame(step.force); });
    }
    // 0 s (the frame), 0.25 s (first gap of 0.2 s), 0.35 s (forced); 0.1, 0.3 and the second
    // forced one at 0.35 s (not later than the last) add nothing.
    setClock(1400ms);
    runSync(writer->finish(false));
    // The closing picture is the one finishing adds, so that the last image lasts until the
    // clock's 0.4 s.
    EXPECT_EQ(videoFrames(), 4) << "three pictures and the closing one";
    EXPECT_NEAR(videoSeconds(), 0.4, 0.02);
}

TEST_F(RecordingWriterTest, AResumeRightAfterAPictureNeverAppendsAtItsTime) {
    const auto writer = make();
    onQueue(*writer, [&] {
        writer->appendPicture(solidPicture({160, 120}, 0x40), 1s);
        writer->appendPicture(solidPicture({160, 120}, 0x50), 1500ms);
    });
    // A pause and resume at the very time of the last picture: the forced repeat would fall on
    // the last picture's time.
    setClock(1500ms);
    writer->pause();
    writer->resume();
    drain(*writer);
    setClock(2s);
    // The pause has no length, so nothing is taken off: 2 s less the start at 1 s.
    EXPECT_NEAR(runSync(writer->finish(false)), 1.0, 1e-9);
    // The streamed message is evaluated only when the check fails, that is when the list has an
    // entry, so front() is not reached on an empty list.
    EXPECT_TRUE(failures_->empty()) << failures_->front().toStdString();
}

// Each block lets go of its writer before the next one creates a movie at the same path. The clock
// is not reset between blocks; it keeps the last time that was set.
TEST_F(RecordingWriterTest, FinishingCasesGiveTheirLengthsAndErrors) {
    {
        // Right after the first picture: one frame long.
        const auto writer = make();
        setClock(1s);
        onQueue(*writer, [&] { writer->appendPicture(solidPicture({160, 120}, 0x40), 1s); });
        // No clock time has passed since the picture, yet the length is one frame at 10 per
        // second, not zero.
        EXPECT_NEAR(runSync(writer->finish(false)), 0.1, 1e-9);
        EXPECT_NEAR(videoSeconds(), 0.1, 0.01);
        // A second finish is refused.
        try {
            runSync(writer->finish(false));
            // Reached only if the second finish does not throw; without this line a missing error
            // would pass unnoticed.
            ADD_FAILURE() << "finished twice";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.kind(), RecordingError::Kind::alreadyRecording);
        }
    }
    {
        // While paused: the movie ends where the pause began.
        const auto writer = make();
        onQueue(*writer, [&] { writer->appendPicture(solidPicture({160, 120}, 0x40), 1s); });
        setClock(1700ms);
        writer->pause();
        setClock(9s);
        // 1.7 s at the pause less the start at 1 s; the clock's move to 9 s while paused does not
        // count.
        EXPECT_NEAR(runSync(writer->finish(false)), 0.7, 1e-9);
    }
    {
        // Discarding leaves no movie.
        const auto writer = make();
        onQueue(*writer, [&] { writer->appendPicture(solidPicture({160, 120}, 0x40), 1s); });
        EXPECT_EQ(runSync(writer->finish(true)), 0.0);
        EXPECT_FALSE(QFile::exists(path()));
    }
    {
        // A picture one pixel off is never written: no video.
        const auto writer = make();
        // The wrong size raises nothing when the picture is handed over; it shows only at the
        // finish, which then has no video to save.
        onQueue(*writer, [&] { writer->appendPicture(solidPicture({161, 120}, 0x40), 1s); });
        try {
            runSync(writer->finish(false));
            ADD_FAILURE() << "a movie without pictures";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.kind(), RecordingError::Kind::noVideo);
        }
        EXPECT_FALSE(QFile::exists(path()));
    }
}

TEST_F(RecordingWriterTest, ASizeTheEncoderRefusesOrAFileThatCannotBeMadeFailsAtOnce) {
    try {
        // The error comes out of create itself, before any picture is offered, so a caller learns
        // of the bad size at the start.
        make(false, false, QSize(161, 120));
        ADD_FAILURE() << "an odd width was taken";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::unsupportedResolution);
    }
    // Built by hand because make() always uses a folder that exists. The clock and the failure
    // callback stay unset, as creation is expected to throw first.
    RecordingWriter::Options options;
    options.path = folder_.path() + QStringLiteral("/missing/Capture.mov");
    options.size = QSize(160, 120);
    options.stillFrameInterval = 0ms;
    try {
        RecordingWriter::create(options);
        ADD_FAILURE() << "a movie in a missing folder";
    } catch (const RecordingError& error) {
        // Nothing was recorded: the sentence says the start failed, and the reason reads as a sentence.
        EXPECT_EQ(error.kind(), RecordingError::Kind::startFailed);
        // Only the fixed beginning and the full stop are compared, since the reason between them
        // is not fixed here.
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Could not start the recording. The movie file cannot be created: ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QLatin1Char('.'))) << error.message().toStdString();
        EXPECT_FALSE(error.recoveryPath());
    }
}

TEST_F(RecordingWriterTest, AStreamErrorIsReportedOnceAndOnlyWhileRecording) {
    const auto writer = make();
    onQueue(*writer, [&] {
        writer->streamStopped(QStringLiteral("The display went away."));
        writer->streamStopped(QStringLiteral("Another failure."));
        // The finish below needs at least one picture, or it would throw noVideo. This also shows
        // that a reported stream error does not stop the writer from taking pictures and
        // finishing.
        writer->appendPicture(solidPicture({160, 120}, 0x40), 1s);
    });
    // Comparing whole lists checks both that the first message was kept and that the second was
    // not reported.
    EXPECT_EQ(*failures_, std::vector<QString>{QStringLiteral("The display went away.")});
    setClock(1200ms);
    runSync(writer->finish(false));
}

}  // namespace
}  // namespace brimvale
