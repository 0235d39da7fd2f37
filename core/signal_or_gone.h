#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

namespace brimvale {

// An await on one of an object's own signals that also ends when the object is destroyed:
// QCoro's signal await drops its connection with the object and never resumes, which leaves the
// awaiting coroutine's frame, and all it holds, suspended for good. `co_await` yields true when
// the signal came, false when the object went (resumed from its destruction, so touch nothing
// of it then). The signal arrives queued, as QCoro's does, so the emitter is not re-entered.
// Take its answer into a local, never await it inside an if's or a while's condition: g++ 12
// builds that so the signal resumes something that is no coroutine frame.
template <typename T, typename Signal>
class SignalOrGone {
public:
    SignalOrGone(T* object, Signal signal) : object_(object), signal_(signal) {}
    SignalOrGone(SignalOrGone&&) noexcept = default;
    SignalOrGone& operator=(SignalOrGone&&) = delete;
    ~SignalOrGone() {
        if (waiting_) {
            waiting_->awaiting = {};
            waiting_->disconnect();
        }
    }

    bool await_ready() const noexcept { return object_.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        // The calls hold the state, not the awaiter: a signal emitted twice before the loop runs
        // queues two calls, and the second comes after the awaiter has gone with its resumption.
        const std::shared_ptr<Waiting> waiting = waiting_;
        waiting->awaiting = awaiting;
        T* object = object_.data();
        waiting->signalled = QObject::connect(
            object, signal_, object, [waiting] { waiting->resume(true); }, Qt::QueuedConnection);
        waiting->gone = QObject::connect(object, &QObject::destroyed, [waiting] { waiting->resume(false); });
    }

    bool await_resume() const noexcept { return waiting_ && waiting_->came; }

private:
    struct Waiting {
        std::coroutine_handle<> awaiting;
        bool came = false;
        QMetaObject::Connection signalled;
        QMetaObject::Connection gone;

        void resume(bool signalCame) {
            if (!awaiting) {
                return;
            }
            came = signalCame;
            disconnect();
            std::exchange(awaiting, {}).resume();
        }

        void disconnect() {
            QObject::disconnect(signalled);
            QObject::disconnect(gone);
        }
    };

    QPointer<T> object_;
    Signal signal_;
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
};

template <typename T, typename Signal>
SignalOrGone<T, Signal> signalOrGone(T* object, Signal signal) {
    return SignalOrGone<T, Signal>(object, signal);
}

}  // namespace brimvale
