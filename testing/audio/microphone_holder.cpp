// A host's remote-microphone input as a process of its own, for the tests of what a host killed
// while its microphone was in use leaves behind: it makes the virtual input the default input
// (noting the one it replaced in the settings file it is given), feeds it a block of silence every
// 100 ms as a controller's voice would, says "FEEDING" once the first block went in, and holds
// it until its input closes (then it gives the input back) or it is killed.
//   microphone-holder <settings file>
#include "core/cancellable_sleep.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "link/wire/tolm_error.h"
#include "media/remote_microphone_device.h"
#include "platform/audio/virtual_microphone.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <utility>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: microphone-holder <settings file>\n");
        return 2;
    }
    brimvale::UserDefaults defaults(QString::fromLocal8Bit(argv[1]));
    brimvale::RemoteMicrophoneDevice device({[] { return brimvale::connectVirtualMicrophone(); }, &defaults,
                                             [](std::chrono::milliseconds wait) {
                                                 return brimvale::sleepFor(wait,
                                                                           brimvale::CancellationToken());
                                             }});
    try {
        brimvale::runSync(device.prepare());
    } catch (const brimvale::TolmError& error) {
        std::printf("FAILED %s\n", error.message().toUtf8().constData());
        std::fflush(stdout);
        return 1;
    }
    const QByteArray silence(9600, '\0');
    bool said = false;
    QTimer feeding;
    QObject::connect(&feeding, &QTimer::timeout, [&] {
        try {
            device.write(silence);
        } catch (const brimvale::TolmError& error) {
            std::printf("WRITE-FAILED %s\n", error.message().toUtf8().constData());
            std::fflush(stdout);
            feeding.stop();
            return;
        }
        if (!std::exchange(said, true)) {
            std::printf("FEEDING\n");
            std::fflush(stdout);
        }
    });
    feeding.start(100);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    const int status = QCoreApplication::exec();
    device.release();
    return status;
}
