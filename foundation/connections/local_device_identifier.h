#pragma once

#include "foundation/secure_storage/secure_data_store.h"

#include <QString>

#include <memory>

namespace brimvale {

// This installation's device identifier: a UUID in canonical upper-case text, kept in the
// credentials item "device-id-v1". It is the `deviceID` of this device in the controller's
// "hello" and the host's "welcome".
class LocalDeviceIdentifier {
public:
    static inline const QString kItemName = QStringLiteral("device-id-v1");

    // The process-wide identifier over the credential vault, read or made on first use.
    static QString shared();

    // The stored identifier when it is a UUID text (returned as stored); otherwise a new one,
    // written back (a failed write is ignored: the identifier still holds for this process).
    static QString loadOrCreate(SecureDataStore& storage);
};

}  // namespace brimvale
