/*
 * Keeps the saved computers in memory and mirrors them to the store as one JSON array. load()
 * decodes and filters the stored document into computers_. Each change copies computers_, edits
 * the copy and hands it to save(), which sorts, trims and writes it before adopting it. Bytes that
 * load() could not decode wait in undecodable_ until the next save() moves them to setAside_.
 * Stored computers survive a change only if load() ran first, because save() writes just what it
 * is given from memory.
 */
#include "remote/client/workspace_library.h"

#include "core/dates.h"
#include "link/discovery/local_network_address.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

// Strict on purpose of the caller's contract: at() throws for a missing key, and load() treats one
// bad computer as a document that does not decode. Keys not read here are ignored and are gone
// after the next save.
SavedComputer decodedComputer(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw nlohmann::json::type_error::create(302, "a saved computer must be an object", &value);
    }
    std::vector<SavedTask> tasks;
    for (const nlohmann::json& task : value.at("tasks")) {
        tasks.push_back(task.get<SavedTask>());
    }
    return SavedComputer{QString::fromStdString(value.at("id").get<std::string>()),
                         SavedMacConnection::fromJson(value.at("connection")), value.at("favorite").get<bool>(),
                         dates::fromReferenceSeconds(value.at("usedAt").get<double>()), std::move(tasks)};
}

}  // namespace

void to_json(nlohmann::ordered_json& value, const SavedComputer& computer) {
    value = nlohmann::ordered_json::object();
    // The keys must match those read by decodedComputer. ordered_json writes them in the order
    // they are added here.
    value["id"] = computer.id.toStdString();
    value["connection"] = computer.connection.toJson();
    value["favorite"] = computer.favorite;
    value["usedAt"] = dates::toReferenceSeconds(computer.usedAt);
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    for (const SavedTask& task : computer.tasks) {
        nlohmann::ordered_json encoded;
        to_json(encoded, task);
        tasks.push_back(std::move(encoded));
    }
    value["tasks"] = std::move(tasks);
}

QString WorkspaceLibrary::accountItemName(const QString& accountScope) {
    return QStringLiteral("local-devices-") + accountScope;
}

WorkspaceLibrary::WorkspaceLibrary(std::shared_ptr<SecureDataStore> storage, std::shared_ptr<SecureDataStore> setAside,
                                   std::function<QDateTime()> now)
    : storage_(std::move(storage)), setAside_(std::move(setAside)), now_(std::move(now)) {}

void WorkspaceLibrary::load() {
    const std::optional<QByteArray> stored = storage_->read();
    if (!stored) {
        return;
    }
    // Decoding goes into a local list, so a failure at the third entry leaves computers_ as it was
    // rather than half replaced.
    std::vector<SavedComputer> loaded;
    try {
        const nlohmann::json document = nlohmann::json::parse(stored->toStdString());
        if (!document.is_array()) {
            throw nlohmann::json::type_error::create(302, "the saved computers must be a list", &document);
        }
        for (const nlohmann::json& entry : document) {
            loaded.push_back(decodedComputer(entry));
        }
    } catch (...) {
        undecodable_ = stored;
        throw;
    }
    std::vector<SavedComputer> usable;
    for (SavedComputer& computer : loaded) {
        // A skipped entry does not count towards the limit: with 2 unusable among 52, the other 50
        // are all kept. Nothing is sorted here, so the stored order stands until the next save.
        if (!computer.connection.isUsable()) {
            continue;
        }
        computer.tasks = SavedTask::normalizedList(std::move(computer.tasks));
        usable.push_back(std::move(computer));
        if (usable.size() == kMostComputers) {
            break;
        }
    }
    undecodable_.reset();
    computers_ = std::move(usable);
}

void WorkspaceLibrary::save(std::vector<SavedComputer> computers) {
    // A favourite last used a year ago comes before a computer used today that is not one. Entries
    // equal in both keep their relative order because the sort is stable.
    std::stable_sort(computers.begin(), computers.end(), [](const SavedComputer& a, const SavedComputer& b) {
        if (a.favorite != b.favorite) {
            return a.favorite;
        }
        return a.usedAt > b.usedAt;
    });
    // Trimming must follow the sort, so that a 51st computer pushes out the last in rank and not
    // merely the last added.
    if (computers.size() > kMostComputers) {
        computers.erase(computers.begin() + static_cast<std::ptrdiff_t>(kMostComputers), computers.end());
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::array();
    for (const SavedComputer& computer : computers) {
        nlohmann::ordered_json encoded;
        to_json(encoded, computer);
        document.push_back(std::move(encoded));
    }
    if (undecodable_) {
        // Kept where the user's computers can still be recovered from.
        setAside_->write(*undecodable_);
        undecodable_.reset();
    }
    storage_->write(QByteArray::fromStdString(document.dump()));
    // Adopted last, so a write that throws leaves the list in memory unchanged.
    computers_ = std::move(computers);
}

void WorkspaceLibrary::recordConnection(const SavedMacConnection& connection) {
    // Matching is by identifier, so a new code for a known endpoint updates its entry and keeps
    // its favourite mark and tasks.
    const QString id = SavedComputer::identifier(connection);
    std::vector<SavedComputer> next = computers_;
    const auto found =
        std::find_if(next.begin(), next.end(), [&id](const SavedComputer& computer) { return computer.id == id; });
    if (found != next.end()) {
        found->connection = connection;
        found->usedAt = now_();
    } else {
        next.push_back(SavedComputer{id, connection, false, now_(), {}});
    }
    save(std::move(next));
}

void WorkspaceLibrary::forget(const QString& id) {
    std::vector<SavedComputer> next;
    for (const SavedComputer& computer : computers_) {
        if (computer.id != id) {
            next.push_back(computer);
        }
    }
    save(std::move(next));
}

void WorkspaceLibrary::recordTask(const QString& computerID, const SessionConfiguration& configuration,
                                  const std::optional<RemoteWindow>& window) {
    std::vector<SavedComputer> next = computers_;
    const auto found = std::find_if(next.begin(), next.end(),
                                    [&computerID](const SavedComputer& computer) { return computer.id == computerID; });
    if (found == next.end()) {
        return;
    }
    // The new task goes in front of the older ones before the list is normalized, which keeps the
    // list newest first.
    std::vector<SavedTask> tasks{SavedTask::make(configuration, window, now_())};
    tasks.insert(tasks.end(), found->tasks.begin(), found->tasks.end());
    found->tasks = SavedTask::normalizedList(std::move(tasks));
    save(std::move(next));
}

}  // namespace brimvale
