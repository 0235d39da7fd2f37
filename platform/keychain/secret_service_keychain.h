#pragma once

#include "platform/keychain/keychain.h"

#include <cstdint>

namespace brimvale {

// The desktop's Secret Service (gnome-keyring, KWallet's bridge) reached through libsecret.
// Items use the schema "com.brimvale.GenericPassword" with the string attributes "service"
// and "account". Every call blocks and may come from any thread; see docs/keychain.md.
class SecretServiceKeychain : public Keychain {
public:
    ReadResult read(const QString& service, const QString& account) override;
    std::int32_t update(const QString& service, const QString& account, const QByteArray& data) override;
    std::int32_t add(const QString& service, const QString& account, const QString& label,
                     const QByteArray& data) override;
    std::int32_t remove(const QString& service, const QString& account) override;
};

}  // namespace brimvale
