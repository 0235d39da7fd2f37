// The login screen over a desktop secret store that cannot be used, with the real pieces: the
// credential vault on the Secret Service of a private gnome-keyring (the "keyring" fixtures) and
// the stand-in account service on loopback. The user must read that the password store is the
// problem, never that the service could not be reached, and nothing stored may be lost or
// overwritten. Two cases, each run under its own fixture:
//  - no Secret Service on the bus: the daemon of the "keyring" fixture is stopped after a
//    sign-in, and started again at the end;
//  - a keyring that was never opened, so no default collection ("keyring_fresh").
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "account/views/signin/account_login_view.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "platform/keychain/keychain.h"
#include "platform/keychain/keychain_status.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace brimvale {
namespace {

using testing::ProcessStandIn;
using testing::StandInServer;
using testing::StandInService;

const QString kEmail = QStringLiteral("ada@example.com");
const QString kStorageSentence =
    QStringLiteral("Could not save your session securely. Check Keychain access and try again.");
const QString kOutageSentence = QStringLiteral("Could not reach the account service");
const QString kStoreAdvice = QStringLiteral(
    "Brimvale keeps your session in the desktop's password store, which is not available. "
    "Start or unlock it (for example GNOME Keyring or KWallet), then choose Retry.");

void runFixtureScript(const char* script) {
    const char* dir = std::getenv("BRIMVALE_KEYRING_DIR");
    ASSERT_NE(dir, nullptr) << "run through ctest: the keyring fixture provides the bus and daemon";
    const std::string command = std::string(BRIMVALE_KEYRING_SCRIPTS) + "/" + script + " '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The daemon stopped for the life of this object: it is started again at the end even when the
// test fails half way, so the fixture's later tests find their Secret Service.
class SecretServiceStopped {
public:
    SecretServiceStopped() { runFixtureScript("stop-daemon.sh"); }
    ~SecretServiceStopped() { restart(); }
    SecretServiceStopped(const SecretServiceStopped&) = delete;
    SecretServiceStopped& operator=(const SecretServiceStopped&) = delete;

    void restart() {
        if (!restarted_) {
            restarted_ = true;
            runFixtureScript("restart-daemon.sh");
        }
    }

private:
    bool restarted_ = false;
};

// The vault's one item as the secret store holds it.
Keychain::ReadResult storedVault(Keychain& keychain) {
    return keychain.read(credentialsKeychainService(), CredentialVault::kItemAccount);
}

std::string shownText(AccountLoginView& view, const char* name) {
    auto* label = view.findChild<QLabel*>(QString::fromLatin1(name));
    return (label != nullptr && label->isVisibleTo(&view) ? label->text() : QString()).toStdString();
}

// The stand-in on loopback, made the process's service before anything reads the environment.
class UnusableSecretStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standIn_ = new ProcessStandIn;
        server_ = &standIn_->server();
        service_ = &standIn_->service();
    }

    static void TearDownTestSuite() {
        delete standIn_;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs a keyring fixture";
        ASSERT_EQ(AccountEnvironment::current().originText(), server_->origin());
    }

    static void signIn(AccountSession& session) {
        runSync(session.requestEmailCode(kEmail, service_->issueVerificationToken()));
        ASSERT_TRUE(session.challenge().has_value()) << session.messageText().toStdString();
        const std::optional<QString> code = service_->lastCode(kEmail);
        ASSERT_TRUE(code.has_value());
        runSync(session.verifyEmailCode(*code));
    }

    static inline ProcessStandIn* standIn_ = nullptr;
    static inline StandInServer* server_ = nullptr;
    static inline StandInService* service_ = nullptr;
};

TEST_F(UnusableSecretStore, NoSecretServiceOnTheBusIsNamedAndTheStoredSessionSurvives) {
    testing::TemporaryHome home;
    const auto keychain = Keychain::system();
    testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
    {
        auto vault = CredentialVault::over(keychain);
        AccountSession session(
            AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
        runSync(session.restore());
        signIn(session);
        ASSERT_TRUE(session.isSignedIn()) << session.messageText().toStdString();
    }
    const Keychain::ReadResult before = storedVault(*keychain);
    ASSERT_EQ(before.status, keychain_status::kSuccess);
    ASSERT_TRUE(before.data.has_value());

    SecretServiceStopped stopped;
    {
        auto vault = CredentialVault::over(keychain);
        AccountSession session(
            AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
        AccountLoginView view(session);
        view.show();
        runSync(session.restore());
        EXPECT_EQ(session.message(), kStorageSentence);
        EXPECT_TRUE(session.needsRecovery());
        EXPECT_FALSE(session.isSignedIn());
        ASSERT_EQ(view.content(), AccountLoginView::Content::Recovery);
        EXPECT_EQ(shownText(view, "account-recovery-text"), kStoreAdvice.toStdString());
        EXPECT_EQ(shownText(view, "account-error"), "")
            << "the recovery text says it; a second line repeated it";
        // The periodic retry and the user's Retry meet the same store, and say the same.
        runSync(session.recoverSession(true));
        runSync(session.activate());
        EXPECT_EQ(session.message(), kStorageSentence);
        EXPECT_EQ(shownText(view, "account-error").find(kOutageSentence.toStdString()), std::string::npos);
        EXPECT_EQ(shownText(view, "account-recovery-text"), kStoreAdvice.toStdString());
    }

    stopped.restart();
    const Keychain::ReadResult after = storedVault(*keychain);
    ASSERT_EQ(after.status, keychain_status::kSuccess);
    EXPECT_EQ(after.data, before.data) << "the stored session was not touched";
    auto vault = CredentialVault::over(keychain);
    AccountSession restarted(
        AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
    runSync(restarted.restore());
    EXPECT_TRUE(restarted.isSignedIn()) << restarted.messageText().toStdString();
    runSync(restarted.signOut());
}

TEST_F(UnusableSecretStore, AKeyringWithoutADefaultCollectionIsNamedAndNothingIsWritten) {
    testing::TemporaryHome home;
    const auto keychain = Keychain::system();
    ASSERT_NE(storedVault(*keychain).status, keychain_status::kSuccess) << "a keyring never opened";
    auto vault = CredentialVault::over(keychain);
    AccountSession session(
        AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
    AccountLoginView view(session);
    view.show();
    runSync(session.restore());
    EXPECT_EQ(session.message(), kStorageSentence);
    ASSERT_EQ(view.content(), AccountLoginView::Content::Recovery);
    EXPECT_EQ(shownText(view, "account-recovery-text"), kStoreAdvice.toStdString());
    EXPECT_EQ(shownText(view, "account-error"), "") << "the recovery text says it; a second line repeated it";

    // Retry and the periodic tick meet the same store; no sign-in is started over it, and the
    // service, which is up, is never blamed.
    runSync(session.recoverSession(true));
    runSync(session.activate());
    runSync(session.requestEmailCode(kEmail, service_->issueVerificationToken()));
    EXPECT_FALSE(session.challenge().has_value());
    EXPECT_EQ(session.message(), kStorageSentence);
    EXPECT_EQ(shownText(view, "account-error"), "") << "the recovery text says it; a second line repeated it";
    EXPECT_EQ(view.content(), AccountLoginView::Content::Recovery);
    EXPECT_NE(storedVault(*keychain).status, keychain_status::kSuccess) << "nothing was created in the store";
}

}  // namespace
}  // namespace brimvale
