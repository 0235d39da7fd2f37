#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <utility>

namespace brimvale::testing {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as the stand-in server read it off the wire.
struct HttpRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query
    QString path;       // percent-decoded, without the query
    QUrlQuery query;
    HttpHeaders headers;  // names as sent, in order
    QByteArray body;      // de-chunked when it came chunked
    int connection = 0;   // which accepted connection carried it, counting from 1

    // The first header of that name, compared without case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The body as JSON; nullopt when it is not JSON.
    std::optional<nlohmann::json> json() const;
};

// What the head of a request (the bytes before its blank line) says, or why it is refused.
struct HttpRequestHead {
    HttpRequest request;  // method, target, path, query and headers
    // A malformed request line or header line: 400 with its reason, and nothing else is set.
    int refusal = 0;
    const char* reason = nullptr;
    bool closeAfterReply = false;  // HTTP/1.0 or "Connection: close"
    bool chunked = false;          // "Transfer-Encoding: chunked"; the length is then not read
    qint64 bodyLength = 0;         // "Content-Length", 0 without one
    // A Content-Length that is malformed (400) or above the limit (413), with its reason. An
    // upgrade to a WebSocket never reads a body, so the server looks at this only for others.
    int bodyRefusal = 0;
    const char* bodyReason = nullptr;
};

HttpRequestHead parseRequestHead(const QByteArray& head, qint64 maxBodyBytes);

// Length of a complete chunked body at the start of `data` with its decoded content (at most
// `maxBytes`), or -1 while more is needed, or -2 when it is malformed or too long.
qsizetype decodeChunked(const QByteArray& data, QByteArray& decoded, qint64 maxBytes);

// What the server sends back, including the faults a client's transport must survive.
struct HttpResponse {
    // Where to break the connection instead of finishing the reply.
    enum class Cut {
        None,
        BeforeReply,   // close without sending a byte
        AfterHeaders,  // send the status line and headers, then close
        MidBody,       // send the headers and half of the body, then close
    };

    int status = 200;
    HttpHeaders headers;  // Content-Length (or Transfer-Encoding) is added by the server
    QByteArray body;

    std::chrono::milliseconds delay{0};  // wait this long before answering
    Cut cut = Cut::None;
    // Announced instead of the real size; the connection is closed once the body is written,
    // since client and server no longer agree where the next reply starts.
    std::optional<qint64> announcedLength;
    // When set, the body is this many filler bytes ("x"), produced as the client reads instead
    // of being held in memory; `body` is ignored.
    std::optional<qint64> streamedLength;
    // Sends the body chunked, announcing no length at all.
    bool chunked = false;

    static HttpResponse json(int status, const nlohmann::json& body);
    static HttpResponse text(int status, QByteArray body);
    // A redirect to `location` (301, 302, 303, 307 or 308).
    static HttpResponse redirect(int status, QByteArray location);

    HttpResponse& withHeader(QByteArray name, QByteArray value);
    QByteArray header(QByteArrayView name) const;
};

}  // namespace brimvale::testing
