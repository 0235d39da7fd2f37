// brimvale-standin: the stand-in account service on 127.0.0.1, for local runs and scripts.
//   brimvale-standin [--port N] [--ca-dir FOLDER] [--state-dir FOLDER] [--environment NAME]
// With --state-dir the service keeps its accounts, sessions, devices and tasks boards, its
// certificates and its port in that folder, so a restart finds them again (scripts/run uses it).
// It serves the signalling of the internet route on "/ws" (standin_signaling.h), as the tests'
// stand-in does, and the translation service (standin_translation.h), translating with Apertium.
// Prints one line once it listens:
//   standin ready origin=https://127.0.0.1:<port> ca=<folder>/standin-ca.pem
// then one line per e-mail code it sends, and runs until SIGINT or SIGTERM.
#include "core/atomic_file.h"
#include "core/error.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_signaling.h"
#include "testing/standin/standin_translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only write() is safe here; the event loop picks the byte up.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brimvale-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The stand-in account service on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption caOption(QStringLiteral("ca-dir"),
                                      QStringLiteral("Folder for the CA file (default: a temporary folder)."),
                                      QStringLiteral("folder"));
    const QCommandLineOption environmentOption(QStringLiteral("environment"),
                                               QStringLiteral("Environment name clients must send."),
                                               QStringLiteral("name"), QStringLiteral("local"));
    const QCommandLineOption stateOption(
        QStringLiteral("state-dir"),
        QStringLiteral("Folder that keeps accounts, sessions, devices, certificates and port across restarts."),
        QStringLiteral("folder"));
    parser.addOptions({portOption, caOption, stateOption, environmentOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::cerr << "brimvale-standin: --port takes a number from 0 to 65535" << std::endl;
        return 2;
    }
    const QString stateFolder = parser.value(stateOption);
    if (!stateFolder.isEmpty() && !QDir().mkpath(stateFolder)) {
        std::cerr << "brimvale-standin: cannot make the folder " << stateFolder.toStdString() << std::endl;
        return 1;
    }
    const QString portFile = stateFolder.isEmpty() ? QString() : QDir(stateFolder).filePath(QStringLiteral("port"));
    // The port of the last run, so clients find the service where they left it.
    quint16 keptPort = 0;
    if (!portFile.isEmpty() && !parser.isSet(portOption)) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            keptPort = static_cast<quint16>(QString::fromLatin1(file.readAll()).trimmed().toUInt());
        }
    }
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = parser.value(caOption);
    if (folder.isEmpty() && !stateFolder.isEmpty()) {
        folder = stateFolder;
    } else if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    } else if (!QDir().mkpath(folder)) {
        std::cerr << "brimvale-standin: cannot make the folder " << folder.toStdString() << std::endl;
        return 1;
    }

    if (::pipe(signalPipe) != 0) {
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    try {
        using brimvale::testing::StandInServer;
        const auto certificates =
            stateFolder.isEmpty() ? StandInServer::Certificates::fresh : StandInServer::Certificates::kept;
        std::unique_ptr<StandInServer> listening;
        if (keptPort != 0) {
            try {
                listening = std::make_unique<StandInServer>(folder, keptPort, certificates);
            } catch (const brimvale::Error&) {
                // Taken by now: any free port does.
            }
        }
        if (!listening) {
            listening = std::make_unique<StandInServer>(folder, static_cast<quint16>(port), certificates);
        }
        StandInServer& server = *listening;
        if (!portFile.isEmpty()) {
            brimvale::AtomicFile::write(portFile, QByteArray::number(server.port()));
        }
        brimvale::testing::StandInService::Options options;
        options.environmentName = parser.value(environmentOption);
        if (!stateFolder.isEmpty()) {
            options.stateFile = QDir(stateFolder).filePath(QStringLiteral("state.json"));
        }
        brimvale::testing::StandInService service(server, options);
        // Without it every signed-in instance's signalling socket is refused with 404 and the
        // internet route never pairs.
        brimvale::testing::StandInSignaling signalling(service);
        // The translation service beside it, translating offline where Apertium has the pair, and
        // saying which pairs those are, so the page starts on one.
        brimvale::testing::StandInTranslation translation(
            server, &brimvale::testing::StandInTranslation::apertium,
            &brimvale::testing::StandInTranslation::apertiumPairs);
        std::cout << "standin ready origin=" << server.origin().toStdString()
                  << " ca=" << server.caFilePath().toStdString() << std::endl;
        return QCoreApplication::exec();
    } catch (const brimvale::Error& error) {
        std::cerr << "brimvale-standin: " << error.what() << std::endl;
        return 1;
    }
}
