/*
 * Joins two transfer models so that a test can drive both ends of a real connection. The
 * constructor gives each device a temporary home, its roots and its policy; connect() then opens a
 * listener, dials it and passes both connections through wire(). Each end sends a welcome when its
 * link is ready, and the welcome that arrives starts the session of the coordinator on that side.
 * From then on file messages go to the coordinator and other messages to the test's handler, which
 * wire() copies and which therefore has to be set first. The free functions at the end make files
 * to send and compare the results.
 */
#pragma once

// Two file windows' models in one process, each with shared folders of its own, joined over a
// loopback device link: what the model and view tests run against. Included by tests only.

#include "files/file_transfer_coordinator.h"
#include "files/window/file_transfer_model.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_message.h"
#include "platform/net/psk_network.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>

namespace brimvale::testing {

// The listener's callback captures `this`, so the object has to stay at one address from connect()
// until its destruction.
class FileWindowPeers {
public:
    struct Options {
        // When false, neither welcome names the second transfer version, and both coordinators
        // start with an empty scope key.
        bool batches = true;               // both announce the resumable batches
        // Used twice: in the peer's policy and in the capabilities its welcome announces, so the
        // two agree.
        bool peerAllowsDeletion = false;   // the peer's deletion switch
        bool peerSharesFolders = true;     // the peer's folder switch
    };

    // One device: its home with "Brimvale", "Documents" and "Downloads", and its model.
    struct Device {
        // Declared before the model, so the folders are removed after the model that uses them is
        // gone.
        QTemporaryDir home;
        std::unique_ptr<FileTransferModel> model;
        // Null until connect(); the peer's is set later than ours, when the listener accepts the
        // connection.
        std::shared_ptr<TolmConnection> link;
        QString deviceID = QUuid::createUuid().toString(QUuid::WithoutBraces);

        QString path(const QString& relative) const { return QDir(home.path()).filePath(relative); }
    };

    explicit FileWindowPeers(Options options) : options_(options) {
        // The folders are created before the model is built, since its roots and its destination
        // point into them.
        for (Device* device : {&here_, &peer_}) {
            for (const char* root : {"Brimvale", "Documents", "Downloads"}) {
                QDir(device->home.path()).mkpath(QString::fromLatin1(root));
            }
            FileTransferModel::Options model;
            model.roots = SharedRoots{{QStringLiteral("Brimvale"), device->path(QStringLiteral("Brimvale"))},
                                      {QStringLiteral("Documents"), device->path(QStringLiteral("Documents"))},
                                      {QStringLiteral("Downloads"), device->path(QStringLiteral("Downloads"))}};
            model.destination = device->path(QStringLiteral("Brimvale"));
            model.engine.tick = false;
            device->model = std::make_unique<FileTransferModel>(model);
        }
        // The peer's switches follow the options, while this side shares its folders in every test
        // and leaves remote deletion at the policy's default.
        FileSharingPolicy policy;
        policy.shareMyFolders = options_.peerSharesFolders;
        policy.allowRemoteDeletion = options_.peerAllowsDeletion;
        peer_.model->setPolicy(policy);
        FileSharingPolicy ours;
        ours.shareMyFolders = true;
        here_.model->setPolicy(ours);
    }

    // Links are cancelled while both models still exist. The listener goes next, while `peer_`,
    // which its callback writes to, is still alive.
    ~FileWindowPeers() {
        for (Device* device : {&here_, &peer_}) {
            if (device->link) {
                device->link->cancel();
            }
        }
        listener_.reset();
    }

    // Hands every other message that arrives (a test's own channel) to `handler`, on the network
    // thread, with true when it arrived here. Set before connect().
    void onOtherMessage(std::function<void(bool atHere, const TolmMessage& message)> handler) {
        // Held by shared pointer so that the packet callbacks of both links use one handler. They
        // copy the pointer in wire(); a handler set afterwards would not reach them.
        otherMessages_ = std::make_shared<std::function<void(bool, const TolmMessage&)>>(std::move(handler));
    }
    // Sends over the link from this side or from the peer.
    void sendFrom(bool here, const TolmMessage& message) {
        // Before connect() the link is null and the message is dropped without a word.
        if (const auto& link = here ? here_.link : peer_.link) {
            link->send(message);
        }
    }
    // Builds the same text as the welcome in wire(), so a test can compare it with the name the
    // other model shows.
    QString deviceName(bool here) const {
        return QStringLiteral("Device ") + (here ? here_ : peer_).deviceID.left(4);
    }

    FileTransferModel& here() { return *here_.model; }
    FileTransferModel& peer() { return *peer_.model; }
    QString herePath(const QString& relative) const { return here_.path(relative); }
    QString peerPath(const QString& relative) const { return peer_.path(relative); }

    // Joins the two and waits until each model shows the other as available.
    bool connect() {
        // Both ends make their parameters from this one code, as a pre-shared key has to match on
        // the two sides.
        const QString code = QStringLiteral("ABCDE");
        // Port 0 lets the system pick a free port, which the dialling side reads back from the
        // listener. Tests running at the same time therefore don't compete for a number.
        listener_ = PskNetwork::system().listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(code),
                                                [this](PskConnectionPtr accepted) {
                                                    // The first connection becomes the peer's link; a
                                                    // later one is not kept.
                                                    if (!peer_.link) {
                                                        peer_.link = TolmConnection::make(std::move(accepted));
                                                        wire(peer_, options_.peerAllowsDeletion, false);
                                                    }
                                                });
        here_.link = TolmConnection::make(PskNetwork::system().connect(
            QStringLiteral("127.0.0.1"), listener_->port(), TolmConnection::makeParameters(code)));
        wire(here_, true, true);
        // Being connected is not enough: a model becomes available through the welcome from the
        // other side. The result is false when that takes longer than 30 seconds, so callers have
        // to check it.
        return waitUntil([this] { return here().snapshot().available && peer().snapshot().available; },
                         std::chrono::seconds(30));
    }

private:
    // Installs the callbacks first and starts the link last, so that no event arrives before there
    // is something to handle it.
    void wire(Device& device, bool announceDeletion, bool atHere) {
        // The callbacks are stored in the connection itself. A strong pointer in them would form a
        // cycle and keep the connection alive for good.
        const std::weak_ptr<TolmConnection> weak = device.link;
        const auto coordinator = device.model->sessionHandle();
        // Both ends use the same bytes, so the scope key varies with the other device's ID alone.
        const QByteArray secret(32, '\x5a');
        const bool batches = options_.batches;
        device.link->onReady = [weak, id = device.deviceID, batches, announceDeletion] {
            TolmMessage welcome{QString(tolm_types::kWelcome)};
            welcome.deviceID = id;
            welcome.deviceName = QStringLiteral("Device ") + id.left(4);
            QStringList capabilities{QString(tolm_capabilities::kFileTransferV1),
                                     QString(tolm_capabilities::kFileTransferDirectoriesV1)};
            if (batches) {
                capabilities.push_back(QString(tolm_capabilities::kFileTransferV2));
            }
            if (announceDeletion) {
                capabilities.push_back(QString(tolm_capabilities::kFileDeletionV1));
            }
            welcome.capabilities = capabilities;
            if (const auto self = weak.lock()) {
                self->send(welcome);
            }
        };
        const FileTransferCoordinator::Send send = [weak](const TolmMessage& message) {
            if (const auto self = weak.lock()) {
                self->send(message);
            }
        };
        // Everything is captured by value, so the callback doesn't reach back into the fixture or
        // the device from the network thread.
        device.link->onPacket = [other = otherMessages_, coordinator, send, secret, batches,
                                 atHere](const TolmPacket& packet) {
            const TolmMessage message = TolmMessage::decoded(packet.payload);
            if (message.type == tolm_types::kWelcome) {
                const QStringList capabilities = message.capabilities.value_or(QStringList());
                const QString id = message.deviceID.value_or(QString());
                // The resumable form needs both sides: our own option and the capability in the
                // other's welcome. Without either, the key stays empty.
                const bool peerBatches = batches && capabilities.contains(QString(tolm_capabilities::kFileTransferV2));
                coordinator->connectionStarted(
                    capabilities.contains(QString(tolm_capabilities::kFileTransferDirectoriesV1)),
                    message.deviceName.value_or(QStringLiteral("Remote computer")), peerBatches,
                    peerBatches ? fileTransferScopeKey(id, secret) : QString(),
                    capabilities.contains(QString(tolm_capabilities::kFileDeletionV1)), send);
            } else if (message.type == tolm_types::kFile && message.file) {
                // A file message without its body doesn't get here; it falls through to the test's
                // handler, if there is one.
                coordinator->receive(*message.file);
            } else if (other) {
                (*other)(atHere, message);
            }
        };
        device.link->onClose = [coordinator](const std::optional<QString>&) { coordinator->connectionEnded(); };
        device.link->start();
    }

    Options options_;
    std::shared_ptr<std::function<void(bool, const TolmMessage&)>> otherMessages_;
    Device here_;
    Device peer_;
    std::unique_ptr<PskListener> listener_;
};

// A file of `size` bytes of a repeating pattern.
inline void writeTestFile(const QString& path, qint64 size) {
    // Creates the missing parent folders, so a test can name a nested path directly. A size of 0
    // leaves an empty file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(64 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i) {
        // The cast keeps the low byte: index 0 gives 7, index 1 gives 38, and index 9 gives 286,
        // stored as 30. The pattern repeats after 256 bytes, which divides the block size, so
        // blocks join without a break.
        block[i] = static_cast<char>(i * 31 + 7);
    }
    while (size > 0) {
        // The last block is cut to what remains: 100,000 bytes are written as 65,536 and then
        // 34,464.
        const qint64 now = std::min<qint64>(size, block.size());
        file.write(block.constData(), now);
        size -= now;
    }
}

// Whether `diff -r` finds the two trees (or files) equal.
inline bool sameTrees(const QString& a, const QString& b) {
    QProcess diff;
    diff.start(QStandardPaths::findExecutable(QStringLiteral("diff")), {QStringLiteral("-r"), a, b});
    // diff exits with 0 for equal, 1 for different and 2 for trouble, such as a missing path. A
    // crash or a run over one minute also counts as not equal.
    return diff.waitForFinished(60'000) && diff.exitStatus() == QProcess::NormalExit && diff.exitCode() == 0;
}

}  // namespace brimvale::testing
