#include "platform/auth/password_check.h"

#include <security/pam_appl.h>

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace brimvale {

namespace {

struct Conversation {
    const QByteArray* password;
};

// Answers the password prompts; anything else ends the conversation, which PAM reports as a
// failure, so an unexpected prompt can never let a check pass.
int converse(int count, const struct pam_message** messages, struct pam_response** responses, void* data) {
    if (count <= 0 || responses == nullptr || data == nullptr) {
        return PAM_CONV_ERR;
    }
    const auto* conversation = static_cast<const Conversation*>(data);
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (replies == nullptr) {
        return PAM_BUF_ERR;
    }
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
            case PAM_PROMPT_ECHO_OFF: {
                const QByteArray& password = *conversation->password;
                auto* copy = static_cast<char*>(std::malloc(static_cast<size_t>(password.size()) + 1));
                if (copy == nullptr) {
                    break;
                }
                std::memcpy(copy, password.constData(), static_cast<size_t>(password.size()));
                copy[password.size()] = '\0';
                replies[i].resp = copy;
                continue;
            }
            case PAM_ERROR_MSG:
            case PAM_TEXT_INFO:
                continue;
            default:
                break;
        }
        for (int j = 0; j < count; ++j) {
            if (replies[j].resp != nullptr) {
                OPENSSL_cleanse(replies[j].resp, std::strlen(replies[j].resp));
                std::free(replies[j].resp);
            }
        }
        std::free(replies);
        return PAM_CONV_ERR;
    }
    *responses = replies;
    return PAM_SUCCESS;
}

}  // namespace

PamPasswordCheck::PamPasswordCheck(QString service, std::optional<QString> configurationFolder)
    : service_(std::move(service)), folder_(std::move(configurationFolder)) {}

bool PamPasswordCheck::check(const QString& user, const QByteArray& password) {
    if (user.isEmpty() || password.contains('\0')) {
        return false;
    }
    Conversation conversation{&password};
    const struct pam_conv conv{&converse, &conversation};
    pam_handle_t* handle = nullptr;
    const QByteArray service = service_.toUtf8();
    const QByteArray name = user.toUtf8();
    const QByteArray folder = folder_ ? folder_->toUtf8() : QByteArray();
    int result = pam_start_confdir(service.constData(), name.constData(), &conv,
                                   folder_ ? folder.constData() : nullptr, &handle);
    if (result != PAM_SUCCESS) {
        if (handle != nullptr) {
            pam_end(handle, result);
        }
        return false;
    }
    result = pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    if (result == PAM_SUCCESS) {
        result = pam_acct_mgmt(handle, PAM_DISALLOW_NULL_AUTHTOK);
    }
    pam_end(handle, result);
    return result == PAM_SUCCESS;
}

std::chrono::seconds UnlockBackoff::waitBeforeNextCheck() const {
    if (failures_ < kFreeFailures) {
        return std::chrono::seconds(0);
    }
    std::chrono::seconds wait = kFirstWait;
    for (int i = kFreeFailures; i < failures_ && wait < kLongestWait; ++i) {
        wait *= 2;
    }
    return std::min(wait, kLongestWait);
}

}  // namespace brimvale
