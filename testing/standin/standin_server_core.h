#pragma once

#include "testing/standin/standin_server.h"

#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>

class QWebSocketServer;

namespace brimvale::testing {

class HttpConnection;

// The part of StandInServer that lives on its thread. Only StandInServer and HttpConnection use it.
class StandInServerCore : public QTcpServer {
    Q_OBJECT

public:
    explicit StandInServerCore(QSslConfiguration tls);
    ~StandInServerCore() override;

    // On the server's thread. 0 when listening failed.
    quint16 start(quint16 port);
    void stop();
    void closeConnections();

    // Any thread.
    void route(const QByteArray& method, const QString& path, StandInServer::Handler handler);
    void setFallback(StandInServer::Handler handler);
    void routeWebSocket(const QString& path, StandInServer::WebSocketRoute route);
    void enqueue(const QByteArray& method, const QString& path, HttpResponse response);
    int connectionCount() const;
    int requestCount() const;
    std::vector<HttpRequest> requests() const;
    void clearRecord();

    // For connections, on the server's thread.
    HttpResponse respond(const HttpRequest& request);
    bool isWebSocketPath(const QString& path) const;
    // Refusal to send, or nullopt after taking the socket over.
    std::optional<HttpResponse> upgrade(HttpConnection* connection, const HttpRequest& request);
    void forget(HttpConnection* connection);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void acceptWebSockets();

    using Key = std::pair<QByteArray, QString>;

    QSslConfiguration tls_;
    QWebSocketServer* webSockets_ = nullptr;
    std::set<HttpConnection*> connections_;
    std::map<quint16, HttpRequest> upgrading_;  // by the client's port, until the handshake ends

    mutable std::mutex mutex_;
    std::map<Key, StandInServer::Handler> routes_;
    std::map<QString, StandInServer::WebSocketRoute> webSocketRoutes_;
    std::map<Key, std::deque<HttpResponse>> queued_;
    StandInServer::Handler fallback_;
    std::vector<HttpRequest> record_;
    int connectionCount_ = 0;
    int requestCount_ = 0;
};

}  // namespace brimvale::testing
