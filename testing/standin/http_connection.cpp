#include "testing/standin/http_connection.h"

#include "testing/standin/standin_server_core.h"

#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace brimvale::testing {
namespace {

constexpr qint64 kStreamSlice = 64 * 1024;
constexpr qint64 kStreamBacklog = 1024 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 101:
            return "Switching Protocols";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

QByteArray chunk(const QByteArray& data) {
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

// Length of a complete chunked body at the start of `data` with its decoded content, or -1 while
// more is needed, or -2 when it is malformed.
qsizetype decodeChunked(const QByteArray& data, QByteArray& decoded, qint64 maxBytes) {
    qsizetype at = 0;
    decoded.clear();
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0) {
            return data.size() - at > 64 ? -2 : -1;
        }
        QByteArray sizeText = data.mid(at, lineEnd - at);
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0) {
            sizeText.truncate(semicolon);
        }
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || decoded.size() + size > maxBytes) {
            return -2;
        }
        at = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, up to an empty line.
            for (;;) {
                const qsizetype trailerEnd = data.indexOf("\r\n", at);
                if (trailerEnd < 0) {
                    return -1;
                }
                const bool empty = trailerEnd == at;
                at = trailerEnd + 2;
                if (empty) {
                    return at;
                }
            }
        }
        if (data.size() < at + size + 2) {
            return -1;
        }
        if (data.mid(at + size, 2) != "\r\n") {
            return -2;
        }
        decoded.append(data.mid(at, size));
        at += size + 2;
    }
}

}  // namespace

HttpConnection::HttpConnection(QSslSocket* socket, int number, StandInServerCore* core)
    : QObject(core), socket_(socket), core_(core), number_(number) {
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QSslSocket::disconnected, this, &HttpConnection::end);
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError && socket_) {
            socket_->abort();
            end();
        }
    });
    connect(socket, &QSslSocket::bytesWritten, this, [this] {
        if (streamRemaining_ > 0) {
            writeStreamed();
        }
    });
}

HttpConnection::~HttpConnection() = default;

QSslSocket* HttpConnection::release() {
    QSslSocket* socket = socket_;
    socket_ = nullptr;
    if (socket != nullptr) {
        socket->disconnect(this);
        socket->setParent(nullptr);
    }
    end();
    return socket;
}

void HttpConnection::close() {
    if (!socket_) {
        end();
        return;
    }
    state_ = State::Closing;
    socket_->disconnectFromHost();
    if (socket_ && socket_->state() == QAbstractSocket::UnconnectedState) {
        end();
    }
}

void HttpConnection::end() {
    if (core_ == nullptr) {
        return;
    }
    core_->forget(this);
    core_ = nullptr;
    state_ = State::Closing;
    streamRemaining_ = 0;
    deleteLater();
}

void HttpConnection::readMore() {
    while (socket_ && core_ != nullptr) {
        if (state_ == State::Headers) {
            if (!readHeaders()) {
                return;
            }
        } else if (state_ == State::Body) {
            if (!readBody()) {
                return;
            }
        } else {
            return;
        }
    }
}

bool HttpConnection::readHeaders() {
    const qint64 available = socket_->bytesAvailable();
    if (available == 0) {
        return false;
    }
    const QByteArray data = socket_->peek(std::min<qint64>(available, kMaxHeaderBytes + 4));
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (available > kMaxHeaderBytes) {
            refuse(431, "The request's headers are too large.");
        }
        return false;
    }
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        refuse(400, "The request line is malformed.");
        return false;
    }
    request_ = HttpRequest{};
    request_.connection = number_;
    request_.method = requestLine[0];
    request_.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            refuse(400, "A header line is malformed.");
            return false;
        }
        request_.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    const qsizetype question = request_.target.indexOf('?');
    request_.path =
        QUrl::fromPercentEncoding(question < 0 ? request_.target : request_.target.left(question));
    if (question >= 0) {
        request_.query = QUrlQuery(QString::fromUtf8(request_.target.mid(question + 1)));
    }
    closeAfterReply_ =
        requestLine[2] == "HTTP/1.0" || request_.header("Connection").toLower().contains("close");

    if (request_.header("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
        request_.method == "GET" && core_->isWebSocketPath(request_.path)) {
        // The WebSocket server reads the handshake itself, so the bytes stay in the socket.
        std::optional<HttpResponse> refusal = core_->upgrade(this, request_);
        if (!refusal) {
            return false;
        }
        socket_->read(headerEnd + 4);
        closeAfterReply_ = true;
        state_ = State::Replying;
        send(*refusal);
        return false;
    }
    socket_->read(headerEnd + 4);

    chunkedBody_ = request_.header("Transfer-Encoding").toLower().contains("chunked");
    bodyRemaining_ = 0;
    if (!chunkedBody_ && request_.hasHeader("Content-Length")) {
        bool ok = false;
        bodyRemaining_ = request_.header("Content-Length").toLongLong(&ok);
        if (!ok || bodyRemaining_ < 0) {
            refuse(400, "The Content-Length is malformed.");
            return false;
        }
        if (bodyRemaining_ > kMaxBodyBytes) {
            refuse(413, "The request's body is too large.");
            return false;
        }
    }
    state_ = State::Body;
    return true;
}

bool HttpConnection::readBody() {
    if (chunkedBody_) {
        const QByteArray data = socket_->peek(socket_->bytesAvailable());
        QByteArray decoded;
        const qsizetype consumed = decodeChunked(data, decoded, kMaxBodyBytes);
        if (consumed == -2) {
            refuse(400, "The chunked body is malformed.");
            return false;
        }
        if (consumed < 0) {
            return false;
        }
        socket_->read(consumed);
        request_.body = decoded;
    } else if (bodyRemaining_ > 0) {
        const QByteArray part = socket_->read(bodyRemaining_);
        request_.body.append(part);
        bodyRemaining_ -= part.size();
        if (bodyRemaining_ > 0) {
            return false;
        }
    }
    dispatch();
    return state_ == State::Headers;
}

void HttpConnection::dispatch() {
    state_ = State::Replying;
    HttpResponse response = core_->respond(request_);
    if (response.delay.count() > 0) {
        QTimer::singleShot(response.delay, this, [this, response] { send(response); });
        return;
    }
    send(response);
}

void HttpConnection::send(const HttpResponse& response) {
    if (!socket_ || core_ == nullptr) {
        return;
    }
    if (response.cut == HttpResponse::Cut::BeforeReply) {
        close();
        return;
    }
    const bool closeAfter =
        closeAfterReply_ || response.announcedLength.has_value() || response.cut != HttpResponse::Cut::None;
    const qint64 bodySize = response.streamedLength.value_or(response.body.size());

    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (response.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        head += "Content-Length: " + QByteArray::number(response.announcedLength.value_or(bodySize)) + "\r\n";
    }
    if (closeAfter) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    socket_->write(head);

    if (response.cut == HttpResponse::Cut::AfterHeaders) {
        close();
        return;
    }
    closeAfterReply_ = closeAfter;
    if (response.streamedLength) {
        streamRemaining_ = *response.streamedLength;
        streamChunked_ = response.chunked;
        if (response.cut == HttpResponse::Cut::MidBody) {
            streamRemaining_ /= 2;
            streamChunked_ = false;  // the terminating chunk must not be sent either
            closeAfterStream_ = true;
        }
        writeStreamed();
        return;
    }
    QByteArray body = response.body;
    if (response.cut == HttpResponse::Cut::MidBody) {
        body.truncate(body.size() / 2);
        socket_->write(response.chunked ? QByteArray::number(response.body.size(), 16) + "\r\n" + body
                                        : body);
        close();
        return;
    }
    if (response.chunked) {
        socket_->write((body.isEmpty() ? QByteArray() : chunk(body)) + "0\r\n\r\n");
    } else {
        socket_->write(body);
    }
    finishReply();
}

void HttpConnection::writeStreamed() {
    while (socket_ && streamRemaining_ > 0 && socket_->bytesToWrite() < kStreamBacklog) {
        const QByteArray slice(std::min(streamRemaining_, kStreamSlice), 'x');
        socket_->write(streamChunked_ ? chunk(slice) : slice);
        streamRemaining_ -= slice.size();
    }
    if (!socket_ || streamRemaining_ > 0) {
        return;
    }
    if (streamChunked_) {
        socket_->write("0\r\n\r\n");
    }
    if (closeAfterStream_) {
        close();
        return;
    }
    finishReply();
}

void HttpConnection::finishReply() {
    if (closeAfterReply_) {
        close();
        return;
    }
    state_ = State::Headers;
    // A pipelined request may already wait in the socket; read it once this call has unwound.
    QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
}

void HttpConnection::refuse(int status, const char* reason) {
    closeAfterReply_ = true;
    state_ = State::Replying;
    send(HttpResponse::text(status, reason));
}

}  // namespace brimvale::testing
