#pragma once

#include "foundation/secure_storage/secure_data_store.h"
#include "platform/keychain/keychain.h"

#include <QString>

#include <memory>

namespace brimvale {

// A secure store that is always its own keychain item, whatever its service.
class SystemKeychainDataStore : public SecureDataStore {
public:
    SystemKeychainDataStore(QString service, QString account, QString label,
                            std::shared_ptr<Keychain> keychain = Keychain::system());

    std::optional<QByteArray> read() override;
    void write(const QByteArray& data) override;
    void remove() override;

    const QString& service() const { return service_; }
    const QString& account() const { return account_; }
    const QString& label() const { return label_; }
    // Used only when the item is added; an existing item keeps its label.
    void setLabel(QString label) { label_ = std::move(label); }

private:
    QString service_;
    QString account_;
    QString label_;
    std::shared_ptr<Keychain> keychain_;
};

}  // namespace brimvale
