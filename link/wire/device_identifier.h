#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace brimvale {

// A device is known to its peers and to the account service by the 64 lower-case hexadecimal
// digits of the SHA-256 of its 32-byte signing public key. Identifiers are compared as exact
// text, so only this lower-case form ever matches.
class DeviceIdentifier {
public:
    static QString ofPublicKey(QByteArrayView publicKey);

    // For a key as it travels (base64url text, either alphabet); nothing when it does not decode.
    // The key's length is not checked: a key of the wrong size just gives another identifier.
    static std::optional<QString> ofEncodedPublicKey(QStringView encodedKey);
};

}  // namespace brimvale
