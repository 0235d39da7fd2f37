// One device of a tasks account as a process of its own, for the two-process tests: a tasks store
// in its own folder that reaches the service over HTTPS with a given access token. It reads one
// command per line on stdin and answers each with one JSON line on stdout:
//   project <id> <name>     task <title>     edit <id> <title>     delete-status <id> <target>
//   upload     refresh     get <kind> <id>     quit
// Every answer holds "ok", the store's "message" and "pending"; "get" adds "record", "task"
// adds "id".
#include "account/api/account_api.h"
#include "account/api/service_http_session.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "tasks/store/tasks_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace brimvale;

// Parameters are taken by value because this is a coroutine: they live in its frame across the
// co_await, where references to the caller's objects could dangle.
QCoro::Task<nlohmann::json> send(AccountAPI api, QString token, QString path, std::optional<nlohmann::json> body,
                             QList<AccountQueryItem> query) {
    nlohmann::json document =
        co_await api.requestDocument(std::move(path), std::move(body), std::move(token), std::move(query), false, {});
    // at() throws when the answer has no "data" key, so such a document never comes back as an
    // empty result.
    co_return std::move(document.at("data"));
}

// The store is passed by reference and read only here, after the command in the caller's argument
// list has run, so "message" and "pending" show the state that command left. The three common keys
// overwrite any of the same name in `extra`.
void answer(const TasksStore& store, bool ok, nlohmann::json extra = nlohmann::json::object()) {
    extra["ok"] = ok;
    extra["message"] = store.message() ? nlohmann::json(store.message()->toStdString()) : nlohmann::json(nullptr);
    extra["pending"] = store.pendingChangeCount();
    // dump() without an indent escapes line breaks inside strings, which keeps an answer on one
    // line. std::endl flushes, as a process reading a pipe would otherwise wait on buffered
    // output.
    std::cout << extra.dump() << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    for (const char* name : {"origin", "ca", "token", "user", "folder"}) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    // Exits the process itself on an unknown option or a missing value.
    parser.process(app);
    QFile ca(parser.value(QStringLiteral("ca")));
    if (!ca.open(QIODevice::ReadOnly)) {
        std::cerr << "tasks-device: the authority file cannot be read" << std::endl;
        return 2;
    }
    ServiceHttpSession::addTrustedAuthorities(QSslCertificate::fromData(ca.readAll()));
    const AccountAPI api(AccountEnvironment{QStringLiteral("local"), QUrl(parser.value(QStringLiteral("origin")))});
    const QString token = parser.value(QStringLiteral("token"));
    const QString user = parser.value(QStringLiteral("user"));

    TasksStore::Dependencies d;
    d.directory = parser.value(QStringLiteral("folder"));
    d.environmentName = QStringLiteral("local");
    d.ownerProvider = [user] { return std::optional<QString>(user); };
    // The lambda is no coroutine itself: it hands copies of `api` and `token` to send(), whose
    // frame keeps them while the request runs. The last argument is ignored.
    d.transport = [api, token](QString path, std::optional<nlohmann::json> body, QList<AccountQueryItem> query,
                               QString) { return send(api, token, std::move(path), std::move(body), std::move(query)); };
    d.automaticUpload = false;
    TasksStore store(std::move(d));
    store.reload();

    std::string line;
    // End of input ends the loop just as "quit" does, with exit code 0.
    while (std::getline(std::cin, line)) {
        // Empty parts are kept, so joining with a space restores a title exactly: "task a  b"
        // splits into "task", "a", "", "b" and yields "a  b". value() gives an empty string for a
        // word that was not sent.
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '));
        const QString command = words.value(0);
        if (command == QStringLiteral("quit")) {
            break;
        }
        if (command == QStringLiteral("project")) {
            answer(store, store.saveNamedRecord(QStringLiteral("project"), words.mid(2).join(QLatin1Char(' ')),
                                                words.value(1), {}));
        } else if (command == QStringLiteral("task")) {
            const std::optional<QString> id =
                store.createTask(words.mid(1).join(QLatin1Char(' ')), {}, {}, {}, {}, false);
            answer(store, id.has_value(), {{"id", id.value_or(QString()).toStdString()}});
        } else if (command == QStringLiteral("edit")) {
            answer(store, store.edit(QStringLiteral("task"), words.value(1),
                                     {{QStringLiteral("title"), TasksValue(words.mid(2).join(QLatin1Char(' ')))}}));
        } else if (command == QStringLiteral("delete-status")) {
            answer(store, store.edit(QStringLiteral("status"), words.value(1), {}, true, words.value(2)));
        } else if (command == QStringLiteral("upload")) {
            runSync(store.upload());
            // "ok" is true here whatever the upload achieved; the outcome has to be read from
            // "message" and "pending". The same holds for "refresh".
            answer(store, true);
        } else if (command == QStringLiteral("refresh")) {
            runSync(store.refresh());
            answer(store, true);
        } else if (command == QStringLiteral("get")) {
            const std::optional<TasksRecord> record = store.record(words.value(1), words.value(2));
            answer(store, record.has_value(), {{"record", record ? nlohmann::json(*record) : nlohmann::json(nullptr)}});
        } else {
            // An empty line lands here too, since it splits into one empty word.
            answer(store, false, {{"error", "unknown command"}});
        }
    }
    return 0;
}
