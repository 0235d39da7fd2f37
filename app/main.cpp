#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/views/signin/turnstile_result_scheme.h"
#include "app/application/lattenmoor_app.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/quit_signal_watcher.h"
#include "app/application/scene_windows.h"
#include "app/instance/single_instance.h"
#include "app/routing/refused_files.h"
#include "archives/private_temporary_folder.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/build_info.h"
#include "core/launch.h"
#include "notes/host/note_host.h"
#include "platform/appearance/portal_color_scheme_source.h"
#include "platform/process/heap_reuse.h"
#include "platform/web/web_engine_accessibility.h"
#include "platform/web/web_engine_sandbox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>


#include <cstdio>

#include <memory>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcApp, "brimvale.App")

// Which service the session talks to, said once, so a run against a stand-in is never mistaken
// for one against production.
void logServiceEnvironment() {
    const auto& environment = brimvale::AccountEnvironment::current();
    qCInfo(lcApp).noquote() << "account service:" << environment.name << environment.originText();
    if (const auto& authorities = brimvale::AccountEnvironment::trustedAuthorityFile()) {
        qCInfo(lcApp).noquote() << "account service trusts the authorities in" << *authorities;
    }
}

// --smoke: leave with 0 once the window system has really exposed the main window, 1 when it
// never does, so a test can start the application without hanging. Once exposed it also waits
// (a little) for the service calls the showing started, such as the update check: a call still
// running at exit is abandoned, and a sanitizer build would report it as leaked.
void exitWhenExposed(QWidget& window) {
    constexpr qint64 kExposeLimitMs = 30000;
    constexpr qint64 kCallsLimitMs = 10000;
    constexpr qint64 kQuietMs = 200;
    auto* poll = new QTimer(&window);
    auto clock = std::make_shared<QElapsedTimer>();
    auto exposedAt = std::make_shared<std::optional<qint64>>();
    auto quietSince = std::make_shared<std::optional<qint64>>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, clock, exposedAt, quietSince] {
        const qint64 now = clock->elapsed();
        if (!*exposedAt) {
            const QWindow* handle = window.windowHandle();
            if (handle != nullptr && handle->isExposed() && window.isVisible()) {
                *exposedAt = now;
            } else if (now > kExposeLimitMs) {
                poll->stop();
                QApplication::exit(1);
            }
            return;
        }
        if (brimvale::AccountAPI::callsInFlight() != 0) {
            quietSince->reset();
        } else if (!*quietSince) {
            *quietSince = now;
        }
        const bool quiet = *quietSince && now - **quietSince >= kQuietMs;
        if (quiet || now - **exposedAt > kCallsLimitMs) {
            poll->stop();
            QApplication::exit(0);
        }
    });
    poll->start(20);
}

}  // namespace

int main(int argc, char** argv) {
    brimvale::keepFreedHeapForReuse();
    // Before any thread starts: the environment is not safe to change once one runs.
    brimvale::archives::usePrivateTemporaryFolder();
    // The sign-in's verification page is a web page (scripts/run starts us as root in a container).
    brimvale::turnOffWebEngineSandboxForRoot();
    brimvale::letWebPagesReachScreenReaders();
    // Without a session bus, GLib and libdbus would try to start one through the X server, which
    // can hold the start (the sign-in gate reads the keychain at once) for minutes; say there is
    // none, so keychain and desktop services fail at once instead.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
        !QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"))) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    // The web engine shares one graphics context between its views; asked for before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The sign-in's verification page reports through its own scheme, which the web engine must
    // know before it starts.
    brimvale::TurnstileResultScheme::registerScheme();
    brimvale::NoteHost::registerScheme();
    brimvale::CanvasWebToolHost::registerScheme();
    QApplication app(argc, argv);
    // No organisation name: Qt would put it before the application's in the folders it derives
    // (the web engine's storage would be ~/.local/share/Brimvale/Brimvale); without it they are
    // the data and cache folders' own "Brimvale".
    QApplication::setApplicationName(QStringLiteral("Brimvale"));
    // The desktop finds the entry, and with it the icon, under this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("brimvale"));
    brimvale::build_info::publish(app);

    // A file no tool takes is named on standard error, in the app's language as the settings
    // hold it (a later start that hands its files over says it there too); the window that shows
    // the files says it as well.
    const QString refused = brimvale::refusedFilesSentence(
        brimvale::SingleInstance::urlsFromArguments(QCoreApplication::arguments().mid(1)));
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "brimvale: %s\n", refused.toLocal8Bit().constData());
    }

    // A later start hands its files to the running one and leaves before it touches the
    // keychain, the settings or any stored state.
    if (brimvale::SingleInstance::handOver(QCoreApplication::arguments())) {
        return 0;
    }
    // The private temporary folders of runs that were killed are left behind; the first start
    // after them clears them.
    brimvale::archives::removeStalePrivateTemporaryFolders();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Brimvale"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Exit with status 0 once the main window is shown."));
    parser.addOption(smoke);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files or links to open."),
                                 QStringLiteral("[files...]"));
    parser.process(app);
    logServiceEnvironment();

    brimvale::LattenmoorApp shell(
        brimvale::LifetimeFactories::shared(), brimvale::ShellServices::shared(),
        std::make_unique<brimvale::PortalColorSchemeSource>(QDBusConnection::sessionBus()),
        brimvale::LattenmoorApp::Options{.signInGate = true});
    brimvale::LattenmoorAppDelegate& delegate = shell.delegate();

    // Every way of quitting goes through the delegate's check.
    brimvale::QuitSignalWatcher quitSignals;
    QObject::connect(&quitSignals, &brimvale::QuitSignalWatcher::quitRequested, &delegate,
                     [&delegate](int) { delegate.requestQuit("a signal (SIGTERM, SIGINT or SIGHUP)"); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager& manager) {
                         delegate.requestQuit("the session's end");
                         // Work is still being saved (or the user kept editing): ask the session to wait; the
                         // check ends the application itself once it may.
                         if (!delegate.hasTerminated() && manager.allowsInteraction()) {
                             manager.cancel();
                         }
                     });
    // Whatever ends the event loop, the services still shut down in order.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });

    brimvale::SingleInstance instance;
    QObject::connect(&instance, &brimvale::SingleInstance::argumentsReceived, &shell,
                     &brimvale::LattenmoorApp::handOverArrived);
    instance.listen();

    shell.launch(brimvale::SingleInstance::urlsFromArguments(parser.positionalArguments()));
    if (parser.isSet(smoke)) {
        exitWhenExposed(*shell.windows().window(brimvale::SceneWindows::kMain));
    }
    const int status = QApplication::exec();
    // The services were shut down as the loop ended; what that cancelled gets a moment to end, so
    // none of it is left suspended in the middle of its work.
    brimvale::finishLaunchedTasks(std::chrono::milliseconds(1500));
    return status;
}
