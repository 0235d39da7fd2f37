/*
 * Binds one service, account and label to a shared Keychain and passes each operation with them to
 * the keychain_item functions, where statuses are judged and errors thrown.
 */
#include "foundation/secure_storage/system_keychain_data_store.h"

#include "foundation/secure_storage/keychain_item.h"

#include <utility>

namespace brimvale {

SystemKeychainDataStore::SystemKeychainDataStore(QString service, QString account, QString label,
                                                 std::shared_ptr<Keychain> keychain)
    : service_(std::move(service)),
      account_(std::move(account)),
      label_(std::move(label)),
      keychain_(std::move(keychain)) {}

std::optional<QByteArray> SystemKeychainDataStore::read() {
    return keychain_item::read(*keychain_, service_, account_);
}

void SystemKeychainDataStore::write(const QByteArray& data) {
    // label_ is read at each write, so setLabel() still counts until the item is first added.
    keychain_item::write(*keychain_, data, service_, account_, label_);
}

void SystemKeychainDataStore::remove() {
    keychain_item::remove(*keychain_, service_, account_);
}

}  // namespace brimvale
