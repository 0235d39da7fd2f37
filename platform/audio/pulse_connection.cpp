#include "platform/audio/pulse_connection.h"

#include "platform/audio/audio_error.h"

namespace brimvale {
namespace {

void contextStateChanged(pa_context*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

std::shared_ptr<PulseConnection> PulseConnection::open(const QByteArray& applicationName, const QString& failureText) {
    std::shared_ptr<PulseConnection> connection(new PulseConnection);
    connection->loop_ = pa_threaded_mainloop_new();
    if (connection->loop_ == nullptr) {
        throw AudioError(failureText);
    }
    connection->context_ = pa_context_new(pa_threaded_mainloop_get_api(connection->loop_), applicationName.constData());
    if (connection->context_ == nullptr) {
        throw AudioError(failureText);
    }
    pa_context_set_state_callback(connection->context_, &contextStateChanged, connection->loop_);
    if (pa_threaded_mainloop_start(connection->loop_) < 0) {
        throw AudioError(failureText);
    }
    Lock lock(*connection);
    if (pa_context_connect(connection->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        throw AudioError(failureText);
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(connection->context_);
        if (state == PA_CONTEXT_READY) {
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            throw AudioError(failureText);
        }
        pa_threaded_mainloop_wait(connection->loop_);
    }
    return connection;
}

PulseConnection::~PulseConnection() {
    if (loop_ != nullptr) {
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_ != nullptr) {
        pa_threaded_mainloop_free(loop_);
    }
}

bool PulseConnection::isAlive() const {
    Lock lock(*this);
    return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

void PulseConnection::finish(pa_operation* operation) const {
    if (operation == nullptr) {
        return;
    }
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
           pa_context_get_state(context_) == PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(loop_);
    }
    pa_operation_unref(operation);
}

void PulseConnection::signal(pa_context*, int, void* connection) {
    pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop_, 0);
}

void PulseConnection::signalSuccess(pa_context* context, int success, void* connection) {
    signal(context, success, connection);
}

}  // namespace brimvale
