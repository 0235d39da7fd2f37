#include "foundation/controls/keys_while_a_dialog_opens.h"

#include "foundation/controls/typed_by_the_user.h"
#include "foundation/controls/x11_connection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace brimvale {
namespace {

// How often the held keys look for their place, and for how long at most: a window manager gives
// a new dialog the keyboard within a fraction of a second, a click's animation holds a button
// down for a tenth.
constexpr int kOpeningLookMs = 10;
constexpr int kOpeningMostLooks = 300;
constexpr std::size_t kMostHeldWhileOpening = 256;
// How long after a click the keys still wait for the dialog it opens.
constexpr int kLooksAfterTheClick = 40;
// Keys sent back come back within milliseconds; past this, those that did not (their window went)
// are not waited for.
constexpr qint64 kMostOnTheWayMs = 1000;

std::uint32_t windowId(const QWidget* window) {
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr ? static_cast<std::uint32_t>(handle->winId()) : 0;
}

}  // namespace

KeysWhileADialogOpens::KeysWhileADialogOpens(QObject* parent) : QObject(parent) {
    tick_.setInterval(kOpeningLookMs);
    connect(&tick_, &QTimer::timeout, this, &KeysWhileADialogOpens::look);
    if (QCoreApplication::instance() == nullptr || qtX11Connection() == nullptr) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeysWhileADialogOpens::~KeysWhileADialogOpens() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool KeysWhileADialogOpens::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Told by address first: keys also reach the web views' scene items.
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || watched != static_cast<QObject*>(focused) || !typedByTheUser(watched, event)) {
            return QObject::eventFilter(watched, event);
        }
        return takeAtAPressedButton(focused, static_cast<const QKeyEvent*>(event));
    }
    // A modal window shown over the window that has the keyboard: the keys typed until it has the
    // keyboard would reach the window it blocks.
    if (type != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* window = static_cast<QWidget*>(watched);
    QWidget* active = QApplication::activeWindow();
    if (window->isWindow() && window->windowModality() != Qt::NonModal && active != nullptr && active != window &&
        !window->isAncestorOf(active)) {
        opening_ = window;
        ticks_ = 0;
        tick_.start();
    }
    return QObject::eventFilter(watched, event);
}

bool KeysWhileADialogOpens::takeAtAPressedButton(QWidget* focused, const QKeyEvent* key) {
    auto* button = qobject_cast<QAbstractButton*>(focused);
    const int code = key->key();
    const bool presses = code == Qt::Key_Space || code == Qt::Key_Return || code == Qt::Key_Enter;
    if (key->type() == QEvent::KeyRelease) {
        if (presses && button != nullptr && button->isDown() && !key->isAutoRepeat()) {
            noteClickByKey(button);
        }
        // A release goes with its press.
        return heldScanCodes_.contains(key->nativeScanCode());
    }
    if (presses) {
        // Seen before the key presses the button (Return's click, the window's rule, holds it down
        // a moment): looked at again once it has.
        if (button != nullptr && !key->isAutoRepeat() && pressed_ == nullptr) {
            maybePressed_ = button;
            ticks_ = 0;
            tick_.start();
        }
        return false;
    }
    // Held down by a key's click, not by the pointer; once up, what its click set off may open the
    // dialog a moment later (Git's Add folder first asks the open repository to let go), and the
    // keys wait for that moment too. The keys that press buttons go on to it as before.
    if (button == nullptr || (!button->isDown() && button != pressed_) ||
        QGuiApplication::mouseButtons() != Qt::NoButton || key->isAutoRepeat()) {
        return false;
    }
    noteClickByKey(button);
    heldScanCodes_.insert(key->nativeScanCode());
    if (heldEvents_.size() < kMostHeldWhileOpening) {
        heldEvents_.emplace_back(key->clone());
    }
    return true;
}

void KeysWhileADialogOpens::noteClickByKey(QAbstractButton* button) {
    maybePressed_ = nullptr;
    if (pressed_ != button) {
        pressed_ = button;
        ticks_ = 0;
        upTicks_ = 0;
        tick_.start();
    }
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
    RawKey raw{};
    static_assert(sizeof(xcb_key_press_event_t) <= sizeof(RawKey));
    std::memcpy(raw.data(), message, sizeof(xcb_key_press_event_t));
    if (onTheWay_ > 0 && sentAt_.elapsed() > kMostOnTheWayMs) {
        onTheWay_ = 0;
    }
    if ((generic->response_type & 0x80) != 0) {
        // One of those sent back (or another program's): it goes on as Qt gives it.
        if (onTheWay_ > 0) {
            --onTheWay_;
        }
        return false;
    }
    if (onTheWay_ > 0) {
        // Typed after the keys sent back: it waits behind them.
        const QWindow* focus = QGuiApplication::focusWindow();
        resend(raw, focus != nullptr ? static_cast<std::uint32_t>(focus->winId()) : sentTo_);
        return true;
    }
    if (type == XCB_KEY_RELEASE) {
        if (!heldCodes_.contains(key->detail)) {
            return false;
        }
    } else if (opening_ == nullptr) {
        return false;
    } else {
        heldCodes_.insert(key->detail);
    }
    if (held_.size() < kMostHeldWhileOpening) {
        held_.push_back(raw);
    }
    return true;
}

void KeysWhileADialogOpens::look() {
    ++ticks_;
    if (maybePressed_ != nullptr) {
        if (maybePressed_->isDown() && QGuiApplication::mouseButtons() == Qt::NoButton) {
            noteClickByKey(maybePressed_);
        } else if (ticks_ > 2) {
            maybePressed_ = nullptr;
        }
        if (pressed_ == nullptr && opening_ == nullptr && held_.empty() && heldEvents_.empty()) {
            if (maybePressed_ == nullptr) {
                tick_.stop();
            }
            return;
        }
    }
    if (opening_ != nullptr) {
        const bool arrived = opening_->isVisible() && QApplication::activeWindow() == opening_ &&
                             opening_->focusWidget() != nullptr &&
                             QGuiApplication::focusWindow() == opening_->windowHandle();
        if (arrived) {
            sendTo(opening_);
            return;
        }
        if (opening_->isVisible() && ticks_ < kOpeningMostLooks) {
            return;
        }
        opening_ = nullptr;
    } else if (pressed_ != nullptr && ticks_ < kOpeningMostLooks && QApplication::focusWidget() == pressed_ &&
               (pressed_->isDown() || ++upTicks_ < kLooksAfterTheClick)) {
        return;
    }
    // No dialog came of the press, or it went or never got the keyboard: to wherever the keyboard is.
    sendTo(QApplication::activeWindow());
}

void KeysWhileADialogOpens::sendTo(QWidget* window) {
    const std::vector<RawKey> held = std::move(held_);
    const std::vector<std::unique_ptr<QKeyEvent>> events = std::move(heldEvents_);
    const QPointer<QWidget> to = window;
    stop();
    // Those Qt had given to the button first, each where the keyboard is as it comes.
    for (const std::unique_ptr<QKeyEvent>& press : events) {
        QWidget* focused = to != nullptr ? to->focusWidget() : nullptr;
        if (focused == nullptr) {
            break;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, press->key(), press->modifiers(), press->nativeScanCode(),
                            press->nativeVirtualKey(), press->nativeModifiers(), press->text(),
                            press->isAutoRepeat());
            QApplication::sendEvent(focused, &event);
        }
    }
    const std::uint32_t id = windowId(to);
    if (id == 0) {
        return;
    }
    for (const RawKey& key : held) {
        resend(key, id);
    }
}

void KeysWhileADialogOpens::resend(const RawKey& key, std::uint32_t window) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    RawKey copy = key;
    auto* event = reinterpret_cast<xcb_key_press_event_t*>(copy.data());
    event->event = window;
    event->child = XCB_WINDOW_NONE;
    const std::uint8_t type = event->response_type & 0x7f;
    event->response_type = type;
    xcb_send_event(connection, 0, window,
                   type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE, copy.data());
    xcb_flush(connection);
    ++onTheWay_;
    sentTo_ = window;
    sentAt_.start();
}

void KeysWhileADialogOpens::stop() {
    tick_.stop();
    opening_ = nullptr;
    pressed_ = nullptr;
    maybePressed_ = nullptr;
    held_.clear();
    heldCodes_.clear();
    heldEvents_.clear();
    heldScanCodes_.clear();
}

}  // namespace brimvale
