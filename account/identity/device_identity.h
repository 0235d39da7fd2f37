#pragma once

#include "foundation/secure_storage/secure_data_store.h"
#include "platform/crypto/ed25519.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace brimvale {

// This computer's identity towards the account service and its peers: one Ed25519 key per
// installation, kept as its 32-byte seed in one secret item, and the texts derived from it.
class DeviceIdentity {
public:
    // The secret item of the key (of the credentials service).
    static QString itemName() { return QStringLiteral("internet-identity-v2"); }

    // The key item in the credential vault.
    static std::unique_ptr<SecureDataStore> defaultStore();

    // The stored key, or nothing when the item is empty. Throws the store's error, and
    // AccountAPIError "storage_unavailable" when the item holds anything but a 32-byte seed
    // (the item is left as it is).
    static std::optional<Ed25519::PrivateKey> load(SecureDataStore& store);

    // The stored key; when the item is empty, a new key written to it first (a failed write is
    // thrown and the new key is not used).
    static Ed25519::PrivateKey loadOrCreate(SecureDataStore& store);

    // Lower-case hex SHA-256 of the raw public key: 64 characters.
    static QString deviceID(const Ed25519::PublicKey& publicKey);
    static QString deviceID(QByteArrayView rawPublicKey);

    // Base64url of the raw public key, unpadded: 43 characters.
    static QString publicKeyText(const Ed25519::PublicKey& publicKey);

    // Base64url of the signature of `message`: 86 characters.
    static QString signatureText(const Ed25519::PrivateKey& key, QByteArrayView message);

    // Reads base64url as the service and peers write it, also accepting "=" padding and the
    // standard alphabet; nothing for text that does not decode.
    static std::optional<QByteArray> decodeBase64Url(QStringView text);

    // What this computer registers as: the platform it declares to the service and its peers,
    // the capabilities it declares, and its name (the host name, or "Mac" without one, cut to 80
    // characters).
    static QString platform() { return QStringLiteral("macos"); }
    static QString capabilities() { return QStringLiteral("controller,host"); }
    static QString registrationName();
    static QString registrationName(const QString& hostName);
};

}  // namespace brimvale
