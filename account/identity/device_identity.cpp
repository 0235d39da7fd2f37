/*
 * Keeps one Ed25519 key as a seed in a secret store and turns that key into the texts sent to
 * others. The load and create steps work on a store passed in by the caller, so the same path runs
 * over the keychain or over a store in memory. No key is cached here: each load reads the store
 * again, and the text methods work only from the key they are given.
 */
#include "account/identity/device_identity.h"

#include "account/api/account_api_error.h"
#include "core/text_measures.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "link/wire/base64_url_text.h"
#include "link/wire/device_identifier.h"
#include "platform/crypto/base64.h"

#include <QSysInfo>

namespace brimvale {

std::unique_ptr<SecureDataStore> DeviceIdentity::defaultStore() {
    return std::make_unique<KeychainDataStore>(credentialsKeychainService(), itemName());
}

std::optional<Ed25519::PrivateKey> DeviceIdentity::load(SecureDataStore& store) {
    const std::optional<QByteArray> seed = store.read();
    // An item that exists but has no bytes counts as missing, so loadOrCreate writes a new seed
    // into it.
    if (!seed || seed->isEmpty()) {
        return std::nullopt;
    }
    // A wrong size must not pass for an empty item, or loadOrCreate would replace the item with a
    // new identity.
    if (seed->size() != Ed25519::kKeySize) {
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
    return Ed25519::PrivateKey::fromSeed(*seed);
}

Ed25519::PrivateKey DeviceIdentity::loadOrCreate(SecureDataStore& store) {
    if (auto key = load(store)) {
        return std::move(*key);
    }
    Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    store.write(key.seed());
    return key;
}

QString DeviceIdentity::deviceID(const Ed25519::PublicKey& publicKey) {
    return deviceID(publicKey.raw());
}

QString DeviceIdentity::deviceID(QByteArrayView rawPublicKey) {
    return DeviceIdentifier::ofPublicKey(rawPublicKey);
}

QString DeviceIdentity::publicKeyText(const Ed25519::PublicKey& publicKey) {
    return Base64::encodeUrl(publicKey.raw());
}

QString DeviceIdentity::signatureText(const Ed25519::PrivateKey& key, QByteArrayView message) {
    return Base64::encodeUrl(key.sign(message));
}

std::optional<QByteArray> DeviceIdentity::decodeBase64Url(QStringView text) {
    return Base64UrlText::decode(text);
}

QString DeviceIdentity::registrationName() {
    return registrationName(QSysInfo::machineHostName());
}

QString DeviceIdentity::registrationName(const QString& hostName) {
    if (hostName.isEmpty()) {
        return QStringLiteral("Mac");
    }
    // Cutting by graphemes keeps a letter and its combining marks together at the 80 limit.
    return text::truncatedToGraphemes(hostName, 80);
}

}  // namespace brimvale
