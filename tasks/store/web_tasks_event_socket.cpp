/*
 * Runs a WebSocket on the network thread and hands its messages and its end to callbacks on the
 * main thread. The two sides meet in one `Shared` block, which every queued task co-owns, so a
 * task may still run after the socket object is gone. Each field of the block is used on one
 * thread only, which is why there is no lock. `open()` and `close()` merely queue their network
 * work.
 */
#include "tasks/store/tasks_event_socket.h"

#include "account/api/service_http_session.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebSocket>

namespace brimvale {
namespace {

// Events carry a type and a few short strings; anything larger is not ours to read.
constexpr qint64 kMaximumEventSize = 65'536;

class WebTasksEventSocket final : public TasksEventSocket {
public:
    // `owner` and `alive` are main-thread state; `socket` belongs to the network thread.
    struct Shared {
        WebTasksEventSocket* owner = nullptr;
        // Turns false once, at `close()` or at the connection's end, whichever is first; after
        // that neither callback is called.
        bool alive = true;
        QWebSocket* socket = nullptr;
    };

    WebTasksEventSocket() : shared_(std::make_shared<Shared>()) { shared_->owner = this; }
    ~WebTasksEventSocket() override { close(); }

    void open(const Request& request) override {
        const std::shared_ptr<Shared> shared = shared_;
        // Any other scheme is reported as a closed connection, through the same path as a real
        // one, and the network is never used.
        if (request.url.scheme() != QStringLiteral("wss")) {
            runOnMain([shared] { deliverClosed(shared); });
            return;
        }
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(ServiceHttpSession::trustedAuthorities());
        NetworkThread::instance().run([shared, request, ssl] {
            auto* socket =
                new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, NetworkThread::instance().context());
            shared->socket = socket;
            socket->setSslConfiguration(ssl);
            socket->setMaxAllowedIncomingMessageSize(kMaximumEventSize);
            socket->setMaxAllowedIncomingFrameSize(kMaximumEventSize);
            const auto deliver = [shared](const QByteArray& bytes) {
                runOnMain([shared, bytes] {
                    // Checked on delivery, not on arrival, so a message already queued when
                    // `close()` runs is dropped.
                    if (shared->alive && shared->owner->onMessage) {
                        shared->owner->onMessage(bytes);
                    }
                });
            };
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                             [deliver](const QString& text) { deliver(text.toUtf8()); });
            QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, deliver);
            QObject::connect(socket, &QWebSocket::disconnected, socket,
                             [shared] { runOnMain([shared] { deliverClosed(shared); }); });
            QNetworkRequest networkRequest(request.url);
            for (const auto& [name, value] : request.headers) {
                networkRequest.setRawHeader(name, value);
            }
            networkRequest.setTransferTimeout(static_cast<int>(request.timeout.count()));
            socket->open(networkRequest);
        });
    }

    void close() override {
        // A null owner means `close()` has run; the destructor calls it again after an explicit
        // close.
        if (shared_->owner == nullptr) {
            return;
        }
        shared_->alive = false;
        shared_->owner = nullptr;
        const std::shared_ptr<Shared> shared = shared_;
        NetworkThread::instance().run([shared] {
            if (shared->socket != nullptr) {
                QWebSocket* socket = shared->socket;
                shared->socket = nullptr;
                // Drops the signal connections first, so that closing the socket does not report
                // back through `disconnected`.
                socket->disconnect();
                socket->close(QWebSocketProtocol::CloseCodeGoingAway);
                socket->deleteLater();
            }
        });
    }

private:
    static void deliverClosed(const std::shared_ptr<Shared>& shared) {
        if (!shared->alive) {
            return;
        }
        // Set before the callback runs. `owner` stays, so a later `close()` still gets to release
        // the QWebSocket.
        shared->alive = false;
        if (shared->owner != nullptr && shared->owner->onClosed) {
            shared->owner->onClosed();
        }
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace

TasksEventSocketFactory webTasksEventSockets() {
    return [] { return std::make_unique<WebTasksEventSocket>(); };
}

}  // namespace brimvale
