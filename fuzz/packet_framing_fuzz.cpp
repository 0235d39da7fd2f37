#include "fuzz/fuzz_check.h"
#include "link/wire/packet_framing.h"
#include "link/wire/tolm_error.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

using brimvale::PacketFraming;
using brimvale::TolmError;
using brimvale::TolmPacket;

struct Outcome {
    std::vector<TolmPacket> packets;
    bool failed = false;
    qsizetype buffered = 0;
};

Outcome feed(const QByteArray& stream, qsizetype chunkSize) {
    PacketFraming framing;
    Outcome outcome;
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        try {
            for (TolmPacket& packet : framing.append(stream.mid(at, chunkSize))) {
                outcome.packets.push_back(std::move(packet));
            }
        } catch (const TolmError&) {
            outcome.failed = true;
            BRIMVALE_FUZZ_CHECK(framing.bufferedSize() == 0);
            break;
        }
    }
    outcome.buffered = framing.bufferedSize();
    return outcome;
}

// As the link reads: a frame's payload goes straight into the framing's space once its header
// is in, everything else is appended.
Outcome feedDirect(const QByteArray& stream, qsizetype chunkSize) {
    PacketFraming framing;
    Outcome outcome;
    qsizetype at = 0;
    try {
        while (at < stream.size()) {
            const std::span<char> space = framing.payloadSpace();
            const qsizetype step = std::min(chunkSize, stream.size() - at);
            if (!space.empty()) {
                const qsizetype count = std::min(step, static_cast<qsizetype>(space.size()));
                std::copy_n(stream.constData() + at, count, space.data());
                at += count;
                if (std::optional<TolmPacket> packet = framing.payloadReceived(count)) {
                    outcome.packets.push_back(std::move(*packet));
                }
                continue;
            }
            for (TolmPacket& packet : framing.append(stream.mid(at, step))) {
                outcome.packets.push_back(std::move(packet));
            }
            at += step;
        }
    } catch (const TolmError&) {
        outcome.failed = true;
        BRIMVALE_FUZZ_CHECK(framing.bufferedSize() == 0);
    }
    outcome.buffered = framing.bufferedSize();
    return outcome;
}

}  // namespace

// The first byte picks a chunk size, the rest is the received stream. However the stream is cut,
// and whether payloads are appended or written into the framing's space, the framing must find
// the same packets, and the packets must be exactly the frames they came in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const qsizetype chunkSize = data[0] % 16 + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const Outcome whole = feed(stream, stream.size() > 0 ? stream.size() : 1);
    const Outcome chunked = feed(stream, chunkSize);
    const Outcome direct = feedDirect(stream, chunkSize);

    if (whole.failed) {
        BRIMVALE_FUZZ_CHECK(chunked.failed);
        BRIMVALE_FUZZ_CHECK(direct.failed);
        BRIMVALE_FUZZ_CHECK(whole.packets.empty());
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(!chunked.failed);
    BRIMVALE_FUZZ_CHECK(chunked.packets == whole.packets);
    BRIMVALE_FUZZ_CHECK(chunked.buffered == whole.buffered);
    BRIMVALE_FUZZ_CHECK(!direct.failed);
    BRIMVALE_FUZZ_CHECK(direct.packets == whole.packets);
    BRIMVALE_FUZZ_CHECK(direct.buffered == whole.buffered);

    QByteArray rebuilt;
    for (const TolmPacket& packet : whole.packets) {
        rebuilt += PacketFraming::encode(packet.payload, packet.kind);
    }
    BRIMVALE_FUZZ_CHECK(rebuilt.size() + whole.buffered == stream.size());
    BRIMVALE_FUZZ_CHECK(stream.startsWith(rebuilt));
    return 0;
}
