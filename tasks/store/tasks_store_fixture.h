/*
 * Gives store tests a TasksStore with a temporary folder, a fake clock and a scripted network.
 * makeStore hands the store callbacks into the fixture: one returns owner_, the other passes
 * requests to respond(), which logs the request in sent_ and answers with the next function in
 * replies_. Tests therefore queue their replies before the call that sends. The callbacks hold the
 * fixture's address, so a store must not outlive its test.
 */
#pragma once

// A store with no account behind it: the owner is whatever the test says, and every request
// goes to a transport the test scripts.
#include "core/json.h"
#include "core/run_sync.h"
#include "tasks/store/fake_tasks_clock.h"
#include "tasks/store/tasks_store.h"
#include "testing/support/temporary_home.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace brimvale::tasks_test {

struct SentRequest {
    QString path;
    std::optional<nlohmann::json> body;
    QList<AccountQueryItem> query;
    QString owner;
};

class LocalTasksStore : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no store is made on an unusable
    // folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::unique_ptr<TasksStore> makeStore(bool automaticUpload = false) {
        TasksStore::Dependencies d;
        d.directory = folder_.path() + QStringLiteral("/Tasks");
        d.ownerProvider = [this] { return owner_; };
        d.transport = [this](QString path, std::optional<nlohmann::json> body, QList<AccountQueryItem> query,
                             QString owner) { return respond(std::move(path), std::move(body), std::move(query), std::move(owner)); };
        d.automaticUpload = automaticUpload;
        d.clock = clock_;
        auto store = std::make_unique<TasksStore>(std::move(d));
        // Loads the board of the current owner_; a test that wants another owner or a prepared
        // file sets it up before calling makeStore.
        store->reload();
        return store;
    }

    // Replies are scripted as bytes and decoded here, as the account client decodes them: a
    // reply that is not JSON fails the request.
    QCoro::Task<nlohmann::json> respond(QString path, std::optional<nlohmann::json> body, QList<AccountQueryItem> query,
                                    QString owner) {
        sent_.push_back({path, body, query, owner});
        if (replies_.empty()) {
            throw std::runtime_error("no scripted reply");
        }
        auto reply = std::move(replies_.front());
        replies_.pop_front();
        co_return json::parse(reply(sent_.back()));
    }

    // A reply that answers every pushed operation as applied, with the given version.
    static std::function<QByteArray(const SentRequest&)> applyAll(std::int64_t version = 1) {
        return [version](const SentRequest& request) {
            nlohmann::json results = nlohmann::json::array();
            for (const auto& operation : request.body->at("operations")) {
                // The patch goes over the base: a base name of "To do" with a patched name of "To
                // Do" answers "To Do", and other base fields come back unchanged. A creation has
                // no base object and starts from an empty one.
                nlohmann::json data = operation.at("base").is_object() ? operation.at("base") : nlohmann::json::object();
                for (const auto& [key, value] : operation.at("patch").items()) {
                    data[key] = value;
                }
                nlohmann::json change = {{"seq", 1}, {"kind", operation.at("kind")}, {"id", operation.at("id")},
                                         {"version", version}};
                // A deletion is answered without data, the form in which the store holds a deleted
                // record.
                if (!operation.at("deleted").get<bool>()) {
                    change["data"] = data;
                }
                results.push_back({{"op_id", operation.at("op_id")}, {"status", "applied"}, {"change", change}});
            }
            return json::dump(nlohmann::json{{"results", results}});
        };
    }

    static std::function<QByteArray(const SentRequest&)> fixed(const QByteArray& body) {
        return [body](const SentRequest&) { return body; };
    }

    // Fixed to the owner u1: after a test changes owner_, this still names u1's file.
    QString filePath() const { return folder_.path() + QStringLiteral("/Tasks/production-u1.json"); }

    QTemporaryDir folder_;
    std::optional<QString> owner_ = QStringLiteral("u1");
    std::shared_ptr<FakeTasksClock> clock_ = std::make_shared<FakeTasksClock>();
    std::vector<SentRequest> sent_;
    std::deque<std::function<QByteArray(const SentRequest&)>> replies_;
};

}  // namespace brimvale::tasks_test
