#include "account/views/signin/account_gate.h"

#include "account/session/account_session.h"
#include "core/launch.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QStackedLayout>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcGate, "brimvale.AccountGate")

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

}  // namespace

AccountGate::AccountGate(AccountSession& account, ContentFactory makeContent, QWidget* parent)
    : AccountGate(account, std::move(makeContent), Options{}, parent) {}

AccountGate::AccountGate(AccountSession& account, ContentFactory makeContent, Options options,
                         QWidget* parent)
    : QWidget(parent), account_(account), makeContent_(std::move(makeContent)), options_(std::move(options)) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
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

void AccountGate::refresh() {
    if (account_.isSignedIn()) {
        if (content_ != nullptr) {
            return;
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
        return;
    }
    if (login_ != nullptr) {
        return;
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
