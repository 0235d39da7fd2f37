/*
 * Takes what the application needs from a monitor's raw EDID bytes: whether the base block is
 * intact, the text of a descriptor, and a key for the model. The functions share no state and
 * don't call one another. The two readers check only the length they need, so a caller that wants
 * an intact block calls isValid first.
 */
#include "platform/display/edid.h"

#include <array>

namespace brimvale::Edid {

namespace {

constexpr std::array<unsigned char, 8> kHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr int kBlockSize = 128;

// Plain char may be signed; the cast keeps 0xFF at 255 in the header comparison, the sum and the
// shifts.
unsigned char byteAt(const QByteArray& edid, int offset) {
    return static_cast<unsigned char>(edid[offset]);
}

}  // namespace

bool isValid(const QByteArray& edid) {
    if (edid.size() < kBlockSize) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(kHeader.size()); ++i) {
        if (byteAt(edid, i) != kHeader[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    unsigned sum = 0;
    for (int i = 0; i < kBlockSize; ++i) {
        sum += byteAt(edid, i);
    }
    return sum % 256 == 0;
}

std::optional<QString> descriptorText(const QByteArray& edid, char tag) {
    if (edid.size() < kBlockSize) {
        return std::nullopt;
    }
    for (const int offset : {54, 72, 90, 108}) {
        if (edid[offset] != 0 || edid[offset + 1] != 0 || edid[offset + 2] != 0 || edid[offset + 3] != tag) {
            continue;
        }
        // The last descriptor's text ends at 108 + 5 + 13 = 126, inside the 128 bytes checked
        // above.
        QByteArray text = edid.mid(offset + 5, 13);
        const qsizetype end = [&] {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == 0x00 || text[i] == 0x0A) {
                    return i;
                }
            }
            return text.size();
        }();
        text.truncate(end);
        bool ascii = true;
        for (const char c : text) {
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        }
        // A descriptor with other bytes is passed over whole, and a later one with the same tag
        // can still answer.
        if (!ascii) {
            continue;
        }
        qsizetype first = 0;
        qsizetype last = text.size();
        while (first < last && (text[first] == ' ' || text[first] == '\t')) {
            ++first;
        }
        while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) {
            --last;
        }
        if (last > first) {
            return QString::fromLatin1(text.mid(first, last - first));
        }
    }
    return std::nullopt;
}

QString modelKey(const QByteArray& edid) {
    if (edid.size() < 12) {
        return {};
    }
    // The vendor is stored high byte first, the product low byte first: bytes 8 to 11 of 10 AC 34
    // 12 give "10AC-1234".
    const unsigned vendor = (unsigned{byteAt(edid, 8)} << 8) | byteAt(edid, 9);
    const unsigned product = (unsigned{byteAt(edid, 11)} << 8) | byteAt(edid, 10);
    return QStringLiteral("%1-%2")
        .arg(vendor, 4, 16, QLatin1Char('0'))
        .arg(product, 4, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace brimvale::Edid
