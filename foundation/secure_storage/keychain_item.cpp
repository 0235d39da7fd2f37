/*
 * Wraps the raw keychain calls so that callers see a value, nothing, or a thrown
 * SecureStorageError. An absent item is an ordinary outcome in all three functions: read returns
 * nothing, write goes on to add, and remove is content.
 */
#include "foundation/secure_storage/keychain_item.h"

#include "foundation/secure_storage/secure_storage_error.h"
#include "platform/keychain/keychain_status.h"

namespace brimvale::keychain_item {

std::optional<QByteArray> read(Keychain& keychain, const QString& service, const QString& account) {
    const Keychain::ReadResult result = keychain.read(service, account);
    if (result.status == keychain_status::kItemNotFound) {
        return std::nullopt;
    }
    if (result.status != keychain_status::kSuccess) {
        throw SecureStorageError(result.status);
    }
    // A success that hands back no bytes is a broken store, not an absent item.
    if (!result.data) {
        throw SecureStorageError(keychain_status::kSuccess);
    }
    return result.data;
}

void write(Keychain& keychain, const QByteArray& data, const QString& service, const QString& account,
           const QString& label) {
    // Updating comes first, and kItemNotFound alone leads to the add. Another failure is thrown
    // with its own status, since an add would not answer it.
    const std::int32_t updated = keychain.update(service, account, data);
    if (updated == keychain_status::kSuccess) {
        return;
    }
    if (updated != keychain_status::kItemNotFound) {
        throw SecureStorageError(updated);
    }
    const std::int32_t added = keychain.add(service, account, label, data);
    if (added != keychain_status::kSuccess) {
        throw SecureStorageError(added);
    }
}

void remove(Keychain& keychain, const QString& service, const QString& account) {
    // kItemNotFound counts as done, so removing the same item twice does not throw.
    const std::int32_t status = keychain.remove(service, account);
    if (status != keychain_status::kSuccess && status != keychain_status::kItemNotFound) {
        throw SecureStorageError(status);
    }
}

}  // namespace brimvale::keychain_item
