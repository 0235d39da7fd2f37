/*
 * Runs the text clipboard, the desktop clipboard and the shared text over whichever session the
 * attached client has. A welcome first stops what ran before, then starts the channels its
 * capabilities name; later messages are sorted by type to the note or the clipboards. Outgoing
 * messages and file uploads pass through closures that remember the session number they were made
 * for. That number moves at every start and stop, so a closure left over from an earlier session
 * sends nothing.
 */
#include "remote/client/remote_sharing_channels.h"

#include "files/window/file_transfer_model.h"
#include "platform/pasteboard/pasteboard.h"
#include "remote/client/remote_client.h"
#include "sharing/clipboard/clipboard_file_handoff.h"
#include "sharing/clipboard/clipboard_routing.h"

#include <QPointer>

namespace brimvale {

RemoteSharingChannels::RemoteSharingChannels(Dependencies d, QObject* parent)
    : QObject(parent),
      clipboard_(TextClipboard::hooksFor(*d.pasteboard)),
      desktopClipboard_(DesktopClipboard::hooksFor(*d.pasteboard), &DesktopClipboard::Clock::now,
                        d.watchClipboard),
      sharedNote_(*d.noteStore, std::move(d.now)) {
    linkClipboards(clipboard_, desktopClipboard_);
}

RemoteSharingChannels::~RemoteSharingChannels() = default;

void RemoteSharingChannels::attach(RemoteClient& client) {
    if (client_ != nullptr) {
        return;
    }
    client_ = &client;
    connect(client_, &RemoteClient::welcomed, this, &RemoteSharingChannels::welcomed);
    connect(client_, &RemoteClient::sharingMessage, this, &RemoteSharingChannels::receive);
    connect(client_, &RemoteClient::connectedChanged, this, &RemoteSharingChannels::connectionChanged);
    // destroyed comes from the QObject destructor, when the RemoteClient part is already gone. The
    // pointer is cleared before stopAll so that nothing can send through it on the way down.
    connect(client_, &QObject::destroyed, this, [this] {
        client_ = nullptr;
        stopAll();
    });
}

void RemoteSharingChannels::followFiles(FileTransferModel& files) {
    // The engine hops to its own queue; the completion runs there once it let go of the files.
    upload = [coordinator = files.sessionHandle()](const QStringList& paths, const QString& offerID,
                                                   std::function<void()> completion) {
        coordinator->sendClipboardFiles(paths, offerID, std::move(completion));
    };
    handFetchedFilesTo(desktopClipboard_, files);
}

std::function<void(const TolmMessage&)> RemoteSharingChannels::sessionSend() {
    const QPointer<RemoteSharingChannels> self(this);
    const std::uint64_t session = session_;
    // All conditions are checked when a message is sent, not when the closure is made: made in
    // session 2, it goes quiet as soon as session_ is 3, even if the client is connected again.
    return [self, session](const TolmMessage& message) {
        if (self && self->client_ != nullptr && self->session_ == session && self->client_->connected()) {
            self->client_->send(message);
        }
    };
}

void RemoteSharingChannels::welcomed(const TolmMessage& welcome) {
    // A second welcome without a disconnect in between must not start channels that still run.
    stopAll();
    ++session_;
    const QStringList capabilities = welcome.capabilities.value_or(QStringList());
    const QString peerName = welcome.deviceName.value_or(QStringLiteral("Remote computer"));
    const bool shared = capabilities.contains(QStringLiteral("sharedNoteV1"));
    const bool choice = capabilities.contains(QStringLiteral("sharedNoteChoiceV1"));
    auto send = sessionSend();
    sharedNote_.start(peerName, shared, choice, [send](const SharedNoteWire& wire) {
        TolmMessage message{QString(tolm_types::kSharedNote)};
        message.sharedNote = wire;
        send(message);
    });
    // A host without the choice capability still gets start, but no activate.
    if (shared && choice) {
        sharedNote_.activate();
    }
    if (capabilities.contains(QStringLiteral("desktopClipboardV1"))) {
        const QPointer<RemoteSharingChannels> self(this);
        const std::uint64_t session = session_;
        desktopClipboard_.start(
            true, send,
            [self, session](const QStringList& paths, const QString& offerID, std::function<void()> completion) {
                // upload is read at the moment of the call. Without one, or in a later session,
                // the completion still runs, so the caller is not left waiting.
                if (self && self->session_ == session && self->upload) {
                    self->upload(paths, offerID, std::move(completion));
                } else if (completion) {
                    completion();
                }
            },
            peerName);
    }
    if (capabilities.contains(QStringLiteral("textClipboardV1"))) {
        clipboard_.start(send, peerName);
    }
}

void RemoteSharingChannels::receive(const TolmMessage& message) {
    if (message.type == tolm_types::kSharedNote) {
        // A note message without its payload is dropped here.
        if (message.sharedNote) {
            sharedNote_.receive(*message.sharedNote);
        }
        return;
    }
    if (message.type == tolm_types::kClipboard && message.clipboard) {
        routeClipboardWire(*message.clipboard, &clipboard_, &desktopClipboard_);
    }
}

void RemoteSharingChannels::connectionChanged(bool connected) {
    if (!connected) {
        stopAll();
    }
}

void RemoteSharingChannels::stopAll() {
    // The number moves before the channels stop, so whatever they try to send while stopping is
    // already stale.
    ++session_;
    clipboard_.stop();
    desktopClipboard_.stop();
    sharedNote_.stop();
}

}  // namespace brimvale
