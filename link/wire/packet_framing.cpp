/*
 * Builds length-prefixed frames, cuts received bytes back into packets and splits Annex-B streams
 * into units. A frame that lies whole in one chunk is cut straight out of it. Any other frame
 * passes through the members: header_ fills first, then the kind byte, then payload_, and the
 * state waits between calls. append() and a reader that writes into payloadSpace() share that
 * state and both finish a frame in payloadReceived(). A finished frame and a failure both end in
 * reset(), so the next byte is taken as the start of a length field.
 */
#include "link/wire/packet_framing.h"

#include "link/wire/tolm_error.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace brimvale {
namespace {

constexpr qsizetype kHeaderSize = 4;

QString invalidLengthSentence() {
    return QStringLiteral("Received an invalid packet length.");
}

QString unknownTypeSentence() {
    return QStringLiteral("Received an unknown packet type.");
}

// Going through unsigned char keeps a byte of 0x80 or more from being sign-extended and spilling
// ones into the higher bytes. The bytes 00 01 23 46 give 0x12346.
std::uint32_t readBigEndian32(const char* bytes) {
    const auto byte = [bytes](int index) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index]));
    };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

}  // namespace

std::optional<PacketKind> packetKindFromRaw(std::uint8_t raw) {
    switch (raw) {
        case static_cast<std::uint8_t>(PacketKind::control):
            return PacketKind::control;
        case static_cast<std::uint8_t>(PacketKind::video):
            return PacketKind::video;
        default:
            return std::nullopt;
    }
}

// The length counts the kind byte, hence the + 1: a payload of 0x12345 bytes is announced as 00 01
// 23 46. The size is checked before the cast, so a large value cannot be cut down to a
// valid-looking 32-bit length.
QByteArray PacketFraming::header(qsizetype payloadSize, PacketKind kind) {
    if (payloadSize > kMaximumPayloadSize) {
        throw TolmError(invalidLengthSentence());
    }
    const auto length = static_cast<std::uint32_t>(payloadSize + 1);
    const char bytes[kHeaderSize + 1] = {
        static_cast<char>((length >> 24) & 0xff), static_cast<char>((length >> 16) & 0xff),
        static_cast<char>((length >> 8) & 0xff),  static_cast<char>(length & 0xff),
        static_cast<char>(kind),
    };
    return QByteArray(bytes, sizeof bytes);
}

QByteArray PacketFraming::encode(const QByteArray& payload, PacketKind kind) {
    QByteArray frame = header(payload.size(), kind);
    frame.reserve(frame.size() + payload.size());
    frame.append(payload);
    return frame;
}

// Counts the length field and the kind byte as well as the payload: a frame stopped after its
// first payload byte gives 4 + 1 + 1 = 6.
qsizetype PacketFraming::bufferedSize() const {
    return headerFilled_ + (kindReceived_ ? 1 : 0) + payloadFilled_;
}

// frameLimit_ is left alone, so a limit holds for later frames too. header_ needs no clearing
// because headerFilled_ says how much of it counts. payload_ gets a new array since
// payloadReceived() may have just moved the old one out.
void PacketFraming::reset() {
    headerFilled_ = 0;
    length_ = 0;
    kindReceived_ = false;
    rawKind_ = 0;
    payload_ = QByteArray();
    payloadFilled_ = 0;
}

void PacketFraming::failWith(const QString& sentence) {
    reset();
    throw TolmError(sentence);
}

// Each received byte is copied once: a frame whole inside the chunk is cut out of it, and a frame
// spread over chunks is gathered in its payload, reserved at the announced size.
std::vector<TolmPacket> PacketFraming::append(const QByteArray& chunk) {
    std::vector<TolmPacket> packets;
    const char* const data = chunk.constData();
    const qsizetype size = chunk.size();
    qsizetype at = 0;
    while (at < size) {
        if (headerFilled_ < kHeaderSize) {
            // Only with no header bytes held does the length field start at data + at; otherwise
            // its first bytes are already in header_ and the branch below completes it.
            if (headerFilled_ == 0 && size - at >= kHeaderSize) {
                // The usual case: the length field and maybe the whole frame are here.
                const std::uint32_t length = readBigEndian32(data + at);
                if (length == 0 || length > frameLimit_) {
                    failWith(invalidLengthSentence());
                }
                if (size - at >= kHeaderSize + static_cast<qsizetype>(length)) {
                    const auto kind = packetKindFromRaw(static_cast<std::uint8_t>(data[at + kHeaderSize]));
                    if (!kind) {
                        failWith(unknownTypeSentence());
                    }
                    // This constructor copies the bytes, so the packet does not depend on the
                    // chunk. The - 1 leaves out the kind byte.
                    packets.push_back(TolmPacket{*kind, QByteArray(data + at + kHeaderSize + 1, length - 1)});
                    at += kHeaderSize + length;
                    continue;
                }
                // The frame is not whole yet, so its length field moves to header_ and the code
                // after this branch starts gathering, as it does for a split header.
                std::copy_n(data + at, kHeaderSize, header_);
                headerFilled_ = kHeaderSize;
                at += kHeaderSize;
            } else {
                const qsizetype taken = std::min(kHeaderSize - headerFilled_, size - at);
                std::copy_n(data + at, taken, header_ + headerFilled_);
                headerFilled_ += taken;
                at += taken;
                if (headerFilled_ < kHeaderSize) {
                    break;
                }
            }
            length_ = readBigEndian32(header_);
            if (length_ == 0 || length_ > frameLimit_) {
                failWith(invalidLengthSentence());
            }
            // Left unfilled: resize() does not clear the bytes it adds.
            payload_.resize(static_cast<qsizetype>(length_) - 1);
            payloadFilled_ = 0;
            // Back to the loop condition first: the chunk may end right after the length field,
            // and then there is no kind byte to read.
            continue;
        }
        if (!kindReceived_) {
            rawKind_ = static_cast<std::uint8_t>(data[at]);
            kindReceived_ = true;
            ++at;
        }
        // This can be 0, for an empty payload or a chunk that ends with the kind byte.
        // payloadReceived(0) then completes the empty frame and leaves the other one waiting.
        const qsizetype taken = std::min(payload_.size() - payloadFilled_, size - at);
        std::copy_n(data + at, taken, payload_.data() + payloadFilled_);
        at += taken;
        if (std::optional<TolmPacket> packet = payloadReceived(taken)) {
            packets.push_back(std::move(*packet));
        } else {
            // An unfinished payload means the chunk was the smaller of the two sizes and is used
            // up.
            break;
        }
    }
    return packets;
}

// The span points into payload_, so it must not be used once the frame is complete or the framing
// has been reset. Fetch it again after a partial write, as its start moves with payloadFilled_.
std::span<char> PacketFraming::payloadSpace() {
    if (headerFilled_ < kHeaderSize || !kindReceived_) {
        return {};
    }
    return {payload_.data() + payloadFilled_, static_cast<std::size_t>(payload_.size() - payloadFilled_)};
}

// The count must not exceed the size of payloadSpace(). The kind is judged only here, once the
// payload is full, so a gathered frame of unknown kind is refused at its last byte and not at its
// kind byte.
std::optional<TolmPacket> PacketFraming::payloadReceived(qsizetype count) {
    payloadFilled_ += count;
    if (payloadFilled_ < payload_.size()) {
        return std::nullopt;
    }
    const auto kind = packetKindFromRaw(rawKind_);
    if (!kind) {
        failWith(unknownTypeSentence());
    }
    TolmPacket packet{*kind, std::move(payload_)};
    reset();
    return packet;
}

// Notes where the start codes are, then copies out what lies between them. In 00 00 01 65 aa 00 00
// 00 01 41 bb the codes are at 0 (3 bytes) and 5 (4 bytes), so the units are bytes 3 to 4 and 9 to
// 10.
std::vector<QByteArray> annexBUnits(const QByteArray& stream) {
    struct StartCode {
        qsizetype position;
        qsizetype length;
    };
    const qsizetype n = stream.size();
    std::vector<QByteArray> units;
    if (n < 3) {
        return units;
    }
    const auto at = [&stream](qsizetype index) { return static_cast<unsigned char>(stream.at(index)); };
    std::vector<StartCode> codes;
    const char* const data = stream.constData();
    qsizetype i = 0;
    while (i + 2 < n) {
        // A start code begins with a zero byte, which coded pictures hold few of: the scan goes
        // from zero to zero (the controller scans every picture it is sent).
        const void* zero = std::memchr(data + i, 0, static_cast<std::size_t>(n - 2 - i));
        // The search ends two bytes before the end of the stream, so for a zero it does find, i +
        // 1 and i + 2 can be read.
        if (zero == nullptr) {
            break;
        }
        i = static_cast<const char*>(zero) - data;
        if (at(i + 1) == 0 && at(i + 2) == 1) {
            codes.push_back({i, 3});
            i += 3;
        } else if (at(i + 1) == 0 && at(i + 2) == 0 && i + 3 < n && at(i + 3) == 1) {
            codes.push_back({i, 4});
            i += 4;
        } else {
            // With more than three zeros before the 1, the scan moves on one byte at a time until
            // the last three fit the four-byte form; the surplus zeros stay at the end of the unit
            // before.
            ++i;
        }
    }
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const qsizetype begin = codes[k].position + codes[k].length;
        const qsizetype end = k + 1 < codes.size() ? codes[k + 1].position : n;
        if (end > begin) {
            units.push_back(stream.mid(begin, end - begin));
        }
    }
    return units;
}

}  // namespace brimvale
