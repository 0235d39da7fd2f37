/*
 * Lays out the bytes a client sends and decides which close codes may travel. A close frame takes
 * two steps: closePayload joins code and reason, then encodeClientFrame wraps the result like any
 * other payload. Nothing is kept between calls, and neither encoder checks kMaxControlPayload, so
 * that limit is the caller's to keep.
 */
#include "apidebugger/engine/websocket/websocket_frame.h"

namespace brimvale::websocket_frame {

QByteArray encodeClientFrame(Opcode opcode, QByteArrayView payload, MaskKey key) {
    const auto length = std::uint64_t(payload.size());
    QByteArray frame;
    // 14 is the largest header: 2 bytes, 8 of extended length and 4 of key.
    frame.reserve(payload.size() + 14);
    frame.append(char(0x80 | std::uint8_t(opcode)));
    // The shortest form that fits is used: 125 sits in the second byte, 300 becomes 126, 0x01,
    // 0x2C, and 65536 takes the eight-byte form.
    if (length <= 125) {
        frame.append(char(0x80 | length));
    } else if (length <= 0xFFFF) {
        frame.append(char(0x80 | 126));
        frame.append(char(length >> 8));
        frame.append(char(length & 0xFF));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame.append(char((length >> shift) & 0xFF));
        }
    }
    for (const std::uint8_t byte : key) {
        frame.append(char(byte));
    }
    const qsizetype start = frame.size();
    frame.append(payload.data(), payload.size());
    // Taken after the last append, since an append may move the buffer.
    char* masked = frame.data() + start;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        masked[i] = char(std::uint8_t(masked[i]) ^ key[std::size_t(i & 3)]);
    }
    return frame;
}

QByteArray closePayload(int code, QByteArrayView reason) {
    QByteArray payload;
    payload.append(char((code >> 8) & 0xFF));
    payload.append(char(code & 0xFF));
    payload.append(reason.data(), reason.size());
    return payload;
}

bool isValidCloseCode(int code) {
    if (code >= 3000 && code <= 4999) {
        return true;
    }
    switch (code) {
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1007:
    case 1008:
    case 1009:
    case 1010:
    case 1011:
    case 1012:
    case 1013:
    case 1014:
        return true;
    default:
        return false;
    }
}

}  // namespace brimvale::websocket_frame
