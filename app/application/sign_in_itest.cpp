// Sign-in with the real pieces: an e-mail sign-in typed on the login screen in this process
// against the stand-in service (its verification page in the real web view), with the session's
// items in the desktop's secret store (the "keyring" fixture), then the real `brimvale`
// executable started over the same store, whose gate must show the content without asking; and
// a Google callback handed to this process, the running instance, by a second start of the
// executable, as a browser would.
#include "account/api/account_environment.h"
#include "account/api/service_http_session.h"
#include "account/session/account_browser_login.h"
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "account/session/stored_account_reset.h"
#include "account/views/signin/account_gate.h"
#include "app/instance/single_instance.h"
#include "app/lifetime/account_sign_in_handlers.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using testing::ProcessStandIn;
using testing::StandInServer;
using testing::StandInService;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};

// The stand-in on loopback, made the process's service the way scripts/run does it, before
// anything reads the environment.
class SignInAgainstService : public ::testing::Test {
protected:
    // One stand-in for the whole program: the process decides its service once.
    static void SetUpTestSuite() {
        standIn_ = new ProcessStandIn;
        server_ = &standIn_->server();
        service_ = &standIn_->service();
    }

    static void TearDownTestSuite() {
        delete standIn_;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_EQ(AccountEnvironment::current().originText(), server_->origin());
    }

    static int requestsTo(const QString& path) {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    static inline ProcessStandIn* standIn_ = nullptr;
    static inline StandInServer* server_ = nullptr;
    static inline StandInService* service_ = nullptr;
};

// The application as a user starts it, in the test's home, keyring and display.
class Application {
public:
    explicit Application(const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("brimvale.AccountGate.info=true"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { log_ += QString::fromUtf8(process_.readAllStandardError()); });
        process_.start(QStringLiteral(BRIMVALE_EXECUTABLE), arguments);
    }
    ~Application() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(15000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    bool waitForLog(const QString& line) {
        return waitUntil([&] { return log_.contains(line) || process_.state() == QProcess::NotRunning; },
                         kPatience) &&
               log_.contains(line);
    }
    bool waitForExit() {
        return waitUntil([&] { return process_.state() == QProcess::NotRunning; }, kPatience);
    }

    QProcess& process() { return process_; }
    const QString& log() const { return log_; }

private:
    QProcess process_;
    QString log_;
};

template <typename T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

// Signs in the way a user does on the gate's login screen: the address typed, the service's
// verification page passed in the web view, the code the service "sent" typed. True once the
// gate shows its content.
bool signInByTyping(AccountGate& gate, const QString& email, const StandInService& service) {
    gate.show();
    gate.activateWindow();
    if (!QTest::qWaitForWindowActive(&gate) || !waitUntil([&] { return gate.loginView() != nullptr; })) {
        ADD_FAILURE() << "no login screen";
        return false;
    }
    AccountLoginView& login = *gate.loginView();
    find<QPushButton>(login, "account-email-toggle")->click();
    auto* field = find<QLineEdit>(login, "account-email");
    field->setFocus();
    QTest::keyClicks(field, email);
    auto* send = find<QPushButton>(login, "account-send-code");
    if (!waitUntil([&] { return send->isEnabled(); }, kPatience)) {
        ADD_FAILURE() << "the verification page gave no token";
        return false;
    }
    send->click();
    auto* codeField = find<QLineEdit>(login, "account-code");
    if (!waitUntil([&] { return codeField->isVisible(); }, kPatience)) {
        ADD_FAILURE() << "no code entry";
        return false;
    }
    const std::optional<QString> code = service.lastCode(email);
    if (!code) {
        ADD_FAILURE() << "the service sent no code";
        return false;
    }
    codeField->setFocus();
    QTest::keyClicks(codeField, *code);
    find<QPushButton>(login, "account-verify")->click();
    return waitUntil([&] { return gate.content() != nullptr && gate.content()->isVisible(); }, kPatience);
}

TEST_F(SignInAgainstService, ATypedSignInIsRestoredByTheRealApplicationWithoutAsking) {
    testing::TemporaryHome home;
    const auto keychain = Keychain::system();
    testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
    {
        const std::unique_ptr<CredentialVault> vault = CredentialVault::over(keychain);
        AccountSession session(
            AccountSession::standardDependencies(AccountEnvironment::current(), *vault, keychain));
        AccountGate gate(session,
                         [](QWidget* parent) { return new QLabel(QStringLiteral("content"), parent); });
        ASSERT_TRUE(signInByTyping(gate, QStringLiteral("ada@example.com"), *service_))
            << session.messageText().toStdString();
        EXPECT_TRUE(session.isSignedIn());
    }
    const int verificationsBefore = requestsTo(QStringLiteral("/v1/auth/turnstile"));
    const int checksBefore = requestsTo(QStringLiteral("/v1/me"));

    Application application;
    ASSERT_TRUE(application.waitForLog(QStringLiteral("signed in: the window's content is shown")))
        << application.log().toStdString();
    EXPECT_GT(requestsTo(QStringLiteral("/v1/me")) + requestsTo(QStringLiteral("/v1/devices/heartbeat")) +
                  requestsTo(QStringLiteral("/v1/devices/context")),
              checksBefore)
        << "the application talked to the service as the signed-in device";
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/email/request")), 1) << "no new code asked for";
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/turnstile")), verificationsBefore);
}

TEST_F(SignInAgainstService, AGoogleCallbackFromASecondStartEndsTheWaitingSignIn) {
    testing::TemporaryHome home;
    // This process is the running instance: it routes what a second start hands over the way the
    // application's delegate does, first to the Apple then to the Google handler.
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    std::vector<std::pair<QUrl, bool>> handled;
    QObject::connect(&running, &SingleInstance::argumentsReceived, [&](const QStringList& arguments) {
        for (const QUrl& url : SingleInstance::urlsFromArguments(arguments)) {
            const bool taken = AccountAppleLogin::shared().handleOpenURL(url) ||
                               AccountGoogleLogin::shared().handleOpenURL(url);
            handled.emplace_back(url, taken);
        }
    });
    const auto handOver = [&](const QString& url) {
        const std::size_t before = handled.size();
        Application second({url});
        EXPECT_TRUE(second.waitForExit());
        EXPECT_EQ(second.process().exitCode(), 0) << second.log().toStdString();
        EXPECT_TRUE(waitUntil([&] { return handled.size() > before; }));
        return handled.size() > before && handled.back().second;
    };

    std::optional<QUrl> opened;
    AccountBrowserLogin::google().setOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    AccountSession::Dependencies d = AccountSession::standardDependencies(AccountEnvironment::current());
    for (auto* store : {&d.storage, &d.keyStorage, &d.deletionStorage, &d.deletionReceiptStorage}) {
        *store = std::make_shared<MemoryDataStore>();
    }
    AccountSession session(std::move(d));
    launch(session.signInWithGoogle(), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return opened.has_value(); }, kPatience))
        << session.messageText().toStdString();
    const QString state = QUrlQuery(*opened).queryItemValue(QStringLiteral("state"));
    const QString callback = service_->completeProviderSignIn(
        QStringLiteral("google"), state,
        {QStringLiteral("google-subject-1"), QStringLiteral("ada@example.com")});

    QUrl apple(callback);
    apple.setPath(QStringLiteral("/apple"));
    EXPECT_FALSE(handOver(apple.toString())) << "an Apple path is no Google callback";
    QUrl withHost(callback);
    withHost.setHost(QStringLiteral("google"));
    withHost.setPath(QString());
    EXPECT_FALSE(handOver(withHost.toString())) << "the same parts behind a double slash";
    ASSERT_TRUE(AccountBrowserLogin::google().isWaiting()) << "the attempt keeps waiting";

    EXPECT_TRUE(handOver(callback));
    ASSERT_TRUE(waitUntil([&] { return session.isSignedIn(); }, kPatience))
        << session.messageText().toStdString();
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/google/complete")), 1);

    // The attempt has ended: the same callback again is refused and changes nothing.
    EXPECT_FALSE(handOver(callback));
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/google/complete")), 1);
}

}  // namespace
}  // namespace brimvale
