#pragma once

#include "foundation/secure_storage/secure_data_store.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace brimvale {

// The one process-wide store of small secrets: every record lives in a single keychain item
// as one versioned JSON document. Records that older builds kept as one keychain item each are
// taken over lazily, one name at a time, and their old item is deleted afterwards.
//
// Thread-safe: every operation holds one non-recursive lock for its whole run, keychain calls
// included (they may wait on an unlock prompt). The document is read from the keychain at most
// once per run and written only when it changed. A refused or failed access is remembered and
// fails every later call at once until resetAccessFailure().
class Keychain;

class CredentialVault {
public:
    struct State {
        std::int64_t version = 1;
        std::map<QString, QByteArray> records;
        std::set<QString> migrated;
        std::set<QString> pendingCleanup;

        bool operator==(const State&) const = default;

        // Throws the JSON reader's error when the bytes are not such a document.
        static State decode(const QByteArray& json);
        QByteArray encode() const;
        // Version 1, and every record and clean-up name also among the migrated names.
        bool isConsistent() const;
    };

    using LegacyStoreFactory = std::function<std::unique_ptr<SecureDataStore>(const QString& name)>;

    static inline const QString kItemAccount = QStringLiteral("credential-vault-v1");
    static inline const QString kItemLabel = QStringLiteral("Brimvale secure storage");
    static inline const QString kLegacyLabel = QStringLiteral("Brimvale");

    CredentialVault(std::unique_ptr<SecureDataStore> storage, LegacyStoreFactory legacy);
    CredentialVault(const CredentialVault&) = delete;
    CredentialVault& operator=(const CredentialVault&) = delete;

    static CredentialVault& shared();
    // A vault like the process-wide one, over `keychain`: what a new process would find there.
    static std::unique_ptr<CredentialVault> over(std::shared_ptr<Keychain> keychain);

    // The record's bytes, or nothing when there is none (after taking over an older item).
    std::optional<QByteArray> data(const QString& name);
    void setData(const QByteArray& data, const QString& name);
    // Removing an absent record is not an error.
    void removeData(const QString& name);
    // Lets the next operation try the keychain again; the cached document stays.
    void resetAccessFailure();

private:
    State& loadState();
    void save(const State& next);
    void finishLegacyCleanup(const QString& name);
    void store(const QByteArray& data, const QString& name, bool keep);
    void rememberAccessStatus(const std::exception_ptr& error);

    std::unique_ptr<SecureDataStore> storage_;
    LegacyStoreFactory legacy_;
    std::mutex lock_;
    std::optional<State> state_;
    std::exception_ptr accessFailure_;
};

}  // namespace brimvale
