#include "apidebugger/engine/websocket/websocket_connection.h"

#include "apidebugger/engine/http/response_presentation.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace brimvale {

ApiWebSocketConnection::ApiWebSocketConnection(QObject* parent) : QObject(parent) {}

ApiWebSocketConnection::~ApiWebSocketConnection() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

void ApiWebSocketConnection::append(Entry entry) {
    entries_.push_back(std::move(entry));
    if (entries_.size() > std::size_t(kMaxLogEntries)) {
        entries_.erase(entries_.begin(), entries_.end() - kMaxLogEntries);
    }
    Q_EMIT entriesChanged();
}

void ApiWebSocketConnection::clearEntries() {
    entries_.clear();
    Q_EMIT entriesChanged();
}

void ApiWebSocketConnection::logEvent(Event event) {
    Entry entry;
    entry.event = std::move(event);
    append(std::move(entry));
}

ApiWebSocketConnection::Entry ApiWebSocketConnection::messageEntry(const QString* text, const QByteArray* data,
                                                                   Direction direction) const {
    Entry entry;
    entry.direction = direction;
    if (data != nullptr) {
        entry.isBinary = true;
        entry.bytes = data->size();
        entry.text = hexDump(*data, kLoggedBinaryBytes);
    } else if (text != nullptr) {
        const QByteArray utf8 = text->toUtf8();
        entry.bytes = utf8.size();
        entry.text = utf8.size() <= kMaxLoggedTextBytes ? *text : QString::fromUtf8(utf8.left(kMaxLoggedTextBytes));
    }
    return entry;
}

ApiWebSocketConnection::Event ApiWebSocketConnection::failureEvent(const QString& description) const {
    // QtWebSockets follows no handshake redirect and reports a refused handshake's status only
    // in its error text ("Unhandled http status code: 403 (Forbidden)").
    static const QRegularExpression status(QStringLiteral("status code: (\\d{3})"));
    const QRegularExpressionMatch match = status.match(description);
    Event event{Event::Kind::failed, description, std::nullopt, 0, std::nullopt, 0};
    if (match.hasMatch() && match.captured(1) != QLatin1String("101")) {
        event.text = QStringLiteral("HTTP ") + match.captured(1);
        if (!description.isEmpty()) {
            event.text += QStringLiteral(" \u00b7 ") + description;
        }
    }
    return event;
}

void ApiWebSocketConnection::connectTo(const ApiPreparedRequest& request, bool allowInsecure) {
    disconnectSocket(false);
    QNetworkRequest handshake{QUrl(request.url, QUrl::StrictMode)};
    QStringList subprotocols;
    for (const ApiHeader& header : request.headers) {
        if (header.name.compare(QLatin1String("Sec-WebSocket-Protocol"), Qt::CaseInsensitive) == 0) {
            for (const QString& name : header.value.split(u',', Qt::SkipEmptyParts)) {
                subprotocols << name.trimmed();
            }
            continue;
        }
        handshake.setRawHeader(header.name.toUtf8(), header.value.toUtf8());
    }
    handshake.setTransferTimeout(int(std::min(request.timeout * 1000, 2147483647.0)));
    QWebSocketHandshakeOptions options;
    options.setSubprotocols(subprotocols);

    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    socket_ = socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket != socket_) {
            return;
        }
        state_ = State::connected;
        const QString protocol = socket->subprotocol();
        negotiatedProtocol_ = protocol.isEmpty() ? std::nullopt : std::optional<QString>(protocol);
        Q_EMIT stateChanged();
        logEvent({Event::Kind::connected, QString(), negotiatedProtocol_, 0, std::nullopt, 0});
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (socket == socket_) {
            append(messageEntry(&text, nullptr, Direction::received));
        }
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& data) {
        if (socket == socket_) {
            append(messageEntry(nullptr, &data, Direction::received));
        }
    });
    connect(socket, &QWebSocket::pong, this, [this, socket](quint64 elapsed, const QByteArray&) {
        if (socket == socket_) {
            logEvent({Event::Kind::pong, QString(), std::nullopt, 0, std::nullopt, double(elapsed) / 1000});
        }
    });
    connect(socket, &QWebSocket::sslErrors, this, [socket, allowInsecure](const QList<QSslError>&) {
        if (allowInsecure) {
            socket->ignoreSslErrors();
        }
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != socket_) {
            return;
        }
        if (state_ == State::connecting) {
            finish(failureEvent(socket->errorString()));
        }
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket != socket_) {
            return;
        }
        if (state_ == State::connecting) {
            finish(failureEvent(socket->errorString()));
            return;
        }
        const QString reason = socket->closeReason();
        finish({Event::Kind::closed, QString(), std::nullopt, int(socket->closeCode()),
                reason.isEmpty() ? std::nullopt : std::optional<QString>(reason), 0});
    });

    state_ = State::connecting;
    negotiatedProtocol_.reset();
    Q_EMIT stateChanged();
    logEvent({Event::Kind::connecting, request.url, std::nullopt, 0, std::nullopt, 0});
    socket->open(handshake, options);
}

void ApiWebSocketConnection::finish(Event event) {
    if (!socket_) {
        return;
    }
    QWebSocket* socket = socket_;
    socket_.clear();
    socket->disconnect(this);
    socket->deleteLater();
    state_ = State::disconnected;
    Q_EMIT stateChanged();
    logEvent(std::move(event));
}

void ApiWebSocketConnection::disconnectSocket(bool log) {
    if (!socket_) {
        return;
    }
    QWebSocket* socket = socket_;
    socket_.clear();
    socket->disconnect(this);
    socket->close(QWebSocketProtocol::CloseCodeNormal);
    socket->deleteLater();
    state_ = State::disconnected;
    Q_EMIT stateChanged();
    if (log) {
        logEvent({Event::Kind::disconnected, QString(), std::nullopt, 0, std::nullopt, 0});
    }
}

void ApiWebSocketConnection::send(const ApiWebSocketMessage& message) {
    if (state_ != State::connected || !socket_) {
        return;
    }
    if (message.isBinary) {
        append(messageEntry(nullptr, &message.data, Direction::sent));
        socket_->sendBinaryMessage(message.data);
    } else {
        append(messageEntry(&message.text, nullptr, Direction::sent));
        socket_->sendTextMessage(message.text);
    }
}

void ApiWebSocketConnection::ping() {
    if (state_ != State::connected || !socket_) {
        return;
    }
    socket_->ping();
}

}  // namespace brimvale
