#pragma once

#include "core/error.h"

#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// A request that got no HTTP reply. The HTTP stack's failures are sorted into the URL-loading
// classes the retry rule and the user sentences are written against; the numbers are those
// classes' well-known codes, so log lines read the same on every platform.
class AccountTransportError : public Error {
public:
    enum class Code : long {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        DNSLookupFailed = -1006,
        BadServerResponse = -1011,
        SecureConnectionFailed = -1200,
        ServerCertificateHasBadDate = -1201,
        ServerCertificateUntrusted = -1202,
        ServerCertificateHasUnknownRoot = -1203,
        ServerCertificateNotYetValid = -1204,
    };

    // The TLS layer's own verdict behind a SecureConnectionFailed, in the stream-error form
    // (domain 3 is the SSL domain).
    struct StreamError {
        int domain = 0;
        int code = 0;
    };

    // One error of the chain: this error first, then what it was caused by.
    struct Link {
        QString domain;
        long code = 0;
        std::optional<StreamError> streamError;
    };

    static constexpr int kSSLStreamDomain = 3;
    // The two verdicts of a handshake the peer cut short: a closed connection, worth one retry.
    static constexpr int kSSLClosedAbort = -9806;
    static constexpr int kSSLHandshakeClosed = -9846;
    // Any other failed handshake (a protocol alert, no shared cipher): not retried.
    static constexpr int kSSLProtocol = -9800;

    // `detail` is for logs only; message() is the user sentence of the class.
    AccountTransportError(Code code, QString detail = {}, std::optional<StreamError> streamError = {});
    // A whole chain, for errors whose cause is known in layers; chain[0] describes this error.
    explicit AccountTransportError(std::vector<Link> chain, QString detail = {});

    static QString urlErrorDomain() { return QStringLiteral("NSURLErrorDomain"); }

    const QString& domain() const { return chain_.front().domain; }
    long numericCode() const { return chain_.front().code; }
    // Code::Unknown when the domain is not the URL-loading one.
    Code code() const;
    const std::vector<Link>& chain() const { return chain_; }
    const QString& detail() const { return detail_; }

private:
    std::vector<Link> chain_;
    QString detail_;
};

}  // namespace brimvale
