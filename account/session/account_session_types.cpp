/*
 * Converts the session record to and from JSON, reads the service's replies into plain structs,
 * and supplies nonces, digest text and the order of the device list. The JSON library finds the
 * to_json and from_json overloads by argument type, so they have to stay in the namespace of their
 * structs. The two functions for the session record share their keys and their date form and must
 * change together. The device order compares a group number first and falls back on a hand-written
 * name comparison.
 */
#include "account/session/account_session_types.h"

#include "core/dates.h"
#include "core/json_dates.h"
#include "core/json_reader.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/secure_random.h"

namespace brimvale {

void to_json(nlohmann::json& value, const AccountSessionRecord& record) {
    // Starts from a fresh object, so anything `value` held before is dropped.
    value = nlohmann::json::object();
    value["tokens"] = record.tokens;
    value["accessExpiresAt"] = dates::toReferenceSeconds(record.accessExpiresAt);
    value["email"] = record.email;
    value["logoutPending"] = record.logoutPending;
    // An unset optional leaves no key at all, rather than a null; from_json reads the same two
    // keys as optional.
    if (record.loginMethod) {
        value["loginMethod"] = *record.loginMethod;
    }
    if (record.refreshRequestID) {
        value["refreshRequestID"] = *record.refreshRequestID;
    }
}

// Members are assigned one after another, so an exception partway leaves the earlier ones already
// replaced. Read into a new record if the old one must survive a failure.
void from_json(const nlohmann::json& value, AccountSessionRecord& record) {
    json::requireObject(value, "");
    record.tokens = json::required<AccountTokens>(value, "tokens");
    record.accessExpiresAt =
        json::readReferenceDate(json::requiredMember(value, "accessExpiresAt"), "accessExpiresAt");
    record.email = json::required<QString>(value, "email");
    record.logoutPending = json::required<bool>(value, "logoutPending");
    record.loginMethod = json::optional<QString>(value, "loginMethod");
    record.refreshRequestID = json::optional<QString>(value, "refreshRequestID");
}

void from_json(const nlohmann::json& value, AccountDeviceChallenge& challenge) {
    json::requireObject(value, "");
    challenge.challengeId = json::required<QString>(value, "challengeId");
    challenge.deviceId = json::required<QString>(value, "deviceId");
    challenge.signingText = json::required<QString>(value, "signingText");
}

void from_json(const nlohmann::json& value, AccountProfile& profile) {
    json::requireObject(value, "");
    profile.user = json::optional<AccountTokens::User>(value, "user");
}

void from_json(const nlohmann::json& value, AccountDeviceList& list) {
    json::requireObject(value, "");
    list.devices = json::required<std::vector<AccountDevice>>(value, "devices");
    list.user = json::optional<AccountTokens::User>(value, "user");
}

void from_json(const nlohmann::json& value, AccountEmpty&) {
    // A reply without data members may still come as an empty object or as null.
    if (!value.is_null()) {
        json::requireObject(value, "");
    }
}

void from_json(const nlohmann::json& value, AccountEmailCodeReply& reply) {
    json::requireObject(value, "");
    reply.challengeId = json::required<QString>(value, "challengeId");
    reply.resendAfter = json::required<double>(value, "resendAfter");
    reply.expiresIn = json::required<double>(value, "expiresIn");
}

void from_json(const nlohmann::json& value, AccountFeedbackReceipt& receipt) {
    json::requireObject(value, "");
    receipt.submitted = json::required<bool>(value, "submitted");
}

QString makeAccountNonce() {
    // 32 bytes become 43 characters: ten groups of three bytes give 40, the last two bytes give 3.
    return Base64::encodeUrl(SecureRandom::bytes(32));
}

std::vector<QString> sha256DigestHexPairs(const QByteArray& digest) {
    std::vector<QString> pairs;
    pairs.reserve(static_cast<std::size_t>(digest.size()));
    for (const char byte : digest) {
        // Each byte is encoded by itself, so a leading zero is kept: 0x0a gives "0a". An empty
        // digest gives an empty list.
        pairs.push_back(QString::fromLatin1(QByteArray(1, byte).toHex()));
    }
    return pairs;
}

namespace {
// The lower number is listed first. The current device is tested before anything else, so it gets
// 2 even when it is an online Mac. The platform texts are matched with regard to case.
int deviceGroup(const AccountDevice& device) {
    if (device.isCurrent) {
        return 2;
    }
    const bool reachableComputer = device.online && (device.platform == QStringLiteral("macos") ||
                                                     device.platform == QStringLiteral("windows"));
    return reachableComputer ? 0 : 1;
}
// Like a file manager: digit runs compare as numbers ("item 2" before "item 10"), the rest
// without regard to letter case. Done by hand: the system collator has no numeric mode in the
// C locale tests and services run under.
int compareNames(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            // Leading zeros don't count towards the value, but one digit has to stay: "007"
            // becomes "7" and "000" becomes "0".
            while (runA.size() > 1 && runA.front() == QLatin1Char('0')) {
                runA = runA.mid(1);
            }
            while (runB.size() > 1 && runB.front() == QLatin1Char('0')) {
                runB = runB.mid(1);
            }
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a run of any length
            // can't overflow.
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order;
            }
            i = endA;
            j = endB;
            continue;
        }
        const int order = QString::compare(QString(a[i]), QString(b[j]), Qt::CaseInsensitive);
        if (order != 0) {
            return order;
        }
        ++i;
        ++j;
    }
    // One name is the beginning of the other, and the shorter goes first: "Mac" before "Mac 2".
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    // Both names are used up, yet they can still differ in leading zeros. This puts "item 07"
    // before "item 7"; names that differ only in letter case give 0.
    return QString::compare(a, b, Qt::CaseInsensitive);
}
}  // namespace

// A strict ordering, as the standard sort algorithms require: devices of one group whose names
// differ only in letter case are equivalent, and neither sorts before the other.
bool deviceSortsBefore(const AccountDevice& a, const AccountDevice& b) {
    const int groupA = deviceGroup(a);
    const int groupB = deviceGroup(b);
    if (groupA != groupB) {
        return groupA < groupB;
    }
    return compareNames(a.name, b.name) < 0;
}

}  // namespace brimvale
