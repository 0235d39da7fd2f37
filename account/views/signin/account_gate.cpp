#include "account/views/signin/account_gate.h"

#include "account/session/account_session.h"
#include "core/launch.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcGate, "brimvale.AccountGate")

// How long the screen shown after a sign-in or sign-out may take to turn its first control on.
constexpr int kKeyboardRetryMs = 50;
constexpr int kKeyboardRetries = 40;

void logFailure(std::exception_ptr) {
    qCWarning(lcGate) << "a session step started by the sign-in gate failed";
}

// Restores the stored sign-in and, when that ends signed in, lets the caller follow the account.
QCoro::Task<> restoreThen(QPointer<AccountSession> account, std::function<void()> afterSignedIn) {
    co_await account->restore();
    if (account != nullptr && account->isSignedIn() && afterSignedIn) {
        afterSignedIn();
    }
}

// The first stop Tab reaches in `area`, usable or not yet: a scrolling area around controls is
// none.
QWidget* firstStopIn(QWidget* area) {
    for (QWidget* next = area->nextInFocusChain();
         next != nullptr && next != area && area->isAncestorOf(next); next = next->nextInFocusChain()) {
        if (next->isVisible() && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            next->focusProxy() == nullptr && qobject_cast<QScrollArea*>(next) == nullptr) {
            return next;
        }
    }
    return nullptr;
}

}  // namespace

AccountGate::AccountGate(AccountSession& account, ContentFactory makeContent, QWidget* parent)
    : AccountGate(account, std::move(makeContent), Options{}, parent) {}

AccountGate::AccountGate(AccountSession& account, ContentFactory makeContent, Options options,
                         QWidget* parent)
    : QWidget(parent), account_(account), makeContent_(std::move(makeContent)), options_(std::move(options)) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // It holds the keyboard only for the moment of a switch, and wears no ring round the window.
    setProperty(FocusRing::kOwnRingProperty, true);
    connect(&account_, &AccountSession::isSignedInChanged, this, &AccountGate::refresh);
    refresh();
}

AccountGate::~AccountGate() = default;

// A sign-in or sign-out may come from inside the widget that gives way (its button's click), so
// it is taken out of the gate at once and destroyed once that event is over.
void AccountGate::retire(QWidget* widget) {
    stack_->removeWidget(widget);
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

bool AccountGate::holdsKeyboard() const {
    // A window not shown gives its keyboard out itself when it is.
    const QWidget* focused = window()->focusWidget();
    return window()->isVisible() && (focused == nullptr || focused == this || isAncestorOf(focused));
}

void AccountGate::holdKeyboardDuringSwitch() {
    // Held by the gate meanwhile: else Qt passes it on from the hidden screen to whatever stop
    // follows it, or leaves it on a field of the screen that goes (a hidden code field, with
    // nothing to show where keys go), and what hands the keyboard back after a dialog finds it
    // lost and gives it to the first usable control it finds.
    // Nobody hears of it: announced, it read as a part of the screen of its own (an unnamed filler).
    if (window()->focusWidget() != this) {
        setFocusUnannounced(this, Qt::OtherFocusReason);
    }
}

void AccountGate::handKeyboardTo(QPointer<QWidget> shown, int triesLeft) {
    if (shown == nullptr || stack_->currentWidget() != shown) {
        return;
    }
    const QWidget* focused = window()->focusWidget();
    if (focused != nullptr && focused != this) {
        return;  // placed meanwhile, by the screen itself or by the user
    }
    // Its first control, the sign-in screen's first button or the content's first entry, once it
    // is usable: the sign-in screen turns its buttons off while the sign-out still ends.
    QWidget* first = firstStopIn(shown);
    if (first != nullptr && first->isEnabled()) {
        first->setFocus(Qt::TabFocusReason);
    } else if (triesLeft > 0) {
        QTimer::singleShot(kKeyboardRetryMs, this,
                           [this, shown, triesLeft] { handKeyboardTo(shown, triesLeft - 1); });
    } else if (QWidget* usable = firstControlIn(shown)) {
        usable->setFocus(Qt::TabFocusReason);
    }
}

void AccountGate::refresh() {
    if (account_.isSignedIn()) {
        if (content_ != nullptr) {
            return;
        }
        const bool keyboard = holdsKeyboard();
        if (keyboard) {
            // Nothing has it while the screen gives way to the content, whose first entry takes
            // it next: a stop on the gate meanwhile would be announced as one of its own.
            if (QWidget* focused = window()->focusWidget(); focused != nullptr && focused != this) {
                clearFocusUnannounced(focused);  // else read once more as it goes
            }
        }
        if (login_ != nullptr) {
            retire(login_);
            login_ = nullptr;
        }
        qCInfo(lcGate) << "signed in: the window's content is shown";
        // The content names the window after its pages; the login screen has the window's own name.
        titleBeforeContent_ = window()->windowTitle();
        content_ = makeContent_ ? makeContent_(this) : new QWidget(this);
        stack_->addWidget(content_);
        stack_->setCurrentWidget(content_);
        if (keyboard) {
            handKeyboardTo(content_, kKeyboardRetries);
        }
        return;
    }
    if (login_ != nullptr) {
        return;
    }
    const bool keyboard = holdsKeyboard();
    if (keyboard) {
        holdKeyboardDuringSwitch();
    }
    if (content_ != nullptr) {
        retire(content_);
        content_ = nullptr;
        window()->setWindowTitle(titleBeforeContent_);
    }
    qCInfo(lcGate) << "signed out: the login screen is shown";
    // A new screen each time, so it starts over: empty address, form closed, no token.
    login_ = new AccountLoginView(account_, options_.login, this);
    stack_->addWidget(login_);
    stack_->setCurrentWidget(login_);
    if (keyboard) {
        handKeyboardTo(login_.data(), kKeyboardRetries);
    }
}

void AccountGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
    if (appeared_) {
        return;
    }
    appeared_ = true;
    launch(restoreThen(QPointer<AccountSession>(&account_), options_.afterSignedInRestore), logFailure);
}

void AccountGate::watchWindow() {
    QWidget* top = window();
    if (top == watchedWindow_) {
        return;
    }
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = top;
    top->installEventFilter(this);
}

bool AccountGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowActivate && appeared_ && isVisible()) {
        windowActivated();
    }
    return QWidget::eventFilter(watched, event);
}

void AccountGate::windowActivated() {
    if (account_.restored() && account_.needsRecovery()) {
        launch(account_.recoverSession(false), logFailure);
    } else if (account_.restored()) {
        launch(account_.sendHeartbeat(), logFailure);
    } else {
        launch(account_.restore(), logFailure);
    }
}

}  // namespace brimvale
