#include "foundation/keyboard/keys_while_a_dialog_opens.h"

#include "foundation/controls/x11_connection.h"
#include "foundation/keyboard/button_press_and_typing.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/typed_by_the_user.h"
#include "foundation/keyboard/x11_key_event.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace brimvale {
namespace {

// How often the keys look for their place, and for how long at most: a window manager gives a
// new dialog the keyboard within a fraction of a second; a page may take a moment after the click
// before its dialog shows (Git's Add folder first reads the open repository again, seconds on a
// loaded machine).
constexpr int kDialogOpeningLookMs = 10;
constexpr qint64 kMostDialogWaitAfterThePressMs = 10000;
constexpr qint64 kMostDialogWaitForTheKeyboardMs = 3000;

// Whether `window` is the modal window `modal` or stands over it (its own pop-ups and dialogs).
bool isOrStandsOver(const QWindow* window, const QWindow* modal) {
    for (const QWindow* up = window; up != nullptr; up = up->transientParent()) {
        if (up == modal) {
            return true;
        }
    }
    return false;
}

// Whether Qt counts `window` as blocked by the modal window `modal`, as it decides where keys go.
bool windowBlockedBy(const QWindow* window, const QWindow* modal) {
    if (window == nullptr || modal == nullptr) {
        return false;
    }
    // The modal window itself and what stands over it take keys.
    if (isOrStandsOver(window, modal)) {
        return false;
    }
    if (modal->modality() == Qt::ApplicationModal) {
        return true;
    }
    for (const QWindow* under = modal->transientParent(); under != nullptr; under = under->transientParent()) {
        if (under == window) {
            return true;
        }
    }
    return false;
}

QWindow* shownWindowWithId(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr && window->winId() == id) {
            return window;
        }
    }
    return nullptr;
}

// The window the dialog blocks as keys reach it, or the dialog with the keyboard in a control.
bool dialogHasTheKeyboard(const QWidget* dialog) {
    return dialog->isVisible() && QApplication::activeWindow() == dialog &&
           QGuiApplication::focusWindow() == dialog->windowHandle() && dialog->focusWidget() != nullptr &&
           QApplication::focusWidget() == dialog->focusWidget();
}

// Set on a modal window as it gets the keyboard (the number of presses then), taken off as it
// hides; and whether its hiding is watched.
constexpr const char* kDialogHadTheKeyboard = "brimvaleHadTheKeyboardAtPress";
constexpr const char* kDialogHidingWatched = "brimvaleHidingWatched";

QVariant dialogKeyboardMark(const QWidget* dialog) {
    const QWindow* window = dialog->windowHandle();
    return window != nullptr ? window->property(kDialogHadTheKeyboard) : QVariant();
}

bool dialogHadTheKeyboard(const QWidget* dialog) {
    return dialogKeyboardMark(dialog).isValid();
}

}  // namespace

KeysWhileADialogOpens::KeysWhileADialogOpens(QObject* parent) : QObject(parent) {
    tick_.setInterval(kDialogOpeningLookMs);
    connect(&tick_, &QTimer::timeout, this, &KeysWhileADialogOpens::look);
    if (QCoreApplication::instance() == nullptr || qtX11Connection() == nullptr) {
        return;
    }
    KeyboardRules::join(KeyboardRules::Rule::keysWhileADialogOpens, this);
    KeyboardRules::join(KeyboardRules::Rule::keysBehindAnOpeningDialog, this,
                        [this](QObject* watched, QEvent* event) { return copyAtAWindow(watched, event); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window == nullptr || window->modality() == Qt::NonModal ||
            window->property(kDialogHadTheKeyboard).isValid()) {
            return;
        }
        window->setProperty(kDialogHadTheKeyboard, presses_);
        if (!window->property(kDialogHidingWatched).toBool()) {
            window->setProperty(kDialogHidingWatched, true);
            // A dialog shown again (kept for the next time) opens anew.
            connect(window, &QWindow::visibleChanged, this, [window](bool visible) {
                if (!visible) {
                    window->setProperty(kDialogHadTheKeyboard, QVariant());
                }
            });
        }
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeysWhileADialogOpens::~KeysWhileADialogOpens() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool KeysWhileADialogOpens::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Told by address first: keys also reach the web views' scene items.
    if (QWidget* focused = KeyboardRules::focusedWidgetReached(watched)) {
        auto* button = qobject_cast<QAbstractButton*>(focused);
        if (button != nullptr && keyPressesAButton(key) && typedByTheUser(watched, event)) {
            // What this press opens may take the keys typed after it.
            pressedIn_ = button->window();
            ++presses_;
            sincePressed_.start();
            unusedAtTheWindow_.clear();
            withTheReader_.start();
        } else if (button != nullptr && button->window() == pressedIn_) {
            // Followed from here up to the window by its address. The pressed button, or the one
            // its page made anew in its place as the press set work off (Git's header).
            atAButton_ = typedByTheUser(watched, event) ? event : nullptr;
        }
        return false;
    }
    // A key that went up from the button to its window unused: Qt drops it there. Kept, in case
    // the press opens a dialog over the window; it goes on as before all the same.
    if (pressedIn_ == nullptr || dialog_ != nullptr || watched != static_cast<QObject*>(pressedIn_.data()) ||
        sincePressed_.elapsed() > kMostDialogWaitAfterThePressMs || event != atAButton_) {
        return false;
    }
    if (unusedAtTheWindow_.hold(*event) && !tick_.isActive()) {
        tick_.start();
    }
    return false;
}

bool KeysWhileADialogOpens::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = generic->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (type == XCB_KEY_RELEASE) {
        // A release goes with its press.
        return heldCodes_.contains(key->detail);
    }
    if (dialog_ == nullptr && pressedIn_ != nullptr && !unusedAtTheWindow_.empty()) {
        // Keys kept from before the dialog showed come before this one, wherever it goes.
        if (QWidget* modal = QApplication::activeModalWidget(); opensFromThePress(modal)) {
            waitFor(modal);
        }
    }
    if (dialog_ != nullptr && keysWait()) {
        // Keys wait for the dialog already: this one comes after them, wherever it was going,
        // unless the dialog puts the keyboard on no field, where those waiting go nowhere.
        const QWidget* at = dialog_->focusWidget();
        if (at != nullptr && !controlTakesTyping(at)) {
            stop();
            return false;
        }
    } else {
        // Only as the dialog opens: once it has had the keyboard, a key typed into the window it
        // blocks (after a click there) is no key typed for it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || dialogHasTheKeyboard(modal) || dialogHadTheKeyboard(modal) ||
            !windowBlockedBy(shownWindowWithId(key->event), modal->windowHandle())) {
            return false;
        }
        waitFor(modal);
    }
    std::unique_ptr<QKeyEvent> read = reader_ != nullptr ? reader_->read(*key) : nullptr;
    if (read == nullptr || !held_.hold(*read)) {
        return false;
    }
    heldCodes_.insert(key->detail);
    return true;
}

bool KeysWhileADialogOpens::copyAtAWindow(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    QWindow* window = nullptr;
    for (QWindow* ours : QGuiApplication::topLevelWindows()) {
        if (static_cast<QObject*>(ours) == watched) {
            window = ours;
        }
    }
    if (window == nullptr) {
        return false;
    }
    withTheReader_.reached(*static_cast<const QKeyEvent*>(event));
    // A key from the window system itself reaches no window the dialog blocks: Qt drops those
    // before any filter, and the X event reader takes them. Keys a rule gives go to widgets.
    if (event->spontaneous()) {
        return false;
    }
    if (dialog_ == nullptr) {
        if (QWidget* modal = QApplication::activeModalWidget(); opensFromThePress(modal)) {
            waitFor(modal);
        }
    }
    if (dialog_ == nullptr) {
        return false;
    }
    if (isOrStandsOver(window, dialog_->windowHandle())) {
        // A copy posted to the dialog itself, typed once it had the keyboard: with keys typed
        // before it still held, it waits behind them (it went straight to the field, and "pack.zip"
        // read "ackp.zip"). Only for a dialog whose keyboard is in a field: those held go nowhere
        // else.
        if (!keysHeld() || !controlTakesTyping(dialog_->focusWidget()) || !copiesAtTheDialog_.hold(*event)) {
            return false;
        }
        if (!tick_.isActive()) {
            tick_.start();
        }
        return true;
    }
    // Qt drops a key for a window a modal dialog blocks; this one was typed before the dialog
    // showed, for it.
    if (!windowBlockedBy(window, dialog_->windowHandle()) || !copies_.hold(*event)) {
        return false;
    }
    if (!tick_.isActive()) {
        tick_.start();
    }
    return true;
}

bool KeysWhileADialogOpens::keysWait() {
    return keysHeld() || withTheReader_.holdsAny();
}

bool KeysWhileADialogOpens::keysHeld() const {
    return !beforeItShowed_.empty() || !copies_.empty() || !copiesAtTheDialog_.empty() || !held_.empty();
}

bool KeysWhileADialogOpens::opensFromThePress(QWidget* modal) const {
    if (modal == nullptr || !modal->isVisible() || pressedIn_ == nullptr ||
        !windowBlockedBy(pressedIn_->windowHandle(), modal->windowHandle())) {
        return false;
    }
    // Not one that had the keyboard before the press (the one the button stands in).
    const QVariant mark = dialogKeyboardMark(modal);
    return !mark.isValid() || mark.toInt() >= presses_;
}

void KeysWhileADialogOpens::waitFor(QWidget* dialog) {
    if (dialog_ == dialog) {
        return;
    }
    dialog_ = dialog;
    waiting_.start();
    // Those that reached the pressed button's window come first, when the dialog is over it.
    beforeItShowed_ =
        pressedIn_ != nullptr && windowBlockedBy(pressedIn_->windowHandle(), dialog->windowHandle())
            ? std::move(unusedAtTheWindow_)
            : HeldKeys();
    unusedAtTheWindow_.clear();
    pressedIn_ = nullptr;
    // The keyboard map as it is now: the user may have changed the layout since the last dialog.
    reader_ = X11KeyEvent::reader(qtX11Connection());
    tick_.start();
}

void KeysWhileADialogOpens::look() {
    if (dialog_ == nullptr) {
        if (pressedIn_ == nullptr || sincePressed_.elapsed() > kMostDialogWaitAfterThePressMs) {
            stop();
            return;
        }
        // The press's dialog: one shown while the keyboard stayed on the button or the one made
        // in its place (not one the button stands in, which had the keyboard before the press).
        QWidget* modal = QApplication::activeModalWidget();
        if (!opensFromThePress(modal)) {
            return;
        }
        if (qobject_cast<QAbstractButton*>(pressedIn_->focusWidget()) == nullptr) {
            stop();
            return;
        }
        waitFor(modal);
    }
    if (dialog_ == nullptr || !dialog_->isVisible() || waiting_.elapsed() > kMostDialogWaitForTheKeyboardMs) {
        stop();
        return;
    }
    // Keys typed before those held still with the bridge come first: they are waited for.
    if (!dialogHasTheKeyboard(dialog_) || withTheReader_.holdsAny()) {
        return;
    }
    const QPointer<QWidget> dialog = dialog_;
    HeldKeys keys = std::move(beforeItShowed_);
    keys.append(std::move(copies_));
    keys.append(std::move(copiesAtTheDialog_));
    keys.append(std::move(held_));
    const bool typedInto = controlTakesTyping(dialog->focusWidget());
    stop();
    if (typedInto) {
        keys.giveIn(dialog);
    }
}

void KeysWhileADialogOpens::stop() {
    tick_.stop();
    pressedIn_ = nullptr;
    dialog_ = nullptr;
    unusedAtTheWindow_.clear();
    beforeItShowed_.clear();
    copies_.clear();
    copiesAtTheDialog_.clear();
    held_.clear();
    heldCodes_.clear();
    withTheReader_.stop();
}

}  // namespace brimvale
