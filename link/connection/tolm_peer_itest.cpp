// A peer in a process of its own for the two-process tests: it holds one TolmConnection,
// reports what happens on standard output, one line per event, and obeys control messages:
//   tolm_peer listen <code>        listens on 127.0.0.1, a free port, prints "PORT <n>"
//   tolm_peer connect <port> <code>
// Control payloads it acts on: "video <count> <size>" sends that many video packets while
// keeping at most two outstanding, then the control message "video-done <max pending>";
// "bye" cancels the link. The process ends once its link has closed.
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace brimvale {
namespace {

std::mutex outputLock;

void report(const QByteArray& line) {
    std::scoped_lock lock(outputLock);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Sends video packets from the main thread as a media sender does: a packet only while fewer
// than two are outstanding, otherwise the turn is skipped.
void sendVideo(std::shared_ptr<TolmConnection> link, int count, qsizetype size) {
    auto sent = std::make_shared<int>(0);
    auto maxPending = std::make_shared<int>(0);
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (*sent == count) {
            timer->deleteLater();
            link->sendControl("video-done " + QByteArray::number(*maxPending));
            return;
        }
        if (link->pendingVideoCount() >= 2) {
            return;
        }
        link->sendVideo(QByteArray(size, static_cast<char>('a' + *sent % 26)));
        *maxPending = std::max(*maxPending, link->pendingVideoCount());
        ++*sent;
    });
    QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    std::unique_ptr<PskListener> listener;
    std::shared_ptr<TolmConnection> link;
    std::atomic<int> videoReceived{0};

    const auto wire = [&videoReceived](const std::shared_ptr<TolmConnection>& connection) {
        std::weak_ptr<TolmConnection> weak = connection;
        connection->onReady = [] { report("READY"); };
        connection->onPacket = [weak, &videoReceived](const TolmPacket& packet) {
            if (packet.kind == PacketKind::video) {
                report("VIDEO " + QByteArray::number(++videoReceived) + " " +
                       QByteArray::number(packet.payload.size()));
                return;
            }
            report("CONTROL " + packet.payload);
            const QList<QByteArray> words = packet.payload.split(' ');
            auto self = weak.lock();
            if (!self) {
                return;
            }
            if (words.value(0) == "bye") {
                self->cancel();
            } else if (words.value(0) == "video" && words.size() == 3) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), [self, words] {
                    sendVideo(self, words[1].toInt(), words[2].toLongLong());
                });
            }
        };
        connection->onClose = [](const std::optional<QString>& reason) {
            report("CLOSED " + (reason ? reason->toUtf8() : QByteArray("-")));
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        };
        connection->start();
    };

    if (arguments.size() == 3 && arguments[1] == QLatin1String("listen")) {
        listener = PskNetwork::system().listen(QHostAddress::LocalHost, 0,
                                               TolmConnection::makeParameters(arguments[2]),
                                               [&link, &wire](PskConnectionPtr accepted) {
                                                   if (link) {
                                                       return;  // one link per run
                                                   }
                                                   link = TolmConnection::make(std::move(accepted));
                                                   wire(link);
                                               });
        report("PORT " + QByteArray::number(listener->port()));
    } else if (arguments.size() == 4 && arguments[1] == QLatin1String("connect")) {
        link = TolmConnection::make(
            PskNetwork::system().connect(QStringLiteral("127.0.0.1"), arguments[2].toUShort(),
                                         TolmConnection::makeParameters(arguments[3])));
        wire(link);
    } else {
        std::fputs("usage: tolm_peer listen <code> | connect <port> <code>\n", stderr);
        return 2;
    }
    const int status = app.exec();
    listener.reset();
    return status;
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    return brimvale::run(argc, argv);
}
