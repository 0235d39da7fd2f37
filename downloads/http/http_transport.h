#pragma once

#include "core/cancellation_token.h"
#include "platform/http/http_transfer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// One request of a download: always sent as given, redirects followed by the transport.
struct HTTPRequest {
    QString url;
    QByteArray method = "GET";
    HttpHeaderLines headers;
    // Seconds without progress before the request fails, and seconds its response head may take
    // once the request is sent.
    double timeout = 60;
    // Shut by a consumer that is full (see HttpTransferEvents::valve).
    std::shared_ptr<HttpReceiveValve> valve;
    // Judges the address connected to before the request is sent (see HttpTransferRequest).
    std::function<bool(const QString& address)> allowPeer;
    // True keeps a content-coded body as it came (see HttpTransferEvents::keepsCoding).
    std::function<bool(const HttpResponseHead&)> keepsCoding;
    // How far a decoded body may grow past its wire bytes (see HttpTransferRequest).
    HttpTransferRequest::ExpansionBound maxExpansion;
};

// Turns platform/http's transfers into one awaitable call per request with a head handler and a
// chunk handler, either of which may stop the transfer (answer false: the call then succeeds) or
// throw (the call then throws exactly that). Every transfer is driven by the network thread
// inside platform/http, and both handlers are called there, one at a time; what they share with
// the caller's thread still needs its own lock.
//
// Redirects are followed to http and https addresses only, never from https down to http, at
// most `maxRedirects` hops. One transport carries the requests of one download or fetch; its
// owner calls invalidateAndCancel() when done, which ends every request still running.
class HTTPTransport {
public:
    struct Configuration {
        int maxRedirects = 20;
        // Certificates trusted besides the system's (a PEM file), for tests on loopback.
        QString extraCertificates;
        // Names answered without a lookup, "host:port:address" (tests).
        QStringList resolve;
        // Transfers run through this client when set (tests); else a libcurl client.
        std::shared_ptr<HttpClient> client;
    };

    using ResponseHandler = std::function<bool(const HttpResponseHead&)>;
    using DataHandler = std::function<bool(const QByteArray&)>;

    explicit HTTPTransport(Configuration configuration);
    ~HTTPTransport();
    HTTPTransport(const HTTPTransport&) = delete;
    HTTPTransport& operator=(const HTTPTransport&) = delete;

    // Throws what a handler threw, HttpTransferError for a failed transfer, and CancellationError
    // when `cancel` fires or the transport is invalidated first.
    QCoro::Task<> stream(HTTPRequest request, ResponseHandler onResponse, DataHandler onData,
                         CancellationToken cancel);
    // Only the response head; throws like stream(), and DownloadError::invalidResponse when no head
    // came.
    QCoro::Task<HttpResponseHead> response(HTTPRequest request, CancellationToken cancel);

    void invalidateAndCancel();

private:
    std::shared_ptr<HttpClient> client_;
    int maxRedirects_;
    CancellationSource invalidated_;
};

}  // namespace brimvale
