// The doubles' own out-of-line parts; kept in a test file so the application never links them.
#include "app/application/shell_test_doubles.h"

#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"

namespace brimvale::shell_test {

// Builds the fake surroundings a shell test runs in: a signed-out account session over memory
// stores, and a bundle of services wired to one world object. Callbacks with effects append a line
// to the shared log instead of acting, so a test can check what the shell called and in which
// order. Other callbacks read the world's fields when called, so a test may change them after
// taking the bundle.
std::unique_ptr<AccountSession> makeSignedOutSession() {
    // Four separate stores, so an item written to one never shows up in another.
    AccountSession::Dependencies d{
        AccountAPI(AccountEnvironment{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:9"))}),
        std::make_shared<MemoryDataStore>(),
        std::make_shared<MemoryDataStore>(),
        std::make_shared<MemoryDataStore>(),
        std::make_shared<MemoryDataStore>(),
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {}};
    d.now = [] { return QDateTime::currentDateTimeUtc(); };
    return std::make_unique<AccountSession>(std::move(d));
}

// Members initialise in declaration order, so account must be declared before utilities, which
// dereferences it here.
ShellWorld::ShellWorld()
    : account(makeSignedOutSession()), utilities(std::make_unique<FakeUtilities>(log, *account)) {}

ShellWorld::~ShellWorld() = default;

ShellServices ShellWorld::services() {
    // The lambdas capture this, so the world must outlive the returned services and stay at its
    // address.
    return ShellServices{
        .host = host,
        .client = client,
        .notifications = notifications,
        .utilities = *utilities,
        .terminal = terminal,
        .notes = notes,
        .drafts = drafts,
        .canvasTools = canvasTools,
        .pdfEditors = pdfEditors,
        .containers = containers,
        .externalFiles = externalFiles,
        .appleLogin = apple,
        .googleLogin = google,
        .account = [this]() -> AccountSession& { return *account; },
        .stopDownloads =
            [this] {
                // Checked at quit time; while false, the log gets no entry.
                if (downloadsShown) {
                    log << QStringLiteral("downloads.stopForQuit");
                }
            },
        .applyTheme = [this] { log << QStringLiteral("theme.apply"); },
        .startKeepAwake = [this] { log << QStringLiteral("keepAwake.startMonitoring"); },
        .stopKeepAwake = [this] { log << QStringLiteral("keepAwake.shutdown"); },
        .closePermissionGuide = [this] { log << QStringLiteral("permissionGuide.close"); },
        .keepWindowFrames = {},
        .unsavedGitFiles = [this] { return unsavedGitFiles; },
        .unwrittenStores = [this] { return unwrittenStores; },
    };
}

}  // namespace brimvale::shell_test
