/*
 * Parses the head and the chunked body of a request from bytes the caller has gathered, and builds
 * the replies. The parsers keep no state between calls: parseRequestHead() needs the complete
 * head, and decodeChunked() is given the body from its start each time. Refusals come back as
 * values, leaving it to the caller to answer and to consume the input.
 */
#include "testing/standin/http_message.h"

#include <QUrl>

namespace brimvale::testing {
namespace {

// The first match wins. An absent header and one with an empty value look the same here;
// hasHeader() tells them apart.
QByteArray findHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

}  // namespace

QByteArray HttpRequest::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

bool HttpRequest::hasHeader(QByteArrayView name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

HttpRequestHead parseRequestHead(const QByteArray& head, qint64 maxBodyBytes) {
    HttpRequestHead parsed;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Exactly three parts are required, so a target containing a raw space gives four and is
    // refused.
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        parsed.refusal = 400;
        parsed.reason = "The request line is malformed.";
        return parsed;
    }
    HttpRequest& request = parsed.request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming drops the "\r" left by splitting at "\n", so lines ending in a bare "\n" are
        // accepted too.
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Covers a line without a colon (-1) and one with an empty name (0). A fresh result is
        // returned so that no half-read request goes with the refusal.
        if (colon <= 0) {
            HttpRequestHead refused;
            refused.refusal = 400;
            refused.reason = "A header line is malformed.";
            return refused;
        }
        request.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    // The query is split off before decoding, so an encoded "%3F" stays part of the path:
    // "/a%20b?x=1" gives the path "/a b" and the query "x=1".
    const qsizetype question = request.target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(question < 0 ? request.target : request.target.left(question));
    if (question >= 0) {
        request.query = QUrlQuery(QString::fromUtf8(request.target.mid(question + 1)));
    }
    parsed.closeAfterReply =
        requestLine[2] == "HTTP/1.0" || request.header("Connection").toLower().contains("close");
    parsed.chunked = request.header("Transfer-Encoding").toLower().contains("chunked");
    // Testing for presence means an empty Content-Length is refused as malformed, not taken as
    // absent. A length equal to the limit passes.
    if (!parsed.chunked && request.hasHeader("Content-Length")) {
        bool ok = false;
        const qint64 length = request.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0) {
            parsed.bodyRefusal = 400;
            parsed.bodyReason = "The Content-Length is malformed.";
        } else if (length > maxBodyBytes) {
            parsed.bodyRefusal = 413;
            parsed.bodyReason = "The request's body is too large.";
        } else {
            parsed.bodyLength = length;
        }
    }
    return parsed;
}

// For "4\r\nWiki\r\n0\r\n\r\n" the first chunk moves the position to 9, the zero size line to 12
// and the empty line to 14, which is returned with "Wiki" decoded.
qsizetype decodeChunked(const QByteArray& data, QByteArray& decoded, qint64 maxBytes) {
    qsizetype at = 0;
    decoded.clear();
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0) {
            // An unfinished size line may still be arriving, but beyond 64 bytes it counts as
            // malformed, so the caller does not wait on it forever.
            return data.size() - at > 64 ? -2 : -1;
        }
        QByteArray sizeText = data.mid(at, lineEnd - at);
        // Chunk extensions are ignored: "1a;name=v" means 26 bytes.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0) {
            sizeText.truncate(semicolon);
        }
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // Compared against what is left, so a size near the top of the range cannot overflow.
        if (!ok || size < 0 || size > maxBytes - decoded.size()) {
            return -2;
        }
        at = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, up to an empty line.
            for (;;) {
                // Trailer lines are skipped but counted in the returned length, so the caller
                // consumes them with the body.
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
        // The data and its closing "\r\n" must both be there before anything is copied.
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


std::optional<nlohmann::json> HttpRequest::json() const {
    // With exceptions turned off, bad input, an empty body included, gives a discarded value
    // instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

// Strings in the JSON must be valid UTF-8, as dump() throws on others.
HttpResponse HttpResponse::json(int status, const nlohmann::json& body) {
    HttpResponse response;
    response.status = status;
    response.body = QByteArray::fromStdString(body.dump());
    response.headers.emplace_back("Content-Type", "application/json");
    return response;
}

HttpResponse HttpResponse::text(int status, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return response;
}

HttpResponse HttpResponse::redirect(int status, QByteArray location) {
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

// Adds without replacing: a second Content-Type is sent as well, while header() still returns the
// first. Returning the object lets calls be chained.
HttpResponse& HttpResponse::withHeader(QByteArray name, QByteArray value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

}  // namespace brimvale::testing
