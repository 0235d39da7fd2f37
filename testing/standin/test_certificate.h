#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace brimvale::testing {

// A certificate authority and a server certificate signed by it, for 127.0.0.1 and "localhost",
// made afresh each time (P-256 keys, valid from an hour ago for two days). The CA certificate is
// written to "<folder>/standin-ca.pem" so that a client in another process can trust it.
class TestCertificate {
public:
    // Throws brimvale::Error when OpenSSL fails or the CA file cannot be written. The folder must
    // exist.
    static TestCertificate create(const QString& folder);
    // The certificates kept in `folder` by an earlier keep(), while the server's has more than a
    // day to run; otherwise new ones, which are kept there (the key readable by the owner only).
    // A restarted service then shows clients the authority they already trust.
    static TestCertificate kept(const QString& folder);

    const QSslCertificate& caCertificate() const { return caCertificate_; }
    const QSslCertificate& certificate() const { return certificate_; }
    const QSslKey& privateKey() const { return privateKey_; }
    const QString& caFilePath() const { return caFilePath_; }

private:
    QSslCertificate caCertificate_;
    QSslCertificate certificate_;
    QSslKey privateKey_;
    QString caFilePath_;
};

}  // namespace brimvale::testing
