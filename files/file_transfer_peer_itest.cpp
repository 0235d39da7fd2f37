// One device of the two-process file transfer tests: a coordinator over a TolmConnection, with
// its own home (HOME and the XDG folders come from the environment). It greets its peer with a
// "welcome" naming its capabilities, configures the coordinator from the peer's, and reports on
// standard output, one line per event:
//   PORT <n>, READY, WELCOME <1 when batches are in use, else 0>, ITEM\t<name>\t<status>,
//   KEPT\t<name>\t<path>\t<bytes> (a received batch stopped midway, and where what arrived stays),
//   ERROR\t<sentence>, LISTED\t<path>\t<count>\t<next cursor or ->, DELETED\t<summary>,
//   SENT\t<op>\t<offset or ->  (file operations this side sends; never a payload), CLOSED.
// Commands, one line each on standard input, fields separated by tabs:
//   send\t<path below home>[\t<peer folder>], download\t<peer folder>\t<name>[\t<local folder>],
//   list\t<peer path>\t<cursor>, delete\t<peer folder>\t<name>, quit.
// Usage: file_transfer_peer listen <code> | connect <port> <code>, then options:
//   --device <uuid>  --no-batches  --share-folders  --allow-deletion  --stop-after <bytes>
//   --announce-deletion (announces "fileDeletionV1" while the switch stays off, as a peer may)
// (--stop-after ends the process, as a crash would, before it acknowledges the chunk that takes
// a received file to that many bytes.)
#include "files/file_transfer_coordinator.h"
#include "files/shared_folders.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace brimvale {
namespace {

std::mutex peerOutputLock;

void say(const QString& line) {
    std::scoped_lock lock(peerOutputLock);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct PeerOptions {
    QString device = QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool batches = true;
    FileSharingPolicy policy;
    std::int64_t stopAfter = -1;
    bool announceDeletion = false;
};

// The scope key's secret, kept in the home as the credential vault would keep it.
QByteArray scopeSecret() {
    const QString path = QDir::homePath() + QStringLiteral("/.scope-secret");
    return fileTransferScopeSecret(
        [&path]() -> std::optional<QByteArray> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return std::nullopt;
            }
            return file.readAll();
        },
        [&path](const QByteArray& secret) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(secret);
            }
        });
}

int runPeer(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    PeerOptions options;
    const qsizetype first = arguments.value(1) == QLatin1String("listen") ? 3 : 4;
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1String("--device")) {
            options.device = arguments.value(++i);
        } else if (option == QLatin1String("--no-batches")) {
            options.batches = false;
        } else if (option == QLatin1String("--share-folders")) {
            options.policy.shareMyFolders = true;
        } else if (option == QLatin1String("--allow-deletion")) {
            options.policy.allowRemoteDeletion = true;
        } else if (option == QLatin1String("--announce-deletion")) {
            options.announceDeletion = true;
        } else if (option == QLatin1String("--stop-after")) {
            options.stopAfter = arguments.value(++i).toLongLong();
        }
    }

    const SharedRoots roots = defaultSharedRoots();
    const QString home = QDir::homePath();
    auto coordinator = FileTransferCoordinator::make(roots.at(QStringLiteral("Brimvale")), roots,
                                                     std::make_shared<FileReceivingFolders>(roots));
    auto statuses = std::make_shared<std::map<QString, QString>>();
    auto lastError = std::make_shared<std::optional<QString>>();
    auto listedAt = std::make_shared<QString>();
    auto connectionID = std::make_shared<QUuid>();  // read and written on the coordinator's queue
    // The coordinator turns available a few queue hops after the peer's welcome; commands sent
    // before that are refused, so WELCOME waits for it. Touched on the coordinator's queue only.
    struct WelcomeGate {
        bool available = false;
        std::optional<bool> pending;  // the batches flag of a welcome not yet announced
        void announceWhenAvailable() {
            if (available && pending) {
                say(QStringLiteral("WELCOME ") + (*pending ? QLatin1Char('1') : QLatin1Char('0')));
                pending.reset();
            }
        }
    };
    auto welcomeGate = std::make_shared<WelcomeGate>();
    coordinator->onChange = [statuses, lastError, listedAt, connectionID, welcomeGate](const FileTransferSnapshot& snapshot) {
        *connectionID = snapshot.connectionID;
        welcomeGate->available = snapshot.available;
        welcomeGate->announceWhenAvailable();
        // A batch sent again keeps its id: its rows are told apart by their order.
        std::map<QString, int> runs;
        for (const FileTransferItem& item : snapshot.items) {
            QString& known = (*statuses)[item.id + QLatin1Char('#') + QString::number(runs[item.id]++)];
            if (known != item.status) {
                known = item.status;
                say(QStringLiteral("ITEM\t") + item.name + QLatin1Char('\t') + item.status);
                if (!item.active && !item.sending && item.url && item.completed < item.size) {
                    say(QStringLiteral("KEPT\t") + item.name + QLatin1Char('\t') + *item.url +
                        QLatin1Char('\t') + QString::number(item.completed));
                }
            }
        }
        if (snapshot.error != *lastError) {
            *lastError = snapshot.error;
            if (snapshot.error) {
                say(QStringLiteral("ERROR\t") + *snapshot.error);
            }
        }
        const QString listing = snapshot.path + QString::number(snapshot.entries.size());
        if (!snapshot.listing && !snapshot.entries.empty() && listing != *listedAt) {
            *listedAt = listing;
            QStringList names;
            for (const RemoteFileEntry& entry : snapshot.entries) {
                names.push_back(entry.name);
            }
            say(QStringLiteral("LISTED\t") + snapshot.path + QLatin1Char('\t') + QString::number(snapshot.entries.size()) +
                QLatin1Char('\t') + (snapshot.nextCursor ? QString::number(*snapshot.nextCursor) : QStringLiteral("-")) +
                QLatin1Char('\t') + names.join(QLatin1Char(',')));
        }
    };

    std::unique_ptr<PskListener> listener;
    std::shared_ptr<TolmConnection> link;
    const QByteArray secret = scopeSecret();

    const auto wire = [&](const std::shared_ptr<TolmConnection>& connection) {
        std::weak_ptr<TolmConnection> weak = connection;
        const FileTransferCoordinator::Send send = [weak, stopAfter = options.stopAfter](const TolmMessage& message) {
            if (message.file) {
                const FileWire& file = *message.file;
                if (stopAfter >= 0 && file.op == QLatin1String("ack2") && file.offset.value_or(0) >= stopAfter) {
                    say(QStringLiteral("STOPPED"));
                    ::_exit(3);
                }
                say(QStringLiteral("SENT\t") + file.op + QLatin1Char('\t') +
                    (file.offset ? QString::number(*file.offset) : QStringLiteral("-")));
            }
            if (const auto self = weak.lock()) {
                self->send(message);
            }
        };
        // Chunks the batch session encoded ahead, as the controllers pass them: logged like the rest.
        const FileBatchSession::SendEncoded sendEncoded = [weak](const QByteArray& json) {
            const TolmMessage message = TolmMessage::decoded(json);
            if (message.file) {
                say(QStringLiteral("SENT\t") + message.file->op + QLatin1Char('\t') +
                    (message.file->offset ? QString::number(*message.file->offset) : QStringLiteral("-")));
            }
            if (const auto self = weak.lock()) {
                self->sendControl(json);
            }
        };
        connection->onReady = [weak, device = options.device, batches = options.batches, policy = options.policy,
                               announceDeletion = options.announceDeletion] {
            say(QStringLiteral("READY"));
            TolmMessage welcome{QString(tolm_types::kWelcome)};
            welcome.deviceID = device;
            welcome.deviceName = QStringLiteral("peer ") + device.left(4);
            QStringList capabilities{QString(tolm_capabilities::kFileTransferV1),
                                     QString(tolm_capabilities::kFileTransferDirectoriesV1)};
            if (batches) {
                capabilities.push_back(QString(tolm_capabilities::kFileTransferV2));
            }
            if (policy.allowRemoteDeletion || announceDeletion) {
                capabilities.push_back(QString(tolm_capabilities::kFileDeletionV1));
            }
            welcome.capabilities = capabilities;
            if (const auto self = weak.lock()) {
                self->send(welcome);
            }
        };
        connection->onPacket = [coordinator, send, sendEncoded, secret, welcomeGate, batches = options.batches,
                                policy = options.policy](const TolmPacket& packet) {
            const TolmMessage message = TolmMessage::decoded(packet.payload);
            if (message.type == tolm_types::kWelcome) {
                const QStringList capabilities = message.capabilities.value_or(QStringList());
                const QString device = message.deviceID.value_or(QStringLiteral("legacy"));
                const bool peerBatches = batches && capabilities.contains(QString(tolm_capabilities::kFileTransferV2)) &&
                                         !QUuid::fromString(device).isNull();
                coordinator->connectionStarted(
                    capabilities.contains(QString(tolm_capabilities::kFileTransferDirectoriesV1)),
                    message.deviceName.value_or(QStringLiteral("Remote computer")), peerBatches,
                    fileTransferScopeKey(device, secret),
                    capabilities.contains(QString(tolm_capabilities::kFileDeletionV1)), send, policy,
                    sendEncoded);
                coordinator->queue().async([welcomeGate, peerBatches] {
                    welcomeGate->pending = peerBatches;
                    welcomeGate->announceWhenAvailable();
                });
            } else if (message.type == tolm_types::kFile && message.file) {
                coordinator->receive(*message.file);
            }
        };
        connection->onClose = [coordinator](const std::optional<QString>&) {
            coordinator->connectionEnded();
            say(QStringLiteral("CLOSED"));
        };
        connection->start();
    };

    if (arguments.size() >= 3 && arguments[1] == QLatin1String("listen")) {
        listener = PskNetwork::system().listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(arguments[2]),
                                               [&link, &wire](PskConnectionPtr accepted) {
                                                   if (link) {
                                                       return;
                                                   }
                                                   link = TolmConnection::make(std::move(accepted));
                                                   wire(link);
                                               });
        say(QStringLiteral("PORT ") + QString::number(listener->port()));
    } else if (arguments.size() >= 4 && arguments[1] == QLatin1String("connect")) {
        link = TolmConnection::make(PskNetwork::system().connect(QStringLiteral("127.0.0.1"), arguments[2].toUShort(),
                                                                 TolmConnection::makeParameters(arguments[3])));
        wire(link);
    } else {
        std::fputs("usage: file_transfer_peer listen <code> | connect <port> <code> [options]\n", stderr);
        return 2;
    }

    // Commands come on standard input; each runs on the main thread.
    std::thread reader([&app, coordinator, home, connectionID] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList words = QString::fromStdString(line).split(QLatin1Char('\t'));
            const QString& command = words.value(0);
            const auto optionalWord = [&words](qsizetype at) {
                return words.size() > at ? std::optional<QString>(words[at]) : std::nullopt;
            };
            if (command == QLatin1String("send")) {
                coordinator->send({home + QLatin1Char('/') + words.value(1)}, std::nullopt, optionalWord(2), std::nullopt,
                                  [] {});
            } else if (command == QLatin1String("download")) {
                coordinator->download({words.value(2)}, words.value(1), optionalWord(3), std::nullopt);
            } else if (command == QLatin1String("list")) {
                coordinator->legacy().list(words.value(1), words.value(2).toLongLong());
            } else if (command == QLatin1String("delete")) {
                coordinator->queue().async([coordinator, words, connectionID] {
                    coordinator->requestDeletion(
                        {words.value(2)}, words.value(1), *connectionID,
                        [](const FileTransferSession::DeletionOutcome& outcome) {
                            if (const auto* sentence = std::get_if<QString>(&outcome)) {
                                say(QStringLiteral("DELETED\t") + *sentence);
                            } else {
                                say(QStringLiteral("DELETED\t") +
                                    std::get<FileDeletionResult>(outcome).deleted.join(QLatin1Char(',')));
                            }
                        });
                });
            } else if (command == QLatin1String("quit")) {
                break;
            }
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = app.exec();
    reader.join();
    if (link) {
        link->cancel();
    }
    coordinator->queue().sync([] {});
    coordinator->batches().queue().sync([] {});
    listener.reset();
    return status;
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    return brimvale::runPeer(argc, argv);
}
