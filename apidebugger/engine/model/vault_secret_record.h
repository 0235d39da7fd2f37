#pragma once

#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/secure_data_store.h"

#include <QString>

namespace brimvale {

// One named record of the credential vault, seen as a secret store of its own.
class VaultSecretRecord : public SecureDataStore {
public:
    VaultSecretRecord(CredentialVault& vault, QString name) : vault_(vault), name_(std::move(name)) {}

    std::optional<QByteArray> read() override { return vault_.data(name_); }
    void write(const QByteArray& data) override { vault_.setData(data, name_); }
    void remove() override { vault_.removeData(name_); }

private:
    CredentialVault& vault_;
    QString name_;
};

}  // namespace brimvale
