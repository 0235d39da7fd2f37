#include "link/wire/device_identifier.h"

#include "link/wire/base64_url_text.h"
#include "platform/crypto/sha256.h"

namespace brimvale {

QString DeviceIdentifier::ofPublicKey(QByteArrayView publicKey) {
    return QString::fromLatin1(Sha256::hash(publicKey).toHex());
}

std::optional<QString> DeviceIdentifier::ofEncodedPublicKey(QStringView encodedKey) {
    const std::optional<QByteArray> key = Base64UrlText::decode(encodedKey);
    if (!key) {
        return std::nullopt;
    }
    return ofPublicKey(*key);
}

}  // namespace brimvale
