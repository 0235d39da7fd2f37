// The feature channels of a connected controller: the shared text, Git, file transfer and the
// clipboards. Each starts at the controller's "hello" from what it announced, gets the
// controller's payloads, and ends with the session.
#include "remote/host_controller/remote_host_controller.h"

#include "files/file_transfer_coordinator.h"
#include "git/host/git_host_router.h"
#include "link/connection/posted_connection_use.h"
#include "link/connection/tolm_connection.h"
#include "sharing/clipboard/clipboard_routing.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "sharing/note/shared_note_session.h"

#include <QPointer>
#include <QUuid>


namespace brimvale {

// The returned function stays bound to the connection that is the peer now: a channel that sends
// after a change of controller can't reach the new one. Both captures are weak, so a channel that
// keeps the function keeps neither the link nor the mailbox alive.
std::function<void(const TolmMessage&)> RemoteHostController::channelSend() {
    const std::weak_ptr<TolmConnection> peer = peer_;
    const std::weak_ptr<QObject> mailbox = channelMailbox_;
    // Posted in order to the main thread; the connection is looked at only there.
    return [peer, mailbox](const TolmMessage& message) {
        postToConnection(mailbox, peer, [message](TolmConnection& live) { live.send(message); });
    };
}

// Counterpart of channelSend for JSON that is already encoded: the bytes go to sendControl without
// becoming a TolmMessage, by way of the same mailbox.
std::function<void(const QByteArray&)> RemoteHostController::channelSendEncoded() {
    const std::weak_ptr<TolmConnection> peer = peer_;
    const std::weak_ptr<QObject> mailbox = channelMailbox_;
    return [peer, mailbox](const QByteArray& json) {
        postToConnection(mailbox, peer, [json](TolmConnection& live) { live.sendControl(json); });
    };
}

std::function<void(const QStringList&, const QString&, std::function<void()>)> RemoteHostController::clipboardUpload() {
    const std::weak_ptr<TolmConnection> peer = peer_;
    const std::weak_ptr<bool> alive = alive_;
    return [this, peer, alive](const QStringList& paths, const QString& offerID, std::function<void()> completion) {
        const std::shared_ptr<TolmConnection> live = peer.lock();
        // alive is tested before peer_ and d_ are read, because this is captured as a bare pointer
        // and may be gone. The completion is called on this way out too, so a clipboard waiting
        // for its files isn't left waiting.
        if (alive.expired() || !live || live != peer_ || !d_.files) {
            if (completion) {
                completion();
            }
            return;
        }
        d_.files->sendClipboardFiles(paths, offerID, std::move(completion));
    };
}

void RemoteHostController::startChannels(const TolmMessage& hello) {
    // Makes a second start harmless: what an earlier hello started is stopped first, and without
    // one this does nothing.
    stopChannels();
    if (!peer_) {
        return;
    }
    channelsStarted_ = true;
    // No list counts as an empty one, so a controller that announces nothing gets no file transfer
    // and no clipboard.
    const QStringList capabilities = hello.capabilities.value_or(QStringList());
    const QString peerName = hello.deviceName.value_or(QStringLiteral("Remote computer"));
    // The note is started even for a controller without sharedNoteV1 and told so by the flag; the
    // document is offered only if both capabilities are there.
    if (d_.sharedNote != nullptr) {
        const bool shared = capabilities.contains(QStringLiteral("sharedNoteV1"));
        const bool choice = capabilities.contains(QStringLiteral("sharedNoteChoiceV1"));
        auto send = channelSend();
        d_.sharedNote->start(peerName, shared, choice, [send](const SharedNoteWire& wire) {
            TolmMessage message{QStringLiteral("sharedNote")};
            message.sharedNote = wire;
            send(message);
        });
        if (shared && choice) {
            d_.sharedNote->offerDocument();
        }
    }
    if (d_.files && capabilities.contains(QStringLiteral("fileTransferV1"))) {
        // Resumable batches only for a peer that names itself by a UUID; the scope never goes on
        // the wire.
        const QString deviceID = hello.deviceID.value_or(QString());
        const QByteArray key = d_.fileTransferKey ? d_.fileTransferKey() : QByteArray();
        // All three conditions count: a controller that announces fileTransferV2 but calls itself
        // "laptop" parses to a null UUID, so batches is false and the scope stays empty.
        const bool batches = capabilities.contains(QStringLiteral("fileTransferV2")) &&
                             !QUuid::fromString(deviceID).isNull() && !key.isEmpty();
        d_.files->connectionStarted(capabilities.contains(QStringLiteral("fileTransferDirectoriesV1")), peerName,
                                    batches, batches ? fileTransferScopeKey(deviceID, key) : QString(),
                                    capabilities.contains(QStringLiteral("fileDeletionV1")), channelSend(),
                                    std::nullopt, channelSendEncoded());
    }
    // Git only while the user allows it here; the router refuses what the peer's platform may not.
    if (d_.git != nullptr && gitPeersEnabled_) {
        // Kept apart from peerID_ because endSession renews that before it calls stopChannels, and
        // detach must name the connection that was attached.
        gitConnectionID_ = peerID_.toString(QUuid::WithoutBraces);
        d_.git->attach(*gitConnectionID_, hello.platform, hello.capabilities, channelSend());
    }
    if (d_.textClipboard != nullptr && capabilities.contains(QStringLiteral("textClipboardV1"))) {
        d_.textClipboard->start(channelSend(), peerName);
    }
    // The two-way clipboard only with the desktop platforms that have one to share.
    const QString platform = hello.platform.value_or(QString());
    if (d_.desktopClipboard != nullptr && capabilities.contains(QStringLiteral("desktopClipboardV1")) &&
        (platform == QStringLiteral("macos") || platform == QStringLiteral("windows"))) {
        d_.desktopClipboard->start(false, channelSend(), clipboardUpload(), peerName);
    }
}

void RemoteHostController::stopChannels() {
    // endSession calls this whether or not a hello ever came, and startChannels calls it too; the
    // flag makes the extra calls do nothing.
    if (!channelsStarted_) {
        return;
    }
    channelsStarted_ = false;
    if (d_.files) {
        d_.files->connectionEnded();
    }
    if (d_.git != nullptr && gitConnectionID_) {
        d_.git->detach(*gitConnectionID_);
    }
    gitConnectionID_.reset();
    if (d_.textClipboard != nullptr) {
        d_.textClipboard->stop();
    }
    if (d_.desktopClipboard != nullptr) {
        d_.desktopClipboard->stop();
    }
    if (d_.sharedNote != nullptr) {
        d_.sharedNote->stop();
    }
}

// Only privacyAuthentication pauses; each other state, systemLocked among them, lifts the pause
// again.
void RemoteHostController::pauseClipboardsForPrivacy(RemoteDesktopAvailability now) {
    const bool pause = now == RemoteDesktopAvailability::privacyAuthentication;
    if (d_.textClipboard != nullptr) {
        d_.textClipboard->setPrivacyPaused(pause);
    }
    if (d_.desktopClipboard != nullptr) {
        d_.desktopClipboard->setPrivacyPaused(pause);
    }
}

// True means the type belongs to a channel, even if the payload was dropped because the channel
// isn't open or the payload is missing; handleMessage then stops. Only false lets a message go on
// towards the input path, so a stray "file" message never reaches the session from there.
bool RemoteHostController::routeChannelMessage(const TolmMessage& message) {
    const QString& type = message.type;
    const bool open = peer_ && remotePermit_ && deviceName_ && channelsStarted_;
    if (type == QStringLiteral("git")) {
        if (open && message.git && d_.git != nullptr && gitConnectionID_) {
            d_.git->receive(*gitConnectionID_, *message.git);
        }
        return true;
    }
    if (type == QStringLiteral("sharedNote")) {
        if (open && message.sharedNote && d_.sharedNote != nullptr) {
            d_.sharedNote->receive(*message.sharedNote);
        }
        return true;
    }
    if (type == QStringLiteral("clipboard")) {
        if (open && message.clipboard) {
            routeClipboardWire(*message.clipboard, d_.textClipboard, d_.desktopClipboard);
        }
        return true;
    }
    if (type == QStringLiteral("file")) {
        if (open && message.file && d_.files) {
            d_.files->receive(*message.file);
        }
        return true;
    }
    return false;
}

}  // namespace brimvale
