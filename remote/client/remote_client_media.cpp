// Computer audio and the remote microphone of a connected controller: set up from the host's
// "welcome", started with the picture, stopped when the picture goes and let go with the session.
#include "remote/client/remote_client.h"

#include "link/connection/tolm_connection.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"

namespace brimvale {

void RemoteClient::configureMedia(const TolmMessage& welcome) {
    if (!welcome.capabilities) {
        return;
    }
    const QStringList& capabilities = *welcome.capabilities;
    const bool wantsAudio = d_.audio != nullptr && capabilities.contains(QStringLiteral("systemAudioV1"));
    const bool wantsMicrophone =
        d_.microphone != nullptr && capabilities.contains(QStringLiteral("remoteMicrophoneV1"));
    if (!wantsAudio && !wantsMicrophone) {
        return;
    }
    // The link maker of this session: the internet link's own audio channel, else a side link to
    // the host's audio port keyed by the token. Both hold the session's link weakly, so a later
    // session never gets a link of this one.
    SystemAudioClient::Factory sideLink;
    if (peer_ && peer_->makeAudioConnection) {
        sideLink = [link = std::weak_ptr<TolmConnection>(peer_)]() -> std::shared_ptr<TolmConnection> {
            const std::shared_ptr<TolmConnection> live = link.lock();
            return live && live->makeAudioConnection ? live->makeAudioConnection() : nullptr;
        };
    } else if (peer_ && welcome.audioPort && welcome.audioToken) {
        sideLink = [link = std::weak_ptr<TolmConnection>(peer_), port = *welcome.audioPort,
                    token = *welcome.audioToken]() -> std::shared_ptr<TolmConnection> {
            const std::shared_ptr<TolmConnection> live = link.lock();
            return live ? live->audioConnection(port, token) : nullptr;
        };
    }
    if (wantsAudio) {
        if (sideLink) {
            d_.audio->configureFactory(sideLink, welcome.audioToken);
        } else if (requestedEndpoint_) {
            d_.audio->configureEndpoint(*requestedEndpoint_, requestedCode_, welcome.audioToken);
        }
    }
    if (wantsMicrophone) {
        if (sideLink) {
            d_.microphone->configure(welcome.audioToken, sideLink);
        } else if (requestedEndpoint_ && d_.makeConnection) {
            // A host without an audio port: a new link to the address the session was opened to.
            d_.microphone->configure(welcome.audioToken, [make = d_.makeConnection, endpoint = *requestedEndpoint_,
                                                          code = requestedCode_] { return make(endpoint, code); });
        }
    }
    if (welcome.audioUnavailableReason && !welcome.audioUnavailableReason->isEmpty()) {
        if (wantsAudio) {
            d_.audio->markUnavailable(*welcome.audioUnavailableReason);
        }
        if (wantsMicrophone) {
            d_.microphone->markUnavailable(*welcome.audioUnavailableReason);
        }
    }
}

void RemoteClient::startMedia() {
    if (d_.microphone != nullptr && streaming_ && sessionReady_) {
        d_.microphone->updateScope(activeWorkspaceID_, streamGeneration_);
    }
    if (d_.audio != nullptr) {
        d_.audio->start();
    }
}

void RemoteClient::stopMedia() {
    if (d_.audio != nullptr) {
        d_.audio->stop();
    }
    if (d_.microphone != nullptr) {
        d_.microphone->clearScope();
    }
}

void RemoteClient::detachMedia() {
    if (d_.audio != nullptr) {
        d_.audio->reset();
    }
    if (d_.microphone != nullptr) {
        d_.microphone->reset();
    }
}

}  // namespace brimvale
