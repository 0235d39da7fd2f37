#pragma once

#include <QByteArray>

#include <cstdint>
#include <utility>

namespace brimvale {

// A valid EDID base block for vendor/product bytes 12 34 78 56 with a name and, when given, a
// serial.
inline QByteArray relayEdid(const QByteArray& name, const QByteArray& serial = {}) {
    QByteArray edid(128, '\0');
    edid.replace(0, 8, QByteArray::fromHex("00FFFFFFFFFFFF00"));
    edid.replace(8, 4, QByteArray::fromHex("12347856"));
    edid[18] = 1;
    edid[19] = 4;
    int offset = 54;
    for (const auto& [tag, text] : {std::pair{char(0xFC), name}, std::pair{char(0xFF), serial}}) {
        if (text.isEmpty()) {
            continue;
        }
        edid[offset + 3] = tag;
        edid.replace(offset + 5, 13, (text + "\n" + QByteArray(13, ' ')).left(13));
        offset += 18;
    }
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i) {
        sum += static_cast<unsigned char>(edid[i]);
    }
    edid[127] = static_cast<char>((256 - sum % 256) % 256);
    return edid;
}

// The DDC/CI reply to an input-source read: `result` 0 is a value, 1 unsupported.
inline QByteArray relayReply(std::uint8_t result, std::uint16_t value) {
    QByteArray reply = QByteArray::fromHex("6E8802") + char(result) + QByteArray::fromHex("6000001B") +
                       char(value >> 8) + char(value & 0xFF);
    char checksum = 0x50;
    for (const char byte : reply) {
        checksum ^= byte;
    }
    return reply + checksum + char(0);
}

}  // namespace brimvale
