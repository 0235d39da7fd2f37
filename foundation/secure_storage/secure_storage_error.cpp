/*
 * Formats the status into the message and keeps it for status().
 */
#include "foundation/secure_storage/secure_storage_error.h"

namespace brimvale {

SecureStorageError::SecureStorageError(std::int32_t status)
    : Error(QStringLiteral("Could not access the system keychain (%1).").arg(status)), status_(status) {}

}  // namespace brimvale
