#pragma once

#include "foundation/account_data/secure_items.h"
#include "foundation/connections/saved_mac_connection.h"
#include "foundation/secure_storage/secure_data_store.h"
#include "link/wire/remote_window.h"
#include "link/wire/saved_task.h"
#include "link/wire/session_configuration.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// What this computer needs to reach a host of an account again: the host's code, the last
// local connection that worked and the host's recent tasks. One secure item per environment
// holds every account's hosts as one JSON object keyed "<user id>/<host device id>".
//
// Keeps no copy: every call reads the item, and every change writes it back whole, so two
// instances over one item must not change it at the same time (all users run on the main
// thread). Store errors pass through unchanged and leave the item as it was. An item that
// cannot be read in any known form is moved aside to "corrupt-<item name>" and reads as empty.
class AccountHostMemory {
public:
    struct Host {
        QString code;
        std::optional<SavedMacConnection> connection;
        std::optional<std::vector<SavedTask>> tasks;

        bool operator==(const Host&) const = default;
    };
    using Hosts = std::map<QString, Host>;

    static QString itemName(const QString& environmentName);

    // The credentials item of `environmentName`.
    explicit AccountHostMemory(const QString& environmentName);
    // The item `itemName` among `items`, which also receive a damaged item set aside.
    AccountHostMemory(SecureItems items, QString itemName);

    // The host's code when there is a record with a six-digit code.
    std::optional<QString> savedCode(const QString& accountID, const QString& hostID);
    // Sets the record's code, keeping its connection and tasks. A code that is not six ASCII
    // digits is ignored without touching the item.
    void rememberCode(const QString& code, const QString& accountID, const QString& hostID);
    // Sets the record's connection and takes its code, keeping the tasks. Ignored without
    // touching the item unless the endpoint is valid and the code is six ASCII digits.
    void rememberConnection(const SavedMacConnection& connection, const QString& accountID,
                            const QString& hostID);
    // The host's recent tasks, newest first, as the saved-task list rule keeps them.
    std::vector<SavedTask> savedTasks(const QString& accountID, const QString& hostID);
    // Puts the task for this stream in front of the host's tasks. Throws TolmError
    // "The connected computer could not be found in local history." when the host has no record.
    void rememberTask(const SessionConfiguration& configuration, const std::optional<RemoteWindow>& window,
                      const QString& accountID, const QString& hostID,
                      const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Removes every record of the account; deletes the item when no record remains.
    void forgetAccount(const QString& accountID);

    // The stored forms. decode reads the older form too (host keys mapped straight to
    // connections) and throws json::JsonError when the data is in neither form.
    static QByteArray encode(const Hosts& hosts);
    static Hosts decode(const QByteArray& data);

private:
    Hosts load();
    void save(const Hosts& hosts);
    void setAside(const QByteArray& data);

    SecureItems items_;
    QString itemName_;
    std::unique_ptr<SecureDataStore> storage_;
};

}  // namespace brimvale
