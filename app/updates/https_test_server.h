/*
 * Accepts TLS connections on a free local port, collects each request up to its blank line, and
 * answers from a table keyed by path. Tests fill the table with serve(), build addresses with
 * url(), and read requested() to see what was fetched. A Reply can also misstate or omit its
 * length, to play a broken or cut-off download.
 */
#pragma once

// A small HTTPS server on 127.0.0.1 for the updater's tests: one reply per path, written with
// "Connection: close". Lives on the thread that makes it, whose event loop must run (runSync).

#include "testing/standin/test_certificate.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brimvale::testing {

class HttpsTestServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        // Extra header lines ("Location: https://...").
        QStringList headers;
        // Leave Content-Length out; the end of the body is the end of the connection.
        bool undeclaredLength = false;
        // Announce this length instead of the real one.
        qint64 declaredLength = -1;
    };

    explicit HttpsTestServer(const TestCertificate& certificate) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate.certificate());
        configuration.setPrivateKey(certificate.privateKey());
        // The server asks clients for no certificate. This does not change how a client checks the
        // server's own.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] { accept(); });
        // Port 0 lets the system pick a free port; url() reads the chosen one back.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    void serve(const QString& path, Reply reply) { replies_.insert(path, std::move(reply)); }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    // The paths asked for, in order.
    const QStringList& requested() const { return requested_; }

private:
    void accept() {
        while (server_.hasPendingConnections()) {
            auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
            if (socket == nullptr) {
                continue;
            }
            auto* buffer = new QByteArray;
            // The buffer belongs to the socket's lifetime: the lambda below uses it by pointer,
            // and it is deleted when the socket is destroyed.
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A request may arrive in pieces, so nothing is answered until the blank line that
                // ends the headers is there.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0 || buffer->isEmpty()) {
                    return;
                }
                // "GET /a HTTP/1.1" splits into three parts, and the second, "/a", is the key. A
                // query string is part of it, so serve() must be given the same text.
                const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
                requested_.append(path);
                respond(*socket, replies_.value(path, Reply{404, "missing", {}, false, -1}));
            });
        }
    }

    static void respond(QSslSocket& socket, const Reply& reply) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Reply\r\nConnection: close\r\n";
        for (const QString& header : reply.headers) {
            head += header.toUtf8() + "\r\n";
        }
        if (!reply.undeclaredLength) {
            // Zero counts as an announced length; only a negative value means the real size.
            // Announcing 9 for a body of 5 bytes makes the connection end 4 bytes early.
            const qint64 length = reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size();
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        socket.write(head + "\r\n" + reply.body);
        // Qt closes the socket only after the pending bytes are written, so the reply is not cut
        // off here.
        socket.disconnectFromHost();
    }

    QSslServer server_;
    QMap<QString, Reply> replies_;
    QStringList requested_;
};

}  // namespace brimvale::testing
