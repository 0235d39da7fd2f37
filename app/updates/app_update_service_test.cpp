/*
 * Drives the service through whole checks with a fake transport, fake installer steps and a clock
 * that the tests move by hand. Harness owns the settings file and the knobs, and make() builds a
 * service on top of them, so two services from one harness behave like one application before and
 * after a relaunch. Tests set the reply, run check() to its end with runSync(), then look at the
 * recorded requests, the stored keys and the counters. Installs and the loop are launched without
 * a task to wait for, so those tests poll with waitUntil().
 */
#include "app/updates/app_update_service.h"

#include "account/api/account_transport_error.h"
#include "app/updates/update_error.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

// Only its form matters here, since the fake preparation step checks no digest.
const QString kFeedDigest = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// The service's side of the update check, answering from a script of replies.
struct FakeService {
    std::vector<AccountHttpRequest> requests;
    // Status and body answer every request alike until a test changes them.
    int status = 200;
    QByteArray body;
    bool unreachable = false;
};

// The shared pointer is taken by value, so the coroutine's frame keeps the fake alive while a
// reply is pending.
QCoro::Task<AccountHttpReply> answer(std::shared_ptr<FakeService> service, AccountHttpRequest request) {
    // Recorded before the failure below, so unreachable attempts are counted too.
    service->requests.push_back(request);
    if (service->unreachable) {
        throw AccountTransportError(AccountTransportError::Code::CannotConnectToHost);
    }
    AccountHttpReply reply;
    reply.status = service->status;
    reply.body = service->body;
    reply.url = request.url;
    co_return reply;
}

// The argument goes in as raw JSON, so it has to be a complete value such as an object.
QByteArray replyWith(const QString& releaseJson) {
    return QStringLiteral(R"({"data":{"release":%1}})").arg(releaseJson).toUtf8();
}

QString releaseJson(const QString& version, const QString& platform = updatePlatform()) {
    // The three values go into one arg() call and are filled in together, so a percent sign inside
    // one of them is not taken for a place marker.
    return QStringLiteral(
               R"({"platform":"%1","latest_version":"%2","download_url":"https://d.example/b.AppImage",)"
               R"("sha256":"%3","release_notes":"Fixes"})")
        .arg(platform, version, kFeedDigest);
}

struct Harness;
// Free functions and not coroutine lambdas: parameters are copied into the coroutine's frame,
// while a lambda's captures stay in the closure and may be gone after a suspension. They are
// declared here because make() calls them before Harness is complete.
QCoro::Task<QString> fakePrepare(Harness* harness, AppRelease release);
QCoro::Task<> fakeRemove(Harness* harness);
QCoro::Task<> fakeInstall(Harness* harness);

// Must outlive the services it makes, because their dependencies hold its address and that of its
// settings.
struct Harness {
    testing::TemporaryHome home;
    // Depends on home, which is declared first and therefore constructed before it and destroyed
    // after it.
    UserDefaults defaults{home.path() + QStringLiteral("/settings.ini")};
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    // 23:30 in a zone ten hours ahead of UTC: a new local day starts thirty minutes later.
    QDateTime now{QDate(2026, 3, 5), QTime(13, 30), Qt::UTC};
    QTimeZone zone{36000};
    bool active = true;
    bool prepareFails = false;
    bool installFails = false;
    std::vector<AppRelease> prepared;
    int removals = 0;
    int installs = 0;

    std::unique_ptr<AppUpdateService> make(const QString& installed = QStringLiteral("2.4.0")) {
        // Captures the shared pointer and not the harness, so the transport does not depend on the
        // harness itself.
        const auto send = [service = service](AccountHttpRequest request, CancellationToken) {
            return answer(service, std::move(request));
        };
        AppUpdateService::Dependencies dependencies;
        dependencies.defaults = &defaults;
        dependencies.api = AccountAPI(
            AccountEnvironment{QStringLiteral("staging"), QUrl(QStringLiteral("https://api.example"))}, send,
            send);
        dependencies.installed = installed;
        // Read through the harness on each call, so moving now or zone affects a service that
        // already exists.
        dependencies.now = [this] { return now; };
        dependencies.timeZone = [this] { return zone; };
        dependencies.canPresent = [this] { return active; };
        dependencies.preparePackage = [this](AppRelease release, QString) {
            return fakePrepare(this, release);
        };
        dependencies.removePackages = [this](QString) { return fakeRemove(this); };
        dependencies.installPackage = [this](QString, AppRelease) { return fakeInstall(this); };
        return std::make_unique<AppUpdateService>(std::move(dependencies));
    }

    // Spelled out here and not taken from settingsKey(), so a change to the stored key format
    // makes the tests fail.
    QString key(const char* suffix) const {
        return QStringLiteral("appUpdates.staging.") + updatePlatformComponent() + QLatin1Char('.') +
               QLatin1String(suffix);
    }
};

QCoro::Task<QString> fakePrepare(Harness* harness, AppRelease release) {
    // Counted before the possible failure, so prepared holds attempts and not successes.
    harness->prepared.push_back(release);
    if (harness->prepareFails) {
        throw UpdateError(
            QStringLiteral("The installer failed verification. It will be downloaded again later."));
    }
    co_return QStringLiteral("/nowhere/package.appimage");
}

QCoro::Task<> fakeRemove(Harness* harness) {
    ++harness->removals;
    co_return;
}

QCoro::Task<> fakeInstall(Harness* harness) {
    ++harness->installs;
    // Suspends as a real install does, so the service is seen while it runs.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (harness->installFails) {
        throw UpdateError(QStringLiteral("The installer checksum has changed."));
    }
    co_return;
}

TEST(AppUpdateService, AsksOncePerLocalDayAndOffersOncePerLocalDay) {
    Harness harness;
    harness.service->body = replyWith(releaseJson(QStringLiteral("2.4.1")));
    auto updates = harness.make();

    runSync(updates->check());
    ASSERT_EQ(harness.service->requests.size(), 1u);
    const AccountHttpRequest& request = harness.service->requests.front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url.path(), QStringLiteral("/v1/app-updates"));
    EXPECT_EQ(request.url.query(), QStringLiteral("platform=linux&arch=") + updateArchitecture());
    // The update check goes out without account credentials.
    EXPECT_TRUE(request.header("Authorization").isEmpty());
    ASSERT_TRUE(updates->offered());
    EXPECT_EQ(updates->offered()->latestVersion, QStringLiteral("2.4.1"));
    EXPECT_EQ(harness.defaults.stringValue(harness.key("checked")), QStringLiteral("2026-3-5"));
    EXPECT_EQ(harness.defaults.stringValue(harness.key("prompted")), QStringLiteral("2026-3-5"));
    const AppRelease cached =
        AppRelease::fromCacheJson(json::parse(harness.defaults.dataValue(harness.key("release"))));
    EXPECT_EQ(cached, *updates->offered());

    // "Remind me tomorrow", then more checks the same day, also after a relaunch.
    updates->dismissOffer();
    // 23:30 becomes 23:50 local time, still 5 March.
    harness.now = harness.now.addSecs(20 * 60);
    runSync(updates->check());
    // The new service has no memory of the last attempt, so only the stored "checked" stamp can
    // keep it from asking.
    auto relaunched = harness.make();
    runSync(relaunched->check());
    EXPECT_EQ(harness.service->requests.size(), 1u);
    EXPECT_FALSE(updates->offered());
    EXPECT_FALSE(relaunched->offered());

    // Local midnight has passed ten minutes later, while UTC is still on the same day.
    harness.now = harness.now.addSecs(20 * 60);
    runSync(relaunched->check());
    EXPECT_EQ(harness.service->requests.size(), 2u);
    ASSERT_TRUE(relaunched->offered());
    EXPECT_EQ(harness.defaults.stringValue(harness.key("prompted")), QStringLiteral("2026-3-6"));
}

TEST(AppUpdateService, FailedRequestsStoreNothingAndWaitAMinuteBeforeTheNext) {
    Harness harness;
    harness.service->status = 503;
    harness.service->body = R"({"error":{"code":"service_unavailable"}})";
    auto updates = harness.make();

    runSync(updates->check());
    // One second short of the minute: 59000 milliseconds is below the limit of 60000.
    harness.now = harness.now.addSecs(59);
    runSync(updates->check());
    EXPECT_EQ(harness.service->requests.size(), 1u);
    EXPECT_FALSE(harness.defaults.contains(harness.key("checked")));

    harness.service->unreachable = true;
    // Exactly 60 seconds after the first attempt, which is no longer below the limit.
    harness.now = harness.now.addSecs(1);
    runSync(updates->check());
    EXPECT_GE(harness.service->requests.size(), 2u);
    // The exact count is left open above, so this value is the base for showing that 30 seconds
    // later nothing more is sent.
    const auto asked = harness.service->requests.size();
    harness.now = harness.now.addSecs(30);
    runSync(updates->check());
    EXPECT_EQ(harness.service->requests.size(), asked);
    // Neither "checked" nor "prompted" may be left behind, or the failure would use up the day.
    EXPECT_TRUE(harness.defaults.allKeys().isEmpty());
    EXPECT_FALSE(updates->offered());
}

TEST(AppUpdateService, AFailedRequestFallsBackOnTheCachedRelease) {
    Harness harness;
    const AppRelease cached{updatePlatform(),
                            QStringLiteral("3.0"),
                            QStringLiteral("https://d.example/b.deb"),
                            std::nullopt,
                            kFeedDigest,
                            QString()};
    // Only the release is stored, without a "checked" stamp, so the service is asked first and the
    // cache is used after that fails.
    harness.defaults.setData(harness.key("release"), json::dump(cached.toCacheJson()));
    harness.service->unreachable = true;
    auto updates = harness.make();
    runSync(updates->check());
    ASSERT_TRUE(updates->offered());
    EXPECT_EQ(updates->offered()->latestVersion, QStringLiteral("3.0"));
}

TEST(AppUpdateService, AReplyWithoutAReleaseClearsTheCacheAndThePackages) {
    Harness harness;
    // Cut-off JSON: reading it must not stop the check, and the reply then removes the entry.
    harness.defaults.setData(harness.key("release"), "{\"damaged\":");
    harness.service->body = R"({"data":{"release":null}})";
    auto updates = harness.make();
    runSync(updates->check());
    EXPECT_FALSE(harness.defaults.contains(harness.key("release")));
    EXPECT_EQ(harness.defaults.stringValue(harness.key("checked")), QStringLiteral("2026-3-5"));
    EXPECT_EQ(harness.removals, 1);
    EXPECT_TRUE(harness.prepared.empty());
}

TEST(AppUpdateService, UnusableRecordsFromTheServiceChangeNothing) {
    // Two foreign platforms, a version with a single number, and a record without address or
    // digest.
    const QString records[] = {
        releaseJson(QStringLiteral("3.0"), QStringLiteral("ios")),
        releaseJson(QStringLiteral("3.0"), QStringLiteral("macos")),
        releaseJson(QStringLiteral("3")),
        QStringLiteral(R"({"platform":"linux","latest_version":"3.0"})"),
    };
    for (const QString& record : records) {
        // A fresh harness for each record, since the minute's wait after one attempt would keep
        // the next from asking.
        Harness harness;
        const QByteArray earlier =
            json::dump(AppRelease{updatePlatform(), QStringLiteral("2.4.0"),
                                  QStringLiteral("https://d.example/a.deb"), std::nullopt, kFeedDigest, QString()}
                           .toCacheJson());
        harness.defaults.setData(harness.key("release"), earlier);
        harness.service->body = replyWith(record);
        auto updates = harness.make();
        runSync(updates->check());
        EXPECT_EQ(harness.defaults.dataValue(harness.key("release")), earlier) << record.toStdString();
        EXPECT_FALSE(harness.defaults.contains(harness.key("checked"))) << record.toStdString();
        EXPECT_FALSE(updates->offered());
    }
}

TEST(AppUpdateService, NothingNewerRemovesThePackages) {
    struct Case {
        const char* installed;
        const char* offered;
    };
    const Case cases[] = {{"2.4.1.0", "2.4.1"}, {"2.5", "2.4.9"}, {"unknown", "9.0"}};
    for (const auto& c : cases) {
        Harness harness;
        harness.service->body = replyWith(releaseJson(QString::fromLatin1(c.offered)));
        auto updates = harness.make(QString::fromLatin1(c.installed));
        runSync(updates->check());
        EXPECT_FALSE(updates->offered()) << c.installed;
        EXPECT_EQ(harness.removals, 1) << c.installed;
        EXPECT_TRUE(harness.prepared.empty()) << c.installed;
    }
}

TEST(AppUpdateService, OffersOnlyWhenTheApplicationIsInFrontAndThePackageIsReady) {
    Harness harness;
    harness.service->body = replyWith(releaseJson(QStringLiteral("2.5")));
    harness.active = false;
    auto updates = harness.make();
    runSync(updates->check());
    EXPECT_FALSE(updates->offered());
    // No stamp while the application is in the background, so the same day can still bring the
    // offer.
    EXPECT_FALSE(harness.defaults.contains(harness.key("prompted")));

    harness.active = true;
    harness.prepareFails = true;
    runSync(updates->check());
    EXPECT_FALSE(updates->offered());
    EXPECT_FALSE(harness.defaults.contains(harness.key("prompted")));

    harness.prepareFails = false;
    runSync(updates->check());
    ASSERT_TRUE(updates->offered());
    // One preparation per check, including the first, because the package is prepared before the
    // application's state is asked.
    EXPECT_EQ(harness.prepared.size(), 3u);
    EXPECT_EQ(harness.service->requests.size(), 1u) << "the day's answer is kept";
}

TEST(AppUpdateService, AFailedInstallShowsItsReasonAndIsNotOfferedAgainThatDay) {
    Harness harness;
    harness.service->body = replyWith(releaseJson(QStringLiteral("2.5")));
    auto updates = harness.make();
    runSync(updates->check());
    ASSERT_TRUE(updates->offered());

    harness.installFails = true;
    updates->install(*updates->offered());
    EXPECT_FALSE(updates->offered());
    EXPECT_TRUE(updates->installing());
    // Returns at once because the install is under way; it neither asks the service nor prepares.
    runSync(updates->check());
    // One preparation came from the check and one from the install.
    EXPECT_EQ(harness.prepared.size(), 2u) << "the install prepares again; no check runs meanwhile";
    // The fake install sleeps for a millisecond, so the event loop has to run before it can fail.
    ASSERT_TRUE(testing::waitUntil([&] { return !updates->installing(); }));
    EXPECT_EQ(harness.installs, 1);
    EXPECT_EQ(updates->failure(),
              QStringLiteral("Could not start the update. The installer checksum has changed. The downloaded "
                             "installer has been kept for the next attempt."));
    updates->clearFailure();
    // The "prompted" stamp from the first offer still holds, so clearing the failure does not
    // bring the offer back.
    runSync(updates->check());
    EXPECT_FALSE(updates->offered());
}

TEST(AppUpdateService, TheOfferMessageKeepsItsLinesAroundEmptyNotes) {
    AppRelease release{updatePlatform(), QStringLiteral("2.5"), QString(), std::nullopt, kFeedDigest, QString()};
    // Two line breaks before the empty notes and two after them leave four in a row.
    EXPECT_EQ(AppUpdateService::offerMessage(release),
              QStringLiteral(
                  "Version 2.5 is available.\n\n\n\nThe installer is ready. Updating will close Brimvale "
                  "and end current connections."));
    // For a platform other than the running one the closing paragraph about the installer is left
    // out.
    release.platform = QStringLiteral("ios");
    release.releaseNotes = QStringLiteral("Faster.");
    EXPECT_EQ(AppUpdateService::offerMessage(release),
              QStringLiteral("Version 2.5 is available.\n\nFaster."));
}

TEST(AppUpdateService, TheLoopChecksAtOnceAndStartsOnlyOnce) {
    Harness harness;
    // The same version as the installed one, so the check ends in removing packages, which gives
    // the test something to wait for.
    harness.service->body = replyWith(releaseJson(QStringLiteral("2.4.0")));
    auto updates = harness.make();
    updates->start();
    updates->start();
    ASSERT_TRUE(testing::waitUntil([&] { return harness.removals == 1; }));
    // The next turn is 900 seconds away, so a second request here could only come from the second
    // start().
    EXPECT_EQ(harness.service->requests.size(), 1u);
    EXPECT_TRUE(updates->isLoopRunning());
}

}  // namespace
}  // namespace brimvale
