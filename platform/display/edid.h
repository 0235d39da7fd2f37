#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// The 128-byte EDID base block of a monitor.
namespace Edid {

constexpr char kNameTag = static_cast<char>(0xFC);
constexpr char kSerialTag = static_cast<char>(0xFF);

// 128 bytes or more, the fixed header, and the base block's bytes summing to 0 modulo 256.
bool isValid(const QByteArray& edid);
// The text of the first display descriptor with `tag` whose text is not empty: 13 bytes cut at
// the first 0x00 or 0x0A, ASCII only, spaces and tabs trimmed.
std::optional<QString> descriptorText(const QByteArray& edid, char tag);
// The vendor and product codes as "VVVV-PPPP" (upper-case hexadecimal); empty for a short block.
QString modelKey(const QByteArray& edid);

}  // namespace Edid

}  // namespace brimvale
