#include "platform/keychain/secret_service_keychain.h"

#include "platform/keychain/keychain_status.h"

namespace brimvale {

// Placeholder bodies so that callers link while the libsecret calls are written.
Keychain::ReadResult SecretServiceKeychain::read(const QString&, const QString&) {
    return {keychain_status::kNotAvailable, std::nullopt};
}

std::int32_t SecretServiceKeychain::update(const QString&, const QString&, const QByteArray&) {
    return keychain_status::kNotAvailable;
}

std::int32_t SecretServiceKeychain::add(const QString&, const QString&, const QString&, const QByteArray&) {
    return keychain_status::kNotAvailable;
}

std::int32_t SecretServiceKeychain::remove(const QString&, const QString&) {
    return keychain_status::kNotAvailable;
}

std::shared_ptr<Keychain> Keychain::system() {
    // A function-local static is initialised once even when several threads race here.
    static const std::shared_ptr<Keychain> instance = std::make_shared<SecretServiceKeychain>();
    return instance;
}

}  // namespace brimvale
