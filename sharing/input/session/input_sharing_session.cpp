/*
 * Runs input sharing between two computers as a state machine that goes from idle through hosting
 * to receiving, or through browsing and connecting to sending. refresh() works out the next step
 * from the mode, the permissions and the radio's state, and is called again after events that may
 * change them. A channel from the radio becomes a connection that has to pair before it is served.
 * When sending, capture_ feeds messages to the connection; when receiving, messages drive
 * receiver_. stop() is the common way back to idle, and setStatus() announces each step through
 * changed().
 */
#include "sharing/input/session/input_sharing_session.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>
#include <utility>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcInputSharingSession, "brimvale.InputSharingSession")

LocalizedText edgeWord(SharingEdge edge) {
    switch (edge) {
    case SharingEdge::left:
        return LocalizedText::tr("left");
    case SharingEdge::right:
        return LocalizedText::tr("right");
    case SharingEdge::top:
        return LocalizedText::tr("top");
    case SharingEdge::bottom:
        return LocalizedText::tr("bottom");
    }
    return {};
}

// Cuts toward zero, so 12.9 gives 12 and -3.7 gives -3; infinities and NaN give 0. The clamp comes
// before the cast because casting a double outside the integer's range is undefined.
std::int32_t wholePoint(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

// The kept forms are what status_ holds and is compared with, as in setStatus() and
// retryWindowEnded(); the text forms give the same words as a plain string.
LocalizedText InputSharingSession::chooseKept() {
    return LocalizedText::tr("Choose how this Mac will share input.");
}
LocalizedText InputSharingSession::lockoutKept() {
    return LocalizedText::tr("Too many pairing attempts. Wait one minute and try again.");
}
LocalizedText InputSharingSession::showCodeKept() {
    return LocalizedText::tr("On the other Mac, select this Mac and enter the 5-character code below.");
}
QString InputSharingSession::chooseText() {
    return chooseKept().text();
}
QString InputSharingSession::lockoutText() {
    return lockoutKept().text();
}
QString InputSharingSession::showCodeText() {
    return showCodeKept().text();
}

// radio_ is used without a null check, here and in the destructor, so it must exist and outlive
// the session. defaults_ may be null: shortcuts and the edge are then neither loaded nor saved.
InputSharingSession::InputSharingSession(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      radio_(dependencies.radio),
      receiver_(dependencies.receiver),
      capture_(std::move(dependencies.capture)),
      eventAccess_(std::move(dependencies.eventAccess)),
      codes_(std::move(dependencies.codes)),
      uptime_(std::move(dependencies.uptime)),
      defaults_(dependencies.defaults),
      currentDisplays_(std::move(dependencies.currentDisplays)),
      connectionOptions_(std::move(dependencies.connectionOptions)),
      after_(std::move(dependencies.after)),
      status_(chooseKept()) {
    if (!after_) {
        after_ = [this](int milliseconds, std::function<void()> action) {
            // With `this` as the context, a timer still waiting is dropped when the session is
            // destroyed.
            QTimer::singleShot(milliseconds, Qt::PreciseTimer, this, std::move(action));
        };
    }
    // Overwrites whatever value the caller put in the options.
    connectionOptions_.canInjectGestures = InputSharingReceiver::canInjectGestures();
    receiver_->refreshDisplays();
    updateDiagramDisplays();

    QPointer<InputSharingSession> self(this);
    radio_->onAuthorizationChange = [self] {
        if (self) {
            self->refresh();
        }
    };
    radio_->onAdvertising = [self] {
        // A report that comes after the radio was stopped is ignored. Otherwise refresh() goes on
        // from waiting for advertising to loading the pairing code.
        if (self && self->mode_ == Mode::hosting && self->radioStarted_) {
            self->isAdvertising_ = true;
            self->refresh();
        }
    };
    radio_->onPeers = [self](const std::vector<InputSharingRadio::Peer>& peers) {
        if (self) {
            self->peersFound(peers);
        }
    };
    radio_->onFailure = [self](const QString& text) {
        if (self) {
            self->stop(text);
        }
    };
    radio_->onChannel = [self](std::unique_ptr<InputSharingStream> stream) {
        if (self) {
            self->channelOpened(std::move(stream));
        }
    };

    capture_->onSwitchShortcut = [self](const InputSharingTarget& target) {
        if (self) {
            self->switchShortcutPressed(target);
        }
    };
    capture_->onPointerDisplayChange = [self](std::optional<InputSharingPointerDisplay> display) {
        // Passes on real changes only, so repeated reports of the same display do not emit
        // changed().
        if (self && self->pointerDisplay_ != display) {
            self->pointerDisplay_ = display;
            Q_EMIT self->changed();
        }
    };
    if (defaults_ != nullptr) {
        capture_->switchShortcuts() = InputSharingShortcuts::load(*defaults_);
    }
    if (defaults_ != nullptr && defaults_->contains(kPeerEdgeKey)) {
        // A stored number that matches no edge leaves the capture's own edge in place.
        if (const auto edge = sharingEdgeFromRaw(defaults_->integerValue(kPeerEdgeKey, -1))) {
            capture_->setEdge(*edge);
            capture_->clearLastLocalPosition();
        }
    }
    capture_->onEnter = [self](QPointF point) {
        if (self) {
            self->pointerEntered(point);
        }
    };
    capture_->send = [self](const InputSharingMessage& message) {
        if (self) {
            self->sendToPeer(message);
        }
    };
    capture_->onReturn = [self](std::optional<QString> status, std::optional<QPointF> at) {
        if (self) {
            self->returnControl(status, at);
        }
    };
}

InputSharingSession::~InputSharingSession() {
    if (connection_) {
        connection_->close();
    }
    for (const auto& pairing : pairings_) {
        pairing->close();
    }
    // The QPointer in these callbacks is cleared only by QObject's destructor, after this class's
    // members are gone, so its null test would come too late. The radio is not owned here and may
    // live on, hence the callbacks are removed.
    radio_->onAuthorizationChange = nullptr;
    radio_->onAdvertising = nullptr;
    radio_->onPeers = nullptr;
    radio_->onFailure = nullptr;
    radio_->onChannel = nullptr;
}

// True when everything needed to show a code is in place but there is none, which is how refresh()
// leaves things when loading the code throws.
bool InputSharingSession::pairingCodeUnavailable() const {
    return mode_ == Mode::hosting && isAdvertising_ && missingPermissions_.empty() && !pairingCode_;
}

// The controlled side only posts events, so it does not need input monitoring; the controlling
// side also listens to them.
std::vector<InputSharingSession::Permission> InputSharingSession::rolePermissions() const {
    if (mode_ == Mode::hosting || mode_ == Mode::receiving) {
        return {Permission::bluetooth, Permission::accessibility};
    }
    return {Permission::bluetooth, Permission::accessibility, Permission::inputMonitoring};
}

// Emits changed() even when the words are the same. Callers rely on this to announce other fields
// too, so those must be set before the call.
void InputSharingSession::setStatus(const LocalizedText& status) {
    status_ = status;
    showsChoosePrompt_ = status == chooseKept();
    Q_EMIT changed();
}

void InputSharingSession::begin(Mode mode) {
    // A session starts only from idle, and only as host or browser; the other modes are reached
    // through a connection.
    if (mode_ != Mode::idle || (mode != Mode::hosting && mode != Mode::browsing)) {
        return;
    }
    mode_ = mode;
    Q_EMIT changed();
    refresh();
}

void InputSharingSession::cancelSetup() {
    // Does nothing once input sharing is under way; that is not setup any more.
    if (mode_ == Mode::hosting || mode_ == Mode::browsing || mode_ == Mode::connecting) {
        stop(chooseKept());
    }
}

// Returns whether all of `required` is granted and records what is missing. Missing Bluetooth
// hides the rest: if both Bluetooth and accessibility are off, only Bluetooth is listed, and
// accessibility appears on a check after Bluetooth is allowed.
bool InputSharingSession::checkPermissions(const std::vector<Permission>& required) {
    std::vector<Permission> missing;
    const bool bluetoothRequired = std::find(required.begin(), required.end(), Permission::bluetooth) != required.end();
    if (bluetoothRequired && radio_->authorization() != InputSharingRadio::Authorization::allowedAlways) {
        missing = {Permission::bluetooth};
    } else {
        for (const Permission permission : required) {
            // A check that was not supplied counts as not granted.
            if ((permission == Permission::accessibility && !(eventAccess_.canPost && eventAccess_.canPost())) ||
                (permission == Permission::inputMonitoring && !(eventAccess_.canListen && eventAccess_.canListen()))) {
                missing.push_back(permission);
            }
        }
    }
    if (missing != missingPermissions_) {
        missingPermissions_ = missing;
        Q_EMIT changed();
    }
    return missing.empty();
}

void InputSharingSession::requestAccessibility() {
    // Asks only for a permission that the last check found missing, then looks again, since the
    // answer may already have changed.
    if (std::find(missingPermissions_.begin(), missingPermissions_.end(), Permission::accessibility) !=
            missingPermissions_.end() &&
        eventAccess_.requestPost) {
        eventAccess_.requestPost();
        refresh();
    }
}

void InputSharingSession::requestInputMonitoring() {
    if (std::find(missingPermissions_.begin(), missingPermissions_.end(), Permission::inputMonitoring) !=
            missingPermissions_.end() &&
        eventAccess_.requestListen) {
        eventAccess_.requestListen();
        refresh();
    }
}

// Unlike stop(), this keeps mode_, so the user's choice stands and a later refresh() can start the
// radio again. The flags are cleared before radio_->stop() so that an advertising report made
// during it is ignored.
void InputSharingSession::tearDownRadio() {
    if (!radioStarted_) {
        return;
    }
    dropConnection();
    radioStarted_ = false;
    isAdvertising_ = false;
    radio_->stop();
    peers_.clear();
}

// Can be called at any time: it starts from the current mode and returns at the first thing that
// stands in the way. It may drop connections or end the session, so callers must look at mode_,
// pairingCode_ and connection_ again afterwards.
void InputSharingSession::refresh() {
    if (mode_ == Mode::idle) {
        // After a session ended over a permission, the list of missing ones is still shown; this
        // takes an entry off once it is granted.
        if (!missingPermissions_.empty()) {
            checkPermissions(missingPermissions_);
        }
        return;
    }
    const bool granted = checkPermissions(rolePermissions());
    if (mode_ == Mode::connecting || mode_ == Mode::sending || mode_ == Mode::receiving) {
        if (!granted) {
            // stop() empties missingPermissions_, so the list is copied first and put back, with a
            // second changed() to show it beside the status.
            const auto missing = missingPermissions_;
            stop(LocalizedText::tr("Input sharing ended because a required permission was turned off."));
            missingPermissions_ = missing;
            Q_EMIT changed();
        }
        return;
    }
    const auto authorization = radio_->authorization();
    if (authorization == InputSharingRadio::Authorization::restricted ||
        authorization == InputSharingRadio::Authorization::denied) {
        tearDownRadio();
        setStatus(
            authorization == InputSharingRadio::Authorization::restricted
                ? LocalizedText::tr("Bluetooth access is restricted on this Mac.")
                : LocalizedText::tr("Allow Brimvale to use Bluetooth in System Settings, then try again."));
        return;
    }
    // A host that could not be controlled does not stay on the radio. A browsing Mac may go on
    // looking without all its permissions; connectTo() asks for them before it connects.
    if (mode_ == Mode::hosting && authorization == InputSharingRadio::Authorization::allowedAlways && !granted) {
        tearDownRadio();
        setStatus(LocalizedText::tr("Allow control access on this Mac to show its pairing code."));
        return;
    }
    if (!radioStarted_) {
        // Set before the start calls, so a callback that comes back into refresh() during them
        // does not start the radio twice.
        radioStarted_ = true;
        if (mode_ == Mode::hosting) {
            radio_->startHosting();
        } else {
            radio_->startBrowsing();
        }
    }
    // Tested after the start, so the radio stays started while the user has yet to answer;
    // onAuthorizationChange brings us back here.
    if (authorization == InputSharingRadio::Authorization::notDetermined) {
        dropConnection();
        setStatus(
            LocalizedText::tr("Allow Bluetooth in the macOS prompt to find or be found by the other Mac."));
        return;
    }
    if (mode_ == Mode::hosting) {
        if (!isAdvertising_) {
            setStatus(LocalizedText::tr("Starting Bluetooth sharing…"));
            radio_->accept();
            return;
        }
        // The code is already loaded, so the status is left as it is.
        if (pairingCode_) {
            return;
        }
        try {
            // If this throws, pairingCode_ stays empty and the next refresh() tries again.
            pairingCode_ = codes_->hostCode();
        } catch (const std::exception& error) {
            qCWarning(lcInputSharingSession) << "The pairing code could not be loaded:" << error.what();
            setStatus(LocalizedText::tr("Couldn’t load the Bluetooth pairing code from Keychain."));
            return;
        }
        // The lockout is not reset by stop(), so ending the session and hosting again does not
        // shorten it.
        setStatus(uptime_() < pairingRetryAt_ ? lockoutKept() : showCodeKept());
        return;
    }
    setStatus(peers_.empty()
                  ? LocalizedText::tr("Looking for nearby Macs… Choose Receive Control on the other Mac.")
                  : LocalizedText::tr("Select the other Mac to connect."));
}

// Words from the radio, the connection or a caller: a key of the tables when they are ours in
// English, said again in the language shown; words in another language stay as they are.
void InputSharingSession::stop(const QString& status) {
    stop(status == chooseText() ? chooseKept() : LocalizedText::lookedUp(status));
}

// Safe to call from any mode, also when already idle. The connection goes first, so anything
// capture_ tries to send while it stops finds no peer. The status comes last, announcing the
// session once all its fields are back to idle.
void InputSharingSession::stop(const LocalizedText& status) {
    dropConnection();
    radioStarted_ = false;
    isAdvertising_ = false;
    radio_->stop();
    peers_.clear();
    capture_->stop();
    updateDiagramDisplays();
    displaySnapshot_.reset();
    sharesDisplayLayout_ = false;
    // isReceivingInput_ pairs each beginReceiving() with one endReceiving().
    if (isReceivingInput_) {
        isReceivingInput_ = false;
        receiver_->endReceiving();
    }
    controllerCode_.reset();
    couldNotRememberPairingCode_ = false;
    needsOlderConfirmation_ = false;
    peerID_.reset();
    mode_ = Mode::idle;
    peerName_.clear();
    missingPermissions_.clear();
    pointerDisplay_.reset();
    setStatus(status);
}

// The caller must already have taken the connection out of connection_ or pairings_. If close()
// then reports back, connectionClosed() finds no match and does nothing; otherwise it would run
// stop() or count a failed pairing. Null is accepted.
void InputSharingSession::discardConnection(std::unique_ptr<InputSharingConnection> connection) {
    if (!connection) {
        return;
    }
    connection->close();
    // It may be in the middle of reporting to us: it goes once the event loop is back.
    connection.release()->deleteLater();
}

void InputSharingSession::dropPairings() {
    // The list is emptied before the first close, so a callback cannot change it under the loop.
    for (auto& pairing : std::exchange(pairings_, {})) {
        discardConnection(std::move(pairing));
    }
}

void InputSharingSession::dropConnection() {
    discardConnection(std::move(connection_));
    dropPairings();
    // Only the copy in memory goes; refresh() loads the stored code again while hosting.
    if (pairingCode_) {
        pairingCode_.reset();
        Q_EMIT changed();
    }
}

void InputSharingSession::updateDiagramDisplays() {
    DiagramDisplays next;
    const SharingDisplays local = currentDisplays_ ? currentDisplays_() : SharingDisplays();
    for (std::size_t i = 0; i < local.displays().size(); ++i) {
        // Local displays are keyed by their position in the list, remote ones by their slot.
        next.local[static_cast<int>(i)] = local.displays()[i];
    }
    next.remote = capture_->remoteDisplaySlots().displays();
    if (next != diagramDisplays_) {
        diagramDisplays_ = next;
        Q_EMIT changed();
    }
}

void InputSharingSession::systemBecameInactive() {
    if (mode_ != Mode::idle) {
        stop(LocalizedText::tr("Input sharing ended because this Mac went to sleep or became inactive."));
    }
}

void InputSharingSession::peersFound(const std::vector<InputSharingRadio::Peer>& peers) {
    // A list that arrives after browsing has ended must not replace the status of the new mode.
    if (mode_ != Mode::browsing) {
        return;
    }
    peers_ = peers;
    setStatus(peers_.empty()
                  ? LocalizedText::tr("Looking for nearby Macs… Choose Receive Control on the other Mac.")
                  : LocalizedText::tr("Select the other Mac to connect."));
}

// Each check that fails returns with the mode unchanged, so the user can correct the entry and try
// again. The radio is asked to connect only when the peer, the code, the confirmation of an older
// code and the permissions are all in order.
void InputSharingSession::connectTo(const std::optional<QUuid>& peer, const QString& typedCode, bool confirmOlder) {
    needsOlderConfirmation_ = false;
    const auto found = std::find_if(peers_.begin(), peers_.end(),
                                    [&](const InputSharingRadio::Peer& p) { return peer && p.id == *peer; });
    if (mode_ != Mode::browsing || found == peers_.end()) {
        setStatus(LocalizedText::tr("Select a Mac that is waiting to receive control."));
        return;
    }
    const auto code = InputSharingCode::parse(typedCode);
    if (!code) {
        setStatus(LocalizedText::tr("Enter the pairing code shown on the other Mac."));
        return;
    }
    // Takes two calls: the first, without confirmOlder, sets the flag and the warning and goes no
    // further; a second with confirmOlder set carries on.
    if (code->isOlderForm() && !confirmOlder) {
        needsOlderConfirmation_ = true;
        setStatus(LocalizedText::tr(
            "This 10-character code is for an older version, which pairs without protecting the "
            "code against guessing. Pair with it only if the other computer cannot be updated."));
        return;
    }
    if (!checkPermissions({Permission::bluetooth, Permission::accessibility, Permission::inputMonitoring})) {
        return;
    }
    // Copied because `found` points into peers_, which stop() clears, and a listener to changed()
    // may end the session.
    const InputSharingRadio::Peer chosen = *found;
    // The code and mode must be in place before radio_->connect(), since channelOpened() uses both
    // to decide what the new channel is for.
    controllerCode_ = code;
    mode_ = Mode::connecting;
    peerName_ = chosen.name;
    peerID_ = chosen.id;
    setStatus(LocalizedText::tr("Pairing with %@…", chosen.name));
    radio_->connect(chosen.id);
}

// A Bluetooth channel needs a computer nearby and an encrypted link: any pairing that ends before
// it is ready counts, and one runs at a time. On the local network anyone can open a channel, so
// only a code that was presented and failed its check counts, and a channel that presented none
// does not keep a place from the controller that presents one.
bool InputSharingSession::countsEveryFailedPairing() const {
    return radio_->medium() != InputSharingRadio::Medium::localNetwork;
}

// Tells whether a new pairing may start. Where every failure counts, that means none is under way;
// on the local network the answer is always yes, at the cost of dropping one when the list is
// full.
bool InputSharingSession::makeRoomForPairing() {
    if (countsEveryFailedPairing()) {
        return pairings_.empty();
    }
    if (pairings_.size() < kPairingsAtOnce) {
        return true;
    }
    // The oldest that presented no code goes, else the oldest: a controller that knows the code
    // finishes within a round trip of presenting it.
    auto leaving = std::find_if(pairings_.begin(), pairings_.end(),
                                [](const auto& pairing) { return !pairing->peerPresentedCode(); });
    if (leaving == pairings_.end()) {
        leaving = pairings_.begin();
    }
    // Taken off the list before it is closed, so being dropped for room does not count as a failed
    // attempt.
    std::unique_ptr<InputSharingConnection> dropped = std::move(*leaving);
    pairings_.erase(leaving);
    discardConnection(std::move(dropped));
    return true;
}

void InputSharingSession::channelOpened(std::unique_ptr<InputSharingStream> stream) {
    // Brings the mode, permissions and code up to date before they decide what happens to this
    // channel; it may even end the session.
    refresh();
    if (mode_ == Mode::hosting && pairingCode_ && uptime_() < pairingRetryAt_) {
        // Said on the channel, so the controlling side can tell its user why.
        stream->closeAfterWriting(InputSharingConnection::lockoutReply());
        return;
    }
    std::optional<InputSharingCode> code;
    bool controller = false;
    // Only one connection exists once one is made or ready.
    if (!connection_ && mode_ == Mode::connecting) {
        code = controllerCode_;
        controller = true;
    } else if (!connection_ && mode_ == Mode::hosting && pairingCode_ && makeRoomForPairing()) {
        code = pairingCode_;
    }
    if (!code) {
        stream->close();
        return;
    }
    auto made = std::make_unique<InputSharingConnection>(std::move(stream), *code, controller, connectionOptions_);
    // The callbacks hold this pointer to tell connections apart. The handlers compare it with
    // connection_ and pairings_ first, so a report from one already dropped is ignored.
    InputSharingConnection* connection = made.get();
    // The controlling side has a single connection, kept in connection_ from the start. A host
    // keeps each new one in pairings_ until it has paired.
    if (controller) {
        connection_ = std::move(made);
    } else {
        pairings_.push_back(std::move(made));
    }
    QPointer<InputSharingSession> self(this);
    connection->onReady = [self, connection, controller] {
        if (self) {
            self->connectionReady(connection, controller);
        }
    };
    connection->onClose = [self, connection](const QString& text) {
        if (self) {
            self->connectionClosed(connection, text);
        }
    };
    connection->onMessage = [self, connection](const InputSharingMessage& message) {
        if (self) {
            self->messageReceived(connection, message);
        }
    };
    connection->onHeartbeat = [self, connection, controller] {
        if (self) {
            self->heartbeatTick(connection, controller);
        }
    };
    // Started last: its reports look the connection up in the fields above and need the callbacks
    // set.
    connection->start();
}

void InputSharingSession::connectionReady(InputSharingConnection* connection, bool controller) {
    const auto pairing = std::find_if(pairings_.begin(), pairings_.end(),
                                      [connection](const auto& p) { return p.get() == connection; });
    if (connection != connection_.get() && pairing == pairings_.end()) {
        return;
    }
    if (!controller) {
        // The one that paired is served; the others under way are told so and dropped.
        std::unique_ptr<InputSharingConnection> paired = std::move(*pairing);
        // Taken out before the others are dropped, so the loop below does not close the winner.
        pairings_.erase(pairing);
        for (auto& other : std::exchange(pairings_, {})) {
            other->closeWithReply(InputSharingConnection::pairedElsewhereReply());
            discardConnection(std::move(other));
        }
        connection_ = std::move(paired);
    }
    refresh();
    // refresh() may have ended the session or dropped the connection over a missing permission.
    // The pointer is compared but not followed, so this holds even if the connection is gone.
    if (connection != connection_.get()) {
        return;
    }
    if (!controller) {
        radio_->stopAccepting();
        // The stored code stays until the user asks for a new one: the controlling computer
        // remembers it and connects with it next time.
        pairingCode_.reset();
        // A successful pairing wipes out earlier failures and any lockout.
        failedPairings_ = 0;
        pairingRetryAt_ = 0;
        mode_ = Mode::receiving;
        setStatus(LocalizedText::tr("Controller connected. Waiting for it to start sharing input."));
        return;
    }
    // The code is stored only now, when pairing has shown it to be right.
    rememberPeerCode();
    mode_ = Mode::sending;
    Q_EMIT changed();
    // The slots belong to this peer, named by its id in upper case without braces; without an id
    // they get no name.
    capture_->setRemoteDisplaySlots(
        SharingDisplaySlots(peerID_ ? std::optional(peerID_->toString(QUuid::WithoutBraces).toUpper()) : std::nullopt,
                            defaults_));
    startForwarding();
    // Asked again because startForwarding() emits changed(), and a listener may have ended the
    // session.
    if (connectionReadyNow()) {
        connection_->send(InputSharingMessage::control(InputSharingControl::sharesLayout));
    }
}

// Losing the connection in use ends the session. Losing a pairing that was still under way leaves
// the host waiting, and may count towards the lockout.
void InputSharingSession::connectionClosed(InputSharingConnection* connection, const QString& status) {
    if (connection == connection_.get()) {
        // Must come before stop(), which clears the code and the peer id needed to forget it.
        if (mode_ == Mode::connecting && connection->codeRefused()) {
            forgetRefusedCode();
        }
        stop(status);
        return;
    }
    const auto pairing = std::find_if(pairings_.begin(), pairings_.end(),
                                      [connection](const auto& p) { return p.get() == connection; });
    if (pairing == pairings_.end()) {
        return;
    }
    std::unique_ptr<InputSharingConnection> failed = std::move(*pairing);
    pairings_.erase(pairing);
    // Read while `failed` is still ours; the next line gives it away.
    const bool counts = countsEveryFailedPairing() || failed->codeRefused();
    discardConnection(std::move(failed));
    refresh();
    // refresh() may have ended hosting or lost the code, and then its own status stands.
    if (!pairingCode_ || mode_ != Mode::hosting || !counts) {
        return;
    }
    // The failure that reaches the limit starts the lockout and sets the count back to 0, so a
    // full set of attempts is available afterwards.
    if (++failedPairings_ >= kAttemptsBeforeLockout) {
        failedPairings_ = 0;
        pairingRetryAt_ = uptime_() + kLockoutSeconds;
        scheduleRetryWindowEnd(pairingRetryAt_);
        // No pairing is checked during the lockout.
        dropPairings();
    }
    setStatus(uptime_() < pairingRetryAt_ ? lockoutKept() : showCodeKept());
}

// The other computer refused the code remembered for it (its code changed): the form asks for
// the code next time, as for a computer never paired. A code typed and refused was never kept.
void InputSharingSession::forgetRefusedCode() {
    if (!controllerCode_ || !peerID_) {
        return;
    }
    try {
        codes_->forgetPeerCode(*controllerCode_, *peerID_);
    } catch (const std::exception& error) {
        qCWarning(lcInputSharingSession) << "A refused pairing code could not be forgotten:" << error.what();
    }
}

void InputSharingSession::scheduleRetryWindowEnd(double at) {
    QPointer<InputSharingSession> self(this);
    const double remaining = std::max(0.0, at - uptime_());
    // Rounded up so that the wait does not end short: 0.0004 seconds left becomes 1 millisecond,
    // not 0. A deadline already past gives 0.
    after_(static_cast<int>(std::ceil(remaining * 1000)), [self, at] {
        if (self) {
            self->retryWindowEnded(at);
        }
    });
}

void InputSharingSession::retryWindowEnded(double at) {
    // `at` tells which lockout the timer belongs to. After a newer lockout, a renewed code or a
    // successful pairing it no longer matches, and the old timer does nothing. Any status other
    // than the lockout's is left alone.
    if (pairingRetryAt_ != at || mode_ != Mode::hosting || !pairingCode_ || !(status_ == lockoutKept())) {
        return;
    }
    if (uptime_() < pairingRetryAt_) {
        // A timer may fire a little early: the lockout's sentence would otherwise stay for good.
        scheduleRetryWindowEnd(at);
        return;
    }
    setStatus(showCodeKept());
}

// Works only while hosting with a loaded code. If storing the new one fails, the old code and the
// pairings under way stay as they were.
void InputSharingSession::renewPairingCode() {
    if (mode_ != Mode::hosting) {
        return;
    }
    refresh();
    if (!pairingCode_ || !missingPermissions_.empty()) {
        return;
    }
    InputSharingCode next = *pairingCode_;
    try {
        codes_->retryAccess();
        next = codes_->newHostCode(pairingCode_);
    } catch (const std::exception& error) {
        qCWarning(lcInputSharingSession) << "A new pairing code could not be stored:" << error.what();
        setStatus(LocalizedText::tr("Couldn’t save the new pairing code in Keychain."));
        return;
    }
    // Ends the pairings begun with the old code. It also clears pairingCode_, so the new code must
    // be set after it.
    dropConnection();
    pairingCode_ = next;
    // A new code starts with no failures and lifts a running lockout.
    failedPairings_ = 0;
    pairingRetryAt_ = 0;
    setStatus(showCodeKept());
}

void InputSharingSession::rememberPeerCode() {
    if (!controllerCode_ || !peerID_) {
        return;
    }
    try {
        codes_->rememberPeerCode(*controllerCode_, *peerID_);
        // Cleared only after it was stored; on failure it is kept with the flag set, so a later
        // call can try again.
        controllerCode_.reset();
        couldNotRememberPairingCode_ = false;
    } catch (const std::exception& error) {
        qCWarning(lcInputSharingSession) << "The peer's pairing code could not be remembered:" << error.what();
        couldNotRememberPairingCode_ = true;
    }
    Q_EMIT changed();
}

bool InputSharingSession::connectionReadyNow() const {
    return connection_ && connection_->isReady();
}

// Does nothing unless the session is sending, the connection is ready, every permission is there
// and capture is not yet running, so it can be called whenever one of these may have changed.
void InputSharingSession::startForwarding() {
    if (mode_ != Mode::sending || !connectionReadyNow() || capture_->isRunning() ||
        !checkPermissions({Permission::bluetooth, Permission::accessibility, Permission::inputMonitoring})) {
        return;
    }
    receiver_->refreshDisplays();
    capture_->setLocalDisplays(currentDisplays_ ? currentDisplays_() : SharingDisplays());
    updateDiagramDisplays();
    const auto text = capture_->start(connection_->supportsGestures());
    // A text from start() takes the place of the usual sending status.
    setStatus(text ? LocalizedText::lookedUp(*text) : sendingText());
}

QString InputSharingSession::sendingStatus() const {
    return sendingText().text();
}

LocalizedText InputSharingSession::sendingText() const {
    // Until the peer's layout has arrived there is no display to move to, so the edge is not
    // mentioned yet.
    if (capture_->remoteDisplays().isEmpty()) {
        return LocalizedText::tr("Waiting for a display on the other Mac.");
    }
    return LocalizedText::tr(
        "Move past the %@ edge of this Mac to control the other Mac, or use a screen shortcut.",
        edgeWord(capture_->edge()));
}

void InputSharingSession::switchShortcutPressed(const InputSharingTarget& target) {
    if (mode_ != Mode::sending || !connectionReadyNow() ||
        !checkPermissions({Permission::bluetooth, Permission::accessibility, Permission::inputMonitoring})) {
        return;
    }
    // Without a tap, or with one that is draining, capture is started first. The same test follows
    // again because that start may not have succeeded.
    if (!capture_->hasTap() || capture_->isStoppingAfterDrain()) {
        startForwarding();
    }
    if (capture_->hasTap() && !capture_->isStoppingAfterDrain()) {
        if (const auto text = capture_->switchTo(target)) {
            setStatus(LocalizedText::lookedUp(*text));
        }
    }
}

void InputSharingSession::pointerEntered(QPointF point) {
    if (connectionReadyNow()) {
        // The entry point travels in deltaX and deltaY as whole points: (812.6, -0.4) is sent as
        // 812 and 0. messageReceived() reads it back from the same fields.
        InputSharingMessage message = InputSharingMessage::control(InputSharingControl::takeControlAt);
        message.deltaX = wholePoint(point.x());
        message.deltaY = wholePoint(point.y());
        connection_->send(message);
    }
    if (capture_->isRunning()) {
        setStatus(LocalizedText::tr("Controlling %@. Press %@ to return to this Mac.", peerName_,
                                    capture_->returnShortcutText()));
    }
}

void InputSharingSession::sendToPeer(const InputSharingMessage& message) {
    if (connectionReadyNow()) {
        connection_->send(message);
    }
}

// Does nothing when capture is not running, so callers need not check first. The pointer is
// returned locally before the peer is told to release control.
void InputSharingSession::returnControl(const std::optional<QString>& status, std::optional<QPointF> at) {
    if (!capture_->isRunning()) {
        return;
    }
    capture_->returnToLocal(at);
    if (connectionReadyNow()) {
        connection_->send(InputSharingMessage::control(InputSharingControl::releaseControl));
    }
    if (mode_ == Mode::sending) {
        setStatus(status ? LocalizedText::lookedUp(*status) : sendingText());
    }
}

// What a message may do depends on the mode: the sending side accepts only display layouts, and
// anything else outside receiving ends the session. Messages from a connection other than the one
// in use are ignored.
void InputSharingSession::messageReceived(InputSharingConnection* connection, const InputSharingMessage& message) {
    if (connection != connection_.get()) {
        return;
    }
    const auto control = message.controlType();
    if (mode_ == Mode::sending && control == InputSharingControl::displayLayout) {
        const auto displays = displaySnapshot_.receive(message);
        // displaysChanged() sends a layout as a series of records, so nothing is applied until
        // receive() gives a result.
        if (!displays) {
            return;
        }
        // The pointer comes home before the remote frames change, since its place was worked out
        // from the old ones.
        if (displays->frames() != capture_->remoteDisplays().frames()) {
            returnControl(std::nullopt, std::nullopt);
        }
        // Noted before the list can grow, so the shortcuts are saved only when it did.
        const std::size_t shortcutsBefore = capture_->switchShortcuts().additionalDisplays.size();
        capture_->setRemoteDisplays(*displays);
        capture_->remoteDisplaySlots().update(displays->displays());
        // Keeps one place more than there are extension slots: with 2 extensions the argument is
        // 3.
        capture_->switchShortcuts().extendAdditionalDisplays(
            static_cast<int>(capture_->remoteDisplaySlots().extensions().size()) + 1);
        updateDiagramDisplays();
        if (defaults_ != nullptr && capture_->switchShortcuts().additionalDisplays.size() != shortcutsBefore) {
            capture_->switchShortcuts().save(*defaults_);
        }
        if (!capture_->isRunning()) {
            startForwarding();
        }
        return;
    }
    if (mode_ != Mode::receiving) {
        stop(LocalizedText::tr("The other Mac sent an unexpected input message."));
        return;
    }
    if (control == InputSharingControl::takeControl || control == InputSharingControl::takeControlAt) {
        // A repeated request is ignored, so receiving is not begun twice and the pointer is not
        // placed again.
        if (isReceivingInput_) {
            return;
        }
        // Asked at the moment of use, as access may have been turned off since the last check.
        if (!(eventAccess_.canPost && eventAccess_.canPost())) {
            stop(LocalizedText::tr("Accessibility access is needed to receive control."));
            return;
        }
        std::optional<QPointF> position;
        if (control == InputSharingControl::takeControlAt) {
            // A position is accepted only after the peer has asked for this Mac's layout; before
            // that the request is ignored.
            if (!sharesDisplayLayout_) {
                return;
            }
            position = QPointF(message.deltaX, message.deltaY);
        }
        receiver_->beginReceiving(position);
        isReceivingInput_ = true;
        setStatus(LocalizedText::tr("Receiving keyboard and pointer input. Disconnect to end sharing."));
        return;
    }
    if (control == InputSharingControl::releaseControl) {
        // Only receiving ends here: the mode and connection stay, and the peer can take control
        // again.
        if (isReceivingInput_) {
            isReceivingInput_ = false;
            receiver_->endReceiving();
        }
        setStatus(LocalizedText::tr("Control has returned to the other Mac. The connection is still open."));
        return;
    }
    if (control == InputSharingControl::sharesLayout) {
        // Remembered, so later display changes are sent as well as the layout that goes out now.
        sharesDisplayLayout_ = true;
        displaysChanged();
        return;
    }
    // Input that arrives before control was taken, or after it was released, is dropped.
    if (isReceivingInput_) {
        receiver_->handle(message);
    }
}

// Serves both roles: it sends the layout to a peer that asked for it, and on the sending side it
// updates the capture's picture of this Mac.
void InputSharingSession::displaysChanged() {
    receiver_->refreshDisplays();
    const SharingDisplays current = currentDisplays_ ? currentDisplays_() : SharingDisplays();
    if (sharesDisplayLayout_) {
        for (const auto& record : current.layoutMessages()) {
            // Tested for each record, because the connection may go down between two sends.
            if (!connectionReadyNow()) {
                break;
            }
            connection_->send(record);
        }
    }
    if (mode_ == Mode::sending) {
        // Compared before setLocalDisplays() replaces the old frames. Control comes back only if
        // they really differ.
        const bool differs = current.frames() != capture_->localDisplays().frames();
        capture_->setLocalDisplays(current);
        if (differs) {
            returnControl(std::nullopt, std::nullopt);
        }
    }
    updateDiagramDisplays();
}

void InputSharingSession::heartbeatTick(InputSharingConnection* connection, bool controller) {
    if (connection != connection_.get()) {
        return;
    }
    // Permissions can be withdrawn while sharing runs, so each heartbeat of the connection in use
    // checks them for its role.
    const bool granted = checkPermissions(
        controller ? std::vector{Permission::bluetooth, Permission::accessibility, Permission::inputMonitoring}
                   : std::vector{Permission::bluetooth, Permission::accessibility});
    if (granted) {
        if (capture_->hasTap()) {
            capture_->recheck();
        }
        return;
    }
    // Copied because stop() clears the list, then put back so the user sees what is missing.
    const auto missing = missingPermissions_;
    stop(LocalizedText::tr("Input sharing ended because a required permission was turned off."));
    missingPermissions_ = missing;
    Q_EMIT changed();
}

bool InputSharingSession::setShortcut(const InputSharingShortcut& shortcut, const InputSharingTarget& target) {
    // A shortcut that is refused changes nothing here and is not saved.
    if (!capture_->switchShortcuts().set(shortcut, target)) {
        return false;
    }
    if (defaults_ != nullptr) {
        capture_->switchShortcuts().save(*defaults_);
    }
    // Only a sending session that waits for the pointer has its status written again; while the
    // other Mac is being controlled, that status stays and only changed() goes out.
    if (mode_ == Mode::sending && capture_->hasTap() && !capture_->isStoppingAfterDrain() && !capture_->isRunning()) {
        setStatus(sendingText());
    } else {
        Q_EMIT changed();
    }
    return true;
}

std::vector<InputSharingShortcutRow> InputSharingSession::shortcutRows() const {
    // Left without a value outside sending, which is not the same as an empty set: that means
    // sending with no remote display.
    std::optional<std::set<int>> present;
    if (mode_ == Mode::sending) {
        present.emplace();
        for (const auto& [slot, display] : capture_->remoteDisplaySlots().displays()) {
            present->insert(slot);
        }
    }
    return capture_->switchShortcuts().rows(present);
}

void InputSharingSession::setPeerEdge(SharingEdge edge) {
    if (edge == capture_->edge()) {
        return;
    }
    // Control returns while the old edge is still set, and the last local position is dropped
    // because it belonged to that edge.
    returnControl(std::nullopt, std::nullopt);
    capture_->setEdge(edge);
    capture_->clearLastLocalPosition();
    if (defaults_ != nullptr) {
        // The edge is stored as its enumerator's number and read back by the constructor, so
        // renumbering SharingEdge would change what saved settings mean.
        defaults_->setInteger(kPeerEdgeKey, static_cast<int>(edge));
    }
    if (mode_ == Mode::sending && capture_->hasTap() && !capture_->isStoppingAfterDrain() && !capture_->isRunning()) {
        // The sending status names the edge, so it has to be written again.
        setStatus(sendingText());
    } else {
        Q_EMIT changed();
    }
}

}  // namespace brimvale
