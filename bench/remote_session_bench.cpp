// A long remote desktop session between two processes holds its memory: the host is the real
// host controller in a process of its own (remote-host-process, with its own home, session bus
// and secret store) streaming a private Xvfb, the controller is this process's RemoteClient with
// the session canvas shown, both signed in to one account of the stand-in service running here,
// the link TLS on 127.0.0.1. Every second the canvas moves the pointer over a window of the
// host's screen and then clicks it or, the next second, presses a key there; the window changes
// colour on each press, so the picture keeps changing; in the "moving_picture" session it also
// changes twenty times a second by itself. The resident memory of both processes is
// printed at the start, every minute and at the end, with the growth after the first minute
// (the goal: at most 5 % for each). BRIMVALE_BENCH_SECONDS shortens the session (default 600).
//
// The canvas needs a display of its own:
//   scripts/with-xvfb build/release/bench/remote_session_bench
#include "account/api/account_api.h"
#include "account/api/service_http_session.h"
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "bench/clicking_window.h"
#include "bench/resident_memory.h"
#include "core/run_sync.h"
#include "foundation/diagnostics/diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/input/local_key_codes.h"
#include "platform/net/psk_network.h"
#include "remote/client/remote_client.h"
#include "remote/client/screens/remote_desktop_canvas.h"
#include "testing/remote_host/host_desktop.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/line_reading_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::HostDesktop;
using testing::LineReadingProcess;
using testing::StandInServer;
using testing::StandInService;

constexpr QSize kHostScreen(1280, 800);
constexpr QRect kWindow(160, 120, 640, 400);
constexpr std::uint32_t kColours[] = {0xd04020, 0x2060c0};
const QString kEmail = QStringLiteral("person@example.com");
// X's key code of "A" on the keyboards Xvfb and evdev map.
constexpr quint32 kKeyA = 38;

// Runs the event loop until `condition` holds; throws after a generous guard.
void waitFor(const std::function<bool()>& condition, const char* what) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 120'000) {
            throw std::runtime_error(what);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Runs the event loop for `duration`, sleeping while nothing comes, as the application's does.
void runFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// The controlling computer's account, signed in by an e-mail code.
std::unique_ptr<AccountSession> signedInController(const AccountEnvironment& environment,
                                                   StandInService& service) {
    AccountSession::Dependencies d{AccountAPI(environment),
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
    d.deviceName = [] { return QStringLiteral("Desk"); };
    auto session = std::make_unique<AccountSession>(std::move(d));
    runSync(session->requestEmailCode(kEmail, service.issueVerificationToken()));
    const std::optional<QString> code = service.lastCode(kEmail);
    if (!code) {
        throw std::runtime_error("the service sent the controller no code");
    }
    runSync(session->verifyEmailCode(*code));
    if (!session->isSignedIn()) {
        throw std::runtime_error("the controller did not sign in: " + session->messageText().toStdString());
    }
    return session;
}

// The host process, signed in and listening; its port and pairing code come from its lines.
struct HostProcess {
    std::unique_ptr<LineReadingProcess> process;
    quint16 port = 0;
    QString code;

    HostProcess(const HostDesktop& desktop, const StandInServer& server, StandInService& service,
                const QByteArray& display) {
        QProcessEnvironment environment = desktop.environment(server);
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        process = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
            QStringList{kEmail, service.issueVerificationToken(), desktop.home()}, environment);
        if (process->waitForLine("CODE-REQUESTED", 90s).isEmpty()) {
            throw std::runtime_error("the host asked for no code: " + process->output().toStdString());
        }
        const std::optional<QString> sent = service.lastCode(kEmail);
        if (!sent) {
            throw std::runtime_error("the service sent the host no code");
        }
        process->tell("CODE " + sent->toUtf8());
        const QList<QByteArray> listening = process->waitForLine("LISTENING ", 90s).trimmed().split(' ');
        if (listening.size() != 3) {
            throw std::runtime_error("the host is not listening: " + process->output().toStdString());
        }
        port = listening[1].toUShort();
        code = QString::fromUtf8(listening[2]);
    }
    ~HostProcess() {
        process->tell("QUIT");
        process->process().waitForFinished(30'000);
    }
};

// Pointer and key events as the window system gives them to the canvas.
void movePointer(QWidget& canvas, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &move);
}

void pressKey(QWidget& canvas) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, kKeyA, 0, 0, QStringLiteral("a"));
    QCoreApplication::sendEvent(&canvas, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, kKeyA, 0, 0, QStringLiteral("a"));
    QCoreApplication::sendEvent(&canvas, &release);
}

void remoteSession(benchmark::State& state, bool moving) {
    const double seconds = bench::sessionSeconds();
    for (auto _ : state) {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bv-XXXXXX"));
        StandInServer server(folder.path());
        StandInService::Options options;
        options.printCodes = false;
        StandInService service(server, options);
        ServiceHttpSession::addTrustedAuthorities({server.certificate().caCertificate()});
        const AccountEnvironment environment{QStringLiteral("local"), QUrl(server.origin())};

        X11TestScreen hostScreen(kHostScreen);
        hostScreen.paintPattern();
        ClickingWindow window(hostScreen, kWindow, kColours);
        HostDesktop desktop(folder.path() + QStringLiteral("/h"));
        if (!desktop.started()) {
            throw std::runtime_error("the host's session bus and secret store did not start");
        }
        HostProcess host(desktop, server, service, hostScreen.displayName());
        const std::unique_ptr<AccountSession> account = signedInController(environment, service);

        RemoteClient::Dependencies d;
        d.account = account.get();
        d.clock = DiagnosticsClock::system();
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        d.makeConnection = [port = host.port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(PskNetwork::system().connect(endpoint.asAddress()->host, port,
                                                                     TolmConnection::makeParameters(code)));
        };
        RemoteClient client(std::move(d));

        // The canvas, shown with every decoded picture as the session page does.
        RemoteDesktopCanvas canvas(
            {.send = [&client](TolmMessage message) { client.send(std::move(message)); },
             .releaseInput = [&client] { client.releaseInput(); },
             .keys = readX11LocalKeyCodes()});
        canvas.resize(kHostScreen.width() / 2 + 40, kHostScreen.height() / 2 + 40);
        canvas.show();
        long pictures = 0;
        QObject::connect(&client, &RemoteClient::frameDecoded, &canvas, [&] {
            ++pictures;
            canvas.setPicture(client.currentDecoder().latestImage());
            canvas.update();
        });

        client.connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), host.code);
        waitFor([&] { return client.connected() || client.error(); },
                "the host neither welcomed nor refused");
        if (!client.connected()) {
            throw std::runtime_error(client.error().value_or(QString()).toStdString());
        }
        waitFor([&] { return !client.displays().empty(); }, "the host listed no display");
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::display;
        configuration.displayID = client.displays().front().id;
        configuration.size = DesktopSize{kHostScreen.width(), kHostScreen.height()};
        configuration.preferHEVC = false;
        client.start(configuration);
        waitFor([&] { return (pictures > 0 && !canvas.pictureRect().isEmpty()) || client.error(); },
                "no picture of the host's screen");
        if (client.error()) {
            throw std::runtime_error(client.error()->toStdString());
        }

        bench::MemoryLog log("remote session");
        log.watch("controller");
        log.watch("host", static_cast<pid_t>(host.process->process().processId()));
        // With a moving picture the window also changes colour twenty times a second, as a video
        // or a scrolling page would, so the stream carries pictures all the time.
        QTimer motion;
        QObject::connect(&motion, &QTimer::timeout, [&window] { window.swap(); });
        if (moving) {
            motion.start(50);
        }
        log.take("start");
        long picturesAtMinute = pictures;
        int nextMinute = 1;
        for (int second = 0; log.elapsedSeconds() < seconds && client.connected(); ++second) {
            // A point of the window, somewhere else each second, in the canvas's coordinates.
            const QRectF area = canvas.pictureRect();
            const double x = kWindow.left() + 40 + (second * 97) % (kWindow.width() - 80);
            const double y = kWindow.top() + 40 + (second * 61) % (kWindow.height() - 80);
            const QPoint at(static_cast<int>(area.x() + x * area.width() / kHostScreen.width()),
                            static_cast<int>(area.y() + y * area.height() / kHostScreen.height()));
            movePointer(canvas, at);
            if (second % 2 == 0) {
                QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
            } else {
                pressKey(canvas);
            }
            runFor(std::chrono::milliseconds(
                static_cast<int>(std::max(0.0, (second + 1) - log.elapsedSeconds()) * 1000)));
            if (log.elapsedSeconds() >= 60.0 * nextMinute) {
                std::fprintf(
                    stderr,
                    "remote session: minute %d: %ld pictures, %d clicks and %d keys reached the host\n",
                    nextMinute, pictures - picturesAtMinute, window.clicks(), window.keys());
                picturesAtMinute = pictures;
                ++nextMinute;
            }
            log.takeDueMinutes();
        }
        log.take("end");
        const bool held = client.connected();
        client.disconnect();
        if (!held) {
            throw std::runtime_error("the session ended early: " +
                                     client.error().value_or(QString()).toStdString());
        }
        state.counters["pictures"] = static_cast<double>(pictures);
        state.counters["clicks"] = window.clicks();
        state.counters["keys"] = window.keys();
        // Each figure is taken once and both the sentence and the counters show it.
        const bench::MemoryLog::Growth controller = log.growth("controller");
        const bench::MemoryLog::Growth hosting = log.growth("host");
        for (const auto& [name, growth] :
             {std::pair{std::string("controller"), controller}, std::pair{std::string("host"), hosting}}) {
            state.counters[name + "_start_MiB"] = log.firstMiB(name);
            state.counters[name + "_end_MiB"] = log.lastMiB(name);
            state.counters[name + "_growth_pct"] = growth.percent;
            state.counters[name + "_growth_base_s"] = std::round(growth.baseSeconds);
        }
        std::fprintf(
            stderr,
            "remote session: %.0f s, %ld pictures; growth %s (from the sample at %.0f s): controller "
            "%.1f %%, host %.1f %% (goal: at most 5 %% each)\n",
            log.elapsedSeconds(), pictures,
            controller.afterFirstMinute ? "after the first minute" : "from the start", controller.baseSeconds,
            controller.percent, hosting.percent);
    }
}

void BM_RemoteSessionWithInputHoldsItsMemory(benchmark::State& state, bool moving) {
    try {
        remoteSession(state, moving);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK_CAPTURE(BM_RemoteSessionWithInputHoldsItsMemory, input_every_second, false)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RemoteSessionWithInputHoldsItsMemory, moving_picture, true)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brimvale
