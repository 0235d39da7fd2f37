/*
 * Translates pointer, scroll and key requests into injected events and remembers what is down.
 * Absolute and relative clicks meet in pointer(), which does the click counting, while scroll()
 * and relative moves post directly and update the last point. key() keeps a list of held keys;
 * typeText() and pressKey() post a complete down and up and leave no trace in it. releaseInput()
 * works from that shared state, and dragHorizontally() drives pointer() step by step, reading the
 * button state again after its pauses.
 */
#include "remote/host/remote_input.h"

#include "link/wire/tolm_error.h"
#include "link/wire/tolm_message.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr std::uint64_t kModifierMask = quartz_flags::kAccepted;
constexpr double kDoubleClickDistance = 6;
constexpr std::int64_t kMaxClickCount = 3;
constexpr double kMaxScroll = 500;
constexpr int kDragSteps = 8;
// Eight steps of 25 ms and the settling pause of 250 ms give a full drag 450 ms of waiting.
constexpr std::chrono::milliseconds kDragStepPause(25);
constexpr std::chrono::milliseconds kDragSettlePause(250);

std::chrono::milliseconds styleDoubleClickInterval() {
    if (const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return std::chrono::milliseconds(app->styleHints()->mouseDoubleClickInterval());
    }
    // Without a QGuiApplication there are no style hints to read.
    return std::chrono::milliseconds(400);
}

}  // namespace

RemoteInput::RemoteInput(Dependencies dependencies)
    : injector_(dependencies.injector),
      clock_(std::move(dependencies.clock)),
      inputAllowed_(std::move(dependencies.inputAllowed)),
      doubleClickInterval_(dependencies.doubleClickInterval ? std::move(dependencies.doubleClickInterval)
                                                            : std::function(styleDoubleClickInterval)) {}

// Callers pass the marker as true for an up and false for the rest; the key events in this file
// follow the same rule.
void RemoteInput::post(PointerAction action, QPointF at, std::uint64_t flags, std::int64_t clickState,
                       bool marker) {
    injector_->postPointer(
        {.action = action, .at = at, .flags = flags, .clickState = clickState, .releaseMarker = marker});
}

// Drags and ups post only while their button is held, so a stray one does nothing. Click and right
// are complete presses: they ignore the modifiers and leave the held-button state alone.
void RemoteInput::pointer(const QString& action, std::optional<std::int64_t> clickCount,
                          std::uint64_t modifiers, QPointF point) {
    const std::uint64_t flags = modifiers & kModifierMask;
    if (action == QLatin1String("move")) {
        post(PointerAction::moved, point, flags, 1, false);
    } else if (action == QLatin1String("click")) {
        const auto now = clock_.now();
        const bool quick = lastClick_ && now - *lastClick_ < doubleClickInterval_();
        const QPointF delta = point - lastClickPoint_;
        const bool near = std::hypot(delta.x(), delta.y()) < kDoubleClickDistance;
        // Both limits are exclusive: with a 500 ms interval, a click 100 ms later and 3 points
        // away makes 2, while one 6 points away or 500 ms later starts again at 1. A fourth quick
        // click stays at 3.
        clickCount_ = quick && near ? std::min(clickCount_ + 1, kMaxClickCount) : 1;
        post(PointerAction::leftDown, point, 0, clickCount_, false);
        post(PointerAction::leftUp, point, 0, clickCount_, true);
        lastClick_ = clock_.now();
        lastClickPoint_ = point;
    } else if (action == QLatin1String("right")) {
        // With the last click forgotten, the next left click counts as 1 however soon it comes.
        lastClick_.reset();
        post(PointerAction::rightDown, point, 0, 1, false);
        post(PointerAction::rightUp, point, 0, 1, true);
    } else if (action == QLatin1String("down")) {
        pressed_ = true;
        // The sender's count is held between 1 and 3, so 0 becomes 1 and 5 becomes 3. The drags
        // and the up that follow reuse it.
        clickCount_ = clickCount ? std::clamp<std::int64_t>(*clickCount, 1, kMaxClickCount) : 1;
        post(PointerAction::leftDown, point, flags, clickCount_, false);
    } else if (action == QLatin1String("drag")) {
        if (pressed_) {
            post(PointerAction::leftDragged, point, flags, clickCount_, false);
        }
    } else if (action == QLatin1String("up")) {
        if (pressed_) {
            post(PointerAction::leftUp, point, flags, clickCount_, true);
        }
        pressed_ = false;
    } else if (action == QLatin1String("rightDown")) {
        rightPressed_ = true;
        post(PointerAction::rightDown, point, flags, 1, false);
    } else if (action == QLatin1String("rightDrag")) {
        if (rightPressed_) {
            post(PointerAction::rightDragged, point, flags, 1, false);
        }
    } else if (action == QLatin1String("rightUp")) {
        if (rightPressed_) {
            post(PointerAction::rightUp, point, flags, 1, true);
        }
        rightPressed_ = false;
    }
    // Updated even when nothing was posted; releaseInput() lets go of the buttons at this point.
    lastPoint_ = point;
}

void RemoteInput::relativePointer(const TolmMessage& message, const QRectF& frame) {
    if (!inputAllowed_()) {
        return;
    }
    const std::optional<QPointF> cursor = injector_->cursorLocation();
    if (!message.phase) {
        return;
    }
    const QString& phase = *message.phase;
    if (phase == QLatin1String("reset")) {
        releaseInput();
        mouseCursor_.normalizedPoint.reset();
    } else if (phase == QLatin1String("begin")) {
        releaseInput();
        mouseCursor_.normalizedPoint.reset();
        mouseCursor_.anchoredPoint(cursor, frame);
    } else if (phase == QLatin1String("move")) {
        if (!message.dx || !message.dy || !std::isfinite(*message.dx) || !std::isfinite(*message.dy)) {
            return;
        }
        // Without a point there is no stored position to add to, so the dereference and the
        // divisions below depend on this check.
        if (!mouseCursor_.anchoredPoint(cursor, frame)) {
            return;
        }
        // The position is kept as a fraction of the frame: in one 200 wide and 100 high, a move by
        // (20, -10) adds (0.1, -0.1).
        const QPointF moved = *mouseCursor_.normalizedPoint +
                              QPointF(*message.dx / frame.width(), *message.dy / frame.height());
        mouseCursor_.normalizedPoint = moved;
        if (const auto point = mouseCursor_.anchoredPoint(std::nullopt, frame)) {
            post(PointerAction::moved, *point, 0, 1, false);
            lastPoint_ = *point;
        }
    } else if (phase == QLatin1String("click") || phase == QLatin1String("right")) {
        if (const auto point = mouseCursor_.anchoredPoint(cursor, frame)) {
            // Going through pointer() lets relative clicks share the double-click counting of
            // absolute ones.
            pointer(phase, std::nullopt, 0, *point);
        }
    } else if (phase == QLatin1String("scroll")) {
        if (const auto point = mouseCursor_.anchoredPoint(cursor, frame)) {
            scroll(*point, message.dx.value_or(0), message.dy.value_or(0));
        }
    }
}

void RemoteInput::scroll(std::optional<QPointF> at, double dx, double dy) {
    // A NaN would pass through the clamp below, and converting it to an integer is undefined, so
    // it has to be stopped here.
    if (!inputAllowed_() || !std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    if (at) {
        post(PointerAction::moved, *at, 0, 1, false);
        lastPoint_ = *at;
    }
    const auto clamped = [](double value) {
        // Fractions are cut towards zero after clamping: -12.7 gives -12 and -700.9 gives -500.
        return static_cast<std::int32_t>(std::trunc(std::clamp(value, -kMaxScroll, kMaxScroll)));
    };
    injector_->postScroll({.at = at, .vertical = clamped(dy), .horizontal = clamped(dx)});
}

// Null means the key is not held; a pointer to an empty optional means it is held without a
// process. The pointer goes stale as soon as heldKeys_ changes.
std::optional<std::int32_t>* RemoteInput::heldProcess(std::uint16_t keyCode) {
    const auto found = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                                    [&](const auto& held) { return held.first == keyCode; });
    return found == heldKeys_.end() ? nullptr : &found->second;
}

void RemoteInput::key(std::uint16_t keyCode, HardwareKeyEvent::Phase phase, std::uint64_t modifiers,
                      std::optional<std::int32_t> processID) {
    // Flag bits outside the mask drop the whole event here, where pointer() only strips them.
    if (!inputAllowed_() || keyCode > 127 || (modifiers & ~kModifierMask) != 0) {
        return;
    }
    const bool down = phase == HardwareKeyEvent::Phase::down;
    std::optional<std::int32_t>* held = heldProcess(keyCode);
    if (!down && held == nullptr) {
        return;
    }
    KeyEvent event{.virtualKey = keyCode, .down = down, .flags = modifiers};
    // A modifier pressed again while held goes out as another flags change, not as a repeat.
    if (isModifierKeyCode(keyCode)) {
        event.flagsChanged = true;
    } else if (down && held != nullptr) {
        event.autorepeat = true;
    }
    // Copied before heldKeys_ changes below. A key that went down for process 7 sends its repeats
    // and its up to 7, even when they name 9.
    const std::optional<std::int32_t> target = held != nullptr ? *held : processID;
    event.processID = target;
    if (down) {
        if (held == nullptr) {
            heldKeys_.emplace_back(keyCode, target);
        }
    } else {
        std::erase_if(heldKeys_, [&](const auto& entry) { return entry.first == keyCode; });
        event.releaseMarker = true;
    }
    injector_->postKey(event);
}

void RemoteInput::typeText(const QString& text, std::optional<std::int32_t> processID) {
    injector_->postKey({.virtualKey = 0, .down = true, .text = text, .processID = processID});
    injector_->postKey(
        {.virtualKey = 0, .down = false, .releaseMarker = true, .text = text, .processID = processID});
}

void RemoteInput::pressKey(std::uint16_t keyCode, std::uint64_t modifiers,
                           std::optional<std::int32_t> processID) {
    injector_->postKey({.virtualKey = keyCode, .down = true, .flags = modifiers, .processID = processID});
    injector_->postKey({.virtualKey = keyCode,
                        .down = false,
                        .flags = modifiers,
                        .releaseMarker = true,
                        .processID = processID});
}

// Does not ask whether input is allowed, so what is down can be let go after permission ends.
// Buttons go first, then the keys in the order they went down.
void RemoteInput::releaseInput() {
    if (pressed_) {
        post(PointerAction::leftUp, lastPoint_, 0, 1, true);
    }
    if (rightPressed_) {
        post(PointerAction::rightUp, lastPoint_, 0, 1, true);
    }
    pressed_ = false;
    rightPressed_ = false;
    // Emptied before the ups go out, so a second call finds nothing to release.
    const auto held = std::exchange(heldKeys_, {});
    for (const auto& [keyCode, process] : held) {
        injector_->postKey({.virtualKey = keyCode,
                            .down = false,
                            .flagsChanged = isModifierKeyCode(keyCode),
                            .flags = 0,
                            .releaseMarker = true,
                            .processID = process});
    }
}

QCoro::Task<> RemoteInput::dragHorizontally(double fromX, double y, double toX, std::function<void()> guard,
                                            std::function<bool()> isFrontmost, CancellationToken cancel) {
    const auto check = [&] {
        cancel.throwIfCancelled();
        guard();
        if (!isFrontmost()) {
            throw TolmError(
                QStringLiteral("ChatGPT lost focus. Keep ChatGPT in the foreground and retry App Split."));
        }
    };
    // Runs before the button goes down, so a failure here leaves nothing to let go of.
    check();
    if (!inputAllowed_()) {
        throw TolmError(QStringLiteral(
            "Enable Accessibility permission on the Mac to move windows and send remote input."));
    }
    std::exception_ptr failure;
    try {
        pointer(QStringLiteral("down"), std::nullopt, 0, QPointF(fromX, y));
        for (int step = 1; step <= kDragSteps; ++step) {
            check();
            if (!pressed_) {
                throw CancellationError();  // something let go of the button meanwhile
            }
            // From 100 to 180 the steps land on 110, 120 and so on, with step 8 on the target.
            pointer(QStringLiteral("drag"), std::nullopt, 0,
                    QPointF(fromX + (toX - fromX) * step / static_cast<double>(kDragSteps), y));
            // Other code can run while this waits, which is why pressed_ is read again after the
            // pauses.
            co_await clock_.sleep(kDragStepPause, cancel);
        }
        co_await clock_.sleep(kDragSettlePause, cancel);
        if (pressed_) {
            pointer(QStringLiteral("up"), std::nullopt, 0, lastPoint_);
        }
    } catch (...) {
        // Kept until the button is up, then thrown on to the caller. If something else already let
        // go, no second up is posted.
        failure = std::current_exception();
    }
    if (failure) {
        if (pressed_) {
            pointer(QStringLiteral("up"), std::nullopt, 0, lastPoint_);
        }
        std::rethrow_exception(failure);
    }
}

}  // namespace brimvale
