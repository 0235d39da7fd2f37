#pragma once

#include "foundation/secure_storage/secure_data_store.h"
#include "sharing/input/protocol/input_sharing_code.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {

// This computer's pairing code and the remembered codes of other computers, each in a secure
// item. Every call reads the item afresh and passes the store's errors on unchanged. Main thread.
class InputSharingCodeStore {
public:
    static inline const QString kHostAccount = QStringLiteral("bluetooth-input-host-code");
    static inline const QString kPeerAccount = QStringLiteral("bluetooth-input-peer-codes");

    InputSharingCodeStore(std::shared_ptr<SecureDataStore> hostStorage, std::shared_ptr<SecureDataStore> peerStorage,
                          std::function<void()> retryAccess);
    // Over the credential vault's items of the two accounts.
    static InputSharingCodeStore system();

    // Creates and stores a code when none usable (or only an older-form one) is stored.
    InputSharingCode hostCode();
    // A stored code different from `previous`.
    InputSharingCode newHostCode(const std::optional<InputSharingCode>& previous);
    std::optional<InputSharingCode> peerCode(const QUuid& peer);
    // Throws when the stored record is not a JSON object of texts.
    std::map<QString, QString> peerCodes();
    void rememberPeerCode(const InputSharingCode& code, const QUuid& peer);
    // Forgets the code remembered for `peer` when it is `code` (one the other computer refused);
    // a code remembered since stays.
    void forgetPeerCode(const InputSharingCode& code, const QUuid& peer);
    void retryAccess();

    // The canonical upper-case form a peer is stored under.
    static QString peerKey(const QUuid& peer);

private:
    void writePeerCodes(const std::map<QString, QString>& codes);

    std::shared_ptr<SecureDataStore> hostStorage_;
    std::shared_ptr<SecureDataStore> peerStorage_;
    std::function<void()> retryAccess_;
};

}  // namespace brimvale
