#include "account/views/signin/service_certificate_trust.h"

#include "testing/standin/test_certificate.h"

#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::TestCertificate;

TEST(ServiceCertificateTrust, AcceptsOnlyTheServicesHostSignedByTheNamedAuthority) {
    QTemporaryDir one;
    QTemporaryDir two;
    const TestCertificate service = TestCertificate::create(one.path());
    const TestCertificate stranger = TestCertificate::create(two.path());
    const QUrl origin(QStringLiteral("https://127.0.0.1:8443"));
    const QUrl page(QStringLiteral("https://127.0.0.1:8443/v1/auth/turnstile"));

    struct Case {
        QList<QSslCertificate> chain;
        QUrl url;
        QUrl origin;
        QList<QSslCertificate> authorities;
        bool trusted;
        const char* why;
    };
    const Case cases[] = {
        {{service.certificate()},
         page,
         origin,
         {service.caCertificate()},
         true,
         "the named authority's server"},
        {{service.certificate(), service.caCertificate()},
         page,
         origin,
         {service.caCertificate()},
         true,
         "the authority sent along"},
        {{stranger.certificate()},
         page,
         origin,
         {service.caCertificate()},
         false,
         "signed by another authority"},
        {{stranger.certificate(), service.caCertificate()},
         page,
         origin,
         {service.caCertificate()},
         false,
         "another authority's server with a copy of the named one"},
        {{service.certificate()}, page, origin, {}, false, "no authority named"},
        {{service.certificate()},
         QUrl("https://127.0.0.1:9443/"),
         origin,
         {service.caCertificate()},
         false,
         "another port"},
        {{service.certificate()},
         QUrl("https://localhost:8443/"),
         origin,
         {service.caCertificate()},
         false,
         "another host than the origin's"},
        {{service.certificate()},
         QUrl("https://10.0.0.1:8443/"),
         QUrl("https://10.0.0.1:8443"),
         {service.caCertificate()},
         false,
         "a host the certificate is not for"},
        {{}, page, origin, {service.caCertificate()}, false, "nothing presented"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trustsServiceCertificate(c.chain, c.url, c.origin, c.authorities), c.trusted) << c.why;
    }
}

TEST(ServiceCertificateTrust, ChecksOnlyTheAuthoritiesAddedToTheSystemsStore) {
    QTemporaryDir one;
    QTemporaryDir two;
    const QSslCertificate local = TestCertificate::create(one.path()).caCertificate();
    const QSslCertificate other = TestCertificate::create(two.path()).caCertificate();
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    ASSERT_FALSE(system.isEmpty()) << "the system's store is what the account client starts from";

    const QList<QSslCertificate> added = authoritiesBeyond(system + QList{local, other, local}, system);
    EXPECT_EQ(added, (QList<QSslCertificate>{local, other})) << "each added authority once, in order";
    EXPECT_TRUE(authoritiesBeyond(system, system).isEmpty()) << "production adds none";
}

}  // namespace
}  // namespace brimvale
