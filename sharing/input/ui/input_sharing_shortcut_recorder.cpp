/*
 * Turns a key press in one window into a switching shortcut and hands it to the session. record
 * sets the target, tells the capture that recording is on and puts an event filter on the
 * application; handleKeyEvent then judges presses until one is stored or Esc cancels. Pressed keys
 * are remembered so that their later events can be swallowed as well. The filter can therefore
 * outlive the recording, and removeFilterIfIdle takes it away once neither a target nor a
 * remembered key is left.
 */
#include "sharing/input/ui/input_sharing_shortcut_recorder.h"

#include "foundation/localization/localizer.h"
#include "platform/input/local_key_codes.h"
#include "sharing/input/session/input_sharing_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <array>

namespace brimvale {

namespace {

constexpr std::uint16_t kEscape = 53;

// Names of keys without a character, by this desktop's words.
const std::array<std::pair<std::uint16_t, const char*>, 34> kKeyNames = {{
    {49, "Space"},  {36, "Enter"},  {48, "Tab"},    {51, "Backspace"}, {117, "Delete"}, {53, "Esc"},
    {116, "PgUp"},  {121, "PgDown"}, {115, "Home"},  {119, "End"},      {123, "Left"},   {124, "Right"},
    {125, "Down"},  {126, "Up"},    {122, "F1"},    {120, "F2"},       {99, "F3"},      {118, "F4"},
    {96, "F5"},     {97, "F6"},     {98, "F7"},     {100, "F8"},       {101, "F9"},     {109, "F10"},
    {103, "F11"},   {111, "F12"},   {105, "F13"},   {107, "F14"},      {113, "F15"},    {106, "F16"},
    {64, "F17"},    {79, "F18"},    {80, "F19"},    {90, "F20"},
}};

// Seconds since the first call, so a value has meaning only in comparison with another one from
// here.
double uptimeSeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The wire's modifier flags of a key event: this desktop's Ctrl is the wire's command, Super its
// control.
std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= InputSharingShortcut::kShift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= InputSharingShortcut::kCommand;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= InputSharingShortcut::kOption;
    }
    if (modifiers & Qt::MetaModifier) {
        flags |= InputSharingShortcut::kControl;
    }
    return flags;
}

}  // namespace

InputSharingShortcutRecorder::InputSharingShortcutRecorder(const LocalKeyCodes* keyCodes, QObject* parent)
    : QObject(parent), keyCodes_(keyCodes) {}

InputSharingShortcutRecorder::~InputSharingShortcutRecorder() {
    if (filtering_) {
        qApp->removeEventFilter(this);
    }
    // session_ is a QPointer, so a session destroyed earlier reads as null and is skipped.
    if (target_ && session_ && session_->capture().isRecordingShortcut()) {
        session_->capture().setRecordingShortcut(false);
        Q_EMIT recordingChanged(false);
    }
}

std::optional<std::uint16_t> InputSharingShortcutRecorder::virtualKey(const QKeyEvent& event) const {
    // Without key codes a press has no code, and handleKeyEvent lets it through.
    if (keyCodes_ == nullptr) {
        return std::nullopt;
    }
    return keyCodes_->virtualKey(event.nativeScanCode());
}

std::optional<InputSharingShortcut> InputSharingShortcutRecorder::shortcutFor(const QKeyEvent& event) const {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) {
        return std::nullopt;
    }
    const auto code = virtualKey(event);
    if (!code) {
        return std::nullopt;
    }
    // Ctrl+Shift+K becomes kCommand | kShift with the name "K"; F5 has code 96 and takes its name
    // from the table.
    InputSharingShortcut shortcut;
    shortcut.keyCode = *code;
    shortcut.flags = flagsOf(event.modifiers()) & InputSharingShortcut::kModifierMask;
    const auto named = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                    [&](const auto& entry) { return entry.first == *code; });
    if (named != kKeyNames.end()) {
        shortcut.keyName = QString::fromLatin1(named->second);
    } else {
        // The key's own character, whatever modifiers are held.
        shortcut.keyName = QKeySequence(event.key()).toString(QKeySequence::PortableText).toUpper();
    }
    if (!shortcut.isAllowed()) {
        return std::nullopt;
    }
    return shortcut;
}

void InputSharingShortcutRecorder::record(const InputSharingTarget& target, InputSharingSession& session,
                                          QWidget* window) {
    if (target_) {
        // A copy, because stopRecording clears target_. The same target ends here, while a
        // different one goes on to a new recording.
        const InputSharingTarget current = *target_;
        stopRecording();
        if (current == target) {
            return;
        }
    }
    if (window == nullptr) {
        return;
    }
    session_ = &session;
    // The top-level window is kept, since handleKeyEvent compares it with the top-level window of
    // the widget that gets the key.
    window_ = window->window();
    // The filter may still be in place from an earlier recording whose key has not been released.
    if (!filtering_) {
        // Every key event of the application passes here first; only the window's are taken.
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    target_ = target;
    prompt_ = Localizer::tr("Press shortcut… Esc to cancel");
    if (!session.capture().isRecordingShortcut()) {
        session.capture().setRecordingShortcut(true);
        Q_EMIT recordingChanged(true);
    }
    Q_EMIT changed();
}

void InputSharingShortcutRecorder::stopRecording() {
    if (!target_) {
        return;
    }
    // Cleared first, so that listeners to the signals see no target and removeFilterIfIdle isn't
    // held back by it.
    target_.reset();
    if (session_ && session_->capture().isRecordingShortcut()) {
        session_->capture().setRecordingShortcut(false);
        Q_EMIT recordingChanged(false);
    }
    removeFilterIfIdle();
    Q_EMIT changed();
}

void InputSharingShortcutRecorder::removeFilterIfIdle() {
    // A remembered key keeps the filter after recording ends; without it, the release of the key
    // just recorded would reach the window.
    if (!target_ && recordedKeys_.through.empty() && filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
}

bool InputSharingShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    return handleKeyEvent(watched, *static_cast<QKeyEvent*>(event));
}

bool InputSharingShortcutRecorder::handleKeyEvent(QObject* watched, QKeyEvent& event) {
    const double now = uptimeSeconds();
    // Infinity is never less than now, so entries with kUntilRelease stay until a release or a
    // fresh press erases them.
    std::erase_if(recordedKeys_.through, [now](const auto& entry) { return entry.second < now; });
    const auto code = virtualKey(event);
    if (code) {
        if (const auto remembered = recordedKeys_.through.find(*code); remembered != recordedKeys_.through.end()) {
            // For a remembered key, a repeat is swallowed and the entry stays, and a release is
            // swallowed and the entry goes. A fresh press drops the old entry and is judged below
            // like any other.
            const bool swallow = (event.type() == QEvent::KeyPress && event.isAutoRepeat()) ||
                                 event.type() == QEvent::KeyRelease;
            if (!(event.type() == QEvent::KeyPress && event.isAutoRepeat())) {
                recordedKeys_.through.erase(remembered);
            }
            if (swallow) {
                removeFilterIfIdle();
                return true;
            }
        }
    }
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) {
        removeFilterIfIdle();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt shows the application filter a key event for the QWindow as well, which is no QWidget.
    // Such a press passes on here and is taken when it arrives at the widget.
    if (widget == nullptr || widget->window() != window_ || !target_ || !session_ || !code) {
        removeFilterIfIdle();
        return false;
    }
    InputSharingCapture& capture = session_->capture();
    const bool tapTookIt = capture.hasTap() && !capture.isStoppingAfterDrain() &&
                           capture.consumeRecordedPress(*code, static_cast<std::uint64_t>(event.timestamp()));
    // Remembered before the press is judged, so a rejected key and Esc are covered too, and
    // stopRecording below finds the entry and leaves the filter in place.
    recordedKeys_.through[*code] = tapTookIt ? now : RecordedShortcutKeys::kUntilRelease;

    // Only a bare Esc cancels; with a modifier held it is judged as a shortcut.
    if (*code == kEscape && (flagsOf(event.modifiers()) & InputSharingShortcut::kModifierMask) == 0) {
        stopRecording();
        return true;
    }
    const auto shortcut = shortcutFor(event);
    // Recording goes on after an unsuitable press, which is still swallowed so that the window
    // doesn't act on it.
    if (!shortcut) {
        prompt_ = Localizer::tr("Use modifiers or an F-key");
        Q_EMIT changed();
        return true;
    }
    // The session can refuse the shortcut. The target then stays set, and the next press is
    // another try.
    if (session_->setShortcut(*shortcut, *target_)) {
        stopRecording();
    } else {
        prompt_ = Localizer::tr("Already used for another display");
        Q_EMIT changed();
    }
    return true;
}

}  // namespace brimvale
