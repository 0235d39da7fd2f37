#include "link/wire/packet_framing.h"

#include "link/wire/tolm_error.h"

#include <QString>

namespace brimvale {
namespace {

constexpr qsizetype kHeaderSize = 4;

QString invalidLengthSentence() {
    return QStringLiteral("Received an invalid packet length.");
}

QString unknownTypeSentence() {
    return QStringLiteral("Received an unknown packet type.");
}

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

QByteArray PacketFraming::encode(const QByteArray& payload, PacketKind kind) {
    if (payload.size() > kMaximumPayloadSize) {
        throw TolmError(invalidLengthSentence());
    }
    const auto length = static_cast<std::uint32_t>(payload.size() + 1);
    QByteArray frame;
    frame.reserve(kHeaderSize + 1 + payload.size());
    frame.append(static_cast<char>((length >> 24) & 0xff));
    frame.append(static_cast<char>((length >> 16) & 0xff));
    frame.append(static_cast<char>((length >> 8) & 0xff));
    frame.append(static_cast<char>(length & 0xff));
    frame.append(static_cast<char>(kind));
    frame.append(payload);
    return frame;
}

std::vector<TolmPacket> PacketFraming::append(const QByteArray& chunk) {
    buffer_.append(chunk);
    std::vector<TolmPacket> packets;
    // Consumed frames are cut off once at the end, not one by one: a chunk of many small frames
    // would otherwise move the rest of the buffer once per frame.
    qsizetype offset = 0;
    while (buffer_.size() - offset >= kHeaderSize) {
        const std::uint32_t length = readBigEndian32(buffer_.constData() + offset);
        if (length == 0 || length > kMaximumFrameLength) {
            buffer_.clear();
            throw TolmError(invalidLengthSentence());
        }
        if (buffer_.size() - offset < kHeaderSize + static_cast<qsizetype>(length)) {
            break;
        }
        const auto kind = packetKindFromRaw(static_cast<std::uint8_t>(buffer_.at(offset + kHeaderSize)));
        if (!kind) {
            buffer_.clear();
            throw TolmError(unknownTypeSentence());
        }
        packets.push_back(TolmPacket{*kind, buffer_.mid(offset + kHeaderSize + 1, length - 1)});
        offset += kHeaderSize + length;
    }
    if (offset == buffer_.size()) {
        buffer_.clear();
    } else if (offset > 0) {
        buffer_.remove(0, offset);
    }
    return packets;
}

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
    qsizetype i = 0;
    while (i + 2 < n) {
        if (at(i) == 0 && at(i + 1) == 0 && at(i + 2) == 1) {
            codes.push_back({i, 3});
            i += 3;
        } else if (at(i) == 0 && at(i + 1) == 0 && at(i + 2) == 0 && i + 3 < n && at(i + 3) == 1) {
            codes.push_back({i, 4});
            i += 4;
        } else {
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
