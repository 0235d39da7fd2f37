/*
 * Makes the factory behind the credential items: each call opens a new KeychainDataStore for the
 * given name under one service.
 */
#include "foundation/account_data/secure_items.h"

#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"

namespace brimvale {

SecureItems credentialItems() {
    return [](const QString& name) -> std::unique_ptr<SecureDataStore> {
        return std::make_unique<KeychainDataStore>(credentialsKeychainService(), name);
    };
}

}  // namespace brimvale
