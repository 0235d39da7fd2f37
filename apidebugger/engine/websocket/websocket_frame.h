#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace brimvale {

// The framing a WebSocket client writes: every frame it sends is masked, and whole (FIN set).
namespace websocket_frame {

enum class Opcode : std::uint8_t {
    continuation = 0x0,
    text = 0x1,
    binary = 0x2,
    close = 0x8,
    ping = 0x9,
    pong = 0xA,
};

// Close codes this side sends.
inline constexpr int kNormalClosure = 1000;
inline constexpr int kProtocolError = 1002;
inline constexpr int kInvalidPayload = 1007;
inline constexpr int kMessageTooBig = 1009;
// Reported, never sent: the close frame carried no code.
inline constexpr int kNoStatusReceived = 1005;

// Control frames carry at most this many payload bytes.
inline constexpr qsizetype kMaxControlPayload = 125;

using MaskKey = std::array<std::uint8_t, 4>;

// One whole frame with the payload masked by `key`.
QByteArray encodeClientFrame(Opcode opcode, QByteArrayView payload, MaskKey key);

// A close frame's payload: the code in network order, then the reason's bytes.
QByteArray closePayload(int code, QByteArrayView reason = {});

// Whether a code may stand in a close frame on the wire: the defined codes that are not
// reserved for reporting (1005, 1006, 1015), and the ranges left to libraries and applications.
bool isValidCloseCode(int code);

}  // namespace websocket_frame

}  // namespace brimvale
