#pragma once

#include <QMenu>

class QLabel;

namespace brimvale {

class RemoteMicrophoneClient;

// The session's voice menu: whether this computer's microphone is being heard on the remote
// computer, as its title and icon say, and the microphone's state in a sentence.
class RemoteVoiceMenu : public QMenu {
    Q_OBJECT

public:
    RemoteVoiceMenu(RemoteMicrophoneClient& microphone, QWidget* parent = nullptr);

    // Opens below `button`, its right edge at the button's and inside `window`, and below
    // `keepInView` when that shows: the session's notice bar stands under the top row, and a
    // menu over it hid the sentence it had said and its Dismiss.
    void popUpUnder(const QWidget* button, const QWidget* keepInView, const QWidget* window);

Q_SIGNALS:
    // The title was said anew: the microphone changed, or the app language did.
    void retitled(const QString& title);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    RemoteMicrophoneClient& microphone_;
    QLabel* state_;
};

}  // namespace brimvale
