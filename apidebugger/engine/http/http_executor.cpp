/*
 * Sends a prepared HTTP request and follows its redirects itself, one transfer per hop. run()
 * keeps the URL, method, body and headers as variables that a redirect can rewrite before the next
 * pass; the response body, the notes and the size failure start afresh on every hop. The callbacks
 * gather the body while the transfer runs, and run() turns the last hop into an ApiHTTPResponse
 * with times, sorted headers and the list of redirects. The origin helpers decide which hops may
 * keep credentials and relaxed TLS checks.
 */
#include "apidebugger/engine/http/http_executor.h"

#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/prepare/request_headers.h"

#include <QElapsedTimer>

#include <algorithm>

namespace brimvale {

namespace {

struct OriginTriple {
    QString scheme;
    QString host;
    std::optional<int> port;
};

// Reduces a URL to the parts that make up its origin. ws and wss count as http and https, and a
// missing port becomes the scheme's default, so wss with host "Api" and no port equals https with
// host "api" and port 443. With another scheme a missing port stays empty.
OriginTriple urlOrigin(const QUrl& url) {
    OriginTriple origin;
    origin.scheme = url.scheme().toLower();
    if (origin.scheme == QLatin1String("ws")) {
        origin.scheme = QStringLiteral("http");
    } else if (origin.scheme == QLatin1String("wss")) {
        origin.scheme = QStringLiteral("https");
    }
    origin.host = url.host().toLower();
    if (url.port() >= 0) {
        origin.port = url.port();
    } else if (origin.scheme == QLatin1String("https")) {
        origin.port = 443;
    } else if (origin.scheme == QLatin1String("http")) {
        origin.port = 80;
    }
    return origin;
}

std::optional<double> span(std::optional<double> from, std::optional<double> to) {
    // Times that are missing or run backwards give no value instead of a negative one.
    if (!from || !to || *to < *from) {
        return std::nullopt;
    }
    return *to - *from;
}

ApiTiming timingOf(const HttpTransferResult& result, double total) {
    const HttpTransferTimings& t = result.timings;
    ApiTiming timing;
    timing.dns = span(0.0, t.nameLookupDone);
    // Without a name lookup, connecting is measured from the start of the transfer.
    timing.connect = span(t.nameLookupDone.value_or(0), t.connectDone);
    timing.tls = span(t.connectDone, t.tlsDone);
    timing.request = span(t.requestStart, t.requestEnd);
    timing.waiting = span(t.requestEnd, t.firstResponseByte);
    timing.download = span(t.firstResponseByte, t.total);
    // The total comes from the caller and spans all hops, while the phases above describe only
    // this one transfer, so they need not add up to it.
    timing.total = total;
    timing.reusedConnection = result.reusedConnection;
    if (!result.protocol.isEmpty()) {
        timing.networkProtocol = result.protocol;
    }
    if (!result.remoteAddress.isEmpty()) {
        timing.remoteAddress = result.remoteAddress;
        if (result.remotePort > 0) {
            *timing.remoteAddress += u':' + QString::number(result.remotePort);
        }
    }
    return timing;
}

ApiHeaderList apiHeadersOf(const HttpHeaderLines& lines) {
    ApiHeaderList headers;
    for (const auto& [name, value] : lines) {
        headers.push_back({QString::fromLatin1(name), QString::fromUtf8(value)});
    }
    return headers;
}

HttpHeaderLines linesOf(const ApiHeaderList& headers) {
    HttpHeaderLines lines;
    for (const ApiHeader& header : headers) {
        lines.emplace_back(header.name.toUtf8(), header.value.toUtf8());
    }
    return lines;
}

std::optional<QString> headerNamed(const ApiHeaderList& headers, const char* name) {
    // Case does not matter, and with duplicates the first one wins.
    for (const ApiHeader& header : headers) {
        if (header.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return header.value;
        }
    }
    return std::nullopt;
}

bool isRedirectStatus(int status) {
    // Other 3xx codes, such as 304, are returned to the caller as ordinary responses.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    const OriginTriple x = urlOrigin(a);
    const OriginTriple y = urlOrigin(b);
    return x.scheme == y.scheme && x.host == y.host && x.port == y.port;
}

ApiHeaderList stripCredentialsOnRedirect(const ApiHeaderList& headers, const QUrl& reference, const QUrl& target,
                                         const QSet<QString>& credentialHeaders) {
    // A missing address counts as another origin, so in doubt the credentials are dropped.
    if (!reference.isEmpty() && !target.isEmpty() && isSameOrigin(reference, target)) {
        return headers;
    }
    ApiHeaderList kept;
    for (const ApiHeader& header : headers) {
        if (!isSensitiveHeaderName(header.name, credentialHeaders)) {
            kept.push_back(header);
        }
    }
    return kept;
}

ApiHeaderList sortedHeaders(ApiHeaderList headers) {
    // The stable sort keeps headers of the same name, such as several Set-Cookie lines, in the
    // order received.
    std::stable_sort(headers.begin(), headers.end(), [](const ApiHeader& a, const ApiHeader& b) {
        return QString::localeAwareCompare(a.name.toLower(), b.name.toLower()) < 0;
    });
    return headers;
}

ApiHTTPExecutor::ApiHTTPExecutor(ApiRequestOptions options, ApiSessionConfiguration configuration,
                                 const QStringList& credentialHeaders)
    : options_(options), configuration_(std::move(configuration)) {
    for (const QString& name : credentialHeaders) {
        credentialHeaders_.insert(name.toLower());
    }
}

QCoro::Task<ApiHTTPResponse> ApiHTTPExecutor::run(ApiPreparedRequest request, CancellationToken cancel) {
    QElapsedTimer wall;
    wall.start();
    const QUrl original(request.url, QUrl::StrictMode);
    QString url = request.url;
    QString method = request.method;
    std::optional<QByteArray> body = request.body;
    ApiHeaderList headers = request.headers;
    std::vector<ApiRedirect> redirects;

    for (int hop = 0;; ++hop) {
        const QUrl current(url, QUrl::StrictMode);
        // The body lives in the transfer's thread until the transfer is over.
        auto received = std::make_shared<QByteArray>();
        auto failure = std::make_shared<std::optional<ApiHTTPError>>();
        HttpTransferEvents events;
        events.head = [received](const HttpResponseHead& head) {
            // A new head discards bytes gathered under an earlier one.
            received->clear();
            for (const auto& [name, value] : head.headers) {
                if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                    const qint64 expected = value.toLongLong();
                    if (expected > 0) {
                        // The announced length is only a hint: at most 16 MiB is reserved ahead,
                        // so a huge value does not claim the memory before data arrives. Text that
                        // is no number reads as 0 and reserves nothing.
                        received->reserve(qsizetype(std::min<qint64>(expected, 16777216)));
                    }
                }
            }
            return true;
        };
        events.chunk = [received, failure](const QByteArray& chunk) {
            const qint64 total = qint64(received->size()) + chunk.size();
            // Checked before appending, so a body of exactly the limit is accepted and received
            // never holds more than that.
            if (total > kMaxBodyBytes) {
                *failure = ApiHTTPError::tooLarge(total);
                return false;
            }
            // Grow by doubling: appending to a buffer grown to the exact size copies it each time.
            if (received->capacity() < total) {
                received->reserve(qsizetype(std::max<qint64>(total, qint64(received->capacity()) * 2)));
            }
            received->append(chunk);
            return true;
        };
        HttpTransferRequest transfer;
        transfer.url = url;
        transfer.method = method.toUtf8();
        transfer.headers = linesOf(headers);
        // Copied rather than moved, since a 307 or 308 sends the same body again.
        transfer.body = body;
        transfer.idleTimeout = request.timeout;
        // A head that trickles in never lets the idle clock run out: it has the same time whole.
        transfer.headTimeout = request.timeout;
        // A hop to another origin is verified whatever the request allows.
        transfer.insecureTLS = options_.allowInsecureTLS && isSameOrigin(current, original);

        HttpTransferResult result;
        QStringList notes;
        bool partial = false;
        try {
            result = co_await configuration_.client->perform(std::move(transfer), std::move(events), cancel);
        } catch (const HttpTransferError& error) {
            // Refusing a chunk may surface as a transfer error, so the size failure takes
            // precedence; the same check after the handler covers a transfer that returns
            // normally.
            if (failure->has_value()) {
                throw **failure;
            }
            const bool decoding = error.kind() == HttpTransferError::Kind::badContent ||
                                  error.kind() == HttpTransferError::Kind::cutShort;
            // Other errors, and those that carry no partial result, go on to the caller unchanged.
            if (!decoding || !error.partial()) {
                throw;
            }
            // The head and part of the body arrived: they are shown, marked as partial.
            result = *error.partial();
            partial = true;
            notes << error.message() << QString::fromUtf8(apiResponseNoteFormats()[0]);
        }
        if (failure->has_value()) {
            throw **failure;
        }
        if (!result.undecodedEncoding.isEmpty()) {
            notes << QString::fromUtf8(apiResponseNoteFormats()[1])
                         .arg(QString::fromLatin1(result.undecodedEncoding));
        }
        const int status = result.head.statusCode;
        if (status <= 0) {
            throw ApiHTTPError::notHTTP();
        }
        const ApiHeaderList responseHeaders = apiHeadersOf(result.head.headers);
        std::optional<QString> location = headerNamed(responseHeaders, "Location");
        if (location && location->trimmed().isEmpty()) {
            // An empty address resolves to the page itself: following it would only loop.
            location.reset();
        }
        // A relative address is resolved against this hop, not against the original request.
        const QUrl next = location ? current.resolved(QUrl(*location)) : QUrl();
        const bool followable = next.isValid() &&
                                (next.scheme() == QLatin1String("http") || next.scheme() == QLatin1String("https"));
        if (options_.followRedirects && isRedirectStatus(status) && !location && !partial) {
            notes << QString::fromUtf8(apiResponseNoteFormats()[2]).arg(status);
        }
        // Once the hop limit is reached the condition fails, and the redirect response itself is
        // returned rather than an error. A partial response is not followed either.
        if (options_.followRedirects && isRedirectStatus(status) && followable && hop < kMaxRedirects &&
            !partial) {
            redirects.push_back({QUuid::createUuid(), status, current, next});
            // A POST answered with 301 or 302 goes on as a GET, and so does any method but HEAD
            // after 303; 307 and 308 keep method and body.
            const bool toGet = ((status == 301 || status == 302) && method == QLatin1String("POST")) ||
                               (status == 303 && method != QLatin1String("HEAD"));
            if (toGet) {
                method = QStringLiteral("GET");
                body.reset();
                // These two headers describe the body that was just dropped, so they must not go
                // out with the GET.
                std::erase_if(headers, [](const ApiHeader& h) {
                    return h.name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0 ||
                           h.name.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0;
                });
            }
            // The comparison is with the original URL, and the stripped list replaces the old one:
            // once a hop leaves the origin, the credentials stay gone even if a later hop comes
            // back.
            headers = stripCredentialsOnRedirect(headers, original, next, credentialHeaders_);
            url = QString::fromUtf8(next.toEncoded());
            continue;
        }

        ApiHTTPResponse response;
        response.statusCode = status;
        response.headers = sortedHeaders(responseHeaders);
        response.body = std::move(*received);
        response.url = current;
        if (const auto contentType = response.contentType()) {
            // Cuts the parameters off, so "Text/HTML; charset=utf-8" gives "text/html".
            response.mimeType = contentType->section(u';', 0, 0).trimmed().toLower();
            response.textEncodingName = charsetParameter(contentType);
        }
        const double total = wall.nsecsElapsed() / 1e9;
        response.timing = timingOf(result, total);
        response.duration = total;
        response.redirects = std::move(redirects);
        response.requestHeaders = sortedHeaders(apiHeadersOf(result.sentHeaders));
        response.isPartial = partial;
        response.notes = notes;
        co_return response;
    }
}

}  // namespace brimvale
