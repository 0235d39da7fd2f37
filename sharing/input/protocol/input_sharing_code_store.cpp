#include "sharing/input/protocol/input_sharing_code_store.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"

namespace brimvale {

InputSharingCodeStore::InputSharingCodeStore(std::shared_ptr<SecureDataStore> hostStorage,
                                             std::shared_ptr<SecureDataStore> peerStorage,
                                             std::function<void()> retryAccess)
    : hostStorage_(std::move(hostStorage)),
      peerStorage_(std::move(peerStorage)),
      retryAccess_(std::move(retryAccess)) {}

InputSharingCodeStore InputSharingCodeStore::system() {
    return InputSharingCodeStore(std::make_shared<KeychainDataStore>(credentialsKeychainService(), kHostAccount),
                                 std::make_shared<KeychainDataStore>(credentialsKeychainService(), kPeerAccount),
                                 [] { CredentialVault::shared().resetAccessFailure(); });
}

InputSharingCode InputSharingCodeStore::hostCode() {
    const std::optional<QByteArray> stored = hostStorage_->read();
    if (stored) {
        const auto code = InputSharingCode::parse(QString::fromUtf8(*stored));
        if (code && !code->isOlderForm()) {
            return *code;
        }
    }
    return newHostCode(std::nullopt);
}

InputSharingCode InputSharingCodeStore::newHostCode(const std::optional<InputSharingCode>& previous) {
    InputSharingCode code = InputSharingCode::generate();
    while (previous && code == *previous) {
        code = InputSharingCode::generate();
    }
    hostStorage_->write(code.bytes());
    return code;
}

std::map<QString, QString> InputSharingCodeStore::peerCodes() {
    const std::optional<QByteArray> stored = peerStorage_->read();
    if (!stored) {
        return {};
    }
    return json::read<std::map<QString, QString>>(json::parse(*stored), "");
}

std::optional<InputSharingCode> InputSharingCodeStore::peerCode(const QUuid& peer) {
    const auto codes = peerCodes();
    const auto found = codes.find(peerKey(peer));
    if (found == codes.end()) {
        return std::nullopt;
    }
    return InputSharingCode::parse(found->second);
}

void InputSharingCodeStore::rememberPeerCode(const InputSharingCode& code, const QUuid& peer) {
    auto codes = peerCodes();
    const QString key = peerKey(peer);
    const auto found = codes.find(key);
    if (found != codes.end() && found->second == code.text()) {
        return;
    }
    codes[key] = code.text();
    writePeerCodes(codes);
}

void InputSharingCodeStore::forgetPeerCode(const InputSharingCode& code, const QUuid& peer) {
    auto codes = peerCodes();
    const auto found = codes.find(peerKey(peer));
    if (found == codes.end() || found->second != code.text()) {
        return;
    }
    codes.erase(found);
    writePeerCodes(codes);
}

void InputSharingCodeStore::writePeerCodes(const std::map<QString, QString>& codes) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [identifier, text] : codes) {
        object[identifier.toStdString()] = text;
    }
    peerStorage_->write(json::dump(object));
}

void InputSharingCodeStore::retryAccess() {
    if (retryAccess_) {
        retryAccess_();
    }
}

QString InputSharingCodeStore::peerKey(const QUuid& peer) {
    return peer.toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace brimvale
