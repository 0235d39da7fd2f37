#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace brimvale {

class ClipboardControls;
class DesktopClipboard;
class TextClipboard;

// The clipboard rows of a session, in the controller's session tools and on the host page: the
// one-shot text clipboard's controls, and the question a copy from the other computer waits on
// ("Text from <peer> – Copy?") with its two answers. Follows the clipboards it is given, which
// outlive it, and says its texts again when the app language changes.
class ClipboardSection : public QWidget {
    Q_OBJECT

public:
    ClipboardSection(TextClipboard& clipboard, DesktopClipboard* desktop, QWidget* parent = nullptr);

    ClipboardControls* controls() const { return controls_; }
    QLabel* prompt() const { return prompt_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* declineButton() const { return decline_; }

Q_SIGNALS:
    // A copy from the other computer now waits on the question, which was not shown before.
    void questionShown();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();
    // The clipboard whose copy waits for the user: the desktop clipboard's first.
    bool desktopAsks() const;

    TextClipboard& clipboard_;
    DesktopClipboard* desktop_;
    ClipboardControls* controls_ = nullptr;
    QLabel* prompt_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* decline_ = nullptr;
};

}  // namespace brimvale
