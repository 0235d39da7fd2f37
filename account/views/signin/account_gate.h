#pragma once

#include "account/views/signin/account_login_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace brimvale {

class AccountSession;

// Stands between a window and the rest of the application: shows the window's content while the
// session has a signed-in account and a fresh login screen otherwise. Every gate observes the one
// session, so signing in or out in one window opens or covers all of them. The gate also drives
// the session from the screen: the first time it is shown it restores the stored sign-in, and
// whenever its window becomes active it restores (not yet done), retries a pending recovery or
// sends the device heartbeat. The keyboard goes with a switch made while it was in the gate: to
// the first control of the screen or content shown now. Main thread only.
class AccountGate : public QWidget {
    Q_OBJECT

public:
    // Makes the window's content; called at each switch to it (the content is made afresh after
    // every sign-in).
    using ContentFactory = std::function<QWidget*(QWidget* parent)>;

    struct Options {
        AccountLoginView::Options login;
        // Runs after a restore that ended signed in (the tasks board follows the account).
        std::function<void()> afterSignedInRestore;
    };

    AccountGate(AccountSession& account, ContentFactory makeContent, QWidget* parent = nullptr);
    AccountGate(AccountSession& account, ContentFactory makeContent, Options options,
                QWidget* parent = nullptr);
    ~AccountGate() override;

    // The content while it is shown, else null.
    QWidget* content() const { return content_; }
    // The login screen while it is shown, else null.
    AccountLoginView* loginView() const { return login_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Whether the shown window's keyboard is in the gate, or nowhere in the window.
    bool holdsKeyboard() const;
    void holdKeyboardDuringSwitch();
    // The keyboard to the first control of `shown` once it has one.
    void handKeyboardTo(QPointer<QWidget> shown, int triesLeft);
    void retire(QWidget* widget);
    void windowActivated();
    void watchWindow();

    AccountSession& account_;
    ContentFactory makeContent_;
    Options options_;
    QStackedLayout* stack_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<AccountLoginView> login_;
    QPointer<QWidget> watchedWindow_;
    QString titleBeforeContent_;
    bool appeared_ = false;
};

}  // namespace brimvale
