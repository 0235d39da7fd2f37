#include "account/views/signin/service_certificate_trust.h"

#include <QSslError>

namespace brimvale {

namespace {

int portOf(const QUrl& url) {
    return url.port(url.scheme() == u"https" ? 443 : -1);
}

}  // namespace

bool trustsServiceCertificate(const QList<QSslCertificate>& presentedChain, const QUrl& url,
                              const QUrl& origin, const QList<QSslCertificate>& authorities) {
    if (presentedChain.isEmpty() || authorities.isEmpty() || url.scheme() != u"https" ||
        origin.scheme() != u"https" || url.host().isEmpty() || url.host() != origin.host() ||
        portOf(url) != portOf(origin)) {
        return false;
    }
    for (const QSslCertificate& authority : authorities) {
        if (authority.isNull() || !authority.isSelfSigned()) {
            continue;
        }
        // The leaf checked against this authority alone: the path must end in it, with every
        // signature, date and the host name right. The only complaints left are those any root
        // outside the system's store draws.
        const QList<QSslCertificate> chain{presentedChain.first(), authority};
        bool trusted = true;
        for (const QSslError& error : QSslCertificate::verify(chain, url.host())) {
            if (error.error() != QSslError::SelfSignedCertificateInChain &&
                error.error() != QSslError::CertificateUntrusted) {
                trusted = false;
                break;
            }
        }
        if (trusted) {
            return true;
        }
    }
    return false;
}

QList<QSslCertificate> authoritiesBeyond(const QList<QSslCertificate>& trusted,
                                         const QList<QSslCertificate>& systemStore) {
    QList<QSslCertificate> added;
    for (const QSslCertificate& authority : trusted) {
        if (!systemStore.contains(authority) && !added.contains(authority)) {
            added.append(authority);
        }
    }
    return added;
}

}  // namespace brimvale
