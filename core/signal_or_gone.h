#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <utility>

namespace brimvale {

// An await on one of an object's own signals that also ends when the object is destroyed:
// QCoro's signal await drops its connection with the object and never resumes, which leaves the
// awaiting coroutine's frame, and all it holds, suspended for good. `co_await` yields true when
// the signal came, false when the object went (resumed from its destruction, so touch nothing
// of it then). The signal arrives queued, as QCoro's does, so the emitter is not re-entered.
template <typename T, typename Signal>
class SignalOrGone {
public:
    SignalOrGone(T* object, Signal signal) : object_(object), signal_(signal) {}
    // Moved only before the await: its connections hold its address.
    SignalOrGone(SignalOrGone&&) noexcept = default;
    SignalOrGone& operator=(SignalOrGone&&) = delete;
    ~SignalOrGone() { disconnect(); }

    bool await_ready() const noexcept { return object_.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        awaiting_ = awaiting;
        T* object = object_.data();
        signalled_ = QObject::connect(object, signal_, object, [this] { resume(true); }, Qt::QueuedConnection);
        gone_ = QObject::connect(object, &QObject::destroyed, [this] { resume(false); });
    }

    bool await_resume() const noexcept { return came_; }

private:
    void resume(bool came) {
        if (!awaiting_) {
            return;
        }
        came_ = came;
        disconnect();
        std::exchange(awaiting_, {}).resume();
    }

    void disconnect() {
        QObject::disconnect(signalled_);
        QObject::disconnect(gone_);
    }

    QPointer<T> object_;
    Signal signal_;
    QMetaObject::Connection signalled_;
    QMetaObject::Connection gone_;
    std::coroutine_handle<> awaiting_;
    bool came_ = false;
};

template <typename T, typename Signal>
SignalOrGone<T, Signal> signalOrGone(T* object, Signal signal) {
    return SignalOrGone<T, Signal>(object, signal);
}

}  // namespace brimvale
