#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace brimvale {

// Base64 (RFC 4648 section 4: "+" and "/", padded with "=") and base64url (section 5: "-" and
// "_", never padded).
//
// Decoding is strict and returns std::nullopt, never an exception, for any text the matching
// encoder would not have produced: a character outside the alphabet (whitespace and line breaks
// included), padding that is missing, extra or not at the very end, padding in base64url, a
// length no encoding has, or leftover bits in the last character that are not zero. So every
// byte string has exactly one accepted text.
class Base64 {
public:
    static QString encode(QByteArrayView data);
    // The same text as its ASCII bytes, for callers that write it on as bytes.
    static QByteArray encodeAscii(QByteArrayView data);
    static std::optional<QByteArray> decode(QStringView text);
    static std::optional<QByteArray> decode(QByteArrayView text);

    static QString encodeUrl(QByteArrayView data);
    static std::optional<QByteArray> decodeUrl(QStringView text);
    static std::optional<QByteArray> decodeUrl(QByteArrayView text);
};

}  // namespace brimvale
