#pragma once

#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/input_sharing_peer_selection.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace brimvale {

class InputSharingDiagram;
class InputSharingPermissionGuide;
class InputSharingShortcutRecorder;
class InputSharingSwitchingSettings;
class LocalKeyCodes;

// The input-sharing screen: the displays of both computers, the choice of role, the pairing code
// or the pairing form, the hand-over buttons, the state badge and what to grant when something
// is missing. Holds no sharing logic: it shows the session's state and calls its operations.
// Main thread.
class InputSharingWorkspace : public QWidget {
    Q_OBJECT

public:
    explicit InputSharingWorkspace(InputSharingSession& session, QWidget* parent = nullptr);
    ~InputSharingWorkspace() override;

    InputSharingShortcutRecorder& recorder() { return *recorder_; }

    QString badgeText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // Where the keyboard goes when the session's mode changed and took its control away.
    QWidget* focusTargetAfter(InputSharingSession::Mode previous) const;
    void chooseRole(InputSharingSession::Mode mode);
    void copyPairingCode();
    void connectToSelected(bool confirmOlder = false);
    void selectPeer(std::optional<QUuid> peer);
    void showSelection();
    InputSharingPeerSelection::ReadCode readPeerCode();
    QWidget* makeRoleCard(const QString& title, const QString& detail, const QString& objectName,
                          InputSharingSession::Mode mode);

    InputSharingSession& session_;
    InputSharingDiagram* diagram_ = nullptr;
    QLabel* badge_ = nullptr;
    QWidget* badgeDot_ = nullptr;
    QWidget* roles_ = nullptr;
    QLabel* idleStatus_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* codeRow_ = nullptr;
    QLabel* code_ = nullptr;
    QPushButton* retryCode_ = nullptr;
    QWidget* pairing_ = nullptr;
    QListWidget* peers_ = nullptr;
    QLineEdit* codeField_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QWidget* codeUnreadable_ = nullptr;
    InputSharingPeerSelection selection_;
    QPushButton* confirmOlder_ = nullptr;
    QPushButton* enableEdge_ = nullptr;
    QPushButton* returnButton_ = nullptr;
    QPushButton* retryRemember_ = nullptr;
    InputSharingPermissionGuide* permissions_ = nullptr;
    std::unique_ptr<LocalKeyCodes> keyCodes_;
    InputSharingShortcutRecorder* recorder_ = nullptr;
    InputSharingSwitchingSettings* switching_ = nullptr;
    QWidget* controlCard_ = nullptr;
    QWidget* receiveCard_ = nullptr;
    InputSharingSession::Mode shownMode_ = InputSharingSession::Mode::idle;
};

}  // namespace brimvale
