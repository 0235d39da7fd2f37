// A controlling computer of the input-sharing desktop test, as a process of its own on its own
// display: it looks for the receiving computer over the local-network radio on loopback (its
// discovery port the first argument), remembers the code given as the second argument for it as
// a pairing before would have, and pairs with that saved code when told "pair". It reports on
// standard output "found" once the receiving computer is listed, "mode N" and "status SENTENCE"
// as they change, and "remembered CODE" (or "remembered none") each time a pairing ends.
#include "account/session/memory_data_store.h"
#include "core/user_defaults.h"
#include "platform/input/input_injector.h"
#include "sharing/input/capture/desktop_input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/shared_input_sharing_session.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace brimvale {
namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: input-sharing-controller DISCOVERY-PORT SAVED-CODE\n");
        return 2;
    }
    const auto savedCode = InputSharingCode::parse(QString::fromLocal8Bit(argv[2]));
    if (!savedCode) {
        std::fprintf(stderr, "input-sharing-controller: not a pairing code\n");
        return 2;
    }
    QTemporaryDir home;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));

    LanInputRadio::Options options;
    options.instance = QUuid::createUuid();
    options.computerName = QStringLiteral("Desk");
    options.listenAddress = QHostAddress::LocalHost;
    options.discoveryPort = 0;
    options.queryTargets = {{QHostAddress::LocalHost, QString::fromLocal8Bit(argv[1]).toUShort()}};
    LanInputRadio radio(options);
    auto injector = makeInputInjector();
    InputSharingReceiver receiver({injector.get(), desktopSharingDisplays});

    auto codes = std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryDataStore>(),
                                                         std::make_shared<MemoryDataStore>(), [] {});
    InputSharingSession::Dependencies dependencies;
    dependencies.radio = &radio;
    dependencies.receiver = &receiver;
    dependencies.capture = makeDesktopInputSharingCapture();
    dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
    dependencies.codes = codes;
    dependencies.uptime = [] { return 0.0; };
    dependencies.defaults = &defaults;
    dependencies.currentDisplays = desktopSharingDisplays;
    InputSharingSession session(std::move(dependencies));

    std::optional<QUuid> peer;
    int shownMode = -1;
    QString shownStatus;
    const auto remembered = [&] {
        const auto code = peer ? codes->peerCode(*peer) : std::nullopt;
        say(QStringLiteral("remembered ") + (code ? code->text() : QStringLiteral("none")));
    };
    QObject::connect(&session, &InputSharingSession::changed, [&] {
        if (!peer && !session.peers().empty()) {
            peer = session.peers().front().id;
            codes->rememberPeerCode(*savedCode, *peer);
            say(QStringLiteral("found"));
        }
        if (static_cast<int>(session.mode()) != shownMode) {
            const bool ended = shownMode > static_cast<int>(InputSharingSession::Mode::browsing) &&
                               session.mode() == InputSharingSession::Mode::idle;
            shownMode = static_cast<int>(session.mode());
            say(QStringLiteral("status ") + session.status());
            shownStatus = session.status();
            say(QStringLiteral("mode %1").arg(shownMode));
            if (ended) {
                remembered();
            }
        } else if (session.status() != shownStatus) {
            shownStatus = session.status();
            say(QStringLiteral("status ") + shownStatus);
        }
    });
    // "pair" pairs with the saved code, as Connect does with nothing typed; "quit", or our input
    // closed, ends this computer.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        const QByteArray said = got > 0 ? QByteArray(buffer, static_cast<qsizetype>(got)) : QByteArray();
        if (said.contains("pair") && peer) {
            const auto code = codes->peerCode(*peer);
            session.connectTo(peer, code ? code->text() : QString());
            return;
        }
        if (got <= 0 || said.contains("quit")) {
            input.setEnabled(false);
            session.stop(InputSharingSession::chooseText());
            app.quit();
        }
    });
    session.begin(InputSharingSession::Mode::browsing);
    return app.exec();
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    return brimvale::run(argc, argv);
}
