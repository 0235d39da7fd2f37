#pragma once

#include "apidebugger/engine/http/http_response.h"
#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/request_preparation.h"
#include "core/cancellation_token.h"
#include "platform/http/http_transfer.h"

#include <QSet>
#include <QStringList>

#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What the tabs of one debugger share for their exchanges: the HTTP client (with its cookie
// jar). Made once per workspace.
struct ApiSessionConfiguration {
    std::shared_ptr<HttpClient> client;
};

// Runs one prepared request: decides every redirect itself (stripping credentials when a hop
// leaves the first request's origin), accepts an untrusted certificate only where the request
// allows it and only on its own origin, caps the body at 256 MiB and measures the phases of the
// last exchange. One executor serves one request; used on the main thread.
class ApiHTTPExecutor {
public:
    static constexpr qint64 kMaxBodyBytes = 268435456;
    static constexpr int kMaxRedirects = 16;

    ApiHTTPExecutor(ApiRequestOptions options, ApiSessionConfiguration configuration,
                    const QStringList& credentialHeaders);

    // Throws ApiHTTPError, HttpTransferError, or CancellationError when `cancel` fires.
    QCoro::Task<ApiHTTPResponse> run(ApiPreparedRequest request, CancellationToken cancel = {});

private:
    ApiRequestOptions options_;
    ApiSessionConfiguration configuration_;
    QSet<QString> credentialHeaders_;
};

// Origins compare scheme (ws as http, wss as https), host and port (80 and 443 by default).
bool isSameOrigin(const QUrl& a, const QUrl& b);
// The headers of a redirected request: all of them on the same origin as `reference`, otherwise
// without the sensitive ones.
ApiHeaderList stripCredentialsOnRedirect(const ApiHeaderList& headers, const QUrl& reference, const QUrl& target,
                                         const QSet<QString>& credentialHeaders);
ApiHeaderList sortedHeaders(ApiHeaderList headers);

}  // namespace brimvale
