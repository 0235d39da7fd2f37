#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// HMAC over SHA-256 (RFC 2104). Keys of any length are accepted; longer than 64 bytes they are
// hashed first, as the construction prescribes.
class HmacSha256 {
public:
    static constexpr qsizetype kCodeSize = 32;

    static QByteArray authenticationCode(QByteArrayView key, QByteArrayView message);

    // Compares in constant time, so how long a rejection takes tells a forger nothing. A code of
    // any other length than kCodeSize is simply invalid.
    static bool isValidAuthenticationCode(QByteArrayView code, QByteArrayView key, QByteArrayView message);
};

}  // namespace brimvale
