// The update check, download and verification against the stand-in service's own release feed:
// the real client, the real installer's preparation, a package signed with the stand-in's key,
// which this test (and only a test or a local run) hands to the installer.
#include "account/api/account_api.h"
#include "account/api/service_http_session.h"
#include "app/updates/app_update_service.h"
#include "app/updates/update_installer.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "testing/standin/standin_release.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The server and service live in the fixture rather than in makeUpdates, because the
// AppUpdateService it returns keeps talking to them during the test. Members are destroyed in
// reverse order of declaration, so service_, which was built on *server_, goes before server_.
class StandInReleaseFeed : public ::testing::Test {
protected:
    std::unique_ptr<AppUpdateService> makeUpdates(const QString& releaseVersion) {
        server_ = std::make_unique<testing::StandInServer>(folder_.path());
        testing::StandInService::Options options;
        options.printCodes = false;
        options.releaseVersion = releaseVersion;
        service_ = std::make_unique<testing::StandInService>(*server_, options);
        // The server's certificate comes from its own authority, which has to be made known on two
        // separate paths: here for the account API's session, and below in
        // prepare.download.authorities for the package download.
        const QList<QSslCertificate> authorities{server_->certificate().caCertificate()};
        ServiceHttpSession::addTrustedAuthorities(authorities);

        AppUpdateService::Dependencies dependencies;
        dependencies.defaults = &defaults_;
        dependencies.api = AccountAPI(AccountEnvironment{QStringLiteral("local"), QUrl(server_->origin())});
        dependencies.installed = QStringLiteral("1.0.0");
        dependencies.now = [] { return QDateTime::currentDateTimeUtc(); };
        dependencies.timeZone = [] { return QTimeZone::utc(); };
        dependencies.canPresent = [] { return true; };
        // The list of authorities is captured by value because the lambda runs long after
        // makeUpdates has returned. Only the key and the authorities differ from
        // PrepareOptions::standard(), so the size limit and both verification steps are the ones
        // the application uses.
        dependencies.preparePackage = [authorities](AppRelease release, QString environment) {
            UpdateInstaller::PrepareOptions prepare = UpdateInstaller::PrepareOptions::standard();
            prepare.releaseKey = testing::StandInRelease::signingKey().publicKey();
            prepare.download.authorities = authorities;
            return UpdateInstaller::prepare(std::move(release), std::move(environment), prepare);
        };
        dependencies.removePackages = [](QString environment) {
            return UpdateInstaller::removePackages(std::move(environment));
        };
        // Installing does nothing here, so no test can start a package installer or quit the test
        // process.
        dependencies.installPackage = [](QString, AppRelease) -> QCoro::Task<> { co_return; };
        return std::make_unique<AppUpdateService>(std::move(dependencies));
    }

    // A destructor's body runs before the members are destroyed, so calls still in flight can
    // finish while the server and service exist.
    ~StandInReleaseFeed() override {
        ::brimvale::testing::waitUntil([] { return AccountAPI::callsInFlight() == 0; });
    }

    testing::TemporaryHome home_;
    // The initializer reads home_, so home_ has to stay declared above this member.
    UserDefaults defaults_{home_.path() + QStringLiteral("/settings.ini")};
    QTemporaryDir folder_;
    std::unique_ptr<testing::StandInServer> server_;
    std::unique_ptr<testing::StandInService> service_;
};

TEST_F(StandInReleaseFeed, ANewerReleaseIsDownloadedVerifiedAndOffered) {
    auto updates = makeUpdates(QStringLiteral("99.0.0"));
    runSync(updates->check());
    ASSERT_TRUE(updates->offered()) << updates->failure().value_or(QString()).toStdString();
    EXPECT_EQ(updates->offered()->latestVersion, QStringLiteral("99.0.0"));
    EXPECT_FALSE(updates->failure().has_value());
    const QString folder = UpdateInstaller::updatesFolder(QStringLiteral("local"));
    // The name is worked out again from the offered release, so the test also checks that the
    // package is stored under the name packageName gives.
    const QString package = folder + QLatin1Char('/') + UpdateInstaller::packageName(*updates->offered());
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << package.toStdString();
    EXPECT_EQ(file.readAll(), testing::StandInRelease::package(QStringLiteral("99.0.0")));
}

// What a local run gets: a feed that answers, and a release older than the build, so nothing is
// offered and nothing fails.
TEST_F(StandInReleaseFeed, TheDefaultReleaseIsOlderThanTheBuildAndOffersNothing) {
    // The version is read from default options instead of being written out, so the test follows
    // the default when it changes.
    auto updates = makeUpdates(testing::StandInService::Options{}.releaseVersion);
    runSync(updates->check());
    EXPECT_FALSE(updates->offered());
    // Without this check a feed that could not be reached would look the same as one with nothing
    // newer.
    EXPECT_FALSE(updates->failure().has_value());
}

}  // namespace
}  // namespace brimvale
