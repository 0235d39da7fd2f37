#pragma once

#include "platform/audio/audio_playback_stream.h"
#include "platform/dispatch/serial_queue.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace brimvale {

// What the computer-audio client plays through.
class SystemAudioPlayback {
public:
    virtual ~SystemAudioPlayback() = default;
    virtual void enqueue(const QByteArray& payload) = 0;
    virtual void stop() = 0;
    // Told, on the playback queue, when the output cannot start.
    std::function<void(const QString&)> onError;
};

// Plays the computer audio received on the audio side channel: 16-bit little-endian stereo
// frames at 48 kHz, at most 400 ms queued (a larger backlog is dropped and playback restarts
// 60 ms after the packet that overflowed). The output stream is made at the first packet and
// after every stop. Any thread; the work runs on the queue "Brimvale.audio.playback".
class SystemAudioPlayer final : public SystemAudioPlayback {
public:
    static constexpr std::int64_t kLargestBacklogFrames = 19200;

    explicit SystemAudioPlayer(AudioPlaybackFactory makeStream = pulsePlayback());
    ~SystemAudioPlayer() override;

    // 1 to 19,200 bytes, whole frames of 4 bytes.
    static bool isValidPacket(const QByteArray& payload);

    void enqueue(const QByteArray& payload) override;
    void stop() override;
    // Blocks until everything handed over so far has run; for tests and shutdown.
    void drain();

private:
    void schedule(const QByteArray& payload);
    void reset();

    AudioPlaybackFactory makeStream_;
    std::unique_ptr<AudioPlaybackStream> stream_;  // queue only
    SerialQueue queue_{QStringLiteral("Brimvale.audio.playback")};
};

}  // namespace brimvale
