#pragma once

#include "account/api/account_http.h"
#include "core/cancellation_token.h"

#include <QList>
#include <QSslCertificate>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The HTTP stack behind the account client: QNetworkAccessManager on the network thread, with
// nothing kept between runs (no cookies, cache or credentials), redirections refused and the
// reply body cut off at the request's cap. Failures are AccountTransportError.
class ServiceHttpSession {
public:
    // Shared: one manager for the process, made on first use, whose pooled connections normal
    // traffic reuses. Fresh: a manager made for this one request and closed after it, so the
    // request goes out on a new connection.
    enum class Kind { Shared, Fresh };

    // Call from the main thread or the network thread; completes on the calling thread.
    static QCoro::Task<AccountHttpReply> send(Kind kind, AccountHttpRequest request,
                                              CancellationToken cancellation);

    // Authorities trusted besides the system's: those of AccountEnvironment::trustedAuthorityFile()
    // and any added here (a test's own service). Thread-safe; applies to requests started later,
    // which no longer reuse a connection kept from before.
    static void addTrustedAuthorities(const QList<QSslCertificate>& certificates);
    static QList<QSslCertificate> trustedAuthorities();
};

}  // namespace brimvale
