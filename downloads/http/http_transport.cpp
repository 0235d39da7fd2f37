/*
 * Runs one HTTP transfer per call on an HttpClient and turns its callbacks, errors and
 * cancellation into the result of a single awaited task. stream() wraps both handlers so that an
 * exception thrown on the network thread is stored and rethrown to the awaiting caller. A stop
 * source local to each call joins the caller's token with the transport's own invalidation.
 * response() is built on stream() and ends the transfer as soon as the head has arrived.
 */
#include "downloads/http/http_transport.h"

#include "downloads/errors/download_error.h"

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace brimvale {

namespace {

// What the handlers leave for the waiting call: the first exception one of them threw.
struct HandlerOutcome {
    std::mutex lock;
    std::exception_ptr error;

    // Later exceptions are dropped, so the caller sees the one that came first.
    void keep(std::exception_ptr thrown) {
        const std::lock_guard guard(lock);
        if (!error) {
            error = std::move(thrown);
        }
    }
    // Returns a copy of the pointer and leaves the stored one in place.
    std::exception_ptr take() {
        const std::lock_guard guard(lock);
        return error;
    }
};

}  // namespace

HTTPTransport::HTTPTransport(Configuration configuration)
    : client_(configuration.client), maxRedirects_(configuration.maxRedirects) {
    // A client passed in is used as it is, so extraCertificates and resolve then have no effect;
    // maxRedirects still applies, because it is set on each transfer.
    if (!client_) {
        HttpClientSettings settings;
        settings.extraCertificates = configuration.extraCertificates;
        settings.resolve = configuration.resolve;
        client_ = makeHttpClient(std::move(settings));
    }
}

HTTPTransport::~HTTPTransport() {
    invalidated_.cancel();
}

void HTTPTransport::invalidateAndCancel() {
    invalidated_.cancel();
}

QCoro::Task<> HTTPTransport::stream(HTTPRequest request, ResponseHandler onResponse, DataHandler onData,
                                    CancellationToken cancel) {
    cancel.throwIfCancelled();
    // Checked before anything is built, so a call made after invalidation starts no transfer.
    if (invalidated_.isCancelled()) {
        throw CancellationError();
    }
    // Either the caller or the end of the transport stops this one transfer.
    CancellationSource stop;
    const CancellationRegistration byCaller = cancel.onCancel([stop]() mutable { stop.cancel(); });
    const CancellationRegistration byOwner =
        invalidated_.token().onCancel([stop]() mutable { stop.cancel(); });

    // Shared between this coroutine and the two wrappers, which move into the client with the
    // events.
    auto outcome = std::make_shared<HandlerOutcome>();
    HttpTransferEvents events;
    events.head = [outcome, onResponse = std::move(onResponse)](const HttpResponseHead& head) {
        try {
            return onResponse(head);
        } catch (...) {
            // The exception is kept here instead of unwinding through the client's code, and
            // answering false asks the client to end the transfer.
            outcome->keep(std::current_exception());
            return false;
        }
    };
    events.chunk = [outcome, onData = std::move(onData)](const QByteArray& chunk) {
        try {
            return onData(chunk);
        } catch (...) {
            outcome->keep(std::current_exception());
            return false;
        }
    };

    HttpTransferRequest transfer;
    transfer.url = request.url;
    transfer.method = request.method;
    transfer.headers = request.headers;
    transfer.idleTimeout = request.timeout;
    transfer.headTimeout = request.timeout;
    events.valve = request.valve;
    events.keepsCoding = request.keepsCoding;
    transfer.maxExpansion = request.maxExpansion;
    transfer.maxRedirects = maxRedirects_;
    transfer.allowPeer = request.allowPeer;
    // GCC 12 destroys temporaries of a call inside co_await twice: every argument is a local.
    const CancellationToken stopToken = stop.token();
    QCoro::Task<HttpTransferResult> work =
        client_->perform(std::move(transfer), std::move(events), stopToken);
    try {
        co_await work;
    } catch (const HttpTransferError& e) {
        // Real transfer failures leave at once, ahead of the checks below.
        if (e.kind() != HttpTransferError::Kind::stoppedByCaller) {
            throw;
        }
        // A handler ended the transfer: with its exception, or early and successfully.
    }
    // The handler's exception is looked at before cancellation, so a caller whose handler threw
    // gets that exception even if its token fired meanwhile.
    if (const std::exception_ptr thrown = outcome->take()) {
        std::rethrow_exception(thrown);
    }
    // This also applies when the transfer ran to its end: a token that fired just before
    // completion still yields CancellationError.
    if (stop.isCancelled()) {
        throw CancellationError();
    }
}

QCoro::Task<HttpResponseHead> HTTPTransport::response(HTTPRequest request, CancellationToken cancel) {
    auto head = std::make_shared<std::optional<HttpResponseHead>>();
    ResponseHandler keepHead = [head](const HttpResponseHead& received) {
        *head = received;
        // Stops the transfer once the head is stored. stream() treats such a stop as success, so
        // the await below returns normally.
        return false;
    };
    DataHandler ignoreData = [](const QByteArray&) { return true; };
    QCoro::Task<> work = stream(std::move(request), std::move(keepHead), std::move(ignoreData), cancel);
    co_await work;
    // Still empty if the transfer ended without the head handler being called.
    if (!*head) {
        throw DownloadError::invalidResponse();
    }
    // The first dereference reaches the shared optional, the second the head inside it.
    HttpResponseHead answer = std::move(**head);
    co_return answer;
}

}  // namespace brimvale
