#include "sharing/assistant/png_images.h"

#include <QtEndian>

namespace brimvale {

std::optional<int> pngImageCount(const QByteArray& file) {
    static const QByteArray signature = QByteArray::fromHex("89504E470D0A1A0A");
    if (!file.startsWith(signature)) {
        return std::nullopt;
    }
    qsizetype at = signature.size();
    while (at + 8 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        if (length > static_cast<quint32>(file.size()) || at + 12 + static_cast<qsizetype>(length) > file.size()) {
            return std::nullopt;
        }
        if (type == "acTL" && length >= 4) {
            return static_cast<int>(qFromBigEndian<quint32>(file.constData() + at + 8));
        }
        if (type == "IDAT" || type == "IEND") {
            return 1;
        }
        at += 12 + static_cast<qsizetype>(length);
    }
    return std::nullopt;
}

}  // namespace brimvale
