#pragma once

#include <QMenu>

namespace brimvale {

class RemoteMicrophoneClient;

// The session's voice menu: whether this computer's microphone is being heard on the remote
// computer, as its title and icon say.
class RemoteVoiceMenu : public QMenu {
    Q_OBJECT

public:
    RemoteVoiceMenu(RemoteMicrophoneClient& microphone, QWidget* parent = nullptr);

private:
    void refresh();

    RemoteMicrophoneClient& microphone_;
    QAction* state_;
};

}  // namespace brimvale
