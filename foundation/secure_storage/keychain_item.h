#pragma once

#include "platform/keychain/keychain.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// The read, write and delete procedures on one generic-password item, turning keychain
// statuses into SecureStorageError. Shared by every store that talks to the keychain itself.
namespace keychain_item {

std::optional<QByteArray> read(Keychain& keychain, const QString& service, const QString& account);
// Updates the item's data; only when there is no item is one added, with the label.
void write(Keychain& keychain, const QByteArray& data, const QString& service, const QString& account,
           const QString& label);
void remove(Keychain& keychain, const QString& service, const QString& account);

}  // namespace keychain_item
}  // namespace brimvale
