// The account session against the real `brimvale-standin` program, set up the way scripts/run
// sets up the application: the origin and authority file it prints become BRIMVALE_SERVICE_ORIGIN
// and BRIMVALE_SERVICE_CA; sign-in uses the code it prints; the session's items live in the
// desktop's real secret store (the "keyring" fixture). A second session with a fresh vault over
// the same store then restores the session, as the application does after a restart.
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

const QString kEmail = QStringLiteral("ada@example.com");
// A program under a sanitizer on a busy machine can take long to start; the wait ends as soon
// as the line is there.
constexpr std::chrono::seconds kPatience{60};

class StandInProgram {
public:
    explicit StandInProgram(const QString& caFolder) : StandInProgram(QStringList{QStringLiteral("--ca-dir"), caFolder}) {}
    explicit StandInProgram(const QStringList& arguments) {
        process_.setProgram(QStringLiteral(BRIMVALE_STANDIN_EXECUTABLE));
        process_.setArguments(arguments);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += QString::fromUtf8(process_.readAllStandardOutput()); });
        process_.start();
    }
    // A program that ended (the tests end it with SIGTERM, which it handles) must have ended
    // cleanly: a sanitizer's report in it makes its status non-zero.
    ~StandInProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
            return;
        }
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << output_.toStdString();
        EXPECT_EQ(process_.exitCode(), 0) << output_.toStdString();
    }

    // The first capture of `pattern` in what the program printed, waiting for it to appear.
    QString waitFor(const QRegularExpression& pattern, int group = 1) {
        QString found;
        ::brimvale::testing::waitUntil(
            [&] {
                const QRegularExpressionMatch match = pattern.match(output_);
                if (match.hasMatch()) {
                    found = match.captured(group);
                }
                return match.hasMatch() || process_.state() == QProcess::NotRunning;
            },
            kPatience);
        return found;
    }

    const QString& output() const { return output_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QString output_;
};

// What the human-verification page hands the sign-in screen: the token in its result address.
QString verificationToken(const QString& origin, const QString& caFile) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(origin + QStringLiteral("/v1/auth/turnstile")));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(caFile));
    request.setSslConfiguration(ssl);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ::brimvale::testing::waitUntil([&] { return reply->isFinished(); }, kPatience);
    const QString page = QString::fromUtf8(reply->readAll());
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("brimvale-turnstile://result\\?status=success&token=([A-Za-z0-9_-]{43})"))
            .match(page);
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(StandInProgramSession, SignsInWithThePrintedCodeAndARestartFindsTheSessionRestored) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StandInProgram standin(folder.filePath(QStringLiteral("ca")));
    const QRegularExpression ready(QStringLiteral("^standin ready origin=(\\S+) ca=(.+)$"),
                                   QRegularExpression::MultilineOption);
    const QString origin = standin.waitFor(ready, 1);
    const QString caFile = standin.waitFor(ready, 2);
    ASSERT_FALSE(origin.isEmpty()) << standin.output().toStdString();

    // As scripts/run hands them to the application, before anything reads them.
    qputenv("BRIMVALE_SERVICE_ORIGIN", origin.toUtf8());
    qputenv("BRIMVALE_SERVICE_CA", caFile.toUtf8());
    ASSERT_EQ(AccountEnvironment::current().name, QStringLiteral("local"));
    ASSERT_EQ(AccountEnvironment::current().originText(), origin);

    testing::TemporaryHome home;
    const auto keychain = Keychain::system();
    testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());

    QString deviceID;
    QString loginSession;
    {
        auto vault = CredentialVault::over(keychain);
        AccountSession session(
            AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
        runSync(session.restore());
        EXPECT_FALSE(session.record().has_value());

        const QString token = verificationToken(origin, caFile);
        ASSERT_EQ(token.size(), 43);
        runSync(session.requestEmailCode(kEmail, token));
        ASSERT_TRUE(session.challenge().has_value()) << session.messageText().toStdString();
        const QString code = standin.waitFor(
            QRegularExpression(QStringLiteral("^standin: e-mail code for ada@example\\.com: (\\d{6})$"),
                               QRegularExpression::MultilineOption));
        ASSERT_EQ(code.size(), 6) << standin.output().toStdString();
        runSync(session.verifyEmailCode(code));
        ASSERT_TRUE(session.isSignedIn()) << session.messageText().toStdString();
        deviceID = session.localDeviceID().value_or(QString());
        loginSession = session.record()->tokens.sessionId;
    }

    auto vault = CredentialVault::over(keychain);
    AccountSession restarted(
        AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
    runSync(restarted.restore());
    EXPECT_TRUE(restarted.isSignedIn()) << restarted.messageText().toStdString();
    EXPECT_FALSE(restarted.needsRecovery());
    EXPECT_EQ(restarted.email(), kEmail);
    EXPECT_EQ(restarted.localDeviceID(), deviceID);
    ASSERT_TRUE(restarted.record().has_value());
    EXPECT_EQ(restarted.record()->tokens.sessionId, loginSession);
    ASSERT_EQ(restarted.devices().size(), 1u);
    EXPECT_TRUE(restarted.devices().front().isCurrent);

    runSync(restarted.signOut());
    EXPECT_FALSE(restarted.record().has_value());

    standin.process().terminate();
    ASSERT_TRUE(standin.process().waitForFinished(10'000));
    EXPECT_EQ(standin.process().exitStatus(), QProcess::NormalExit);
}

// scripts/run keeps the program's state in a folder of its own: a stand-in started again over that
// folder knows the account, its session and this device, so the restarted application is signed
// in without asking, whatever port the stand-in found free this time.
TEST(StandInProgramSession, ARestartedStandInKeepsTheAccountItsSessionAndThisDevice) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList arguments{QStringLiteral("--state-dir"), folder.filePath(QStringLiteral("standin"))};
    const QRegularExpression ready(QStringLiteral("^standin ready origin=(\\S+) ca=(.+)$"),
                                   QRegularExpression::MultilineOption);
    // As scripts/run hands them to the application, before anything reads them.
    const auto useService = [](const QString& origin, const QString& caFile) {
        qputenv("BRIMVALE_SERVICE_ORIGIN", origin.toUtf8());
        qputenv("BRIMVALE_SERVICE_CA", caFile.toUtf8());
    };

    testing::TemporaryHome home;
    const auto keychain = Keychain::system();
    QString loginSession;
    QString deviceID;
    {
        StandInProgram standin(arguments);
        const QString origin = standin.waitFor(ready, 1);
        const QString caFile = standin.waitFor(ready, 2);
        ASSERT_FALSE(origin.isEmpty()) << standin.output().toStdString();
        useService(origin, caFile);
        testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
        auto vault = CredentialVault::over(keychain);
        AccountSession session(
            AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
        runSync(session.restore());
        const QString token = verificationToken(origin, caFile);
        ASSERT_EQ(token.size(), 43);
        runSync(session.requestEmailCode(kEmail, token));
        ASSERT_TRUE(session.challenge().has_value()) << session.messageText().toStdString();
        const QString code = standin.waitFor(
            QRegularExpression(QStringLiteral("^standin: e-mail code for ada@example\\.com: (\\d{6})$"),
                               QRegularExpression::MultilineOption));
        runSync(session.verifyEmailCode(code));
        ASSERT_TRUE(session.isSignedIn()) << session.messageText().toStdString();
        loginSession = session.record()->tokens.sessionId;
        deviceID = session.localDeviceID().value_or(QString());
        standin.process().terminate();
        ASSERT_TRUE(standin.process().waitForFinished(10'000));
    }

    StandInProgram again(arguments);
    const QString origin = again.waitFor(ready, 1);
    ASSERT_FALSE(origin.isEmpty()) << again.output().toStdString();
    useService(origin, again.waitFor(ready, 2));
    auto vault = CredentialVault::over(keychain);
    AccountSession restarted(
        AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
    runSync(restarted.restore());
    EXPECT_TRUE(restarted.isSignedIn()) << restarted.messageText().toStdString();
    EXPECT_FALSE(restarted.needsRecovery());
    EXPECT_FALSE(restarted.message().has_value()) << restarted.messageText().toStdString();
    ASSERT_TRUE(restarted.record().has_value());
    EXPECT_EQ(restarted.record()->tokens.sessionId, loginSession);
    EXPECT_EQ(restarted.localDeviceID(), deviceID);
    runSync(restarted.signOut());

    // A state file that does not read is set aside and the service starts empty.
    again.process().terminate();
    ASSERT_TRUE(again.process().waitForFinished(10'000));
    const QString stateFile = folder.filePath(QStringLiteral("standin/state.json"));
    {
        QFile damaged(stateFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{\"version\": 1, \"users\": [");
    }
    StandInProgram fresh(arguments);
    ASSERT_FALSE(fresh.waitFor(ready, 1).isEmpty()) << fresh.output().toStdString();
    const QStringList copies = QDir(folder.filePath(QStringLiteral("standin")))
                                   .entryList({QStringLiteral("state.corrupt-*.json")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(folder.filePath(QStringLiteral("standin/") + copies.front()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{\"version\": 1, \"users\": ["));
}

}  // namespace
}  // namespace brimvale
