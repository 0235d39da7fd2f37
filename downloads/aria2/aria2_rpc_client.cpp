/*
 * Turns method calls into JSON-RPC requests to aria2 and the answers into values or exceptions.
 * Each public command ends up in call(), which puts the token before the parameters, posts the
 * request and collects the body, and resultFromAnswer() then splits that body into a result or an
 * Aria2Error. The commands check the shape of the result themselves, through gidFromResult(),
 * Aria2Status::decode() or their own tests. The members are only read after construction, and each
 * call keeps its buffer to itself, so calls share no changing state here.
 */
#include "downloads/aria2/aria2_rpc_client.h"

#include "core/json.h"
#include "downloads/errors/aria2_error.h"

#include <QUuid>

namespace brimvale {

// A null client is replaced by one from makeHttpClient(). The secret is given without the "token:"
// prefix, which call() adds.
Aria2RPCClient::Aria2RPCClient(int port, QString secret, std::shared_ptr<HttpClient> client)
    : endpoint_(QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(port)),
      secret_(std::move(secret)),
      client_(client ? std::move(client) : makeHttpClient()) {}

// Aria2Status::decode() reads its members under these same names. A member read there but not
// asked for here would be absent from the answer and silently keep its default.
const QStringList& Aria2RPCClient::statusKeys() {
    static const QStringList keys{"gid",         "status",      "totalLength", "completedLength", "uploadLength",
                                  "downloadSpeed", "uploadSpeed", "connections", "numSeeders",      "seeder",
                                  "errorCode",   "errorMessage", "followedBy", "dir",             "files",
                                  "bittorrent",  "infoHash"};
    return keys;
}

nlohmann::json Aria2RPCClient::resultFromAnswer(const QByteArray& body) {
    nlohmann::json answer;
    try {
        answer = json::parse(body);
    } catch (const Error&) {
        throw Aria2Error::invalidResponse();
    }
    if (!answer.is_object()) {
        throw Aria2Error::invalidResponse();
    }
    // Only an object counts as an error: {"error":"x","result":"abc"} still yields "abc". The
    // error is looked at before the result, so it wins when an answer holds both.
    if (const auto error = answer.find("error"); error != answer.end() && error->is_object()) {
        const auto code = error->find("code");
        const auto message = error->find("message");
        // A missing code, or one sent as text such as "1", becomes 0 so that the message still
        // reaches the caller.
        const int number = code != error->end() && code->is_number_integer() ? code->get<int>() : 0;
        const QString text = message != error->end() && message->is_string()
                                 ? QString::fromStdString(message->get<std::string>())
                                 : QStringLiteral("aria2 error");
        throw Aria2Error::rpc(number, text);
    }
    // Presence is what counts: "result":null is a valid answer and comes back as a null value.
    if (const auto result = answer.find("result"); result != answer.end()) {
        return *result;
    }
    throw Aria2Error::invalidResponse();
}

QString Aria2RPCClient::gidFromResult(const nlohmann::json& result) {
    // An empty GID is refused here because later calls would send it on as the name of a download.
    if (!result.is_string() || result.get<std::string>().empty()) {
        throw Aria2Error::invalidResponse();
    }
    return QString::fromStdString(result.get<std::string>());
}

// The parameters are taken by value because the coroutine's frame must own them: a reference could
// dangle once the call is suspended.
QCoro::Task<nlohmann::json> Aria2RPCClient::call(QString method, nlohmann::json params, CancellationToken cancel) const {
    // aria2 expects the token as the first positional parameter, so [gid, keys] goes out as
    // [token, gid, keys].
    nlohmann::json all = nlohmann::json::array();
    all.push_back((QStringLiteral("token:") + secret_).toStdString());
    for (const nlohmann::json& param : params) {
        all.push_back(param);
    }
    const nlohmann::json request = {{"jsonrpc", "2.0"},
                                    {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString()},
                                    {"method", method.toStdString()},
                                    {"params", all}};
    HttpTransferRequest transfer;
    transfer.url = endpoint_;
    transfer.method = "POST";
    transfer.headers.emplace_back("Content-Type", "application/json");
    transfer.body = json::dump(request);
    transfer.idleTimeout = 10;
    // Shared between this frame and the chunk callback, which is moved into the transfer, so both
    // reach the same buffer whichever is destroyed first.
    auto body = std::make_shared<QByteArray>();
    HttpTransferEvents events;
    events.chunk = [body](const QByteArray& chunk) {
        // An answer far beyond any status is not aria2's.
        if (body->size() + chunk.size() > 64 * 1024 * 1024) {
            // Refused before it is appended, so the buffer never exceeds 67108864 bytes; an answer
            // of exactly that size is still taken.
            return false;
        }
        body->append(chunk);
        return true;
    };
    QCoro::Task<HttpTransferResult> exchange = client_->perform(std::move(transfer), std::move(events), cancel);
    // The transfer's own result is dropped. The collected body decides, and it is complete only
    // after this await.
    co_await exchange;
    nlohmann::json result = resultFromAnswer(*body);
    co_return result;
}

QCoro::Task<QString> Aria2RPCClient::addUri(QStringList uris, QMap<QString, QString> options) const {
    // The whole list is one parameter: aria2 takes the URIs as sources of a single download, which
    // is why one GID comes back.
    nlohmann::json list = nlohmann::json::array();
    for (const QString& uri : uris) {
        list.push_back(uri.toStdString());
    }
    // Starts as an object so that empty options are sent as {} and not as null.
    nlohmann::json settings = nlohmann::json::object();
    for (auto it = options.begin(); it != options.end(); ++it) {
        settings[it.key().toStdString()] = it.value().toStdString();
    }
    QCoro::Task<nlohmann::json> calling = call(QStringLiteral("aria2.addUri"), nlohmann::json::array({list, settings}));
    const nlohmann::json result = co_await calling;
    const QString gid = gidFromResult(result);
    co_return gid;
}

QCoro::Task<Aria2Status> Aria2RPCClient::tellStatus(QString gid) const {
    nlohmann::json keys = nlohmann::json::array();
    for (const QString& key : statusKeys()) {
        keys.push_back(key.toStdString());
    }
    QCoro::Task<nlohmann::json> calling =
        call(QStringLiteral("aria2.tellStatus"), nlohmann::json::array({gid.toStdString(), keys}));
    const nlohmann::json result = co_await calling;
    const Aria2Status status = Aria2Status::decode(result);
    co_return status;
}

QCoro::Task<> Aria2RPCClient::callWithGid(QString method, QString gid) const {
    // What these calls answer ("OK" or the GID) says nothing the caller needs.
    QCoro::Task<nlohmann::json> calling = call(std::move(method), nlohmann::json::array({gid.toStdString()}));
    co_await calling;
}

QCoro::Task<> Aria2RPCClient::pause(QString gid) const {
    // Not a coroutine itself: it hands on the task of callWithGid(), whose frame owns the moved
    // GID.
    return callWithGid(QStringLiteral("aria2.pause"), std::move(gid));
}

QCoro::Task<> Aria2RPCClient::unpause(QString gid) const {
    return callWithGid(QStringLiteral("aria2.unpause"), std::move(gid));
}

QCoro::Task<> Aria2RPCClient::remove(QString gid) const {
    return callWithGid(QStringLiteral("aria2.remove"), std::move(gid));
}

QCoro::Task<> Aria2RPCClient::forceRemove(QString gid) const {
    return callWithGid(QStringLiteral("aria2.forceRemove"), std::move(gid));
}

QCoro::Task<> Aria2RPCClient::removeDownloadResult(QString gid) const {
    return callWithGid(QStringLiteral("aria2.removeDownloadResult"), std::move(gid));
}

QCoro::Task<QString> Aria2RPCClient::getVersion() const {
    QCoro::Task<nlohmann::json> calling = call(QStringLiteral("aria2.getVersion"));
    const nlohmann::json result = co_await calling;
    const auto version = result.is_object() ? result.find("version") : result.end();
    // The object test stands first, so the iterator is dereferenced only when it points at a found
    // member.
    if (!result.is_object() || version == result.end() || !version->is_string()) {
        throw Aria2Error::invalidResponse();
    }
    const QString text = QString::fromStdString(version->get<std::string>());
    co_return text;
}

}  // namespace brimvale
