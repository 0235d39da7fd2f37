#pragma once

#include "core/cancellation_token.h"
#include "downloads/aria2/aria2_status.h"
#include "platform/http/http_transfer.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

namespace brimvale {

// JSON-RPC 2.0 to one running aria2 daemon on 127.0.0.1, each request with the daemon's token
// first and a 10-second time-out; proxies are never used for loopback (platform/http). The token
// lives only in memory and is never logged. Immutable; requests may run at the same time.
class Aria2RPCClient {
public:
    Aria2RPCClient(int port, QString secret, std::shared_ptr<HttpClient> client);

    const QString& endpoint() const { return endpoint_; }

    // The raw "result". Throws Aria2Error (rpc for aria2's error object, invalidResponse for an
    // answer that is not JSON-RPC) and HttpTransferError for transport failures.
    QCoro::Task<nlohmann::json> call(QString method, nlohmann::json params = nlohmann::json::array(),
                                     CancellationToken cancel = {}) const;

    QCoro::Task<QString> addUri(QStringList uris, QMap<QString, QString> options) const;
    QCoro::Task<Aria2Status> tellStatus(QString gid) const;
    QCoro::Task<> pause(QString gid) const;
    QCoro::Task<> unpause(QString gid) const;
    QCoro::Task<> remove(QString gid) const;
    QCoro::Task<> forceRemove(QString gid) const;
    QCoro::Task<> removeDownloadResult(QString gid) const;
    QCoro::Task<QString> getVersion() const;

    // A non-empty string result; else Aria2Error::invalidResponse.
    static QString gidFromResult(const nlohmann::json& result);
    // Reads an answer body as JSON-RPC: the result, or the error it carries.
    static nlohmann::json resultFromAnswer(const QByteArray& body);

    static const QStringList& statusKeys();

private:
    QCoro::Task<> callWithGid(QString method, QString gid) const;

    QString endpoint_;
    QString secret_;
    std::shared_ptr<HttpClient> client_;
};

}  // namespace brimvale
