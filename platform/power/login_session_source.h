#pragma once

#include <QObject>

#include <optional>

namespace brimvale {

// What keep-awake needs to know of the desktop login session of this process.
struct LoginSessionState {
    bool locked = false;
    bool active = false;
};

// The login session and its power events: its state on request, and signals when the computer is
// about to sleep or woke, when the displays went dark or came back, when the session stopped or
// started being the one in front, and when the screen was locked or unlocked. Signals arrive on
// the thread the source lives on.
class LoginSessionSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The session's state now; none when this process has no login session to ask about.
    virtual std::optional<LoginSessionState> currentState() = 0;

Q_SIGNALS:
    void willSleep();
    void didWake();
    void displaysDidSleep();
    void displaysDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
    void screenLocked();
    void screenUnlocked();
};

// A session held in memory, for tests: its state is a plain member and tests emit the signals.
class FakeLoginSessionSource : public LoginSessionSource {
    Q_OBJECT

public:
    using LoginSessionSource::LoginSessionSource;

    std::optional<LoginSessionState> currentState() override { return state; }

    std::optional<LoginSessionState> state = LoginSessionState{false, true};
};

}  // namespace brimvale
