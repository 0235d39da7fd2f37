#pragma once

#include "foundation/connections/saved_mac_connection.h"
#include "foundation/secure_storage/secure_data_store.h"
#include "link/discovery/saved_computer.h"
#include "link/wire/remote_window.h"
#include "link/wire/saved_task.h"
#include "link/wire/session_configuration.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The saved computers of one controller, kept as one JSON document in the credential store:
// at most 50, favourites first, then the most recently used. A document that does not decode
// is set aside before a save would replace it, so the user's computers are not lost.
class WorkspaceLibrary {
public:
    static constexpr std::size_t kMostComputers = 50;
    static inline const QString kItemName = QStringLiteral("workspace-library-v1");
    // The item of an account's list: "local-devices-" and the account's scope.
    static QString accountItemName(const QString& accountScope);

    WorkspaceLibrary(std::shared_ptr<SecureDataStore> storage, std::shared_ptr<SecureDataStore> setAside,
                     std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); });

    const std::vector<SavedComputer>& computers() const { return computers_; }

    // Replaces the list with the stored one's usable entries (the first 50). Nothing stored
    // changes nothing. Throws the store's error, or json::JsonError for a document that does not
    // decode (which the next save sets aside first).
    void load();
    void recordConnection(const SavedMacConnection& connection);
    void forget(const QString& id);
    // Nothing for an unknown computer.
    void recordTask(const QString& computerID, const SessionConfiguration& configuration,
                    const std::optional<RemoteWindow>& window);

private:
    void save(std::vector<SavedComputer> computers);

    std::shared_ptr<SecureDataStore> storage_;
    std::shared_ptr<SecureDataStore> setAside_;
    std::function<QDateTime()> now_;
    std::vector<SavedComputer> computers_;
    // The bytes of a stored document that did not decode, until they are set aside.
    std::optional<QByteArray> undecodable_;
};

void to_json(nlohmann::ordered_json& value, const SavedComputer& computer);

}  // namespace brimvale
