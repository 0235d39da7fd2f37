/*
 * Decides for each local input event whether it stays on this desktop or goes to the other
 * computer. The tap calls handle(), which returns true to let the event through and false to
 * swallow it. Forwarding begins in crossEdge() or switchTo(), both by way of enterForwarding(),
 * and ends in returnToLocal(); handle() and its helpers only ask for the end through onReturn.
 * Callbacks may change the state while a method is still running, which is why isRunning_ is
 * tested again after some of them. After stop() the tap can stay for a while, until the keys it
 * swallowed are released.
 */
#include "sharing/input/capture/event_tap_input_sharing_capture.h"

#include "foundation/localization/localizer.h"

#include <cmath>
#include <limits>
#include <utility>

namespace brimvale {

namespace {

using Type = InputSharingMessage::EventType;

// The drain looks at the keys every tenth of a second and needs half a second without a swallowed
// key held before it gives up waiting.
constexpr double kDrainTickSeconds = 0.1;
constexpr double kDrainGraceSeconds = 0.5;
// Shift, control, option, command and the secondary function key.
constexpr std::uint64_t kMoveBlockingFlags = 0x9E0000;

bool isMotion(std::uint32_t type) {
    return type == Type::mouseMoved || type == Type::leftMouseDragged || type == Type::rightMouseDragged ||
           type == Type::otherMouseDragged;
}

// Cuts toward zero and keeps the result in range, as casting a double that doesn't fit is
// undefined: 12.9 gives 12, -3.7 gives -3 and 3e9 gives 2147483647. The comparisons are negated so
// that NaN, which fails every comparison, takes the first return.
std::int32_t truncated(double value) {
    if (!(value > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (!(value < std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace

// The tap and the cursor are borrowed: both must be there and must outlive this object, whose
// destructor still uses them. The lambdas hold this, so the object has to stay at its address.
EventTapInputSharingCapture::EventTapInputSharingCapture(Dependencies dependencies)
    : dependencies_(std::move(dependencies)), tap_(dependencies_.tap), cursor_(dependencies_.cursor) {
    input_.keyIsDown = [this](std::uint16_t code) { return tap_->keyIsDown(code); };
    input_.buttonIsDown = [this](std::uint32_t button) { return tap_->buttonIsDown(button); };
    // The event comes by reference because handle() writes corrected deltas back into it.
    tap_->onEvent = [this](SharingTapEvent& event) { return handle(event); };
    tap_->onDisabled = [this] { tapDisabled(); };
    if (!dependencies_.uptime) {
        dependencies_.uptime = [] { return 0.0; };
    }
}

EventTapInputSharingCapture::~EventTapInputSharingCapture() {
    if (isRunning_) {
        // Never leave the pointer hidden and the desktop without its input.
        returnToLocal(std::nullopt);
    }
    removeTap();
    // The tap outlives this object, so it must not keep callbacks that point here.
    tap_->onEvent = nullptr;
    tap_->onDisabled = nullptr;
}

QString EventTapInputSharingCapture::permissionText() {
    return Localizer::tr("Allow Brimvale in Input Monitoring and Accessibility, then try again.");
}

QString EventTapInputSharingCapture::pausedText() {
    return Localizer::tr("Control returned to this Mac because macOS paused input capture.");
}

// Returns nothing on success, or the text to show when the tap can't be installed. A call during a
// drain calls the drain off and goes on with the tap that is still installed.
std::optional<QString> EventTapInputSharingCapture::start(bool includesGestures) {
    // This desktop has no gesture events; the argument only matters where it does.
    static_cast<void>(includesGestures);
    // Has to come first: with the flag left set, the next drainCheck() could remove the tap that
    // is being started.
    stopAfterDrain_ = false;
    stopDrainTimer();
    if (tap_->isInstalled()) {
        if (!tap_->secureInput()) {
            tap_->setEnabled(true);
        }
        if (!isRunning_ && tap_->isEnabled()) {
            reportPointerDisplay(cursor_->position());
        }
        return std::nullopt;
    }
    // No tap is installed at this point; the call clears the scroll sequence and last position of
    // an earlier run.
    removeTap();
    if (!tap_->install()) {
        return permissionText();
    }
    // Cursor, key state and position are brought up to date before the tap is enabled, so the
    // first event is compared with the present and not with an earlier run.
    cursor_->resetMotion();
    input_.resync();
    lastLocalPosition_ = cursor_->position();
    reportPointerDisplay(lastLocalPosition_);
    tap_->setEnabled(true);
    return std::nullopt;
}

void EventTapInputSharingCapture::stopDrainTimer() {
    if (drainTimer_ != nullptr) {
        // The drain's own tick may be what ends it.
        drainTimer_->stop();
        // The call can come from the timer's own signal, through drainTick() and removeTap().
        // Deletion therefore waits for the event loop, while the cleared pointer already lets
        // stop() make a new timer.
        drainTimer_->deleteLater();
        drainTimer_ = nullptr;
    }
}

// Also works with no tap installed. It leaves isRunning_ alone, so forwarding has to be ended
// before.
void EventTapInputSharingCapture::removeTap() {
    if (tap_->isInstalled()) {
        tap_->setSwallowing(false);
        tap_->remove();
    }
    scroll_ = SharingScrollSequence();
    stopDrainTimer();
    lastLocalPosition_.reset();
}

// Gives control back first, while the local displays needed to place the pointer are still known,
// and then clears both layouts. The tap goes at once if nothing is being swallowed. Otherwise it
// stays until the releases are in: without it, a local program would get the release of a key
// whose press it never saw.
void EventTapInputSharingCapture::stop() {
    returnToLocal(std::nullopt);
    setRemoteDisplays(SharingDisplays());
    setLocalDisplays(SharingDisplays());
    lastLocalPosition_.reset();
    reportPointerDisplay(std::nullopt);
    stopAfterDrain_ = true;
    drainCheck();
    // The timer check keeps a second stop() during a drain from starting another timer.
    if (tap_->isInstalled() && drainTimer_ == nullptr) {
        drainIdleSince_.reset();
        drainTimer_ = new QTimer();
        drainTimer_->setInterval(static_cast<int>(kDrainTickSeconds * 1000));
        QObject::connect(drainTimer_, &QTimer::timeout, [this] { drainTick(); });
        drainTimer_->start();
    }
}

// Brings this object in line with the tap's present state. Under secure input it only asks for the
// return of control and leaves the tap and key state as they are.
void EventTapInputSharingCapture::recheck() {
    const bool secure = tap_->secureInput();
    // Kept from before the tap is enabled again below, so an interruption is reported even when
    // this same call ends it.
    const bool active = tap_->isInstalled() && tap_->isEnabled();
    if (isRunning_ && (!active || secure) && onReturn) {
        onReturn(pausedText(), std::nullopt);
    }
    if (!active) {
        lastLocalPosition_.reset();
        reportPointerDisplay(std::nullopt);
    }
    if (!secure) {
        input_.refreshObserved();
        if (tap_->isInstalled() && !tap_->isEnabled()) {
            tap_->setEnabled(true);
        }
        drainCheck();
        // Asks the tap again instead of using active: it may have been enabled just above, or
        // removed by drainCheck().
        if (!stopAfterDrain_ && !isRunning_ && tap_->isInstalled() && tap_->isEnabled()) {
            reportPointerDisplay(cursor_->position());
        }
    }
}

void EventTapInputSharingCapture::setRecordingShortcut(bool recording) {
    isRecordingShortcut_ = recording;
    if (!recording) {
        recordingPresses_.clear();
    }
}

// Claims a press seen while recording, so that the rest of that key's events is swallowed. The
// timestamp must be that of the latest press: after presses at 100 and 250, a call with 100
// returns false. It has to come before recording is switched off, which forgets the presses.
bool EventTapInputSharingCapture::consumeRecordedPress(std::uint16_t keyCode, std::uint64_t timestamp) {
    const auto found = recordingPresses_.find(keyCode);
    if (found == recordingPresses_.end() || found->second != timestamp) {
        return false;
    }
    input_.suppressed.keys.insert(keyCode);
    return true;
}

void EventTapInputSharingCapture::tapDisabled() {
    if (isRunning_ && onReturn) {
        onReturn(pausedText(), std::nullopt);
    }
    // Without a last position, the first move after the interruption can't count as pushing
    // against an edge.
    lastLocalPosition_.reset();
    reportPointerDisplay(std::nullopt);
}

std::set<int> EventTapInputSharingCapture::presentSlots() const {
    std::set<int> slots;
    for (const auto& [slot, display] : remoteDisplaySlots_.displays()) {
        slots.insert(slot);
    }
    return slots;
}

// The order of the branches is the rule here: swallowed keys come first, then the return keys,
// switching shortcuts, events that belong to the local desktop, scrolling, and last whatever is
// left, to be forwarded. An earlier branch hides an event from the later ones, so moving one
// changes who receives it.
bool EventTapInputSharingCapture::handle(SharingTapEvent& event) {
    InputEventFields& fields = event.fields;
    const std::uint32_t type = fields.type;
    // Deltas that don't come from the device are worked out again by the cursor. The fields get
    // them rounded, 2.6 as 3, because the edge test and the messages read the fields.
    if (isMotion(type) && !event.deviceDelta) {
        const QPointF delta = cursor_->correctedDelta({event.location, event.deltaX, event.deltaY, event.timestamp});
        event.deltaX = delta.x();
        event.deltaY = delta.y();
        fields.deltaX = std::lround(event.deltaX);
        fields.deltaY = std::lround(event.deltaY);
    }
    const auto code = SharingInputState::keyCodeOf(fields);
    if (type == Type::keyDown && isRecordingShortcut_ && fields.autorepeat == 0) {
        recordingPresses_[code] = event.timestamp;
    } else if (type == Type::keyUp && isRecordingShortcut_) {
        recordingPresses_.erase(code);
    }
    // Recorded before any decision, so moveAllowed() also knows of keys that are swallowed or
    // forwarded.
    input_.observed.record(fields);

    std::optional<InputSharingTarget> matched;
    bool escape = false;
    if (type == Type::keyDown) {
        // Repeats are left out, or holding the shortcut down would switch again and again.
        if (!stopAfterDrain_ && !isRecordingShortcut_ && fields.autorepeat == 0) {
            matched = shortcuts_.match(fields, presentSlots());
        }
        // Works even while a shortcut is being recorded, so there is a way back by keyboard. More
        // modifiers than the required ones do no harm.
        escape = isRunning_ && code == kEscape && (fields.flags & kReturnFlags) == kReturnFlags;
    }

    bool pass = true;
    if (input_.checkSuppressed(fields)) {
        pass = false;
    } else if (escape) {
        input_.suppressed.keys.insert(kEscape);
        // The list is emptied before onReturn runs, so these presses can't be sent by anything
        // that follows from the callback.
        for (const InputSharingMessage& held : std::exchange(heldModifiers_, {})) {
            withheldModifiers_.insert(static_cast<std::uint16_t>(held.code));
        }
        if (onReturn) {
            onReturn(std::nullopt, std::nullopt);
        }
        pass = false;
    } else if (matched) {
        input_.suppressed.keys.insert(code);
        // The shortcut's modifiers were never sent: their releases are not either.
        for (const InputSharingMessage& held : std::exchange(heldModifiers_, {})) {
            withheldModifiers_.insert(static_cast<std::uint16_t>(held.code));
        }
        if (onSwitchShortcut) {
            onSwitchShortcut(*matched);
        }
        pass = false;
    } else if (isRunning_ && input_.checkLocalAtEntry(fields)) {
        pass = true;
    } else if (type == Type::scrollWheel) {
        const InputSharingMessage message = InputSharingMessage::fromEvent(fields);
        // A scroll event that the sequence refuses is swallowed on either side, so the tail of a
        // scroll that was cut off doesn't go on elsewhere.
        if (!scroll_.accept(message)) {
            pass = false;
        } else if (!isRunning_) {
            // Kept for endLocalScroll(), which posts the closing event where the user last
            // scrolled.
            localScrollPosition_ = event.location;
        } else {
            sendHeldModifiers();
            if (send) {
                send(message);
            }
            pass = false;
        }
    } else if (!isRunning_) {
        // Only plain moves can cross; a drag stays on this desktop. The move that crosses is
        // swallowed, since it already counts for the other side.
        if (type == Type::mouseMoved && crossEdge(event)) {
            pass = false;
        } else if (isMotion(type) && !stopAfterDrain_) {
            reportPointerDisplay(event.location);
        }
    } else if (type == Type::flagsChanged && holdsBack(fields)) {
        // Its press waits for the next key: part of a shortcut of ours, or sent before that key.
        input_.forwarded.record(fields);
        heldModifiers_.push_back(InputSharingMessage::fromEvent(fields));
        // The release of a modifier whose press was withheld. Erasing the code uses the entry up,
        // so the next press of that key is treated afresh.
        pass = false;
    } else if (type == Type::flagsChanged && withheldModifiers_.erase(code) > 0) {
        input_.forwarded.record(fields);
        pass = false;
    } else {
        InputSharingMessage message = InputSharingMessage::fromEvent(fields);
        bool handled = false;
        // Any event but motion shows that the held modifiers were no shortcut, so they go out
        // ahead of it. Ctrl tapped alone is sent as its press and then its release, both at the
        // moment of release. Motion leaves them held, so moving the mouse doesn't spoil a shortcut
        // half typed.
        if (!isMotion(type)) {
            sendHeldModifiers();
        }
        if (isMotion(type)) {
            if (!cursor_->detached() && cursorPosition_) {
                // The pointer could not be held still: put it back where it waits.
                cursor_->warp(*cursorPosition_);
                cursor_->reattach();
            }
            handled = forwardMotion(message, type, fields);
        }
        // forwardMotion() sends the message itself when it knows the remote position; otherwise it
        // goes out here unchanged.
        if (!handled) {
            input_.forwarded.record(fields);
            if (send) {
                send(message);
            }
        }
        pass = false;
    }
    // This event may have been the last release awaited. The tap can be removed here, so the
    // decision is made before.
    drainCheck();
    return pass;
}

// True for a modifier press that could still become the return keys or a switching shortcut. Ctrl
// alone is held back, as nothing outside Ctrl+Alt is down. With Shift added, it is held only if
// some shortcut for the present displays can begin that way.
bool EventTapInputSharingCapture::holdsBack(const InputEventFields& fields) const {
    const SharingModifierKey* modifier = sharingModifierKey(SharingInputState::keyCodeOf(fields));
    if (modifier == nullptr || (fields.flags & modifier->deviceBit) == 0) {
        return false;  // not a modifier's press
    }
    // Ctrl+Alt+Esc's modifiers, or those of a switching shortcut.
    const std::uint64_t held = fields.flags & InputSharingShortcut::kModifierMask;
    return (held != 0 && (held & ~kReturnFlags) == 0) || shortcuts_.mayBegin(fields.flags, presentSlots());
}

// Sends in the order of pressing. The list is swapped out first, so a call made from within send
// finds it empty.
void EventTapInputSharingCapture::sendHeldModifiers() {
    for (const InputSharingMessage& held : std::exchange(heldModifiers_, {})) {
        if (send) {
            send(held);
        }
    }
}

// The shared condition for crossing an edge in either direction: nothing held down, no blocking
// modifier, no secure input, no recording and no stop under way.
bool EventTapInputSharingCapture::moveAllowed(const InputEventFields& event) {
    if (stopAfterDrain_ || isRecordingShortcut_ || tap_->secureInput()) {
        return false;
    }
    input_.refreshObserved();
    return input_.observed.isEmpty() && (event.flags & kMoveBlockingFlags) == 0;
}

// Crossing takes a push against the edge, not just arriving there. The last two positions must
// both lie on the edge, less than 0.5 apart in the pushing direction. With a right edge at x 1919,
// going from 1900 to 1919 doesn't cross; a further move with a delta of 7 tries for 1926 and may.
bool EventTapInputSharingCapture::crossEdge(const SharingTapEvent& event) {
    const QPointF p = localDisplays_.clamp(event.location);
    const std::optional<QPointF> previous = lastLocalPosition_;
    // Stored before the first return, so the next move always has this one to compare with.
    lastLocalPosition_ = p;
    if (!previous || remoteDisplays_.isEmpty()) {
        return false;
    }
    const bool horizontal = isHorizontalMoving(edge_);
    if (!localDisplays_.isOnEdge(edge_, *previous) || !localDisplays_.isOnEdge(edge_, p)) {
        return false;
    }
    const double moved = horizontal ? std::abs(previous->x() - p.x()) : std::abs(previous->y() - p.y());
    if (!(moved < 0.5)) {
        return false;
    }
    const QPointF attempted = horizontal ? p + QPointF(static_cast<double>(event.fields.deltaX), 0)
                                         : p + QPointF(0, static_cast<double>(event.fields.deltaY));
    const auto crossing = localDisplays_.crossing(edge_, p, attempted, localDisplays_.bounds());
    if (!crossing || !moveAllowed(event.fields)) {
        return false;
    }
    // The pointer leaves through one edge and comes in through the opposite edge of the other
    // computer's main display. Nothing has changed yet, so without an entry point it simply stays
    // here.
    const auto entry = remoteMainDisplay_.entryPoint(oppositeEdge(edge_), crossing->fraction, crossing->remainder);
    if (!entry) {
        return false;
    }
    // Closes the local scroll while forwarding is still off, so its end goes to the program that
    // got its beginning.
    endLocalScroll();
    // No remainder here: the local pointer waits on the edge itself, at the height or width where
    // it left.
    const auto wait = localDisplays_.entryPoint(edge_, crossing->fraction, QPointF());
    enterForwarding(wait);
    remoteCursor_ = entry;
    if (onEnter) {
        onEnter(*entry);
    }
    reportPointerDisplay(*entry);
    return true;
}

// Moves the remote position along and sends it. Returns false only when there is no remote
// position, and then has sent nothing.
bool EventTapInputSharingCapture::forwardMotion(InputSharingMessage& message, std::uint32_t type,
                                                const InputEventFields& event) {
    if (!remoteCursor_) {
        return false;
    }
    const QPointF from = *remoteCursor_;
    const bool onMain = SharingDisplays::contains(remoteMainDisplay_.bounds(), from);
    // On the main display the way back is its own edge, even where another display lies beyond it.
    // From the other displays it is the edge of the whole layout.
    const SharingDisplays& against = onMain ? remoteMainDisplay_ : remoteDisplays_;
    const QPointF target = from + QPointF(message.deltaX, message.deltaY);
    const auto crossing = against.crossing(oppositeEdge(edge_), from, target, against.bounds());
    // A drag, or a move with keys held, doesn't return; its target is clamped to the remote
    // displays instead.
    const bool counted = crossing && type == Type::mouseMoved && moveAllowed(event);
    const QPointF next = counted ? crossing->point : remoteDisplays_.clamp(target);
    remoteCursor_ = next;
    // These two fields carry the absolute position, not a difference: from 100, 50 with a delta of
    // -4, 3 they hold 96 and 53.
    message.pointDeltaX = truncated(next.x());
    message.pointDeltaY = truncated(next.y());
    // Sent before onReturn, so the last position still goes out while forwarding is on.
    if (send) {
        send(message);
    }
    if (counted) {
        const auto back = localDisplays_.entryPoint(edge_, crossing->fraction, crossing->remainder);
        if (back && onReturn) {
            onReturn(std::nullopt, back);
        }
    }
    // onReturn may have ended forwarding, and the remote position must not then be looked up among
    // the local displays.
    if (isRunning_) {
        reportPointerDisplay(QPointF(truncated(next.x()), truncated(next.y())));
    }
    return true;
}

// Goes straight to the centre of a display, here or on the other computer. Returns nothing on
// success, otherwise the text that tells why it can't be done. Unlike crossEdge(), it also works
// with keys held, as the shortcut's own are.
std::optional<QString> EventTapInputSharingCapture::switchTo(const InputSharingTarget& target) {
    if (tap_->secureInput()) {
        return Localizer::tr(
            "Close the local password field or turn off Secure Keyboard Entry, then try the shortcut again.");
    }
    const auto home = localDisplays_.mainCenter();
    if (!home) {
        return Localizer::tr("Waiting for this Mac’s display layout.");
    }
    if (target.controller) {
        if (isRunning_) {
            if (onReturn) {
                onReturn(std::nullopt, home);
            }
        } else {
            cursor_->warp(*home);
            cursor_->unpark();
            lastLocalPosition_ = home;
            reportPointerDisplay(home);
        }
        return std::nullopt;
    }
    const auto centers = remoteDisplaySlots_.centers();
    const auto found = centers.find(target.slot);
    if (found == centers.end()) {
        return Localizer::tr("The selected display is unavailable on the other Mac.");
    }
    const QPointF center = found->second;
    // Already forwarding: only the remote pointer moves, by a made-up motion event. With a button
    // down it is sent as a drag, so a drag under way isn't broken off.
    if (isRunning_) {
        InputEventFields fields;
        fields.type = Type::mouseMoved;
        if (!input_.forwarded.buttons.empty()) {
            const std::uint32_t button = *input_.forwarded.buttons.begin();
            fields.buttonNumber = button;
            fields.type = button == 0 ? Type::leftMouseDragged
                                      : (button == 1 ? Type::rightMouseDragged : Type::otherMouseDragged);
        }
        fields.flags = tap_->currentFlags();
        input_.checkSuppressed(fields);
        input_.checkLocalAtEntry(fields);
        // With no known position the delta is zero. From 200, 300 to a centre of 960, 540 it is
        // 760, 240.
        const QPointF from = remoteCursor_.value_or(center);
        fields.deltaX = static_cast<std::int64_t>(center.x() - from.x());
        fields.deltaY = static_cast<std::int64_t>(center.y() - from.y());
        InputSharingMessage message = InputSharingMessage::fromEvent(fields);
        message.pointDeltaX = truncated(center.x());
        message.pointDeltaY = truncated(center.y());
        remoteCursor_ = center;
        if (send) {
            send(message);
        }
    } else {
        endLocalScroll();
        // The local pointer waits at the main display's centre, so a return without a position of
        // its own ends there.
        enterForwarding(home);
        remoteCursor_ = center;
        if (onEnter) {
            onEnter(center);
        }
    }
    if (isRunning_) {
        reportPointerDisplay(remoteCursor_);
    }
    return std::nullopt;
}

// The callers set remoteCursor_ right after this. The waiting place serves twice: handle() puts a
// pointer that slips back there, and returnToLocal() falls back on it.
void EventTapInputSharingCapture::enterForwarding(std::optional<QPointF> wait) {
    cursorPosition_ = wait;
    input_.beginForwarding();
    cursor_->park();
    tap_->setSwallowing(true);
    isRunning_ = true;
}

// Does nothing unless forwarding is on, so stop() and the destructor may call it at any time. The
// pointer goes to the given point, else to where it waited; with neither it isn't moved.
void EventTapInputSharingCapture::returnToLocal(std::optional<QPointF> at) {
    if (!isRunning_) {
        return;
    }
    const auto end = scroll_.finish();
    input_.endForwarding();
    // Cleared before the report below, which would otherwise look the local position up among the
    // remote displays.
    isRunning_ = false;
    // What was held back never reaches the other computer, nor the releases of what it kept.
    heldModifiers_.clear();
    withheldModifiers_.clear();
    remoteCursor_.reset();
    tap_->setSwallowing(false);
    std::optional<QPointF> q = at ? at : cursorPosition_;
    if (q) {
        q = localDisplays_.clamp(*q);
        cursor_->warp(*q);
    }
    cursor_->unpark();
    lastLocalPosition_ = q;
    cursorPosition_.reset();
    reportPointerDisplay(q);
    // The end of a scroll begun on the other computer is sent last, once input is local again.
    if (end && send) {
        send(*end);
    }
}

void EventTapInputSharingCapture::endLocalScroll() {
    // finish() closes the local gesture and discards the rest of its momentum.
    const auto closing = scroll_.finish();
    if (closing && dependencies_.postLocalScroll) {
        dependencies_.postLocalScroll(*closing, localScrollPosition_);
    }
}

// Reports changes only: the same display twice in a row is told once, and a point on no display
// counts as none. The new value is stored before the callback, so a nested call compares with it.
void EventTapInputSharingCapture::reportPointerDisplay(std::optional<QPointF> point) {
    std::optional<InputSharingPointerDisplay> next;
    if (point) {
        if (isRunning_) {
            if (const auto slot = remoteDisplaySlots_.slot(*point)) {
                next = InputSharingPointerDisplay{true, *slot};
            }
        } else if (const auto index = localDisplays_.index(*point)) {
            next = InputSharingPointerDisplay{false, *index};
        }
    }
    if (next == pointerDisplay_) {
        return;
    }
    pointerDisplay_ = next;
    if (onPointerDisplayChange) {
        onPointerDisplayChange(next);
    }
}

void EventTapInputSharingCapture::setLocalDisplays(const SharingDisplays& displays) {
    const bool changed = displays.frames() != localDisplays_.frames();
    localDisplays_ = displays;
    // An unchanged layout keeps the last position; dropping it would cost a pointer at the edge
    // one move before it can cross.
    if (!changed) {
        return;
    }
    lastLocalPosition_.reset();
    if (tap_->isInstalled() && !stopAfterDrain_ && !isRunning_ && tap_->isEnabled()) {
        reportPointerDisplay(cursor_->position());
    }
}

// The first display counts as the main one, where crossings come in. The slots are updated before
// the shortcuts, whose number follows from them: two extensions give 3.
void EventTapInputSharingCapture::setRemoteDisplays(const SharingDisplays& displays) {
    remoteDisplays_ = displays;
    remoteMainDisplay_ = displays.isEmpty() ? SharingDisplays() : SharingDisplays({displays.displays().front()});
    remoteDisplaySlots_.update(displays.displays());
    shortcuts_.extendAdditionalDisplays(static_cast<int>(remoteDisplaySlots_.extensions().size()) + 1);
}

// Ends the drain as soon as no swallowed key and no scroll tail is left. Without a pending stop it
// does nothing, so it can be called after each event.
void EventTapInputSharingCapture::drainCheck() {
    if (stopAfterDrain_ && input_.suppressed.isEmpty() && !scroll_.isDiscardingTail()) {
        removeTap();
    }
}

// Covers releases the tap didn't see, by asking whether the swallowed keys are really down. They
// must be up for half a second on end: first found up at 10.0, the tap goes at 10.5. A key down or
// secure input in between starts the count again.
void EventTapInputSharingCapture::drainTick() {
    if (!stopAfterDrain_) {
        return;
    }
    if (!tap_->secureInput()) {
        if (tap_->isInstalled() && !tap_->isEnabled()) {
            tap_->setEnabled(true);
        }
        if (!input_.anySuppressedDown()) {
            const double now = dependencies_.uptime();
            if (!drainIdleSince_) {
                drainIdleSince_ = now;
            } else if (now - *drainIdleSince_ >= kDrainGraceSeconds) {
                // The missed releases won't come any more, so the waiting lists are emptied along
                // with the tap.
                input_.suppressed = SharingInputState::Downs();
                scroll_ = SharingScrollSequence();
                removeTap();
            }
            return;
        }
    }
    drainIdleSince_.reset();
}

}  // namespace brimvale
