#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brimvale {

// What a packet carries: one session message as JSON, or media the framing does not look into.
enum class PacketKind : std::uint8_t {
    control = 1,
    video = 2,
};

// Nothing for a raw value that names no kind.
std::optional<PacketKind> packetKindFromRaw(std::uint8_t raw);

// One packet of a peer link. A decoded packet owns its payload bytes.
struct TolmPacket {
    PacketKind kind = PacketKind::control;
    QByteArray payload;

    bool operator==(const TolmPacket&) const = default;
};

// Cuts a byte stream into packets and builds it from them. A frame is a 4-byte big-endian length
// L (the kind byte plus the payload), the kind byte and the payload; 1 <= L <= 16 MiB.
// Not thread-safe: the owning connection feeds it from its own thread.
class PacketFraming {
public:
    static constexpr std::uint32_t kMaximumFrameLength = 0x1000000;
    static constexpr qsizetype kMaximumPayloadSize = kMaximumFrameLength - 1;

    // The frame for one packet. Throws TolmError with the receiver's own sentence for a payload
    // above kMaximumPayloadSize: a peer would refuse the frame and drop the link, so it never
    // goes on the wire.
    static QByteArray encode(const QByteArray& payload, PacketKind kind);
    // The five bytes in front of the payload (length field and kind), for a sender that writes
    // a large payload after them without copying it into one frame. Throws like encode().
    static QByteArray header(qsizetype payloadSize, PacketKind kind);

    // The whole packets completed by the next received chunk, in stream order; the bytes of an
    // unfinished frame stay for the next call. Throws TolmError on a bad frame; the buffer is
    // then emptied and no packet of this call is returned.
    std::vector<TolmPacket> append(const QByteArray& chunk);

    // Where the next bytes of the stream belong when they are all payload of the frame being
    // received: the rest of that payload, to read straight into it. Empty at a frame's start.
    // Whoever writes there reports the count with payloadReceived() before anything else.
    std::span<char> payloadSpace();
    // `count` bytes were written at the start of payloadSpace(); the packet they complete, if
    // any.
    std::optional<TolmPacket> payloadReceived(qsizetype count);

    // Bytes received that do not yet form a whole frame.
    qsizetype bufferedSize() const;

    // The longest frame taken from now on (at most kMaximumFrameLength): a longer one is refused
    // from its length field, before any of its bytes are held. A host keeps a peer that has not
    // proved itself to small frames.
    void setFrameLimit(std::uint32_t limit) { frameLimit_ = std::min(limit, kMaximumFrameLength); }

private:
    void reset();
    // Empties the framing and throws TolmError with the sentence.
    [[noreturn]] void failWith(const QString& sentence);

    // The length field of the frame being received, filled byte by byte when it comes split.
    char header_[4] = {};
    qsizetype headerFilled_ = 0;
    // From a whole length field on: the frame's length, whether its kind byte came, and its
    // payload, sized at once to the announced length and filled up to payloadFilled_, so no byte
    // is copied twice.
    std::uint32_t length_ = 0;
    std::uint32_t frameLimit_ = kMaximumFrameLength;
    bool kindReceived_ = false;
    std::uint8_t rawKind_ = 0;
    QByteArray payload_;
    qsizetype payloadFilled_ = 0;
};

// The NAL units of an H.264 or HEVC Annex-B byte stream, without their start codes, in stream
// order. Bytes before the first start code and empty units are dropped.
std::vector<QByteArray> annexBUnits(const QByteArray& stream);

}  // namespace brimvale
