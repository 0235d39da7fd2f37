#include "foundation/connections/local_device_identifier.h"

#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"

#include <QUuid>

#include <exception>

namespace brimvale {

QString LocalDeviceIdentifier::loadOrCreate(SecureDataStore& storage) {
    try {
        if (const std::optional<QByteArray> stored = storage.read()) {
            const QString text = QString::fromUtf8(*stored);
            if (!QUuid::fromString(text).isNull() && text.size() == 36) {
                return text;
            }
        }
    } catch (const std::exception&) {
        // An unreadable item is replaced like a missing one.
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    try {
        storage.write(made.toUtf8());
    } catch (const std::exception&) {
    }
    return made;
}

QString LocalDeviceIdentifier::shared() {
    static const QString identifier = [] {
        KeychainDataStore storage(credentialsKeychainService(), kItemName);
        return loadOrCreate(storage);
    }();
    return identifier;
}

}  // namespace brimvale
