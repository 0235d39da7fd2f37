#pragma once

#include "foundation/secure_storage/secure_data_store.h"
#include "platform/keychain/keychain.h"

#include <QString>

#include <memory>

namespace brimvale {

class CredentialVault;

// The secure store feature code uses. Items of the credentials service become records of the
// credential vault, named by the account; items of any other service are their own keychain
// items, labelled "Brimvale".
class KeychainDataStore : public SecureDataStore {
public:
    KeychainDataStore(QString service, QString account);
    // For tests: the vault and keychain to use instead of the process-wide ones.
    KeychainDataStore(QString service, QString account, CredentialVault& vault,
                      std::shared_ptr<Keychain> keychain);

    std::optional<QByteArray> read() override;
    void write(const QByteArray& data) override;
    void remove() override;

    const QString& service() const { return service_; }
    const QString& account() const { return account_; }

private:
    bool routedToVault() const;
    CredentialVault& vault() const;
    Keychain& keychain() const;

    QString service_;
    QString account_;
    CredentialVault* vault_ = nullptr;
    std::shared_ptr<Keychain> keychain_;
};

}  // namespace brimvale
