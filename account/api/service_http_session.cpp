/*
 * Sends one account request through Qt's network stack and returns a reply or throws. send() moves
 * to the network thread, where a shared or one-off manager is chosen and transfer() collects the
 * body through signal handlers, then judges the finished reply. The handlers and the coroutine
 * share one TransferState. HTTP statuses such as 404 or 503 come back as replies, while network
 * failures are thrown as AccountTransportError. The authority list is process-wide, guarded by a
 * mutex, and copied into each https request as it is built.
 */
#include "account/api/service_http_session.h"

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/api/account_transport_error.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/reply_cancellation.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include <qcoro/qcorosignal.h>

namespace brimvale {
namespace {

using Code = AccountTransportError::Code;

// Read in slices, so a reply larger than its cap is never held whole.
constexpr qint64 kReadSlice = 64 * 1024;

// Call on the network thread: the first call creates the manager under a parent belonging to that
// thread, and Qt requires parent and child to share one.
QNetworkAccessManager& sharedManager() {
    // Made on the network thread and ended with it.
    static QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager(NetworkThread::instance().context());
        made->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return made;
    }();
    return *manager;
}

struct Authorities {
    std::mutex mutex;
    QList<QSslCertificate> certificates;
};

// The first call fills the list, and static initialisation makes that happen once even when
// threads race. The object is never deleted, so references to it stay valid until the process
// ends. Later access to certificates needs the mutex.
Authorities& authorities() {
    static Authorities* made = [] {
        auto* result = new Authorities;
        result->certificates = QSslConfiguration::systemCaCertificates();
        if (const auto& file = AccountEnvironment::trustedAuthorityFile()) {
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(*file, QSsl::Pem);
            if (extra.isEmpty()) {
                qCWarning(lcAccountAPI).noquote() << "No certificate could be read from" << *file;
            }
            result->certificates.append(extra);
        }
        return result;
    }();
    return *made;
}

QNetworkRequest networkRequest(const AccountHttpRequest& request) {
    QNetworkRequest result(request.url);
    for (const auto& [name, value] : request.headers) {
        result.setRawHeader(name, value);
    }
    // Qt counts this as time without any transferred bytes, not as a limit on the whole exchange.
    // The default of 30 seconds becomes 30000.
    result.setTransferTimeout(static_cast<int>(request.timeout.count()));
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    result.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    if (request.url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // This replaces the configuration's authorities rather than adding to them, which is why
        // the list starts with the system's own.
        ssl.setCaCertificates(ServiceHttpSession::trustedAuthorities());
        result.setSslConfiguration(ssl);
    }
    return result;
}

// The first error with a class of its own decides, in the order Qt reported them. A host name
// mismatch followed by an expired certificate gives ServerCertificateHasBadDate; a mismatch alone
// falls through to ServerCertificateUntrusted.
Code certificateFailure(const QList<QSslError>& errors) {
    for (const QSslError& error : errors) {
        switch (error.error()) {
            case QSslError::CertificateExpired:
                return Code::ServerCertificateHasBadDate;
            case QSslError::CertificateNotYetValid:
                return Code::ServerCertificateNotYetValid;
            case QSslError::SelfSignedCertificate:
            case QSslError::SelfSignedCertificateInChain:
            case QSslError::UnableToGetLocalIssuerCertificate:
            case QSslError::UnableToGetIssuerCertificate:
            case QSslError::UnableToVerifyFirstCertificate:
                return Code::ServerCertificateHasUnknownRoot;
            default:
                break;
        }
    }
    return Code::ServerCertificateUntrusted;
}

// The facts a finished transfer leaves for the verdict.
struct TransferState {
    QByteArray body;
    QList<QSslError> sslErrors;
    bool encrypted = false;
    bool exceededCap = false;
};

bool isHttpLevel(QNetworkReply::NetworkError error) {
    // Qt reports HTTP statuses of 4xx and 5xx as errors of these ranges, and 400 itself as an
    // invalid protocol operation; the reply is complete.
    const int value = static_cast<int>(error);
    // The numbers are Qt's error values, not statuses: a 404 arrives as ContentNotFoundError (203)
    // and a 503 as ServiceUnavailableError (403). An invalid operation can also occur without any
    // reply, so the caller checks for a status as well.
    return error == QNetworkReply::NoError || error == QNetworkReply::ProtocolInvalidOperationError ||
           (value >= 201 && value < 300) || (value >= 401 && value < 500);
}

// Maps Qt's error to the class the retry rule and user sentences depend on. Qt's own text goes
// along as detail, for logs.
AccountTransportError transportError(const QNetworkReply& reply, const TransferState& state,
                                     const AccountHttpRequest& request, bool cancelledByCaller) {
    const QString detail = reply.errorString();
    switch (reply.error()) {
        case QNetworkReply::OperationCanceledError:
            // Qt ends a transfer that outlived its time-out as cancelled; only our caller's
            // cancellation is one.
            return AccountTransportError(cancelledByCaller ? Code::Cancelled : Code::TimedOut, detail);
        case QNetworkReply::TimeoutError:
            return AccountTransportError(Code::TimedOut, detail);
        case QNetworkReply::HostNotFoundError:
            return AccountTransportError(Code::CannotFindHost, detail);
        case QNetworkReply::ConnectionRefusedError:
            return AccountTransportError(Code::CannotConnectToHost, detail);
        case QNetworkReply::RemoteHostClosedError:
            // A close before the handshake completed is reported as a cut-short handshake with its
            // stream error; after it, or over plain http, it is a lost connection.
            if (request.url.scheme() == QLatin1String("https") && !state.encrypted) {
                return AccountTransportError(
                    Code::SecureConnectionFailed, detail,
                    AccountTransportError::StreamError{AccountTransportError::kSSLStreamDomain,
                                                       AccountTransportError::kSSLClosedAbort});
            }
            return AccountTransportError(Code::NetworkConnectionLost, detail);
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return AccountTransportError(Code::NetworkConnectionLost, detail);
        case QNetworkReply::SslHandshakeFailedError:
            // Recorded certificate errors give the more exact class. Without them the handshake
            // failed for another reason, reported as a protocol failure.
            if (!state.sslErrors.isEmpty()) {
                return AccountTransportError(certificateFailure(state.sslErrors), detail);
            }
            return AccountTransportError(
                Code::SecureConnectionFailed, detail,
                AccountTransportError::StreamError{AccountTransportError::kSSLStreamDomain,
                                                   AccountTransportError::kSSLProtocol});
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return AccountTransportError(Code::BadURL, detail);
        case QNetworkReply::ProtocolFailure:
            return AccountTransportError(Code::BadServerResponse, detail);
        default:
            return AccountTransportError(Code::Unknown, detail);
    }
}

// The manager is held by reference and must outlive the task. The request and token are taken by
// value, so they live in the coroutine frame across the suspension.
QCoro::Task<AccountHttpReply> transfer(QNetworkAccessManager& manager, AccountHttpRequest request,
                                       CancellationToken cancellation) {
    cancellation.throwIfCancelled();
    const QNetworkRequest outgoing = networkRequest(request);
    // Deleted later: the coroutine resumes inside the reply's own finished signal.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        request.body ? manager.sendCustomRequest(outgoing, request.method, *request.body)
                     : manager.sendCustomRequest(outgoing, request.method),
        [](QNetworkReply* done) { done->deleteLater(); });
    // Bounds what Qt buffers by itself; without it, data could pile up inside the reply beyond the
    // cap before the handlers read it.
    reply->setReadBufferSize(kReadSlice);

    // Shared ownership, because the handlers stay connected until the reply's deferred deletion,
    // which comes after this coroutine's frame is gone.
    auto state = std::make_shared<TransferState>();
    QNetworkReply* raw = reply.get();
    const qint64 cap = request.bodyCap;
    // The flag is set before abort(), which can emit finished and resume the coroutine at once.
    // The coroutine must already see the flag, or the stop would look like a failed transfer.
    const auto stopAtCap = [state, raw] {
        state->exceededCap = true;
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, cap, stopAtCap] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // An announced length equal to the cap is already too much: with a cap of 1048576, 1048575
        // passes and 1048576 stops before the body is read.
        if (length.isValid() && length.toLongLong() >= cap) {
            stopAtCap();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, state, cap, stopAtCap] {
        if (state->exceededCap) {
            return;
        }
        // Slices: read(n) sets aside n bytes at once, and the cap is tens of megabytes.
        while (!state->exceededCap && raw->bytesAvailable() > 0) {
            // The slice shrinks near the cap so the body cannot overshoot it. With a cap of
            // 1048576 and 1000000 bytes held, at most 48576 more are read.
            state->body.append(raw->read(std::min(kReadSlice, cap - state->body.size())));
            if (state->body.size() >= cap) {
                stopAtCap();
                break;
            }
        }
    });
    // Errors are recorded, not ignored, so Qt still fails the handshake and transportError() can
    // name the cause.
    QObject::connect(raw, &QNetworkReply::sslErrors, raw,
                     [state](const QList<QSslError>& errors) { state->sslErrors.append(errors); });
    QObject::connect(raw, &QNetworkReply::encrypted, raw, [state] { state->encrypted = true; });

    const CancellationRegistration registration = abortReplyOnCancel(cancellation, raw);

    // A reply may already be finished here, for instance aborted; waiting for a signal that has
    // already been emitted would never end.
    if (!raw->isFinished()) {
        co_await qCoro(raw, &QNetworkReply::finished);
    }
    // Collects what was still buffered when the transfer finished. Nothing is left to abort, so
    // reaching the cap only sets the flag.
    while (!state->exceededCap && reply->bytesAvailable() > 0) {
        state->body.append(reply->read(std::min(kReadSlice, cap - state->body.size())));
        if (state->body.size() >= cap) {
            state->exceededCap = true;
        }
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool cancelledByCaller = cancellation.isCancelled();
    // Qt 6.4 finishes a reply without error when the server closes the connection before the
    // announced body is complete; a cut-off body is a lost connection, not a reply.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // This must come before the general verdict, which would accept NoError as a reply. Encoded
    // bodies are exempt because the announced length counts encoded bytes, while Qt may hand over
    // decoded ones.
    if (!cancelledByCaller && !state->exceededCap && reply->error() == QNetworkReply::NoError &&
        announced.isValid() && reply->rawHeader("Content-Encoding").isEmpty() &&
        state->body.size() < announced.toLongLong()) {
        throw AccountTransportError(Code::NetworkConnectionLost, QStringLiteral("reply body cut off"));
    }
    // The caller's cancellation wins even over a complete reply. A stop at the cap is let through
    // although abort() left an error on the reply, since it is reported by exceededBodyCap
    // instead.
    if (cancelledByCaller || (!state->exceededCap && (!isHttpLevel(reply->error()) || !status.isValid()))) {
        if (cancelledByCaller) {
            throw AccountTransportError(Code::Cancelled, QStringLiteral("cancelled"));
        }
        // Cancellation by the caller was handled above, so a cancelled transfer seen from here is
        // classed as a time-out.
        throw transportError(*reply, *state, request, false);
    }

    AccountHttpReply result;
    if (status.isValid()) {
        result.status = status.toInt();
    }
    result.body = std::move(state->body);
    result.url = reply->url();
    result.exceededBodyCap = state->exceededCap;
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        result.headers.append({name, value});
    }
    co_return result;
}

QCoro::Task<AccountHttpReply> transferOnNetworkThread(ServiceHttpSession::Kind kind,
                                                      AccountHttpRequest request,
                                                      CancellationToken cancellation) {
    if (kind == ServiceHttpSession::Kind::Shared) {
        co_return co_await transfer(sharedManager(), std::move(request), std::move(cancellation));
    }
    // Deleted later for the same reason as the reply: this frame can unwind inside a signal of a
    // reply that the manager owns.
    std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager*)> fresh(
        new QNetworkAccessManager(), [](QNetworkAccessManager* manager) { manager->deleteLater(); });
    fresh->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Awaiting here, rather than passing the inner task on, keeps the manager alive in this frame
    // until the transfer is over.
    co_return co_await transfer(*fresh, std::move(request), std::move(cancellation));
}

}  // namespace

void ServiceHttpSession::addTrustedAuthorities(const QList<QSslCertificate>& certificates) {
    {
        // The inner scope releases the lock before any work goes to the network thread, which
        // takes the same mutex when building requests. Appending before the connections are
        // dropped means that new ones are made with the longer list.
        Authorities& all = authorities();
        const std::scoped_lock lock(all.mutex);
        all.certificates.append(certificates);
    }
    // A kept connection goes on with the trust it was made under, even when it reconnects to a
    // server that has since come back on its port with a certificate only the new list trusts.
    const auto dropKeptConnections = [] { sharedManager().clearConnectionCache(); };
    if (NetworkThread::isCurrentThread()) {
        dropKeptConnections();
    } else {
        NetworkThread::instance().run(dropKeptConnections);
    }
}

// Returns a copy made under the lock, so the caller can use it while other threads add
// authorities.
QList<QSslCertificate> ServiceHttpSession::trustedAuthorities() {
    Authorities& all = authorities();
    const std::scoped_lock lock(all.mutex);
    return all.certificates;
}

QCoro::Task<AccountHttpReply> ServiceHttpSession::send(Kind kind, AccountHttpRequest request,
                                                       CancellationToken cancellation) {
    // Must be read before the first co_await, after which the code runs on the network thread.
    const bool fromMain = isMainThread();
    co_await onNetworkThread();
    std::optional<AccountHttpReply> reply;
    std::exception_ptr failure;
    try {
        reply = co_await transferOnNetworkThread(kind, std::move(request), std::move(cancellation));
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the exception is stored, carried across
        // the thread change and rethrown there. Failures thus reach the caller on the same thread
        // as replies.
        failure = std::current_exception();
    }
    if (fromMain) {
        co_await onMain();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Without a stored failure the transfer has returned, so the optional holds a value.
    co_return std::move(*reply);
}

}  // namespace brimvale
