/*
 * A widget that captures one key combination and hands it to its owner. Focus or a click starts
 * the capture, and a key press then goes through handleKey, which cancels, switches the shortcut
 * off, refuses the press or reports a new combination through onChange. The recorder does not
 * store what it recorded: the field changes when the owner calls setShortcut. The flag capturing_
 * decides the text, the border and whether keys are taken, and its changes are announced through
 * the shared ShortcutRecordingNotifier.
 */
#include "utilities/settings/shortcut_recorder.h"

#include "foundation/localization/localizer.h"
#include "platform/input/local_key_codes.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <optional>

namespace brimvale {

namespace {

// Compared with the key's position, so these keys are recognised even when the layout gives them
// another Qt key.
constexpr std::uint32_t kRecorderEscape = 53;
constexpr std::uint32_t kRecorderDelete = 51;
constexpr std::uint32_t kRecorderForwardDelete = 117;

// The names the field gives keys whose printed symbol is not a character.
QString recorderKeyName(std::uint32_t keyCode) {
    switch (keyCode) {
        case 36:
            return QString(QChar(0x21A9));
        case 48:
            return QString(QChar(0x21E5));
        case 49:
            return QStringLiteral("Space");
        case 123:
            return QString(QChar(0x2190));
        case 124:
            return QString(QChar(0x2192));
        case 125:
            return QString(QChar(0x2193));
        case 126:
            return QString(QChar(0x2191));
        default:
            // Empty sends handleKey on to recorderKeyText, which names the key by what it prints.
            return {};
    }
}

// The key as printed, whatever modifiers are held (Ctrl+4 types a control character).
QString recorderKeyText(const QKeyEvent& event) {
    const int key = event.key();
    // In this range Qt key values equal the Latin-1 characters, so Qt::Key_4 (0x34) gives "4".
    // Space (0x20) lies just below and gets its name from its position.
    if (key >= 0x21 && key <= 0xFF) {
        return QString(QChar(key)).toUpper();
    }
    // A press of Ctrl itself already carries the Ctrl flag and so passes the modifier check in
    // handleKey. The empty text makes it ignored there, and the capture waits for the real key.
    if (key == 0 || key == Qt::Key_unknown || (key >= Qt::Key_Shift && key <= Qt::Key_Direction_R)) {
        return {};
    }
    return QKeySequence(key).toString(QKeySequence::PortableText).toUpper();
}

// Alt becomes Option and Super (Qt's Meta) becomes Command. Ctrl+Alt+Super gives 0x1900. Flags
// outside these four, such as the keypad's, are dropped.
std::uint32_t carbonModifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t bits = 0;
    bits |= modifiers.testFlag(Qt::ControlModifier) ? UtilityShortcut::kControl : 0;
    bits |= modifiers.testFlag(Qt::AltModifier) ? UtilityShortcut::kOption : 0;
    bits |= modifiers.testFlag(Qt::ShiftModifier) ? UtilityShortcut::kShift : 0;
    bits |= modifiers.testFlag(Qt::MetaModifier) ? UtilityShortcut::kCommand : 0;
    return bits;
}

}  // namespace

ShortcutRecordingNotifier& ShortcutRecordingNotifier::instance() {
    static ShortcutRecordingNotifier notifier;
    return notifier;
}

ShortcutRecorder::ShortcutRecorder(const LocalKeyCodes& keyCodes, QWidget* parent)
    : QWidget(parent),
      keyCodes_(keyCodes),
      shortcut_{21, QStringLiteral("4"),
                UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand, true} {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Localizer::tr("Record shortcut"));
    updateAccessibility();
}

ShortcutRecorder::~ShortcutRecorder() {
    // Listeners that saw true must get their false even when the field dies while listening. The
    // base destructor cannot do it, because this class's event overrides no longer run by then.
    if (capturing_) {
        capturing_ = false;
        Q_EMIT ShortcutRecordingNotifier::instance().recordingChanged(false);
    }
}

// Does not call onChange, so an owner may call it from inside its own onChange handler. A running
// capture goes on.
void ShortcutRecorder::setShortcut(const UtilityShortcut& shortcut) {
    shortcut_ = shortcut;
    updateAccessibility();
    update();
}

QString ShortcutRecorder::shownText() const {
    if (capturing_) {
        return invalidKey_ ? Localizer::tr("Use a modifier key") : Localizer::tr("Press shortcut\u2026");
    }
    return shortcutDesktopText(shortcut_);
}

QSize ShortcutRecorder::sizeHint() const {
    return {190, 34};
}

bool ShortcutRecorder::event(QEvent* event) {
    // While listening, every combination is ours: no menu or window shortcut may take it.
    if (capturing_ && event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the combination as an ordinary key press, which
        // then reaches keyPressEvent.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ShortcutRecorder::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    invalidKey_ = false;
    // Needed when the field already has the focus, for instance after its window was activated:
    // setFocus then sends no focus-in event. Otherwise the capture is already running and this
    // does nothing.
    startCapturing();
    event->accept();
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    if (!capturing_) {
        QWidget::keyPressEvent(event);
        return;
    }
    handleKey(*event);
    event->accept();
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus a window hands back when it is activated (or first opened) is not a request to
    // listen: only a click, Tab or the program's own request is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    invalidKey_ = false;
    startCapturing();
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // When another recorder is clicked, the focus leaves this one first, so listeners hear false
    // before the other's true.
    stopCapturing();
    invalidKey_ = false;
}

void ShortcutRecorder::hideEvent(QHideEvent* event) {
    stopCapturing();
    QWidget::hideEvent(event);
}

void ShortcutRecorder::changeEvent(QEvent* event) {
    // This event comes for both gaining and losing activation; the check picks out the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        stopCapturing();
    }
    QWidget::changeEvent(event);
}

void ShortcutRecorder::startCapturing() {
    // One click can get here twice, through focusInEvent and mousePressEvent. The guard keeps that
    // to one notification.
    if (capturing_) {
        return;
    }
    capturing_ = true;
    Q_EMIT ShortcutRecordingNotifier::instance().recordingChanged(true);
    updateAccessibility();
    update();
}

void ShortcutRecorder::stopCapturing() {
    // Focus loss, hiding, deactivation and endCapture can follow one another for a single capture;
    // the first sends false and the rest do nothing.
    if (!capturing_) {
        return;
    }
    capturing_ = false;
    Q_EMIT ShortcutRecordingNotifier::instance().recordingChanged(false);
    updateAccessibility();
    update();
}

void ShortcutRecorder::endCapture() {
    if (hasFocus()) {
        clearFocus();  // the focus-out ends the capture
    }
    // Covers a capture that runs while the field has no focus; after a focus-out it has no effect.
    stopCapturing();
}

void ShortcutRecorder::handleKey(const QKeyEvent& event) {
    // The key's position; nothing for a key the table of positions lacks (or a synthesised press).
    const std::optional<std::uint16_t> position = keyCodes_.virtualKey(event.nativeScanCode());
    // 0xFFFF matches none of the positions compared here, so an unknown key can still cancel or
    // clear by its Qt key.
    const std::uint32_t keyCode = position.value_or(0xFFFF);
    if (event.key() == Qt::Key_Escape || keyCode == kRecorderEscape) {
        endCapture();
        return;
    }
    // Tested before the modifier rule, so these keys work bare. With modifiers held they still
    // switch the shortcut off and cannot be recorded.
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete || keyCode == kRecorderDelete ||
        keyCode == kRecorderForwardDelete) {
        UtilityShortcut disabled = shortcut_;
        disabled.enabled = false;
        // Called before endCapture, so the owner already has the new value when
        // recordingChanged(false) goes out.
        if (onChange) {
            onChange(disabled);
        }
        endCapture();
        return;
    }
    const std::uint32_t modifiers = carbonModifiersOf(event.modifiers());
    // Shift does not count: Shift+5 gives 0x200, which the mask turns to 0, while Ctrl+Shift+5
    // gives 0x1200 and passes. A refused press leaves the capture running.
    if ((modifiers & (UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand)) == 0) {
        invalidKey_ = true;
        updateAccessibility();
        update();
        QApplication::beep();
        return;
    }
    QString key = recorderKeyName(keyCode);
    if (key.isEmpty()) {
        key = recorderKeyText(event);
    }
    // A key with no place in the table of key positions cannot be grabbed later: ignored too.
    if (key.isEmpty() || !position) {
        return;
    }
    const UtilityShortcut recorded{keyCode, key, modifiers, true};
    if (onChange) {
        onChange(recorded);
    }
    endCapture();
}

void ShortcutRecorder::updateAccessibility() {
    setAccessibleDescription(capturing_ ? Localizer::tr("Recording shortcut") : shortcutDesktopText(shortcut_));
}

void ShortcutRecorder::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outer half of the 2-pixel border, which would otherwise be cut
    // off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    painter.fillPath(path, QColor::fromRgbF(0.13F, 0.13F, 0.13F));
    const QPalette& colours = palette();
    painter.setPen(capturing_ ? QPen(colours.color(QPalette::Highlight), 2) : QPen(colours.color(QPalette::Mid), 1));
    painter.drawPath(path);

    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    // The field stays dark in both appearances, so its text is light: bright, or dimmed when off.
    painter.setPen(capturing_ || shortcut_.enabled ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x9A, 0x9A, 0x9A));
    painter.drawText(QRectF(5, 0, width() - 10, height()), Qt::AlignCenter, shownText());
}

}  // namespace brimvale
