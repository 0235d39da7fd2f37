#pragma once

#include "platform/http/http_transfer.h"

#include <functional>
#include <vector>

namespace brimvale {

// An HttpClient that answers from a function, in memory: for tests of the layers above that need
// exact control of what comes back (a head, then chunks, or a failure). Records every request.
class FakeHttpClient : public HttpClient {
public:
    struct Answer {
        HttpResponseHead head;
        std::vector<QByteArray> chunks;
        std::optional<HttpTransferError> failure;  // thrown after the head and chunks
    };
    using Responder = std::function<Answer(const HttpTransferRequest&)>;

    explicit FakeHttpClient(Responder responder) : responder_(std::move(responder)) {}

    QCoro::Task<HttpTransferResult> perform(HttpTransferRequest request, HttpTransferEvents events,
                                            CancellationToken cancel) override;

    const std::vector<HttpTransferRequest>& requests() const { return requests_; }

private:
    Responder responder_;
    std::vector<HttpTransferRequest> requests_;
};

}  // namespace brimvale
