/*
 * Takes HTTP/1.1 requests off a TLS socket, has the core answer them and writes the replies,
 * deliberate faults included. Socket signals drive it: readMore() moves from Headers to Body to
 * Replying, and finishReply() goes back to Headers or closes. While a reply is under way, later
 * bytes stay in the socket, so replies keep the order of the requests. Long filler bodies are
 * written piecemeal as the socket drains. Whichever way the connection finishes, end() takes it
 * off the core's books and schedules its deletion.
 */
#include "testing/standin/http_connection.h"

#include "testing/standin/standin_server_core.h"

#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace brimvale::testing {
namespace {

// writeStreamed() stops queueing once 1 MiB waits unsent, so a huge streamed body costs about that
// much memory plus one 64 KiB slice.
constexpr qint64 kStreamSlice = 64 * 1024;
constexpr qint64 kStreamBacklog = 1024 * 1024;

// A status missing from this list still gets a phrase, which keeps the status line complete.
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

// The size is in hexadecimal: 26 bytes go out after "1a". Empty data would yield "0" and a blank
// line, which ends the whole body, so callers must not pass it for an ordinary chunk.
QByteArray chunk(const QByteArray& data) {
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

}  // namespace

// The core owns the connection and the connection owns the socket, so deleting either parent takes
// the rest along, unless release() has given the socket away.
HttpConnection::HttpConnection(QSslSocket* socket, int number, StandInServerCore* core)
    : QObject(core), socket_(socket), core_(core), number_(number) {
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QSslSocket::disconnected, this, &HttpConnection::end);
    // A close by the client is left to the disconnected signal. Other errors abort the socket,
    // which may itself lead to end(); the second call then does nothing.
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

// The caller owns the returned socket, which is null if it was already gone. Signals and parent
// must both be cut before end(): otherwise this object would go on reading the socket's bytes, and
// its deletion would destroy the socket.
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

// What is already written is still sent, because disconnectFromHost() waits for it. The
// disconnected signal then calls end(); a socket that is unconnected at once is ended here.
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

// A null core_ marks the connection as ended, so repeated calls are harmless. Deletion is deferred
// because callers further up the stack still use the object.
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

// Both conditions are checked on each round, since answering a request can end the connection or
// give the socket away.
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
    // Peeking leaves an incomplete head in place for the next call. The four extra bytes make room
    // for the blank line after a head of exactly 65,536 bytes.
    const QByteArray data = socket_->peek(std::min<qint64>(available, kMaxHeaderBytes + 4));
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (available > kMaxHeaderBytes) {
            refuse(431, "The request's headers are too large.");
        }
        return false;
    }
    const HttpRequestHead head = parseRequestHead(data.left(headerEnd), kMaxBodyBytes);
    if (head.refusal != 0) {
        refuse(head.refusal, head.reason);
        return false;
    }
    // Replacing the whole request also empties the previous request's body, to which readBody()
    // would otherwise append.
    request_ = head.request;
    request_.connection = number_;
    closeAfterReply_ = head.closeAfterReply;

    if (request_.header("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
        request_.method == "GET" && core_->isWebSocketPath(request_.path)) {
        // The WebSocket server reads the handshake itself, so the bytes stay in the socket.
        std::optional<HttpResponse> refusal = core_->upgrade(this, request_);
        // No refusal means the upgrade was accepted: the socket is not touched again here, and
        // returning false stops readMore().
        if (!refusal) {
            return false;
        }
        // A refused upgrade is answered as plain HTTP, so its head is consumed now, and the
        // connection closes after the reply.
        socket_->read(headerEnd + 4);
        closeAfterReply_ = true;
        state_ = State::Replying;
        send(*refusal);
        return false;
    }
    socket_->read(headerEnd + 4);

    chunkedBody_ = head.chunked;
    bodyRemaining_ = head.bodyLength;
    // Refused before any of the body is read; closing afterwards keeps those bytes from being
    // taken for the next request.
    if (head.bodyRefusal != 0) {
        refuse(head.bodyRefusal, head.bodyReason);
        return false;
    }
    state_ = State::Body;
    return true;
}

bool HttpConnection::readBody() {
    // A chunked body is decoded from its start on each call and stays in the socket until it is
    // complete. One with a known length is taken out piece by piece.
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
    // True when the reply is already finished, so readMore() can go straight on to a pipelined
    // request. A delayed, streaming or closing reply gives false.
    return state_ == State::Headers;
}

void HttpConnection::dispatch() {
    state_ = State::Replying;
    HttpResponse response = core_->respond(request_);
    // The timer is bound to this object, so it does not fire once the connection is deleted; the
    // response is copied because the local one is gone by then.
    if (response.delay.count() > 0) {
        QTimer::singleShot(response.delay, this, [this, response] { send(response); });
        return;
    }
    send(response);
}

void HttpConnection::send(const HttpResponse& response) {
    // A delayed reply can come due after the connection has ended but before it is deleted.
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
    // Chunked wins over an announced length: no Content-Length is sent, though the connection
    // still closes afterwards.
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
    // Kept in the member because a streamed reply may finish in a later call, where finishReply()
    // reads it.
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
        // The chunk's size line names the full body: for 10 bytes it sends "a" and then 5 bytes,
        // so the client can tell that the rest is missing.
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

// Called by send() and again as the socket drains. 150,000 bytes go out as slices of 65,536,
// 65,536 and 18,928. The closing steps run once, when nothing remains; a length of 0 reaches them
// directly.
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

// The one place that returns to Headers, so it must run only after the whole reply has been handed
// to the socket.
void HttpConnection::finishReply() {
    if (closeAfterReply_) {
        close();
        return;
    }
    state_ = State::Headers;
    // A pipelined request may already wait in the socket; read it once this call has unwound.
    QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
}

// Closing is set before send(), which reads it: after a refusal, unread input may remain whose end
// is unknown.
void HttpConnection::refuse(int status, const char* reason) {
    closeAfterReply_ = true;
    state_ = State::Replying;
    send(HttpResponse::text(status, reason));
}

}  // namespace brimvale::testing
