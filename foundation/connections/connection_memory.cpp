/*
 * Holds one connection in memory and in a secure item: load() reads it, confirm() turns the
 * pending attempt into the saved one, and forget() drops both. Each of them calls the store before
 * it changes saved_, so a store error leaves saved_ as it was.
 */
#include "foundation/connections/connection_memory.h"

#include "core/json_error.h"

#include <utility>

namespace brimvale {

QString ConnectionMemory::accountItemName(const QString& accountScope) {
    return QStringLiteral("last-local-device-") + accountScope;
}

ConnectionMemory::ConnectionMemory(std::unique_ptr<SecureDataStore> storage) : storage_(std::move(storage)) {}

void ConnectionMemory::load() {
    const std::optional<QByteArray> data = storage_->read();
    if (!data) {
        saved_.reset();
        return;
    }
    try {
        SavedMacConnection connection = SavedMacConnection::decode(*data);
        saved_ = connection.isUsable() ? std::optional(std::move(connection)) : std::nullopt;
    } catch (const json::JsonError&) {
        // The user enters the details again; the next confirmed connection replaces the item.
        saved_.reset();
    }
}

void ConnectionMemory::confirm(const QString& computerName, const std::optional<QString>& accountDeviceID) {
    // Empties pending_ first, so it is cleared on the early return and when the write throws.
    std::optional<SavedMacConnection> attempt = std::exchange(pending_, std::nullopt);
    if (!attempt || !attempt->isUsable()) {
        return;
    }
    SavedMacConnection confirmed{std::move(attempt->endpoint), std::move(attempt->code), computerName,
                                 accountDeviceID};
    // An empty saved_ differs from every connection, so the first confirmed one is written.
    if (confirmed != saved_) {
        storage_->write(confirmed.encode());
    }
    saved_ = std::move(confirmed);
}

void ConnectionMemory::forget() {
    storage_->remove();
    saved_.reset();
    pending_.reset();
}

}  // namespace brimvale
