#include "platform/crypto/base64.h"

#include <cstdint>

namespace brimvale {

namespace {

enum class Alphabet { Standard, Url };

// The 6-bit value of one character, or -1 when it is not in the alphabet ("=" included). Taken
// as a whole code unit, so no wide character can pass for the ASCII one in its low byte.
int sextet(char32_t c, Alphabet alphabet) {
    if (c >= U'A' && c <= U'Z') {
        return static_cast<int>(c - U'A');
    }
    if (c >= U'a' && c <= U'z') {
        return static_cast<int>(c - U'a') + 26;
    }
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0') + 52;
    }
    if (c == (alphabet == Alphabet::Standard ? U'+' : U'-')) {
        return 62;
    }
    if (c == (alphabet == Alphabet::Standard ? U'/' : U'_')) {
        return 63;
    }
    return -1;
}

char32_t codeUnit(char c) {
    return static_cast<unsigned char>(c);
}
char32_t codeUnit(QChar c) {
    return c.unicode();
}

template <typename Text>
std::optional<QByteArray> decodeStrict(const Text& text, Alphabet alphabet) {
    qsizetype length = text.size();
    if (alphabet == Alphabet::Standard) {
        if (length % 4 != 0) {
            return std::nullopt;
        }
        // At most two "=", and only at the end; a third one is caught below as a bad character.
        for (int i = 0; i < 2 && length > 0 && codeUnit(text[length - 1]) == U'='; ++i) {
            --length;
        }
    }
    if (length % 4 == 1) {
        return std::nullopt;
    }

    QByteArray decoded;
    decoded.reserve(length * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int value = sextet(codeUnit(text[i]), alphabet);
        if (value < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            decoded.append(static_cast<char>((bits >> bitCount) & 0xff));
        }
    }
    // The bits that fill the last character beyond the data; an encoder leaves them zero.
    if ((bits & ((1u << bitCount) - 1)) != 0) {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

QString Base64::encode(QByteArrayView data) {
    return QString::fromLatin1(QByteArray::fromRawData(data.data(), data.size()).toBase64());
}

std::optional<QByteArray> Base64::decode(QStringView text) {
    return decodeStrict(text, Alphabet::Standard);
}

std::optional<QByteArray> Base64::decode(QByteArrayView text) {
    return decodeStrict(text, Alphabet::Standard);
}

QString Base64::encodeUrl(QByteArrayView data) {
    return QString::fromLatin1(QByteArray::fromRawData(data.data(), data.size())
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> Base64::decodeUrl(QStringView text) {
    return decodeStrict(text, Alphabet::Url);
}

std::optional<QByteArray> Base64::decodeUrl(QByteArrayView text) {
    return decodeStrict(text, Alphabet::Url);
}

}  // namespace brimvale
