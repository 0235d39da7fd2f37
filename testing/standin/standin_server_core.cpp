/*
 * Accepts TCP connections, wraps each in TLS and an HttpConnection, and answers the requests those
 * connections bring. A plain request goes through respond(); a WebSocket one goes through
 * upgrade(), which hands its socket to the QWebSocketServer, and comes back in acceptWebSockets()
 * once the handshake is done. The mutex guards the routes, queued replies and record, which other
 * threads reach; connections_ and upgrading_ have no lock and belong to the server's thread alone.
 */
#include "testing/standin/standin_server_core.h"

#include "testing/standin/http_connection.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <exception>

namespace brimvale::testing {

// The WebSocket server runs in non-secure mode because the sockets handed to it already carry TLS.
// It never listens itself.
StandInServerCore::StandInServerCore(QSslConfiguration tls)
    : tls_(std::move(tls)),
      webSockets_(
          new QWebSocketServer(QStringLiteral("brimvale-standin"), QWebSocketServer::NonSecureMode, this)) {
    connect(webSockets_, &QWebSocketServer::newConnection, this, &StandInServerCore::acceptWebSockets);
}

StandInServerCore::~StandInServerCore() = default;

quint16 StandInServerCore::start(quint16 port) {
    if (!listen(QHostAddress::LocalHost, port)) {
        return 0;
    }
    return serverPort();
}

void StandInServerCore::stop() {
    // Listening ends first, so no new connection can come in while the open ones are closed.
    close();
    closeConnections();
}

void StandInServerCore::closeConnections() {
    // Works on a copy: a connection that reports to forget() while closing is erased from
    // connections_, which would break a loop over the set itself.
    const std::set<HttpConnection*> open = connections_;
    for (HttpConnection* connection : open) {
        connection->close();
    }
}

void StandInServerCore::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    int number = 0;
    {
        const std::scoped_lock lock(mutex_);
        number = ++connectionCount_;
    }
    socket->setSslConfiguration(tls_);
    auto* connection = new HttpConnection(socket, number, this);
    connections_.insert(connection);
    socket->startServerEncryption();
}

void StandInServerCore::forget(HttpConnection* connection) {
    connections_.erase(connection);
}

void StandInServerCore::route(const QByteArray& method, const QString& path, StandInServer::Handler handler) {
    const std::scoped_lock lock(mutex_);
    routes_[{method, path}] = std::move(handler);
}

void StandInServerCore::setFallback(StandInServer::Handler handler) {
    const std::scoped_lock lock(mutex_);
    fallback_ = std::move(handler);
}

void StandInServerCore::routeWebSocket(const QString& path, StandInServer::WebSocketRoute route) {
    const std::scoped_lock lock(mutex_);
    webSocketRoutes_[path] = std::move(route);
}

void StandInServerCore::enqueue(const QByteArray& method, const QString& path, HttpResponse response) {
    const std::scoped_lock lock(mutex_);
    queued_[{method, path}].push_back(std::move(response));
}

int StandInServerCore::connectionCount() const {
    const std::scoped_lock lock(mutex_);
    return connectionCount_;
}

int StandInServerCore::requestCount() const {
    const std::scoped_lock lock(mutex_);
    return requestCount_;
}

std::vector<HttpRequest> StandInServerCore::requests() const {
    const std::scoped_lock lock(mutex_);
    return record_;
}

void StandInServerCore::clearRecord() {
    const std::scoped_lock lock(mutex_);
    record_.clear();
    // Connection numbers restart too: the next connection is number 1 again, even while older ones
    // stay open.
    connectionCount_ = 0;
    requestCount_ = 0;
}

HttpResponse StandInServerCore::respond(const HttpRequest& request) {
    StandInServer::Handler handler;
    {
        const std::scoped_lock lock(mutex_);
        record_.push_back(request);
        ++requestCount_;
        // A queued reply wins over the route and is used up. With two queued, the first two
        // requests take them and the third reaches the handler.
        const auto queued = queued_.find({request.method, request.path});
        if (queued != queued_.end() && !queued->second.empty()) {
            HttpResponse response = std::move(queued->second.front());
            queued->second.pop_front();
            return response;
        }
        const auto found = routes_.find({request.method, request.path});
        // Copied so that it can run outside the lock: a handler may call route() or requests(),
        // which lock the same non-recursive mutex.
        handler = found != routes_.end() ? found->second : fallback_;
    }
    if (!handler) {
        return HttpResponse::text(404, {});
    }
    try {
        return handler(request);
    } catch (const std::exception& error) {
        // A fault in a test's handler must show in the test, not stop the server's thread.
        return HttpResponse::text(500, QByteArray("The stand-in's handler failed: ") + error.what());
    }
}

bool StandInServerCore::isWebSocketPath(const QString& path) const {
    const std::scoped_lock lock(mutex_);
    return webSocketRoutes_.contains(path);
}

std::optional<HttpResponse> StandInServerCore::upgrade(HttpConnection* connection,
                                                       const HttpRequest& request) {
    std::function<std::optional<HttpResponse>(const HttpRequest&)> admit;
    {
        const std::scoped_lock lock(mutex_);
        record_.push_back(request);
        ++requestCount_;
        // at() throws for an unrouted path, so ask isWebSocketPath() first; routes are replaced
        // but never removed.
        admit = webSocketRoutes_.at(request.path).admit;
    }
    if (admit) {
        if (std::optional<HttpResponse> refusal = admit(request)) {
            return refusal;
        }
    }
    QSslSocket* socket = connection->release();
    // Noted before handleConnection(), because acceptWebSockets() looks the request up by this
    // port. A client on port 50112 is found under 50112; open loopback connections to this server
    // have distinct client ports.
    upgrading_[socket->peerPort()] = request;
    webSockets_->handleConnection(socket);
    return std::nullopt;
}

void StandInServerCore::acceptWebSockets() {
    // Takes every waiting socket, not just one per signal.
    while (webSockets_->hasPendingConnections()) {
        QWebSocket* socket = webSockets_->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        const auto pending = upgrading_.find(socket->peerPort());
        if (pending == upgrading_.end()) {
            socket->close(QWebSocketProtocol::CloseCodeAbnormalDisconnection);
            continue;
        }
        const HttpRequest request = std::move(pending->second);
        upgrading_.erase(pending);
        std::function<void(QWebSocket*, const HttpRequest&)> accept;
        {
            const std::scoped_lock lock(mutex_);
            // The route is looked up afresh, so one replaced during the handshake takes effect.
            // The callback then runs unlocked, like a handler.
            if (const auto found = webSocketRoutes_.find(request.path); found != webSocketRoutes_.end()) {
                accept = found->second.accept;
            }
        }
        if (!accept) {
            socket->close(QWebSocketProtocol::CloseCodeNormal);
            continue;
        }
        accept(socket, request);
    }
}

}  // namespace brimvale::testing
