/*
 * Keeps many named secrets in one stored item, a JSON document, and moves older items, one per
 * name, into it as they are used. Reads and writes take lock_, load the document once into state_,
 * change a copy and save it whole. The new document is written before the old item is deleted, and
 * pendingCleanup records the deletion still owed, so an interruption between the two loses
 * nothing. A remembered accessFailure_ makes later operations fail at once until
 * resetAccessFailure clears it.
 */
#include "foundation/secure_storage/credential_vault.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/crypto/base64.h"
#include "platform/keychain/keychain_status.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <utility>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcVault, "brimvale.CredentialVault")

std::set<QString> readNameSet(const nlohmann::json& document, std::string_view key) {
    const auto names = json::required<std::vector<QString>>(document, key);
    return {names.begin(), names.end()};
}

nlohmann::ordered_json nameArray(const std::set<QString>& names) {
    auto array = nlohmann::ordered_json::array();
    for (const QString& name : names) {
        array.push_back(name.toStdString());
    }
    return array;
}

}  // namespace

// Throws on malformed JSON, a missing field or bad Base64, so one unreadable record rejects the
// whole document. Whether the fields agree with each other is left to isConsistent.
CredentialVault::State CredentialVault::State::decode(const QByteArray& bytes) {
    const nlohmann::json document = json::parse(bytes);
    json::requireObject(document, "");
    State state;
    state.version = json::required<std::int64_t>(document, "version");
    const auto records = json::required<std::map<QString, QString>>(document, "records");
    for (const auto& [name, text] : records) {
        const std::optional<QByteArray> data = Base64::decode(QStringView(text));
        if (!data) {
            throw json::JsonError(json::joinPath("records", name.toStdString()),
                                  QStringLiteral("is not valid Base64."));
        }
        state.records.emplace(name, *data);
    }
    state.migrated = readNameSet(document, "migrated");
    state.pendingCleanup = readNameSet(document, "pendingCleanup");
    return state;
}

QByteArray CredentialVault::State::encode() const {
    auto recordObject = nlohmann::ordered_json::object();
    for (const auto& [name, data] : records) {
        recordObject[name.toStdString()] = Base64::encode(data).toStdString();
    }
    nlohmann::ordered_json document;
    document["version"] = version;
    document["records"] = std::move(recordObject);
    document["migrated"] = nameArray(migrated);
    document["pendingCleanup"] = nameArray(pendingCleanup);
    return json::dump(document);
}

// Every name with a record or a pending cleanup must also be in migrated. A record outside it
// would be overwritten or erased by data(), which consults the old item for names not yet
// migrated.
bool CredentialVault::State::isConsistent() const {
    if (version != 1) {
        return false;
    }
    for (const auto& [name, data] : records) {
        if (!migrated.contains(name)) {
            return false;
        }
    }
    for (const QString& name : pendingCleanup) {
        if (!migrated.contains(name)) {
            return false;
        }
    }
    return true;
}

CredentialVault::CredentialVault(std::unique_ptr<SecureDataStore> storage, LegacyStoreFactory legacy)
    : storage_(std::move(storage)), legacy_(std::move(legacy)) {}

CredentialVault& CredentialVault::shared() {
    // Built on the first call; C++ makes concurrent first calls wait for that one construction.
    static const std::unique_ptr<CredentialVault> vault = over(Keychain::system());
    return *vault;
}

std::unique_ptr<CredentialVault> CredentialVault::over(std::shared_ptr<Keychain> keychain) {
    return std::make_unique<CredentialVault>(
        std::make_unique<SystemKeychainDataStore>(credentialsKeychainService(), kItemAccount, kItemLabel,
                                                  keychain),
        [keychain](const QString& name) -> std::unique_ptr<SecureDataStore> {
            // Old items share the vault item's service and are told apart by account, here the
            // name itself. The captured shared pointer keeps the keychain alive as long as the
            // factory.
            return std::make_unique<SystemKeychainDataStore>(credentialsKeychainService(), name, kLegacyLabel,
                                                             keychain);
        });
}

std::optional<QByteArray> CredentialVault::data(const QString& name) {
    std::scoped_lock guard(lock_);
    State& current = loadState();
    if (!current.migrated.contains(name)) {
        std::optional<QByteArray> legacyBytes;
        try {
            legacyBytes = legacy_(name)->read();
        } catch (...) {
            rememberAccessStatus(std::current_exception());
            throw;
        }
        // Working on a copy leaves state_ as it was if the write fails. For a name with an old
        // item, the first save holds the record, the migrated mark and the pending mark; the
        // cleanup then deletes the item and a second save drops the pending mark.
        State next = current;
        if (legacyBytes) {
            next.records[name] = *legacyBytes;
            next.pendingCleanup.insert(name);
        } else {
            next.records.erase(name);
        }
        // Marked even when no old item exists, so later reads skip the old store.
        next.migrated.insert(name);
        save(next);
    }

    const auto found = state_->records.find(name);
    std::optional<QByteArray> value;
    if (found != state_->records.end()) {
        value = found->second;
    }
    // The value is safe in the vault already; an old item that resists deletion must not make
    // it unreadable. The name stays pending and the next operation on it tries again (an access
    // refusal is remembered, so that next operation fails fast).
    try {
        finishLegacyCleanup(name);
    } catch (const std::exception& error) {
        qCWarning(lcVault, "Could not delete the old keychain item \"%s\": %s", qUtf8Printable(name),
                  error.what());
    }
    return value;
}

void CredentialVault::setData(const QByteArray& data, const QString& name) {
    store(data, name, true);
}

void CredentialVault::removeData(const QString& name) {
    store({}, name, false);
}

void CredentialVault::resetAccessFailure() {
    std::scoped_lock guard(lock_);
    accessFailure_ = nullptr;
}

void CredentialVault::store(const QByteArray& data, const QString& name, bool keep) {
    std::scoped_lock guard(lock_);
    State next = loadState();
    // An older item of this name is superseded without being read.
    if (!next.migrated.contains(name)) {
        next.pendingCleanup.insert(name);
    }
    next.migrated.insert(name);
    if (keep) {
        next.records[name] = data;
    } else {
        next.records.erase(name);
    }
    save(next);
    // The new value is already saved here, so an exception from the cleanup reaches the caller
    // although the change itself has been kept.
    finishLegacyCleanup(name);
}

// Expects the caller to hold lock_. The failure is checked before the cached state, so a
// remembered refusal blocks even names already in memory.
CredentialVault::State& CredentialVault::loadState() {
    if (accessFailure_) {
        std::rethrow_exception(accessFailure_);
    }
    if (state_) {
        return *state_;
    }
    std::optional<QByteArray> bytes;
    State decoded;
    try {
        bytes = storage_->read();
        if (bytes) {
            decoded = State::decode(*bytes);
        }
    } catch (...) {
        // Any failure to read or decode is remembered here, not just refusals of access; otherwise
        // a save could replace a document that was never understood.
        accessFailure_ = std::current_exception();
        throw;
    }
    if (bytes && !decoded.isConsistent()) {
        accessFailure_ = std::make_exception_ptr(SecureStorageError(keychain_status::kDecode));
        std::rethrow_exception(accessFailure_);
    }
    // With no stored item this is a default State, and nothing is written until the first save.
    state_ = std::move(decoded);
    return *state_;
}

void CredentialVault::save(const State& next) {
    // Storing an unchanged value for a migrated name costs no write.
    if (state_ && *state_ == next) {
        return;
    }
    try {
        storage_->write(next.encode());
    } catch (...) {
        rememberAccessStatus(std::current_exception());
        throw;
    }
    // Updated only after the write succeeds, so memory never runs ahead of storage.
    state_ = next;
}

void CredentialVault::finishLegacyCleanup(const QString& name) {
    if (!state_ || !state_->pendingCleanup.contains(name)) {
        return;
    }
    try {
        legacy_(name)->remove();
    } catch (...) {
        rememberAccessStatus(std::current_exception());
        throw;
    }
    // If this save fails, the name stays pending and the next operation on it repeats the removal.
    State next = *state_;
    next.pendingCleanup.erase(name);
    save(next);
}

void CredentialVault::rememberAccessStatus(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SecureStorageError& storageError) {
        if (keychain_status::isAccessStatus(storageError.status())) {
            // Keeps a new exception carrying only the status. Other failures are not kept, so the
            // next call tries again.
            accessFailure_ = std::make_exception_ptr(SecureStorageError(storageError.status()));
        }
    } catch (...) {
        // Only refusals of access are remembered; anything else is passed on by the caller.
    }
}

}  // namespace brimvale
