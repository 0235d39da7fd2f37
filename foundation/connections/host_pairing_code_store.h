#pragma once

#include "foundation/secure_storage/secure_data_store.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// This computer's own six-digit code that controllers must enter to connect. The item holds the
// code's six ASCII digits and nothing else. Copies share their item.
class HostPairingCodeStore {
public:
    static inline const QString kItemName = QStringLiteral("host-pairing-code");

    // 64 random bits per call.
    using RandomSource = std::function<std::uint64_t()>;

    // The credentials item "host-pairing-code".
    HostPairingCodeStore();
    explicit HostPairingCodeStore(std::shared_ptr<SecureDataStore> storage);

    // A new code from the secure random source, never equal to `excluding`. Every code from
    // "000000" to "999999" is equally likely.
    static QString generateCode(const std::optional<QString>& excluding);
    // The same with the random bits taken from `random`, so the sampling can be checked.
    static QString generateCode(const std::optional<QString>& excluding, const RandomSource& random);

    // Stores and returns a new code that differs from `replacing`. When the write fails the
    // error is thrown and no code is returned: the caller keeps the code it had.
    QString regenerate(const std::optional<QString>& replacing);

    // The stored code, or nothing when there is no item or it does not hold exactly six ASCII
    // digits. Store errors are thrown.
    std::optional<QString> load();

private:
    std::shared_ptr<SecureDataStore> storage_;
};

}  // namespace brimvale
