// The receiving computer of the file transfer bench, as a process of its own: two instances each
// have their own network thread, where both ends in the bench's process take turns on one.
//   files-receiving-end <folder>
// Receives batches into <folder> through a batch session, as the application does, over one link
// it accepts on 127.0.0.1 at a port the system picks, with the bench's code.
// Lines it prints: "LISTENING <port>", then "RECEIVED <count>" each time the count of received
// items changes. It ends when its standard input closes.
#include "files/file_batch_session.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"
#include "platform/process/heap_reuse.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

using brimvale::FileBatchSession;
using brimvale::TolmConnection;
using brimvale::TolmMessage;

void say(const QByteArray& line) {
    static std::mutex mutex;
    std::scoped_lock lock(mutex);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    brimvale::keepFreedHeapForReuse();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: files-receiving-end <folder>\n", stderr);
        return 2;
    }

    FileBatchSession::Dependencies dependencies;
    dependencies.tick = false;
    auto receiver = FileBatchSession::make(arguments.at(1), {}, nullptr, dependencies);
    receiver->onChange = [last = -1](const std::vector<brimvale::FileTransferItem>& items,
                                     const std::optional<QString>&) mutable {
        int count = 0;
        for (const auto& item : items) {
            count += item.status == QLatin1String("Received") ? 1 : 0;
        }
        if (count != last) {
            last = count;
            say("RECEIVED " + QByteArray::number(count));
        }
    };

    std::mutex mutex;
    std::shared_ptr<TolmConnection> link;
    const auto parameters = TolmConnection::makeParameters(QStringLiteral("314159"));
    auto listener = brimvale::PskNetwork::system().listen(
        QHostAddress::LocalHost, 0, parameters, [&](brimvale::PskConnectionPtr accepted) {
            auto accepting = TolmConnection::make(std::move(accepted));
            std::weak_ptr<TolmConnection> weak = accepting;
            accepting->onPacket = [&receiver](const brimvale::TolmPacket& packet) {
                receiver->receive(*TolmMessage::decoded(packet.payload).file);
            };
            accepting->onReady = [&receiver, weak] {
                receiver->attach(QString(64, QLatin1Char('e')), [weak](const TolmMessage& m) {
                    if (auto alive = weak.lock()) {
                        alive->send(m);
                    }
                });
            };
            std::scoped_lock lock(mutex);
            link = accepting;
            accepting->start();
        });
    say("LISTENING " + QByteArray::number(listener->port()));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            application.quit();
        }
    });
    application.exec();

    receiver->detach();
    receiver->queue().sync([] {});
    listener.reset();
    std::scoped_lock lock(mutex);
    if (link) {
        link->cancel();
    }
    return 0;
}
