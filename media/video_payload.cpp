/*
 * Turns an encoder's Annex B output into video payloads and sizes the buffer a transport may hold.
 * The builder splits a frame into units, keeps parameter sets aside by type and joins the rest; a
 * keyframe gets the kept sets in front. The stream identifier is added separately, to a finished
 * payload.
 */
#include "media/video_payload.h"

#include "link/wire/packet_framing.h"

#include <algorithm>

namespace brimvale {
namespace {

// The length is passed because the bytes start with zeros, which would end a C string at once.
const QByteArray kStartCode = QByteArray::fromRawData("\x00\x00\x00\x01", 4);

}  // namespace

int nalUnitType(VideoCodec codec, unsigned char first) {
    // For H.264, 0x67 & 0x1f is 7; for HEVC, 0x40 >> 1 is 32.
    return codec == VideoCodec::h264 ? (first & 0x1f) : ((first >> 1) & 0x3f);
}

const std::vector<int>& parameterSetTypes(VideoCodec codec) {
    static const std::vector<int> h264 = {7, 8};
    static const std::vector<int> hevc = {32, 33, 34};
    return codec == VideoCodec::h264 ? h264 : hevc;
}

std::optional<QByteArray> VideoPayloadBuilder::build(const QByteArray& annexB, bool keyframe) {
    const std::vector<int>& setTypes = parameterSetTypes(codec_);
    QByteArray frame;
    for (const QByteArray& unit : annexBUnits(annexB)) {
        const int type = nalUnitType(codec_, static_cast<unsigned char>(unit.at(0)));
        if (std::find(setTypes.begin(), setTypes.end(), type) != setTypes.end()) {
            // Kept across calls, so a later keyframe that arrives without sets can still lead with
            // them.
            parameterSets_[type] = unit;
            continue;
        }
        frame += kStartCode;
        frame += unit;
    }
    if (frame.isEmpty()) {
        return std::nullopt;
    }
    if (!keyframe) {
        return frame;
    }
    QByteArray payload;
    for (const int type : setTypes) {
        const auto found = parameterSets_.find(type);
        if (found == parameterSets_.end()) {
            return std::nullopt;
        }
        payload += kStartCode;
        payload += found->second;
    }
    return payload + frame;
}

QByteArray withStreamIdentifier(std::optional<std::uint32_t> generation, const QByteArray& payload) {
    if (!generation) {
        return payload;
    }
    QByteArray packet;
    packet.reserve(payload.size() + 4);
    for (const int shift : {24, 16, 8, 0}) {
        packet.append(static_cast<char>((*generation >> shift) & 0xff));
    }
    return packet + payload;
}

std::int64_t videoBufferLimit(std::int64_t bitRate) {
    // 2,097,152 / 64 is 32,768, so the floor meets the slope without a jump; the cap takes over at
    // 8,388,608.
    if (bitRate < 2'097'152) {
        return 32'768;
    }
    return std::min<std::int64_t>(bitRate / 64, 131'072);
}

}  // namespace brimvale
