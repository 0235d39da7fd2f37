#pragma once

#include "foundation/connections/saved_mac_connection.h"
#include "foundation/secure_storage/secure_data_store.h"

#include <QString>

#include <memory>
#include <optional>

namespace brimvale {

// The one computer this computer last reached on the local network, with the code it accepted,
// kept in one secure item so that it can be offered again. Not thread-safe: its owner uses it
// from one thread.
class ConnectionMemory {
public:
    // The item used before the history is tied to an account.
    static inline const QString kItemName = QStringLiteral("last-successful-mac");
    // The item of one account: "last-local-device-" + environment name + "-" + user id.
    static QString accountItemName(const QString& accountScope);

    explicit ConnectionMemory(std::unique_ptr<SecureDataStore> storage);

    // Reads the item into saved(). Store errors are thrown and leave saved() as it was; content
    // that does not decode or is not usable reads as no saved connection.
    void load();

    // The attempt in progress, never stored. Its computer name is a placeholder until confirmed.
    const std::optional<SavedMacConnection>& pending() const { return pending_; }
    void setPending(std::optional<SavedMacConnection> connection) { pending_ = std::move(connection); }

    const std::optional<SavedMacConnection>& saved() const { return saved_; }

    // The peer accepted the pending attempt: it becomes the saved connection with the name and
    // identifier the peer reported. Writes only when something changed. The pending attempt is
    // cleared in every case; a write error is thrown afterwards and saved() keeps its value.
    void confirm(const QString& computerName, const std::optional<QString>& accountDeviceID);

    // Deletes the item; only when that succeeds are saved() and pending() cleared.
    void forget();

private:
    std::unique_ptr<SecureDataStore> storage_;
    std::optional<SavedMacConnection> pending_;
    std::optional<SavedMacConnection> saved_;
};

}  // namespace brimvale
