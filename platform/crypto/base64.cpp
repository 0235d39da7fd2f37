#include "platform/crypto/base64.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace brimvale {

namespace {

enum class Alphabet { Standard, Url };

// The 6-bit value of each byte, or -1 for one outside the alphabet ("=" included).
struct SextetTable {
    std::array<std::int8_t, 256> values{};

    explicit constexpr SextetTable(Alphabet alphabet) {
        for (auto& value : values) {
            value = -1;
        }
        for (int i = 0; i < 26; ++i) {
            values[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(i);
            values[static_cast<std::size_t>('a' + i)] = static_cast<std::int8_t>(26 + i);
        }
        for (int i = 0; i < 10; ++i) {
            values[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(52 + i);
        }
        values[static_cast<std::size_t>(alphabet == Alphabet::Standard ? '+' : '-')] = 62;
        values[static_cast<std::size_t>(alphabet == Alphabet::Standard ? '/' : '_')] = 63;
    }
};

constexpr SextetTable kStandardSextets(Alphabet::Standard);
constexpr SextetTable kUrlSextets(Alphabet::Url);

char32_t codeUnit(char c) {
    return static_cast<unsigned char>(c);
}
char32_t codeUnit(QChar c) {
    return c.unicode();
}

// The 6-bit value of one code unit, or -1. Taken as a whole code unit, so no wide character can
// pass for the ASCII one in its low byte.
int sextet(char32_t c, const SextetTable& table) {
    return c < 256 ? table.values[c] : -1;
}

// A file chunk's 43,692 characters are decoded for every chunk received, so whole groups go
// four characters to three bytes straight into the result, not byte by byte.
template <typename Text>
std::optional<QByteArray> decodeStrict(const Text& text, Alphabet alphabet) {
    const SextetTable& table = alphabet == Alphabet::Standard ? kStandardSextets : kUrlSextets;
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

    const qsizetype groups = length / 4;
    const qsizetype tail = length % 4;
    QByteArray decoded(groups * 3 + (tail == 0 ? 0 : tail - 1), Qt::Uninitialized);
    char* out = decoded.data();
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype at = g * 4;
        const int a = sextet(codeUnit(text[at]), table);
        const int b = sextet(codeUnit(text[at + 1]), table);
        const int c = sextet(codeUnit(text[at + 2]), table);
        const int d = sextet(codeUnit(text[at + 3]), table);
        if ((a | b | c | d) < 0) {
            return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
        *out++ = static_cast<char>(bits >> 16);
        *out++ = static_cast<char>((bits >> 8) & 0xff);
        *out++ = static_cast<char>(bits & 0xff);
    }
    if (tail == 0) {
        return decoded;
    }
    std::uint32_t bits = 0;
    for (qsizetype i = groups * 4; i < length; ++i) {
        const int value = sextet(codeUnit(text[i]), table);
        if (value < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
    }
    // Two characters carry one byte and 4 spare bits, three carry two bytes and 2 spare bits; an
    // encoder leaves the spare bits zero.
    const int spare = tail == 2 ? 4 : 2;
    if ((bits & ((1u << spare) - 1)) != 0) {
        return std::nullopt;
    }
    bits >>= spare;
    if (tail == 3) {
        *out++ = static_cast<char>(bits >> 8);
    }
    *out = static_cast<char>(bits & 0xff);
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
