#include "platform/crypto/base64.h"

#include "platform/crypto/base64_groups.h"

#include <cstddef>

namespace brimvale {

namespace {

using base64_groups::Alphabet;

QByteArray encodeText(QByteArrayView data, Alphabet alphabet, bool pad) {
    const auto size = static_cast<std::size_t>(data.size());
    const std::size_t groups = size / 3;
    const std::size_t rest = size % 3;
    const std::size_t tail = rest == 0 ? 0 : (pad ? 4 : rest + 1);
    QByteArray text(static_cast<qsizetype>(groups * 4 + tail), Qt::Uninitialized);
    char* const out = text.data();
    base64_groups::encode(data.data(), groups, out, alphabet);
    if (rest == 0) {
        return text;
    }
    // The last one or two bytes, padded with zero bits (and "=" where the alphabet pads).
    char last[3] = {data[static_cast<qsizetype>(groups * 3)], 0, 0};
    if (rest == 2) {
        last[1] = data[static_cast<qsizetype>(groups * 3 + 1)];
    }
    char group[4];
    base64_groups::encodeOneByOne(last, 1, group, alphabet);
    char* const end = out + groups * 4;
    for (std::size_t i = 0; i < tail; ++i) {
        end[i] = i <= rest ? group[i] : '=';
    }
    return text;
}

// The code units of a text as bytes: every one from 0x80 up becomes a byte from 0x80 up or "?",
// none of which an alphabet holds, so no wide character can pass for the ASCII one in its low
// byte.
QByteArray narrowed(QStringView text) {
    return text.toLatin1();
}

// Strict: every byte string has exactly one accepted text.
std::optional<QByteArray> decodeStrict(QByteArrayView text, Alphabet alphabet) {
    qsizetype length = text.size();
    if (alphabet == Alphabet::standard) {
        if (length % 4 != 0) {
            return std::nullopt;
        }
        // At most two "=", and only at the end; a third one is caught below as a bad character.
        for (int i = 0; i < 2 && length > 0 && text[length - 1] == '='; ++i) {
            --length;
        }
    }
    if (length % 4 == 1) {
        return std::nullopt;
    }
    const auto groups = static_cast<std::size_t>(length / 4);
    const qsizetype tail = length % 4;
    QByteArray decoded(static_cast<qsizetype>(groups * 3) + (tail == 0 ? 0 : tail - 1), Qt::Uninitialized);
    char* const out = decoded.data();
    if (!base64_groups::decode(text.data(), groups, out, alphabet)) {
        return std::nullopt;
    }
    if (tail == 0) {
        return decoded;
    }
    // The last two or three characters, completed with "A" (sextet 0) into a group of their own.
    char group[4] = {'A', 'A', 'A', 'A'};
    for (qsizetype i = 0; i < tail; ++i) {
        group[i] = text[static_cast<qsizetype>(groups * 4) + i];
    }
    char bytes[3];
    if (!base64_groups::decodeOneByOne(group, 1, bytes, alphabet)) {
        return std::nullopt;
    }
    // Two characters carry one byte and 4 spare bits, three carry two bytes and 2 spare bits; an
    // encoder leaves the spare bits zero.
    if (bytes[tail - 1] != 0) {
        return std::nullopt;
    }
    char* const end = out + groups * 3;
    for (qsizetype i = 0; i + 1 < tail; ++i) {
        end[i] = bytes[i];
    }
    return decoded;
}

}  // namespace

QString Base64::encode(QByteArrayView data) {
    return QString::fromLatin1(encodeAscii(data));
}

QByteArray Base64::encodeAscii(QByteArrayView data) {
    return encodeText(data, Alphabet::standard, true);
}

std::optional<QByteArray> Base64::decode(QStringView text) {
    return decodeStrict(narrowed(text), Alphabet::standard);
}

std::optional<QByteArray> Base64::decode(QByteArrayView text) {
    return decodeStrict(text, Alphabet::standard);
}

QString Base64::encodeUrl(QByteArrayView data) {
    return QString::fromLatin1(encodeText(data, Alphabet::url, false));
}

std::optional<QByteArray> Base64::decodeUrl(QStringView text) {
    return decodeStrict(narrowed(text), Alphabet::url);
}

std::optional<QByteArray> Base64::decodeUrl(QByteArrayView text) {
    return decodeStrict(text, Alphabet::url);
}

}  // namespace brimvale
