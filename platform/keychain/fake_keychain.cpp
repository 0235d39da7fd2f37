/*
 * Keeps items in a map keyed by service and account, with one mutex guarding the items, the call
 * log and the planned failures. The four keychain operations run in the same order: log the call,
 * look for a planned failure, and only then touch the items. Failed calls therefore appear in the
 * log too. The remaining public methods let a test set up or inspect that state and are not logged
 * themselves.
 */
#include "platform/keychain/fake_keychain.h"

#include "platform/keychain/keychain_status.h"

namespace brimvale {

Keychain::ReadResult FakeKeychain::read(const QString& service, const QString& account) {
    std::scoped_lock lock(mutex_);
    calls_.push_back({Operation::Read, service, account});
    if (auto status = takeFailure(Operation::Read, account)) {
        return {*status, std::nullopt};
    }
    const auto found = items_.find({service, account});
    if (found == items_.end()) {
        return {keychain_status::kItemNotFound, std::nullopt};
    }
    // Reached only when no failure was planned and the item exists, so a failed read or a missing
    // item leaves the flag set for a later read.
    if (noDataOnce_) {
        noDataOnce_ = false;
        return {keychain_status::kSuccess, std::nullopt};
    }
    return {keychain_status::kSuccess, found->second.data};
}

std::int32_t FakeKeychain::update(const QString& service, const QString& account, const QByteArray& data) {
    std::scoped_lock lock(mutex_);
    calls_.push_back({Operation::Update, service, account});
    if (auto status = takeFailure(Operation::Update, account)) {
        return *status;
    }
    const auto found = items_.find({service, account});
    if (found == items_.end()) {
        return keychain_status::kItemNotFound;
    }
    // Only the data changes; the label given when the item was stored stays.
    found->second.data = data;
    return keychain_status::kSuccess;
}

std::int32_t FakeKeychain::add(const QString& service, const QString& account, const QString& label,
                               const QByteArray& data) {
    std::scoped_lock lock(mutex_);
    calls_.push_back({Operation::Add, service, account});
    if (auto status = takeFailure(Operation::Add, account)) {
        return *status;
    }
    if (items_.contains({service, account})) {
        return keychain_status::kDuplicateItem;
    }
    items_[{service, account}] = Item{label, data};
    return keychain_status::kSuccess;
}

std::int32_t FakeKeychain::remove(const QString& service, const QString& account) {
    std::scoped_lock lock(mutex_);
    calls_.push_back({Operation::Remove, service, account});
    if (auto status = takeFailure(Operation::Remove, account)) {
        return *status;
    }
    return items_.erase({service, account}) > 0 ? keychain_status::kSuccess : keychain_status::kItemNotFound;
}

void FakeKeychain::failNext(Operation operation, std::int32_t status, std::optional<QString> account) {
    std::scoped_lock lock(mutex_);
    failures_.push_back({operation, status, std::move(account), false});
}

void FakeKeychain::failAlways(Operation operation, std::int32_t status, std::optional<QString> account) {
    std::scoped_lock lock(mutex_);
    failures_.push_back({operation, status, std::move(account), true});
}

// Drops one-time and persistent failures alike, but a pending readReturnsNoDataOnce() stays in
// force.
void FakeKeychain::clearFailures() {
    std::scoped_lock lock(mutex_);
    failures_.clear();
}

void FakeKeychain::readReturnsNoDataOnce() {
    std::scoped_lock lock(mutex_);
    noDataOnce_ = true;
}

// Bypasses planned failures and the duplicate check of add(): an existing item is replaced, label
// included.
void FakeKeychain::putItem(const QString& service, const QString& account, const QString& label,
                           const QByteArray& data) {
    std::scoped_lock lock(mutex_);
    items_[{service, account}] = Item{label, data};
}

std::optional<FakeKeychain::Item> FakeKeychain::item(const QString& service, const QString& account) const {
    std::scoped_lock lock(mutex_);
    const auto found = items_.find({service, account});
    if (found == items_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<FakeKeychain::Call> FakeKeychain::calls() const {
    std::scoped_lock lock(mutex_);
    return calls_;
}

void FakeKeychain::clearCalls() {
    std::scoped_lock lock(mutex_);
    calls_.clear();
}

// The caller must already hold mutex_, which is not recursive. The oldest matching entry wins:
// with -128 queued for account "a" and then -50 for any account, a read of "b" skips the first and
// takes -50, and a later read of "a" still gets -128. A persistent entry stays in place and hides
// later ones that match the same calls.
std::optional<std::int32_t> FakeKeychain::takeFailure(Operation operation, const QString& account) {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->operation != operation || (it->account && *it->account != account)) {
            continue;
        }
        // Copied out first because erase() invalidates the iterator.
        const std::int32_t status = it->status;
        if (!it->persistent) {
            failures_.erase(it);
        }
        return status;
    }
    return std::nullopt;
}

}  // namespace brimvale
