/*
 * Sends each read, write and removal either to the credential vault or directly to a keychain
 * item. The service text alone decides, and it is compared again on every call. In the vault the
 * account serves as the record name.
 */
#include "foundation/secure_storage/keychain_data_store.h"

#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_item.h"
#include "foundation/secure_storage/credential_vault.h"

#include <utility>

namespace brimvale {

namespace {
const QString kLabel = QStringLiteral("Brimvale");
}

KeychainDataStore::KeychainDataStore(QString service, QString account)
    : service_(std::move(service)), account_(std::move(account)) {
    // For the credentials service keychain_ stays empty, so keychain() may be used only after
    // routedToVault() has returned false.
    if (!routedToVault()) {
        keychain_ = Keychain::system();
    }
}

// The vault is held by plain pointer and must outlive this store, while the keychain is shared.
KeychainDataStore::KeychainDataStore(QString service, QString account, CredentialVault& vault,
                                     std::shared_ptr<Keychain> keychain)
    : service_(std::move(service)),
      account_(std::move(account)),
      vault_(&vault),
      keychain_(std::move(keychain)) {}

std::optional<QByteArray> KeychainDataStore::read() {
    if (routedToVault()) {
        return vault().data(account_);
    }
    return keychain_item::read(keychain(), service_, account_);
}

void KeychainDataStore::write(const QByteArray& data) {
    if (routedToVault()) {
        vault().setData(data, account_);
        return;
    }
    keychain_item::write(keychain(), data, service_, account_, kLabel);
}

void KeychainDataStore::remove() {
    if (routedToVault()) {
        vault().removeData(account_);
        return;
    }
    keychain_item::remove(keychain(), service_, account_);
}

bool KeychainDataStore::routedToVault() const {
    return service_ == credentialsKeychainService();
}

// Without a given vault, the process-wide one is looked up on use.
CredentialVault& KeychainDataStore::vault() const {
    return vault_ != nullptr ? *vault_ : CredentialVault::shared();
}

Keychain& KeychainDataStore::keychain() const {
    return *keychain_;
}

}  // namespace brimvale
