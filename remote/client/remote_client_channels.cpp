// The feature channels of a connected controller: file transfer and Git. Each starts at the host's
// "welcome" from what the host announced, gets the host's payloads, and ends with the session.
#include "remote/client/remote_client.h"

#include "account/session/account_session.h"
#include "core/launch.h"
#include "files/file_transfer_coordinator.h"
#include "git/client/git_remote_client.h"
#include "link/connection/posted_connection_use.h"
#include "link/connection/tolm_connection.h"

#include <QUuid>

#include <exception>

namespace brimvale {

void RemoteClient::startChannels(const TolmMessage& welcome) {
    stopChannels();
    if (!peer_ || !welcome.capabilities) {
        return;
    }
    channelsStarted_ = true;
    const QStringList& capabilities = *welcome.capabilities;
    const std::weak_ptr<TolmConnection> link = peer_;
    if (d_.files && capabilities.contains(QStringLiteral("fileTransferV1"))) {
        // The engine sends from its own queue; each message is moved to the main thread in order
        // and goes out on the connection of this session only.
        const std::weak_ptr<QObject> mailbox = channelMailbox_;
        FileTransferCoordinator::Send send = [link, mailbox](const TolmMessage& message) {
            postToConnection(mailbox, link, [message](TolmConnection& live) { live.send(message); });
        };
        // Chunks the engine encoded ahead take the same way, in order with the rest.
        FileBatchSession::SendEncoded sendEncoded = [link, mailbox](const QByteArray& json) {
            postToConnection(mailbox, link, [json](TolmConnection& live) { live.sendControl(json); });
        };
        // Resumable batches only with a host that names itself by a UUID; the scope is keyed by a
        // secret of this computer and never goes on the wire.
        const QString hostDeviceID = welcome.deviceID.value_or(QString());
        const QByteArray key = d_.fileTransferKey ? d_.fileTransferKey() : QByteArray();
        const bool batches = capabilities.contains(QStringLiteral("fileTransferV2")) &&
                             !QUuid::fromString(hostDeviceID).isNull() && !key.isEmpty();
        d_.files->connectionStarted(capabilities.contains(QStringLiteral("fileTransferDirectoriesV1")),
                                    welcome.deviceName.value_or(QStringLiteral("Remote computer")), batches,
                                    batches ? fileTransferScopeKey(hostDeviceID, key) : QString(),
                                    capabilities.contains(QStringLiteral("fileDeletionV1")), std::move(send),
                                    std::nullopt, std::move(sendEncoded));
    }
    if (d_.git == nullptr || !capabilities.contains(QStringLiteral("gitRepositoriesV1"))) {
        return;
    }
    gitAttached_ = true;
    d_.git->attach([link](const GitWire& wire) {
        if (const auto live = link.lock()) {
            TolmMessage message{QString(tolm_types::kGit)};
            message.git = wire;
            try {
                live->send(message);
            } catch (const std::exception&) {
            }
        }
    });
    // The host's repositories become projects of the tasks board, for the account they were
    // received under.
    const std::optional<QString> owner = d_.account ? d_.account->currentUserID() : std::nullopt;
    const std::optional<QString> hostKey =
        requestedAccountDeviceID_ ? requestedAccountDeviceID_ : welcome.accountDeviceID;
    if (!d_.importRepositories || !owner || !hostKey || hostKey->isEmpty()) {
        return;
    }
    d_.git->repositoriesReceived = [import = d_.importRepositories, deviceID = *hostKey,
                                    user = *owner](const std::vector<GitRepository>& repositories) {
        import(repositories, deviceID, user);
    };
    GitWire list;
    list.op = QStringLiteral("list");
    list.requestID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the list the reply carries matters; a failed request leaves the board as it was.
    launch(d_.git->request(std::move(list)), [](std::exception_ptr) {});
}

void RemoteClient::stopChannels() {
    if (!channelsStarted_) {
        return;
    }
    channelsStarted_ = false;
    if (d_.files) {
        d_.files->connectionEnded();
    }
    if (gitAttached_ && d_.git != nullptr) {
        d_.git->reset();
    }
    gitAttached_ = false;
}

bool RemoteClient::routeChannelMessage(const TolmMessage& message) {
    if (message.type == tolm_types::kFile) {
        if (channelsStarted_ && message.file && d_.files) {
            d_.files->receive(*message.file);
        }
        return true;
    }
    if (message.type == tolm_types::kGit) {
        if (gitAttached_ && message.git && d_.git != nullptr) {
            d_.git->receive(*message.git);
        }
        return true;
    }
    return false;
}

}  // namespace brimvale
