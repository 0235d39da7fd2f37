/*
 * Limits how often wrong host codes may be tried within a sliding time window, both for one peer
 * and for a whole scope. Failure times are kept in secure storage as a JSON object of key to list
 * of seconds, and each call loads them again, so the counts outlast the process. Callers ask for
 * permission before an attempt and report a wrong code afterwards; asking alone counts nothing.
 */
#include "link/authorization/host_code_attempt_limiter.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"

#include <QLoggingCategory>

#include <algorithm>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcAttemptLimiter, "brimvale.HostCodeAttempts")

}  // namespace
namespace {

QString peerKey(const QString& scope, const QString& peer) {
    return scope + u'/' + peer;
}

QString accountKey(const QString& scope) {
    return scope + QStringLiteral("/all");
}

// Only failures strictly later than the cut-off count.
int countAfter(const std::map<QString, std::vector<double>>& attempts, const QString& key, double cutoff) {
    // A key without recorded failures counts as zero.
    const auto it = attempts.find(key);
    if (it == attempts.end()) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [cutoff](double time) { return time > cutoff; }));
}

}  // namespace

HostCodeAttemptLimiter::HostCodeAttemptLimiter(std::shared_ptr<SecureDataStore> storage, Clock now,
                                               std::shared_ptr<SecureDataStore> setAside)
    : storage_(std::move(storage)), now_(std::move(now)), setAside_(std::move(setAside)) {}

QString HostCodeAttemptLimiter::storageAccount(const QString& environmentName) {
    // The environment's name is part of the account, so each environment keeps its own counts.
    return QStringLiteral("host-code-attempts-v1-") + environmentName;
}

std::shared_ptr<SecureDataStore> HostCodeAttemptLimiter::setAsideStorageFor(const QString& environmentName) {
    // A separate entry in the same service, so setting a record aside does not overwrite the live
    // one.
    return std::make_shared<KeychainDataStore>(credentialsKeychainService(),
                                               QStringLiteral("corrupt-") + storageAccount(environmentName));
}

std::shared_ptr<SecureDataStore> HostCodeAttemptLimiter::storageFor(const QString& environmentName) {
    return std::make_shared<KeychainDataStore>(credentialsKeychainService(), storageAccount(environmentName));
}

bool HostCodeAttemptLimiter::allowsAttempt(const QString& scope, const QString& peer) {
    const Attempts attempts = loadAttempts();
    const double cutoff = nowSeconds() - kWindowSeconds;
    // Reaching the limit is enough to refuse: as many failures as the limit allows block the next
    // attempt until the oldest passes out of the window. The scope's total is checked as well, so
    // spreading attempts over several peers does not avoid it.
    if (countAfter(attempts, peerKey(scope, peer), cutoff) >= kPerControllerLimit) {
        return false;
    }
    return countAfter(attempts, accountKey(scope), cutoff) < kPerAccountLimit;
}

void HostCodeAttemptLimiter::recordFailure(const QString& scope, const QString& peer) {
    Attempts attempts = loadAttempts();
    const double now = nowSeconds();
    const double cutoff = now - kWindowSeconds;
    // Expired times are removed for every key, not just the two written below, and emptied keys go
    // too, so the record does not grow with peers long gone. The comparison is the exact opposite
    // of the one used for counting, so no time that still counts is dropped.
    for (auto it = attempts.begin(); it != attempts.end();) {
        std::erase_if(it->second, [cutoff](double time) { return time <= cutoff; });
        it = it->second.empty() ? attempts.erase(it) : std::next(it);
    }
    // One failure is entered twice with the same time, once for the peer and once for the scope,
    // as the two limits are counted separately.
    attempts[peerKey(scope, peer)].push_back(now);
    attempts[accountKey(scope)].push_back(now);

    nlohmann::json record = nlohmann::json::object();
    for (const auto& [key, times] : attempts) {
        record[key.toStdString()] = times;
    }
    storage_->write(json::dump(record));
}

HostCodeAttemptLimiter::Attempts HostCodeAttemptLimiter::loadAttempts() {
    const auto bytes = storage_->read();
    // Nothing stored yet means no failures so far.
    if (!bytes) {
        return {};
    }
    try {
        return json::read<Attempts>(json::parse(*bytes), "");
    } catch (const json::JsonError& error) {
        // Without a place to set the record aside, the error goes on to the caller and the damaged
        // record stays stored.
        if (!setAside_) {
            throw;
        }
        // Kept for inspection; a failed write leaves the damaged record where it was.
        setAside_->write(*bytes);
        // Removed only after the copy is written; the next load then finds no record and counting
        // starts from empty.
        storage_->remove();
        qCWarning(lcAttemptLimiter) << "A damaged record of wrong host codes was set aside:" << error.what();
        return {};
    }
}

double HostCodeAttemptLimiter::nowSeconds() const {
    // Wall-clock time rather than a running timer, since the times must still compare after a
    // restart. The division keeps milliseconds: 1500 becomes 1.5.
    return static_cast<double>(now_().toMSecsSinceEpoch()) / 1000.0;
}

}  // namespace brimvale
