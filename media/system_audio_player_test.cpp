/*
 * Drives the player with a fake output that counts what reaches it instead of playing sound. The
 * player gets a factory that makes fake streams, and these report into one record the test also
 * holds. The tests enqueue packets and then call drain(), because the work runs on the playback
 * queue and the record is read without its mutex afterwards. Nothing leaves the fake queue by
 * itself, so the backlog is an exact sum of frames.
 */
#include "media/system_audio_player.h"

#include "platform/audio/audio_error.h"

#include <gtest/gtest.h>

#include <mutex>

namespace brimvale {
namespace {

// A stream that never plays: what is written stays queued until flushed. Shared with the test.
struct Recorded {
    std::mutex mutex;
    // Counted in frames, while `writes` holds sizes in bytes.
    std::int64_t queued = 0;
    int flushes = 0;
    int streamsMade = 0;
    std::vector<qsizetype> writes;
    // Makes one start fail: the factory clears it as it throws.
    bool failNextStart = false;
    bool running = true;
};

// The player owns the stream and may destroy it at a stop, so the counts live in the shared record
// and outlast it.
class RecordingStream : public AudioPlaybackStream {
public:
    explicit RecordingStream(std::shared_ptr<Recorded> r) : r_(std::move(r)) {}
    bool isRunning() const override {
        std::scoped_lock lock(r_->mutex);
        return r_->running;
    }
    std::int64_t queuedFrames() const override {
        std::scoped_lock lock(r_->mutex);
        return r_->queued;
    }
    void flush() override {
        std::scoped_lock lock(r_->mutex);
        r_->queued = 0;
        ++r_->flushes;
    }
    void write(const QByteArray& frames) override {
        std::scoped_lock lock(r_->mutex);
        // A frame is two 16-bit samples, 4 bytes: a 19,200-byte packet adds 4,800 frames, or 100
        // ms.
        r_->queued += frames.size() / 4;
        r_->writes.push_back(frames.size());
    }

private:
    std::shared_ptr<Recorded> r_;
};

AudioPlaybackFactory recording(const std::shared_ptr<Recorded>& r) {
    return [r]() -> std::unique_ptr<AudioPlaybackStream> {
        std::scoped_lock lock(r->mutex);
        if (r->failNextStart) {
            r->failNextStart = false;
            throw AudioError(QStringLiteral("no output"));
        }
        ++r->streamsMade;
        // A new stream starts empty and running, whatever state the one before it left in the
        // record.
        r->queued = 0;
        r->running = true;
        return std::make_unique<RecordingStream>(r);
    };
}

// Four packets of 4,800 frames reach the bound of 19,200 exactly. The fifth would make 24,000, so
// the backlog is flushed first.
TEST(SystemAudioPlayer, AFifthFullPacketFlushesTheFourBeforeIt) {
    auto r = std::make_shared<Recorded>();
    SystemAudioPlayer player(recording(r));
    for (int i = 0; i < 5; ++i) {
        player.enqueue(QByteArray(19200, '\0'));
    }
    player.drain();
    EXPECT_EQ(r->flushes, 1);
    EXPECT_EQ(r->queued, 4800) << "the fifth plays alone";
    EXPECT_EQ(r->streamsMade, 1);
}

TEST(SystemAudioPlayer, ExactlyTheBoundIsKeptOneFrameMoreIsFlushed) {
    auto r = std::make_shared<Recorded>();
    SystemAudioPlayer player(recording(r));
    for (int i = 0; i < 3; ++i) {
        player.enqueue(QByteArray(19200, '\0'));
    }
    // The same 19,200 bytes as the three before, written as frames: 4 × 4,800 is exactly the
    // bound.
    player.enqueue(QByteArray(4800 * 4, '\0'));
    player.drain();
    EXPECT_EQ(r->flushes, 0);
    EXPECT_EQ(r->queued, 19200);
    // One frame more would make 19,201, so the backlog goes and this frame alone stays.
    player.enqueue(QByteArray(4, '\0'));
    player.drain();
    EXPECT_EQ(r->flushes, 1);
    EXPECT_EQ(r->queued, 1);
}

TEST(SystemAudioPlayer, DropsPacketsOfABadLength) {
    auto r = std::make_shared<Recorded>();
    SystemAudioPlayer player(recording(r));
    // Empty, not whole frames, whole frames but over the limit (4,801), and over the limit by a
    // single byte.
    for (const qsizetype size : {0, 6, 19204, 19201}) {
        player.enqueue(QByteArray(size, '\0'));
    }
    player.drain();
    EXPECT_TRUE(r->writes.empty());
    // A bad packet must be turned away before an output is opened for it.
    EXPECT_EQ(r->streamsMade, 0);
    EXPECT_TRUE(SystemAudioPlayer::isValidPacket(QByteArray(19200, '\0')));
    EXPECT_TRUE(SystemAudioPlayer::isValidPacket(QByteArray(4, '\0')));
}

TEST(SystemAudioPlayer, AnOutputThatWillNotStartIsReportedAndTriedAgainAtTheNextPacket) {
    auto r = std::make_shared<Recorded>();
    r->failNextStart = true;
    SystemAudioPlayer player(recording(r));
    std::vector<QString> errors;
    // Set before the first packet, since the playback queue calls it.
    player.onError = [&errors](const QString& text) { errors.push_back(text); };
    player.enqueue(QByteArray(8, '\0'));
    player.enqueue(QByteArray(8, '\0'));
    player.drain();
    EXPECT_EQ(errors, (std::vector<QString>{QStringLiteral("Could not play computer audio: no output")}));
    // The first packet is lost with the failed start; only the second is written.
    EXPECT_EQ(r->writes.size(), 1u);
}

TEST(SystemAudioPlayer, StopOrALostStreamMakesANewStreamAtTheNextPacket) {
    auto r = std::make_shared<Recorded>();
    SystemAudioPlayer player(recording(r));
    player.enqueue(QByteArray(8, '\0'));
    player.stop();
    player.enqueue(QByteArray(8, '\0'));
    player.drain();
    EXPECT_EQ(r->streamsMade, 2);
    {
        std::scoped_lock lock(r->mutex);
        // Imitates an output that died without stop(); the next packet must notice it through
        // isRunning().
        r->running = false;
    }
    player.enqueue(QByteArray(8, '\0'));
    player.drain();
    EXPECT_EQ(r->streamsMade, 3);
}

}  // namespace
}  // namespace brimvale
