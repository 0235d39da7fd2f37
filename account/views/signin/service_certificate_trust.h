#pragma once

#include <QList>
#include <QSslCertificate>
#include <QUrl>

namespace brimvale {

// Whether a certificate the web view refused may be accepted after all: only for an address of
// the service's own origin (scheme, host and port), and only when the presented server
// certificate is for that host and is signed by one of the authorities the environment names
// besides the system's (a local deployment's own authority). The web engine keeps its own trust
// store, so the authorities the account client trusts have to be applied here.
bool trustsServiceCertificate(const QList<QSslCertificate>& presentedChain, const QUrl& url,
                              const QUrl& origin, const QList<QSslCertificate>& authorities);

// The authorities of `trusted` that are not in `systemStore`: the ones a local deployment added.
// Each is checked on its own, so handing in the system's roots as well would cost a full
// verification (which reads the system store again) per root, for nothing: the web engine
// already trusts them.
QList<QSslCertificate> authoritiesBeyond(const QList<QSslCertificate>& trusted,
                                         const QList<QSslCertificate>& systemStore);

}  // namespace brimvale
