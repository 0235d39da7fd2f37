/*
 * Plays a scripted transfer: it records the request, asks the responder for an answer, then passes
 * the head and chunks to the events in order, ending in a result, a failure or a stop.
 */
#include "platform/http/fake_http_client.h"

namespace brimvale {

QCoro::Task<HttpTransferResult> FakeHttpClient::perform(HttpTransferRequest request, HttpTransferEvents events,
                                                        CancellationToken cancel) {
    requests_.push_back(request);
    const Answer answer = responder_(request);
    // Checked after the responder ran, so a responder that cancels ends the transfer before the
    // head is delivered.
    cancel.throwIfCancelled();
    HttpTransferResult result;
    result.head = answer.head;
    result.protocol = QStringLiteral("http/1.1");
    result.sentHeaders = request.headers;
    const auto stopped = [] {
        return HttpTransferError(HttpTransferError::Kind::stoppedByCaller, 23,
                                 QStringLiteral("The transfer was stopped."));
    };
    if (events.head && !events.head(answer.head)) {
        throw stopped();
    }
    for (const QByteArray& chunk : answer.chunks) {
        cancel.throwIfCancelled();
        if (events.chunk && !events.chunk(chunk)) {
            throw stopped();
        }
    }
    if (answer.failure) {
        throw *answer.failure;
    }
    co_return result;
}

}  // namespace brimvale
