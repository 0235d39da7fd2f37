/*
 * Runs a QWebSocket on the network thread and brings its events to the main thread. The two sides
 * share one Shared block, which queued tasks hold by shared_ptr, so it outlives the
 * SignalingWebSocket if need be. Events are posted to the main thread and checked against `alive`
 * there, just before the callback. A failure or close() clears that flag, which ends the delivery
 * of text and failures.
 */
#include "link/internet/signaling_web_socket.h"

#include "account/api/service_http_session.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebSocket>

namespace brimvale {

// `owner` and `alive` are main-thread state; `socket` belongs to the network thread.
struct SignalingWebSocket::Shared {
    SignalingWebSocket* owner = nullptr;
    bool alive = true;
    QWebSocket* socket = nullptr;
};

SignalingWebSocket::SignalingWebSocket(QList<QSslCertificate> extraAuthorities)
    : shared_(std::make_shared<Shared>()), extraAuthorities_(std::move(extraAuthorities)) {
    shared_->owner = this;
}

SignalingWebSocket::~SignalingWebSocket() {
    // Clears `owner` before the object goes, so tasks already posted to the main thread do not
    // reach it.
    close();
}

namespace {

// The first failure wins. A broken connection can raise both `error` and `disconnected`; the
// second task finds `alive` false and does nothing. The QWebSocket is left as it is here and is
// taken down by close().
void deliverFailure(const std::shared_ptr<SignalingWebSocket::Shared>& shared, const QString& reason) {
    runOnMain([shared, reason] {
        if (!shared->alive) {
            return;
        }
        shared->alive = false;
        if (shared->owner->onFailure) {
            shared->owner->onFailure(reason);
        }
    });
}

}  // namespace

void SignalingWebSocket::open(const QUrl& url) {
    const std::shared_ptr<Shared> shared = shared_;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(extraAuthorities_);
    // Captures the shared block and not `this`, as the object may be gone by the time this runs.
    // The socket is created inside the task so that it belongs to the network thread.
    NetworkThread::instance().run([shared, url, ssl] {
        auto* socket =
            new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, NetworkThread::instance().context());
        shared->socket = socket;
        socket->setSslConfiguration(ssl);
        // Both limits are needed: one bounds a single frame, the other the sum of a message's
        // frames.
        socket->setMaxAllowedIncomingMessageSize(SignalingSocket::kMaximumMessageSize);
        socket->setMaxAllowedIncomingFrameSize(SignalingSocket::kMaximumMessageSize);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [shared](const QString& text) {
            runOnMain([shared, text] {
                // Tested on delivery, not on receipt, because close() may have run on the main
                // thread in between. While `alive` is true, `owner` is valid.
                if (shared->alive && shared->owner->onText) {
                    shared->owner->onText(text);
                }
            });
        });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [shared](const QByteArray&) {
            deliverFailure(shared, QStringLiteral("The coordination service returned an invalid response."));
        });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [shared, socket] {
            // The peer's own words are preferred. Without them the code is reported, for example
            // "The signalling connection closed (1001)."
            deliverFailure(shared, socket->closeReason().isEmpty()
                                       ? QStringLiteral("The signalling connection closed (%1).")
                                             .arg(static_cast<int>(socket->closeCode()))
                                       : socket->closeReason());
        });
        QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                         [shared, socket](QAbstractSocket::SocketError) {
                             deliverFailure(shared, socket->errorString());
                         });
        QNetworkRequest request(url);
        request.setTransferTimeout(60'000);
        socket->open(request);
    });
}

void SignalingWebSocket::send(const QString& text,
                              std::function<void(const std::optional<QString>& error)> completion) {
    const std::shared_ptr<Shared> shared = shared_;
    NetworkThread::instance().run([shared, text, completion = std::move(completion)] {
        std::optional<QString> error;
        QWebSocket* socket = shared->socket;
        // The pointer is null before open() has run here and after close(). A socket still
        // connecting also gives this error; the text is not kept for later.
        if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) {
            error = QStringLiteral("The signalling connection is not open.");
        } else if (socket->sendTextMessage(text) < text.toUtf8().size()) {
            error = socket->errorString();
        }
        // Posted without a look at `alive`, so the completion also comes when the socket was
        // closed in the meantime.
        runOnMain([completion, error] {
            if (completion) {
                completion(error);
            }
        });
    });
}

void SignalingWebSocket::close() {
    // Both conditions are needed: after a failure `alive` is already false, but the QWebSocket
    // still has to be taken down. A cleared `owner` means that close() has been here before.
    if (!shared_->alive && shared_->owner == nullptr) {
        return;
    }
    shared_->alive = false;
    shared_->owner = nullptr;
    const std::shared_ptr<Shared> shared = shared_;
    NetworkThread::instance().run([shared] {
        if (shared->socket != nullptr) {
            QWebSocket* socket = shared->socket;
            shared->socket = nullptr;
            // Drops the signal connections first, so that the close below does not come back as a
            // failure.
            socket->disconnect();
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
            // Deletion is left to the network thread's event loop, where the socket lives.
            socket->deleteLater();
        }
    });
}

SignalingSocketFactory SignalingWebSocket::factory() {
    // The authorities are fetched anew for each socket, not once when the factory is made.
    return [] { return std::make_unique<SignalingWebSocket>(ServiceHttpSession::trustedAuthorities()); };
}

}  // namespace brimvale
