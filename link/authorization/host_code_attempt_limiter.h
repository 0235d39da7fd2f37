#pragma once

#include "foundation/secure_storage/secure_data_store.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brimvale {

// Bounds how often wrong host codes may be tried: 5 failures per controller and 20 per account
// within 10 minutes. The times of failures are kept in one secret item, a JSON object mapping
// "<user>/<controller device>" and "<user>/all" to arrays of seconds since 1970, so the limits
// hold across connections and restarts. Every call reads the item afresh; used from the main
// thread, one call at a time.
class HostCodeAttemptLimiter {
public:
    static constexpr double kWindowSeconds = 600;
    static constexpr int kPerControllerLimit = 5;
    static constexpr int kPerAccountLimit = 20;

    using Clock = std::function<QDateTime()>;

    // With `setAside`, a record that does not decode is moved there (the previous one set aside
    // is replaced) and counting starts afresh, so a damaged item can neither lock every
    // controller out nor be lost; without it such a record is an error, as a storage failure is.
    explicit HostCodeAttemptLimiter(std::shared_ptr<SecureDataStore> storage,
                                    Clock now = &QDateTime::currentDateTimeUtc,
                                    std::shared_ptr<SecureDataStore> setAside = nullptr);

    // The record of the account-service environment `environmentName`, kept in the credential
    // vault as "host-code-attempts-v1-<environment>".
    static std::shared_ptr<SecureDataStore> storageFor(const QString& environmentName);
    static QString storageAccount(const QString& environmentName);
    // Where a damaged record of that environment is set aside: "corrupt-" and the item's name.
    static std::shared_ptr<SecureDataStore> setAsideStorageFor(const QString& environmentName);

    // Whether one more code may be checked for `peer` under the account `scope`. Throws when
    // the record cannot be read or decoded; writes nothing.
    bool allowsAttempt(const QString& scope, const QString& peer);
    // Remembers one failed attempt now. Entries older than the window go, and so do lists left
    // empty, so the record stays small. Throws when the record cannot be read, decoded or
    // written; the stored record is then left as it was.
    void recordFailure(const QString& scope, const QString& peer);

private:
    using Attempts = std::map<QString, std::vector<double>>;

    Attempts loadAttempts();
    double nowSeconds() const;

    std::shared_ptr<SecureDataStore> storage_;
    Clock now_;
    std::shared_ptr<SecureDataStore> setAside_;
};

}  // namespace brimvale
