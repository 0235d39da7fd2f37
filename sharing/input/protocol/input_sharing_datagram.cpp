/*
 * Turns discovery datagrams into bytes and back. Encoding writes a fixed 22-byte head and, for an
 * answer, the instance, port and a length-prefixed name. Decoding checks sizes before it reads at
 * fixed offsets, then the service, the kind and finally the answer's fields, and returns nothing
 * at the first mismatch.
 */
#include "sharing/input/protocol/input_sharing_datagram.h"

#include <QStringDecoder>
#include <QtEndian>

namespace brimvale {

namespace {

const QByteArray kMagic = QByteArrayLiteral("BVIS");
constexpr char kVersion = 1;

}  // namespace

QByteArray InputSharingDatagram::nameBytes(const QString& name) {
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is converted as one unit, since neither half has a UTF-8 form of its
        // own.
        const qsizetype length = (name.at(i).isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QByteArray character = name.mid(i, length).toUtf8();
        // Stops at the first character that does not fit, so the result is a true prefix of the
        // name and its length fits the single length byte.
        if (bytes.size() + character.size() > kMaximumNameBytes) {
            break;
        }
        bytes += character;
        i += length;
    }
    return bytes;
}

QByteArray InputSharingDatagram::encoded() const {
    QByteArray bytes = kMagic;
    bytes.append(kVersion);
    bytes.append(static_cast<char>(kind));
    bytes += service.toRfc4122();
    if (kind == Kind::answer) {
        bytes += instance.toRfc4122();
        char portBytes[2];
        qToBigEndian(port, portBytes);
        bytes.append(portBytes, 2);
        const QByteArray name8 = nameBytes(name);
        bytes.append(static_cast<char>(name8.size()));
        bytes += name8;
    }
    return bytes;
}

std::optional<InputSharingDatagram> InputSharingDatagram::decode(QByteArrayView bytes, const QUuid& expectedService) {
    if (bytes.size() < kQuerySize || bytes.size() > kMaximumSize || bytes.first(4) != kMagic ||
        bytes.at(4) != kVersion) {
        return std::nullopt;
    }
    InputSharingDatagram datagram;
    const auto kind = static_cast<std::uint8_t>(bytes.at(5));
    datagram.service = QUuid::fromRfc4122(bytes.sliced(6, 16));
    if (datagram.service != expectedService) {
        return std::nullopt;
    }
    if (kind == static_cast<std::uint8_t>(Kind::query)) {
        if (bytes.size() != kQuerySize) {
            return std::nullopt;
        }
        datagram.kind = Kind::query;
        return datagram;
    }
    // An answer needs 16 + 2 + 1 = 19 bytes after the head, 41 in all, before the reads at offsets
    // 22, 38 and 40. An empty name is allowed.
    if (kind != static_cast<std::uint8_t>(Kind::answer) || bytes.size() < kQuerySize + 19) {
        return std::nullopt;
    }
    datagram.kind = Kind::answer;
    datagram.instance = QUuid::fromRfc4122(bytes.sliced(22, 16));
    datagram.port = qFromBigEndian<std::uint16_t>(bytes.data() + 38);
    const auto nameLength = static_cast<std::uint8_t>(bytes.at(40));
    // The total must match the stated name length exactly: a 4-byte name means 45 bytes, no more
    // and no fewer.
    if (datagram.instance.isNull() || datagram.port == 0 || nameLength > kMaximumNameBytes ||
        bytes.size() != kQuerySize + 19 + nameLength) {
        return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end an error instead of holding it for a later
    // call. The error flag is only meaningful after the assignment below has run the conversion.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    datagram.name = utf8.decode(bytes.sliced(41, nameLength));
    if (utf8.hasError()) {
        return std::nullopt;
    }
    for (const QChar c : datagram.name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            return std::nullopt;
        }
    }
    return datagram;
}

}  // namespace brimvale
