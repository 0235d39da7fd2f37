#include "app/testsupport/signed_in_application.h"

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "account/views/signin/turnstile_result_scheme.h"
#include "app/application/lattenmoor_app.h"
#include "app/application/lifetime_objects.h"
#include "app/application/scene_windows.h"
#include "app/application/shell_services.h"
#include "app/shell/main_window.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/secure_storage/credential_vault.h"
#include "notes/host/note_host.h"
#include "platform/appearance/portal_color_scheme_source.h"
#include "platform/keychain/keychain.h"
#include "platform/web/web_engine_accessibility.h"
#include "testing/standin/process_stand_in.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTest>

#include <chrono>

namespace brimvale::testing {
namespace {

// The initialiser runs for its side effects before main, because Qt takes the shared-context
// attribute and custom URL schemes only before the application object exists. Nothing reads the
// constant, hence maybe_unused.
[[maybe_unused]] const bool kPreparedAsMainDoes = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TurnstileResultScheme::registerScheme();
    NoteHost::registerScheme();
    CanvasWebToolHost::registerScheme();
    return true;
}();

}  // namespace

SignedInApplication::SignedInApplication(const std::function<void(LattenmoorApp&)>& beforeLaunch)
    : standIn_(std::make_unique<ProcessStandIn>()), home_(std::make_unique<TemporaryHome>()) {
    // Some pages hold web views; their engine refuses to start as root (CI) with its sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // As the application's main does: web documents are read by screen readers.
    letWebPagesReachScreenReaders();
    // A desktop without a sound server, as CI's is, whatever this machine runs.
    qputenv("PULSE_SERVER", "unix:/nonexistent/brimvale-no-sound-server");
    // A keychain is reached over the session and not through the home folder, so an account stored
    // by an earlier run could still be there. It is forgotten before the application is made, so
    // that launch starts signed out.
    const auto keychain = Keychain::system();
    forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
    app_ = std::make_unique<LattenmoorApp>(
        LifetimeFactories::shared(), ShellServices::shared(),
        std::make_unique<PortalColorSchemeSource>(QDBusConnection::sessionBus()),
        LattenmoorApp::Options{.attachUpdateChecks = false, .signInGate = true});
    // Set before the hook runs, so a test that wants another language can choose it in
    // beforeLaunch and have it hold at launch.
    app_->language().setLanguage(AppLanguage::english);
    if (beforeLaunch) {
        beforeLaunch(*app_);
    }
    app_->launch();
    signIn();
}

// Resetting the members by hand, rather than leaving them to their destructors, makes room to
// finish launched tasks after the application is gone but while its home folder and the service
// still exist.
SignedInApplication::~SignedInApplication() {
    app_->language().setLanguage(AppLanguage::english);
    // Calls the shell left running (heartbeat, device list) end while the service answers.
    waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
    app_.reset();
    // As the application's own end does: work the pages left suspended (a recording's thumbnail)
    // ends before its frames would count as leaks.
    finishLaunchedTasks(std::chrono::seconds(30));
    home_.reset();
    standIn_.reset();
}

// Returns no result: without a code for the address the second step is skipped, and the session
// just stays signed out. mainWindowInFront reports that state with the session's own message.
void SignedInApplication::signIn() const {
    AccountSession& account = AccountSession::shared();
    const QString email = QStringLiteral("ada@example.com");
    runSync(account.requestEmailCode(email, standIn_->service().issueVerificationToken()));
    if (const std::optional<QString> code = standIn_->service().lastCode(email)) {
        runSync(account.verifyEmailCode(*code));
    }
}

// The checks go from the outermost need inwards, so the text names the first thing that is
// missing. `failure` is written only on the paths that return null.
MainWindow* SignedInApplication::mainWindowInFront(std::string& failure) const {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        failure = "needs a keyring's session bus";
        return nullptr;
    }
    if (!AccountSession::shared().isSignedIn()) {
        failure = "not signed in: " + AccountSession::shared().messageText().toStdString();
        return nullptr;
    }
    auto* window = qobject_cast<MainWindow*>(app_->windows().window(SceneWindows::kMain));
    if (window == nullptr) {
        failure = "no main window";
        return nullptr;
    }
    // Being signed in does not mean the gate has already put the content in place, so the event
    // loop gets up to a minute to do it.
    if (!waitUntil([&] { return window->content() != nullptr; }, std::chrono::seconds(60))) {
        failure = "the gate shows no content";
        return nullptr;
    }
    window->show();
    window->raise();
    window->activateWindow();
    // activateWindow only asks; the window manager decides. Without this wait, key presses sent by
    // a test could go to another window.
    if (!QTest::qWaitForWindowActive(window)) {
        failure = "the window manager gave the window no focus";
        return nullptr;
    }
    return window;
}

}  // namespace brimvale::testing
