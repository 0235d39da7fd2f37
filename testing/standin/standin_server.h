#pragma once

#include "testing/standin/http_message.h"
#include "testing/standin/test_certificate.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;
class QWebSocket;

namespace brimvale::testing {

class StandInServerCore;

// An HTTPS/1.1 server on 127.0.0.1 (never another address) for tests and local runs, with a
// certificate made at start (see TestCertificate; clients trust `caFilePath()`).
//
// It runs on a thread of its own with its own event loop, so a client may block the test's
// thread while waiting for it. Handlers and WebSocket callbacks are therefore called on that
// thread: whatever they share with the test must be guarded. Every other call is thread-safe.
//
// Connections are kept alive between requests as HTTP/1.1 allows. WebSocket upgrades share the
// port: a GET carrying "Upgrade: websocket" to a path routed with routeWebSocket() is handed to
// a QWebSocketServer; to any other path it is answered like a plain request.
class StandInServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    struct WebSocketRoute {
        // May refuse the upgrade by returning the reply to send instead; absent admits all.
        std::function<std::optional<HttpResponse>(const HttpRequest&)> admit;
        // Called with the open socket (on the server's thread). The server owns the socket and
        // deletes it once it has disconnected or when the server stops.
        std::function<void(QWebSocket*, const HttpRequest&)> accept;
    };

    // How the server comes by its certificates.
    enum class Certificates { fresh, kept };

    // Makes the certificate (its CA file goes into `certificateFolder`, which must exist; with
    // Certificates::kept the ones kept there are used again, see TestCertificate::kept) and
    // listens on 127.0.0.1:`port`, 0 picking a free port. Throws brimvale::Error when it cannot.
    explicit StandInServer(const QString& certificateFolder, quint16 port = 0,
                           Certificates certificates = Certificates::fresh);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    quint16 port() const { return port_; }
    // "https://127.0.0.1:<port>"
    QString origin() const;
    // The origin with `path` (which starts with "/") appended.
    QUrl url(const QString& path) const;
    const TestCertificate& certificate() const { return certificate_; }
    QString caFilePath() const { return certificate_.caFilePath(); }

    // Routes are matched on the method and the exact decoded path; a later route for the same
    // pair replaces the earlier one.
    void route(const QByteArray& method, const QString& path, Handler handler);
    // Answers whatever no route takes; the default answers 404 with an empty body.
    void setFallback(Handler handler);
    void routeWebSocket(const QString& path, WebSocketRoute route);
    // Served once, before anything else for that method and path; several are served in the
    // order given. Lets a test fail one attempt and let the next through.
    void enqueue(const QByteArray& method, const QString& path, HttpResponse response);

    // What the server has seen since it started (or since clearRecord()).
    int connectionCount() const;
    int requestCount() const;
    std::vector<HttpRequest> requests() const;
    void clearRecord();
    // Closes every open connection (the next request needs a new one).
    void closeConnections();

private:
    TestCertificate certificate_;
    std::unique_ptr<QThread> thread_;
    StandInServerCore* core_ = nullptr;  // lives on thread_
    quint16 port_ = 0;
};

}  // namespace brimvale::testing
