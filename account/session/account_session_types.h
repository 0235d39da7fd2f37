#pragma once

#include "account/models/account_device.h"
#include "account/models/account_tokens.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// The session record as stored per environment: camelCase keys, dates as seconds since
// 2001-01-01, absent optionals left out.
struct AccountSessionRecord {
    AccountTokens tokens;
    QDateTime accessExpiresAt;
    QString email;
    bool logoutPending = false;
    // "apple" or "google"; none after an e-mail code sign-in.
    std::optional<QString> loginMethod;
    // The renewal still in progress, repeated with the same id until it is answered.
    std::optional<QString> refreshRequestID;

    friend bool operator==(const AccountSessionRecord&, const AccountSessionRecord&) = default;
};

// A pending e-mail code: the nonce is sent again with the code.
struct AccountEmailChallenge {
    QString id;
    QString nonce;
    QString email;
    QDateTime resendAt;
    QDateTime expiresAt;

    friend bool operator==(const AccountEmailChallenge&, const AccountEmailChallenge&) = default;
};

// Replies of the session's calls, read after the service's keys were turned into camelCase.
struct AccountDeviceChallenge {
    QString challengeId;
    QString deviceId;
    QString signingText;
};

struct AccountProfile {
    std::optional<AccountTokens::User> user;
};

struct AccountDeviceList {
    std::vector<AccountDevice> devices;
    std::optional<AccountTokens::User> user;
};

struct AccountEmpty {};

struct AccountEmailCodeReply {
    QString challengeId;
    double resendAfter = 0;
    double expiresIn = 0;
};

struct AccountFeedbackReceipt {
    bool submitted = false;
};

void to_json(nlohmann::json& value, const AccountSessionRecord& record);
void from_json(const nlohmann::json& value, AccountSessionRecord& record);
void from_json(const nlohmann::json& value, AccountDeviceChallenge& challenge);
void from_json(const nlohmann::json& value, AccountProfile& profile);
void from_json(const nlohmann::json& value, AccountDeviceList& list);
void from_json(const nlohmann::json& value, AccountEmpty& empty);
void from_json(const nlohmann::json& value, AccountEmailCodeReply& reply);
void from_json(const nlohmann::json& value, AccountFeedbackReceipt& receipt);

// 32 random bytes in unpadded base64url: the nonces and request ids the session sends.
QString makeAccountNonce();

// The 32 two-digit lower-case hexadecimal texts of a SHA-256 digest, in byte order.
std::vector<QString> sha256DigestHexPairs(const QByteArray& digest);

// Whether `a` is listed before `b`: reachable Macs and Windows computers first, then the other
// devices, this one last; by name within a group, digit runs compared as numbers.
bool deviceSortsBefore(const AccountDevice& a, const AccountDevice& b);

}  // namespace brimvale
