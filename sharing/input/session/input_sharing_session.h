#pragma once

#include "foundation/localization/localized_text.h"

#include "core/user_defaults.h"
#include "sharing/input/capture/input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/capture/sharing_displays.h"
#include "sharing/input/protocol/input_sharing_code_store.h"
#include "sharing/input/protocol/input_sharing_connection.h"
#include "sharing/input/protocol/input_sharing_radio.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// What this process may do with input: post events (the receiving side) and read them (the
// controlling side), and ask for either.
struct InputSharingEventAccess {
    std::function<bool()> canPost;
    std::function<bool()> canListen;
    std::function<void()> requestPost;
    std::function<void()> requestListen;
};

// The one keyboard-and-mouse sharing session of the process: the role, the radio, the one
// encrypted connection, the pairing code and its attempt limit, permissions, the connected phase
// and the one-line status the screens show. Everything on the main thread; made once by the
// utilities coordinator and kept for the life of the process.
class InputSharingSession : public QObject {
    Q_OBJECT

public:
    enum class Mode { idle, hosting, browsing, connecting, sending, receiving };
    enum class Permission { bluetooth, accessibility, inputMonitoring };

    static constexpr int kAttemptsBeforeLockout = 5;
    static constexpr double kLockoutSeconds = 60;
    // Pairings the receiving side runs at once on the local network, where anyone may open one.
    static constexpr std::size_t kPairingsAtOnce = 4;
    static inline const QString kPeerEdgeKey = QStringLiteral("inputSharingPeerEdge");

    struct DiagramDisplays {
        std::map<int, SharingDisplay> local;
        std::map<int, SharingDisplay> remote;

        friend bool operator==(const DiagramDisplays&, const DiagramDisplays&) = default;
    };

    struct Dependencies {
        InputSharingRadio* radio = nullptr;
        InputSharingReceiver* receiver = nullptr;
        std::unique_ptr<InputSharingCapture> capture;
        InputSharingEventAccess eventAccess;
        std::shared_ptr<InputSharingCodeStore> codes;
        std::function<double()> uptime;
        UserDefaults* defaults = nullptr;
        std::function<SharingDisplays()> currentDisplays;
        // The connections' options (their clock and liveness timer); the gesture answer comes
        // from the receiver.
        InputSharingConnection::Options connectionOptions;
        // Runs `action` after `milliseconds`, for the end of a pairing lockout.
        std::function<void(int milliseconds, std::function<void()> action)> after;
    };

    explicit InputSharingSession(Dependencies dependencies, QObject* parent = nullptr);
    ~InputSharingSession() override;

    Mode mode() const { return mode_; }
    // In the app language of the moment it is read.
    QString status() const { return status_.text(); }
    // Whether the status is the idle prompt (chooseText()), in whatever language it was made in:
    // a page made after a change of language shows the prompt in its own.
    bool showsChoosePrompt() const { return showsChoosePrompt_; }
    const std::optional<InputSharingCode>& pairingCode() const { return pairingCode_; }
    bool couldNotRememberPairingCode() const { return couldNotRememberPairingCode_; }
    const std::vector<InputSharingRadio::Peer>& peers() const { return peers_; }
    const QString& peerName() const { return peerName_; }
    InputSharingRadio::Medium medium() const { return radio_->medium(); }
    bool isReceivingInput() const { return isReceivingInput_; }
    const std::vector<Permission>& missingPermissions() const { return missingPermissions_; }
    const DiagramDisplays& diagramDisplays() const { return diagramDisplays_; }
    const std::optional<InputSharingPointerDisplay>& pointerDisplay() const { return pointerDisplay_; }
    bool pairingCodeUnavailable() const;
    bool isConnected() const { return mode_ == Mode::sending || mode_ == Mode::receiving; }
    InputSharingCapture& capture() { return *capture_; }
    InputSharingCodeStore& codes() { return *codes_; }

    void begin(Mode mode);
    void cancelSetup();
    void stop(const QString& status);
    void stop(const LocalizedText& status);
    void refresh();
    void requestAccessibility();
    void requestInputMonitoring();
    bool checkPermissions(const std::vector<Permission>& required);
    void dropConnection();
    void updateDiagramDisplays();

    // A 10-character code pairs by the older exchange, without a password-authenticated key
    // exchange: it is refused unless the user confirms an older computer for this connection.
    void connectTo(const std::optional<QUuid>& peer, const QString& typedCode, bool confirmOlder = false);
    bool needsOlderConfirmation() const { return needsOlderConfirmation_; }
    void renewPairingCode();
    void rememberPeerCode();

    void startForwarding();
    void returnControl(const std::optional<QString>& status, std::optional<QPointF> at);
    void setPeerEdge(SharingEdge edge);
    // Applies and stores a switching shortcut; false, with nothing changed, when the shortcuts'
    // rules refuse it.
    bool setShortcut(const InputSharingShortcut& shortcut, const InputSharingTarget& target);
    // One row per target; displays of the other computer that are absent now are offline while
    // sending.
    std::vector<InputSharingShortcutRow> shortcutRows() const;
    QString sendingStatus() const;
    void displaysChanged();
    // The system is going to sleep, the screens sleep or the user session became inactive.
    void systemBecameInactive();

    static QString chooseText();
    // The idle prompt kept, for stop(): said again in the language shown.
    static LocalizedText choosePrompt() { return chooseKept(); }
    static QString lockoutText();
    static QString showCodeText();

Q_SIGNALS:
    // Any published value changed.
    void changed();

private:
    std::vector<Permission> rolePermissions() const;
    void tearDownRadio();
    void setStatus(const LocalizedText& status);
    LocalizedText sendingText() const;
    static LocalizedText chooseKept();
    static LocalizedText lockoutKept();
    static LocalizedText showCodeKept();
    void peersFound(const std::vector<InputSharingRadio::Peer>& peers);
    void channelOpened(std::unique_ptr<InputSharingStream> stream);
    void connectionReady(InputSharingConnection* connection, bool controller);
    void connectionClosed(InputSharingConnection* connection, const QString& status);
    void messageReceived(InputSharingConnection* connection, const InputSharingMessage& message);
    void heartbeatTick(InputSharingConnection* connection, bool controller);
    void scheduleRetryWindowEnd(double at);
    void retryWindowEnded(double at);
    void pointerEntered(QPointF point);
    void sendToPeer(const InputSharingMessage& message);
    void switchShortcutPressed(const InputSharingTarget& target);
    bool connectionReadyNow() const;
    void discardConnection(std::unique_ptr<InputSharingConnection> connection);
    bool makeRoomForPairing();
    void dropPairings();
    bool countsEveryFailedPairing() const;
    void forgetRefusedCode();

    InputSharingRadio* radio_;
    InputSharingReceiver* receiver_;
    std::unique_ptr<InputSharingCapture> capture_;
    InputSharingEventAccess eventAccess_;
    std::shared_ptr<InputSharingCodeStore> codes_;
    std::function<double()> uptime_;
    UserDefaults* defaults_;
    std::function<SharingDisplays()> currentDisplays_;
    InputSharingConnection::Options connectionOptions_;
    std::function<void(int, std::function<void()>)> after_;

    bool radioStarted_ = false;
    bool isAdvertising_ = false;
    std::optional<InputSharingCode> controllerCode_;
    std::optional<QUuid> peerID_;
    // The controlling side's connection, or the receiving side's once it is ready.
    std::unique_ptr<InputSharingConnection> connection_;
    // The receiving side's pairings under way, oldest first.
    std::vector<std::unique_ptr<InputSharingConnection>> pairings_;
    SharingDisplaySnapshot displaySnapshot_;
    bool sharesDisplayLayout_ = false;
    int failedPairings_ = 0;
    double pairingRetryAt_ = 0;

    Mode mode_ = Mode::idle;
    LocalizedText status_;
    bool showsChoosePrompt_ = true;
    std::optional<InputSharingCode> pairingCode_;
    bool couldNotRememberPairingCode_ = false;
    bool needsOlderConfirmation_ = false;
    std::vector<InputSharingRadio::Peer> peers_;
    QString peerName_;
    bool isReceivingInput_ = false;
    std::vector<Permission> missingPermissions_;
    DiagramDisplays diagramDisplays_;
    std::optional<InputSharingPointerDisplay> pointerDisplay_;
};

}  // namespace brimvale
