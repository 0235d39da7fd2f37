#include "remote/client/screens/remote_voice_menu.h"

#include "foundation/localization/localizer.h"
#include "media/remote_microphone_client.h"
#include "remote/client/screens/session_notice.h"

namespace brimvale {

RemoteVoiceMenu::RemoteVoiceMenu(RemoteMicrophoneClient& microphone, QWidget* parent)
    : QMenu(parent), microphone_(microphone), state_(addAction(QString())) {
    setObjectName(QStringLiteral("remoteVoiceMenu"));
    state_->setEnabled(false);
    connect(&microphone_, &RemoteMicrophoneClient::changed, this, [this] { refresh(); });
    refresh();
}

void RemoteVoiceMenu::refresh() {
    const bool on = microphone_.recording();
    setTitle(on ? Localizer::tr("Microphone on") : Localizer::tr("Microphone off"));
    state_->setText(on ? Localizer::tr("The remote computer hears this microphone.")
                       : shownSessionText(microphone_.status()));
}

}  // namespace brimvale
