/*
 * Turns sign-in, sleep, display, lock and session events into pauses and resumes of the service.
 * Events that begin a pause add their own reason directly. Events that may end one read the
 * session's current state again, so a wake or unlock notice can't lift a lock that still stands.
 * The connections are kept in a list, so stop can cut them all before it stops the service.
 */
#include "app/keepawake/keep_awake_monitor.h"

#include "account/session/account_session.h"
#include "app/keepawake/keep_awake_service.h"
#include "platform/power/logind_session_source.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>

namespace brimvale {

using PauseReason = KeepAwakeService::PauseReason;

KeepAwakeMonitor::KeepAwakeMonitor(KeepAwakeService& service, AccountSession& account,
                                         QObject* parent)
    : KeepAwakeMonitor(
          service, account,
          std::make_unique<LogindSessionSource>(QDBusConnection::systemBus(), QDBusConnection::sessionBus()),
          parent) {}

KeepAwakeMonitor::KeepAwakeMonitor(KeepAwakeService& service, AccountSession& account,
                                         std::unique_ptr<LoginSessionSource> session, QObject* parent)
    : QObject(parent), service_(service), session_(std::move(session)) {
    // Signals tell of changes, so the state at the start is read here.
    refreshSessionState();
    observe(account);
}

// Runs before the members are destroyed, so the handlers are cut off while session_ still exists.
KeepAwakeMonitor::~KeepAwakeMonitor() {
    for (const auto& connection : observers_) {
        QObject::disconnect(connection);
    }
}

void KeepAwakeMonitor::observe(AccountSession& account) {
    // The service may be destroyed before the account session (tests make both); a weak pointer
    // keeps a late sign-in change from reaching it.
    QPointer<KeepAwakeService> service(&service_);
    auto applySignIn = [service](bool signedIn) {
        if (!service) {
            return;
        }
        if (signedIn) {
            service->resume(PauseReason::signedOut);
        } else {
            service->pause(PauseReason::signedOut);
        }
    };
    // Applied once by hand, since an account that is already signed in sends no change signal.
    applySignIn(account.isSignedIn());
    observers_.push_back(connect(&account, &AccountSession::isSignedInChanged, this, applySignIn));

    auto* session = session_.get();
    auto add = [this, session](auto signal, auto handler) {
        observers_.push_back(connect(session, signal, this, handler));
    };
    add(&LoginSessionSource::willSleep, [this] { service_.pause(PauseReason::sleeping); });
    add(&LoginSessionSource::didWake, [this] {
        // The order matters: if the screen was locked during sleep, the reasons go from sleeping
        // to sleeping and locked, then to locked. Resuming first would leave the set empty for a
        // moment, and keep-awake would start behind a locked screen.
        refreshSessionState();
        service_.resume(PauseReason::sleeping);
    });
    add(&LoginSessionSource::displaysDidSleep, [this] { service_.pause(PauseReason::displayAsleep); });
    add(&LoginSessionSource::displaysDidWake, [this] {
        refreshSessionState();
        service_.resume(PauseReason::displayAsleep);
    });
    add(&LoginSessionSource::sessionDidResignActive,
        [this] { service_.pause(PauseReason::inactiveSession); });
    // An active session can still be locked, so both facts are read again instead of just lifting
    // inactiveSession.
    add(&LoginSessionSource::sessionDidBecomeActive, [this] { refreshSessionState(); });
    add(&LoginSessionSource::screenLocked, [this] { service_.pause(PauseReason::locked); });
    add(&LoginSessionSource::screenUnlocked, [this] { refreshSessionState(); });

    if (qGuiApp != nullptr) {
        observers_.push_back(connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                     [this](Qt::ApplicationState state) {
                                         if (state == Qt::ApplicationActive) {
                                             // Coming to the front is one more chance to pick up a
                                             // change that no signal reported.
                                             refreshSessionState();
                                         }
                                     }));
    }
}

// Passes on locked and active together, from one reading. Without a reading the session counts as
// inactive, unless the service has been stopped, which then gets no new pause.
void KeepAwakeMonitor::refreshSessionState() {
    if (const auto state = session_->currentState()) {
        service_.applySession(state->locked, state->active);
    } else if (!service_.stopped()) {
        service_.pause(PauseReason::inactiveSession);
    }
}

// Disconnecting comes first, so no event handled later can reach the stopped service. Clearing the
// list leaves the destructor nothing to disconnect.
void KeepAwakeMonitor::stop() {
    for (const auto& connection : observers_) {
        QObject::disconnect(connection);
    }
    observers_.clear();
    service_.stop();
}

}  // namespace brimvale
