/*
 * Plays received audio packets through a stream that is made when the first packet needs it.
 * enqueue() checks a packet on the caller's thread and passes it to queue_, where schedule()
 * writes it; stop() and the destructor reset the stream there too, so these methods touch stream_
 * just on the queue.
 */
#include "media/system_audio_player.h"

#include "platform/audio/audio_error.h"

namespace brimvale {

SystemAudioPlayer::SystemAudioPlayer(AudioPlaybackFactory makeStream) : makeStream_(std::move(makeStream)) {}

SystemAudioPlayer::~SystemAudioPlayer() {
    queue_.sync([this] { reset(); });
}

bool SystemAudioPlayer::isValidPacket(const QByteArray& payload) {
    // One packet holds at most 4,800 frames (100 ms).
    return !payload.isEmpty() && payload.size() <= 4800 * AudioPlaybackStream::kBytesPerFrame &&
           payload.size() % AudioPlaybackStream::kBytesPerFrame == 0;
}

void SystemAudioPlayer::enqueue(const QByteArray& payload) {
    if (!isValidPacket(payload)) {
        return;
    }
    queue_.async([this, payload] { schedule(payload); });
}

void SystemAudioPlayer::stop() {
    queue_.async([this] { reset(); });
}

void SystemAudioPlayer::drain() {
    queue_.sync([] {});
}

void SystemAudioPlayer::schedule(const QByteArray& payload) {
    // A stream that has stopped running is replaced at once, and this same packet goes to the new
    // one.
    if (stream_ && !stream_->isRunning()) {
        reset();
    }
    if (!stream_) {
        try {
            stream_ = makeStream_();
        } catch (const AudioError& error) {
            if (onError) {
                onError(QStringLiteral("Could not play computer audio: ") + error.message());
            }
            // The packet is lost, but stream_ stays empty, so the next packet tries to make a
            // stream again.
            reset();
            return;
        }
    }
    const std::int64_t frames = payload.size() / AudioPlaybackStream::kBytesPerFrame;
    // Latency stays bounded rather than playback gapless: an old backlog is dropped at once.
    if (stream_->queuedFrames() + frames > kLargestBacklogFrames) {
        stream_->flush();
    }
    stream_->write(payload);
}

void SystemAudioPlayer::reset() {
    stream_.reset();
}

}  // namespace brimvale
