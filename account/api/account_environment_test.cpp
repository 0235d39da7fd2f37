/*
 * Checks the deployment rules through the resolve functions, with environments built in each test,
 * so the variables of the machine running them and the cached current() play no part.
 */
#include "account/api/account_environment.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Starts from an empty environment, so a test sees just the variables it lists. If a name is
// repeated, the later value replaces the earlier.
QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, const char*>> values) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : values) {
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    return environment;
}

TEST(AccountEnvironment, ProductionIsTheBuiltInHttpsOrigin) {
    const AccountEnvironment& production = AccountEnvironment::production();
    EXPECT_EQ(production.name, QStringLiteral("production"));
    EXPECT_EQ(production.origin.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(production.origin.host().isEmpty());
    EXPECT_TRUE(production.origin.path().isEmpty());
    // With no variables set, resolve() must give the same name and origin as production().
    EXPECT_EQ(AccountEnvironment::resolve(QProcessEnvironment()), production);
}

TEST(AccountEnvironment, TheOriginVariableSelectsTheLocalEnvironment) {
    struct Case {
        const char* origin;
        const char* expectedName;
        // Null means the row checks the name alone.
        const char* expectedOrigin;
    };
    const Case cases[] = {
        {"https://127.0.0.1:8443", "local", "https://127.0.0.1:8443"},
        {"https://127.0.0.1:8443/", "local", "https://127.0.0.1:8443"},
        {"http://localhost:9000", "local", "http://localhost:9000"},
        // Unusable addresses leave production in place rather than sending tokens elsewhere.
        {"ftp://127.0.0.1", "production", nullptr},
        {"https://127.0.0.1/api", "production", nullptr},
        {"https://user:pw@127.0.0.1", "production", nullptr},
        {"not an address", "production", nullptr},
    };
    for (const Case& c : cases) {
        const AccountEnvironment resolved =
            AccountEnvironment::resolve(environmentWith({{"BRIMVALE_SERVICE_ORIGIN", c.origin}}));
        // The streamed origin identifies the failing row, since all rows share these assertions.
        EXPECT_EQ(resolved.name, QString::fromLatin1(c.expectedName)) << c.origin;
        if (c.expectedOrigin != nullptr) {
            EXPECT_EQ(resolved.originText(), QString::fromLatin1(c.expectedOrigin)) << c.origin;
        }
    }
}

TEST(AccountEnvironment, TheAuthorityFileCountsOnlyWithTheLocalOrigin) {
    // No origin variable at all: the deployment is production, so the file is ignored.
    EXPECT_FALSE(AccountEnvironment::resolveTrustedAuthorityFile(
        environmentWith({{"BRIMVALE_SERVICE_CA", "/tmp/ca.pem"}})));
    // The origin is set but has the wrong scheme, which must count the same as not setting it.
    EXPECT_FALSE(AccountEnvironment::resolveTrustedAuthorityFile(
        environmentWith({{"BRIMVALE_SERVICE_CA", "/tmp/ca.pem"}, {"BRIMVALE_SERVICE_ORIGIN", "ftp://x"}})));
    // The path is expected back unchanged because it is already absolute; the file itself need not
    // exist.
    EXPECT_EQ(
        AccountEnvironment::resolveTrustedAuthorityFile(environmentWith(
            {{"BRIMVALE_SERVICE_CA", "/tmp/ca.pem"}, {"BRIMVALE_SERVICE_ORIGIN", "https://127.0.0.1:1"}})),
        QStringLiteral("/tmp/ca.pem"));
}

TEST(AccountEnvironment, EqualityNeedsNameAndOrigin) {
    const AccountEnvironment a{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:1"))};
    const AccountEnvironment b{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:2"))};
    const AccountEnvironment c{QStringLiteral("other"), QUrl(QStringLiteral("https://127.0.0.1:1"))};
    EXPECT_EQ(a, a);
    // These differ in port alone, so the port has to take part in the comparison.
    EXPECT_NE(a, b);
    // Same address under another name: still a different deployment.
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace brimvale
