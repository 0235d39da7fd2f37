/*
 * Keeps the codes, connections and tasks of account hosts in one stored JSON item. Calls share one
 * path: load() reads and decodes the item, the map is searched or changed, and save() encodes and
 * writes the whole map. Data that cannot be decoded is moved away by setAside() inside load(), so
 * even a lookup can write to and delete from the store. Input checks run before load(), which is
 * why a rejected code or connection leaves the store alone.
 */
#include "foundation/account_data/account_host_memory.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "foundation/connections/six_digit_code.h"
#include "link/wire/tolm_error.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <utility>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcHostMemory, "brimvale.AccountHostMemory")

// Enough for any number of failures a person would leave unattended; past it the damaged data
// is dropped rather than piling up copies.
constexpr int kMaxAsideNames = 20;

QString hostKey(const QString& accountID, const QString& hostID) {
    return accountID + QLatin1Char('/') + hostID;
}

// Only the presence of a code is required here; its six-digit form is checked later by
// savedCode(). A connection or task list that is absent or null becomes nullopt.
AccountHostMemory::Host readHost(const nlohmann::json& value) {
    const nlohmann::json& record = json::requireObject(value, {});
    QString code = json::required<QString>(record, "code");
    auto connection = json::optional<SavedMacConnection>(record, "connection");
    auto tasks = json::optional<std::vector<SavedTask>>(record, "tasks");
    return {std::move(code), std::move(connection), std::move(tasks)};
}

AccountHostMemory::Hosts readCurrentForm(const nlohmann::json& document) {
    AccountHostMemory::Hosts hosts;
    for (const auto& [key, value] : json::requireObject(document, {}).items()) {
        try {
            hosts.emplace(QString::fromStdString(key), readHost(value));
        } catch (const json::JsonError& error) {
            // One bad record fails the whole document, so load() then sets all records aside
            // together.
            throw error.within(key);
        }
    }
    return hosts;
}

// All or nothing: a single entry that is not a whole connection gives nullopt. A record such as
// {"code":"004711"} has no endpoint, so it fails here and decode() goes on to the current form.
std::optional<AccountHostMemory::Hosts> readOlderForm(const nlohmann::json& document) {
    try {
        AccountHostMemory::Hosts hosts;
        for (auto& [key, connection] : json::read<std::map<QString, SavedMacConnection>>(document, {})) {
            // Copied before the connection is moved, because the host and its connection each keep
            // the code.
            QString code = connection.code;
            hosts.emplace(key, AccountHostMemory::Host{std::move(code), std::move(connection), std::nullopt});
        }
        return hosts;
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace

QString AccountHostMemory::itemName(const QString& environmentName) {
    return QStringLiteral("account-host-codes-v1-") + environmentName;
}

AccountHostMemory::AccountHostMemory(const QString& environmentName)
    : AccountHostMemory(credentialItems(), itemName(environmentName)) {}

// storage_ is made from the other two members, so it must stay declared after them in the class;
// members are initialised in declaration order.
AccountHostMemory::AccountHostMemory(SecureItems items, QString itemName)
    : items_(std::move(items)), itemName_(std::move(itemName)), storage_(items_(itemName_)) {}

std::optional<QString> AccountHostMemory::savedCode(const QString& accountID, const QString& hostID) {
    const Hosts hosts = load();
    const auto found = hosts.find(hostKey(accountID, hostID));
    if (found == hosts.end() || !isSixDigitCode(QStringView(found->second.code))) {
        return std::nullopt;
    }
    return found->second.code;
}

void AccountHostMemory::rememberCode(const QString& code, const QString& accountID, const QString& hostID) {
    if (!isSixDigitCode(QStringView(code))) {
        return;
    }
    Hosts hosts = load();
    // Creates the record when the host is new, with neither connection nor tasks.
    hosts[hostKey(accountID, hostID)].code = code;
    save(hosts);
}

void AccountHostMemory::rememberConnection(const SavedMacConnection& connection, const QString& accountID,
                                           const QString& hostID) {
    if (!connection.isUsable()) {
        return;
    }
    Hosts hosts = load();
    Host& host = hosts[hostKey(accountID, hostID)];
    host.code = connection.code;
    host.connection = connection;
    save(hosts);
}

std::vector<SavedTask> AccountHostMemory::savedTasks(const QString& accountID, const QString& hostID) {
    Hosts hosts = load();
    const auto found = hosts.find(hostKey(accountID, hostID));
    if (found == hosts.end() || !found->second.tasks) {
        return {};
    }
    // The list rule is applied on reading too, so a stored list that was written without it still
    // comes out in shape.
    return SavedTask::normalizedList(std::move(*found->second.tasks));
}

void AccountHostMemory::rememberTask(const SessionConfiguration& configuration,
                                     const std::optional<RemoteWindow>& window, const QString& accountID,
                                     const QString& hostID, const QDateTime& now) {
    Hosts hosts = load();
    const auto found = hosts.find(hostKey(accountID, hostID));
    if (found == hosts.end()) {
        throw TolmError(QStringLiteral("The connected computer could not be found in local history."));
    }
    std::vector<SavedTask> tasks = found->second.tasks.value_or(std::vector<SavedTask>{});
    // The new task goes in front before the list is normalised, so it wins over an older entry
    // with the same id or the same time.
    tasks.insert(tasks.begin(), SavedTask::make(configuration, window, now));
    found->second.tasks = SavedTask::normalizedList(std::move(tasks));
    save(hosts);
}

void AccountHostMemory::forgetAccount(const QString& accountID) {
    Hosts hosts = load();
    // The slash ends the account part: "u1/" matches "u1/h1" but not "u10/h1".
    const QString prefix = accountID + QLatin1Char('/');
    std::erase_if(hosts, [&prefix](const auto& entry) { return entry.first.startsWith(prefix); });
    if (hosts.empty()) {
        // Also reached when load() returned nothing, so a damaged item that could not be moved
        // aside is deleted here.
        storage_->remove();
    } else {
        save(hosts);
    }
}

// Fields are written in the order they are set and hosts in the map's key order, so equal hosts
// give equal bytes. An absent connection or task list is left out, while an empty list is written
// as an empty array.
QByteArray AccountHostMemory::encode(const Hosts& hosts) {
    auto document = nlohmann::ordered_json::object();
    for (const auto& [key, host] : hosts) {
        nlohmann::ordered_json record;
        record["code"] = host.code;
        if (host.connection) {
            record["connection"] = host.connection->toJson();
        }
        if (host.tasks) {
            auto tasks = nlohmann::ordered_json::array();
            for (const SavedTask& task : *host.tasks) {
                tasks.push_back(task);
            }
            record["tasks"] = std::move(tasks);
        }
        document[key.toStdString()] = std::move(record);
    }
    return json::dump(document);
}

AccountHostMemory::Hosts AccountHostMemory::decode(const QByteArray& data) {
    const nlohmann::json document = json::parse(data);
    // An older record is a whole connection, which carries a "code" too and would also read as a
    // record of the current form, without its connection: so the older form is tried first.
    if (std::optional<Hosts> older = readOlderForm(document)) {
        return std::move(*older);
    }
    return readCurrentForm(document);
}

AccountHostMemory::Hosts AccountHostMemory::load() {
    // Stays outside the try block: a store that cannot be read must reach the caller as an error
    // and not be taken for damaged data.
    const std::optional<QByteArray> data = storage_->read();
    if (!data) {
        return {};
    }
    try {
        return decode(*data);
    } catch (const json::JsonError& error) {
        // Reporting this would fail every later call, an account clean-up included, for good.
        qCWarning(lcHostMemory) << "The remembered hosts could not be read:" << error.message();
        setAside(*data);
        return {};
    }
}

void AccountHostMemory::save(const Hosts& hosts) {
    storage_->write(encode(hosts));
}

// Tries "corrupt-" plus the item name, then "corrupt-2-" and so on up to 20. Store errors end in
// the log, so load() can still return an empty map; the damaged item then stays until a later save
// or removal.
void AccountHostMemory::setAside(const QByteArray& data) {
    try {
        for (int attempt = 1; attempt <= kMaxAsideNames; ++attempt) {
            const QString name = attempt == 1 ? QStringLiteral("corrupt-") + itemName_
                                              : QStringLiteral("corrupt-%1-%2").arg(attempt).arg(itemName_);
            const std::unique_ptr<SecureDataStore> aside = items_(name);
            // A name already in use holds earlier damaged data, which must not be overwritten.
            if (aside->read()) {
                continue;
            }
            // The copy is written before the original is removed; if the write throws, the
            // original is still there.
            aside->write(data);
            storage_->remove();
            qCWarning(lcHostMemory) << "Moved the unreadable remembered hosts aside to" << name;
            return;
        }
        qCWarning(lcHostMemory)
            << "No free name to move the unreadable remembered hosts aside; starting empty";
    } catch (const Error& error) {
        qCWarning(lcHostMemory) << "Could not move the unreadable remembered hosts aside; starting empty:"
                                << error.message();
    }
}

}  // namespace brimvale
