/*
 * Plays the server side of a WebSocket for tests, with no protocol logic beyond finding the key
 * and the end of the request head. The first complete head of a connection is stored and handed to
 * the script, whose bytes are written back as they are, valid or not. Whatever the client sends
 * after that is kept raw and decoded only when a test asks for it. The sockets work through Qt
 * signals, so the thread's event loop has to run.
 */
#pragma once

#include "apidebugger/engine/websocket/websocket_handshake.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale::testing {

// A server on loopback that answers each connection's handshake with what a test scripts (from
// the client's key and the handshake's request head) and keeps the request heads and every byte
// the last client sent after its handshake.
class ScriptedWebSocketServer {
public:
    using Script = std::function<QByteArray(const QByteArray& key)>;
    using HeadScript = std::function<QByteArray(const QByteArray& key, const QByteArray& head)>;

    // Wraps a script that needs only the key into one that also takes the head, so there is one
    // code path below.
    explicit ScriptedWebSocketServer(Script script)
        : ScriptedWebSocketServer(
              HeadScript([script = std::move(script)](const QByteArray& key, const QByteArray&) {
                  return script(key);
              })) {}

    explicit ScriptedWebSocketServer(HeadScript script) : script_(std::move(script)) {
        // Port 0 lets the system pick a free port, which url() then reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            client_ = socket;
            // A new client starts with an empty buffer; frames of the one before are gone.
            received_.clear();
            // Each connection has its own flag, held by its lambda, so a second client gets an
            // answer too.
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answered] {
                // Late bytes of an earlier client would mix with the frames of the newest one.
                if (socket != client_) {
                    return;
                }
                received_ += socket->readAll();
                const qsizetype end = received_.indexOf("\r\n\r\n");
                // The head may come in several pieces, so nothing happens until its blank line is
                // there. After the answer, the same four bytes inside a frame mean nothing.
                if (*answered || end < 0) {
                    return;
                }
                *answered = true;
                const QByteArray head = received_.left(end + 4);
                heads_ << head;
                // 19 is the length of the header name with its colon and space; the key runs from
                // there to the end of the line.
                const qsizetype keyAt = received_.indexOf("Sec-WebSocket-Key: ") + 19;
                const QByteArray key = received_.mid(keyAt, received_.indexOf('\r', keyAt) - keyAt);
                // From here on the buffer starts at the client's first frame, which is what
                // clientFrames() counts on.
                received_.remove(0, end + 4);
                socket->write(script_(key, head));
            });
        });
    }

    static QByteArray accepted(const QByteArray& key) {
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Accept: " +
               WebSocketHandshake::acceptFor(key) + "\r\n\r\n";
    }

    QString url(const QString& path = QStringLiteral("/")) const {
        return QStringLiteral("ws://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    // Every handshake's request head, in the order they came.
    const QList<QByteArray>& heads() const { return heads_; }

    // The last client's frames after its handshake, unmasked, as "<opcode> <payload as hex>".
    QStringList clientFrames() const {
        QStringList frames;
        qsizetype at = 0;
        // The shortest masked frame is 6 bytes: 2 of header and 4 of mask. A shorter rest is left
        // out.
        while (received_.size() - at >= 6) {
            const auto byte = [&](qsizetype i) { return std::uint8_t(received_[at + i]); };
            const int length = byte(1) & 0x7F;  // the tests' frames are short
            // An unmasked frame, a length above 125 or a payload still on its way gives
            // "unreadable" and ends the list, since the next frame's start is unknown.
            if ((byte(1) & 0x80) == 0 || length > 125 || received_.size() - at < 6 + length) {
                frames << QStringLiteral("unreadable");
                break;
            }
            QByteArray payload = received_.mid(at + 6, length);
            for (int i = 0; i < length; ++i) {
                // The four mask bytes repeat: payload byte 5 uses mask byte 5 & 3 = 1.
                payload[i] = char(std::uint8_t(payload[i]) ^ byte(2 + (i & 3)));
            }
            // The first byte is printed whole, with its final-frame bit: an unfragmented text "hi"
            // gives "81 6869".
            frames << QStringLiteral("%1 %2").arg(byte(0), 0, 16).arg(QString::fromLatin1(payload.toHex()));
            at += 6 + length;
        }
        return frames;
    }

    // Ends the TCP connection without a close frame, once pending bytes are written.
    void closeClient() {
        if (client_) {
            client_->disconnectFromHost();
        }
    }

private:
    HeadScript script_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray received_;
    QList<QByteArray> heads_;
};

}  // namespace brimvale::testing
