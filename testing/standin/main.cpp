// brimvale-standin: the stand-in account service on 127.0.0.1, for local runs and scripts.
//   brimvale-standin [--port N] [--ca-dir FOLDER] [--environment NAME]
// Prints one line once it listens:
//   standin ready origin=https://127.0.0.1:<port> ca=<folder>/standin-ca.pem
// then one line per e-mail code it sends, and runs until SIGINT or SIGTERM.
#include "core/error.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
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
    parser.addOptions({portOption, caOption, environmentOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::cerr << "brimvale-standin: --port takes a number from 0 to 65535" << std::endl;
        return 2;
    }
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = parser.value(caOption);
    if (folder.isEmpty()) {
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
        brimvale::testing::StandInServer server(folder, static_cast<quint16>(port));
        brimvale::testing::StandInService::Options options;
        options.environmentName = parser.value(environmentOption);
        brimvale::testing::StandInService service(server, options);
        std::cout << "standin ready origin=" << server.origin().toStdString()
                  << " ca=" << server.caFilePath().toStdString() << std::endl;
        return QCoreApplication::exec();
    } catch (const brimvale::Error& error) {
        std::cerr << "brimvale-standin: " << error.what() << std::endl;
        return 1;
    }
}
