// The live events socket: while the page is shown, the service tells the store that its board
// changed elsewhere.
#include "core/error.h"
#include "core/json.h"
#include "tasks/store/tasks_event_inbox.h"
#include "tasks/store/tasks_store.h"

#include <QLoggingCategory>


namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcTasksEvents, "brimvale.TasksEvents")

constexpr std::chrono::seconds kReconnectDelay{20};

// An object whose members are all strings, with "type" "updated". Anything else is ignored.
bool isUpdatedEvent(const QByteArray& bytes) {
    try {
        const nlohmann::json event = json::parse(bytes);
        if (!event.is_object()) {
            return false;
        }
        // One member of another type rejects the whole message: an event with type "updated" and a
        // numeric count is ignored. An empty object passes this loop and fails at the lookup of
        // type below.
        for (const auto& [key, value] : event.items()) {
            if (!value.is_string()) {
                return false;
            }
        }
        const auto type = event.find("type");
        return type != event.end() && type->get<std::string>() == "updated";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Repeats until the token is cancelled or a guard check fails: ask for a request, open a socket,
// read messages until it closes, wait, start again. The store can be destroyed during a co_await,
// so members are touched only after self has been checked, and what is needed across a wait is
// copied into the coroutine.
QCoro::Task<> TasksStore::runEventStream(QString owner, int generation, CancellationToken token) {
    const QPointer<TasksStore> self(this);
    const auto guard = [&self, &owner, generation, &token] {
        return !token.isCancelled() && !self.isNull() && self->owner_ == owner && self->generation_ == generation &&
               self->visible_ && self->active_;
    };
    const std::shared_ptr<TasksClock> clock = clock_;
    for (;;) {
        if (!guard()) {
            co_return;
        }
        std::optional<TasksEventSocket::Request> request;
        try {
            const EventsRequestProvider provide = eventsRequest_;
            request = co_await provide(owner);
        } catch (const std::exception& error) {
            qCDebug(lcTasksEvents) << "no events request:" << error.what();
        }
        if (token.isCancelled()) {
            co_return;
        }
        if (request) {
            if (!guard()) {
                co_return;
            }
            TasksEventInbox inbox;
            socket_ = eventSockets_();
            TasksEventSocket* socket = socket_.get();
            socket->onMessage = [&inbox](const QByteArray& message) { inbox.push(message); };
            socket->onClosed = [&inbox] { inbox.close(); };
            const CancellationRegistration wake = token.onCancel([&inbox] {
                // Queued, so the inbox closes from the event loop and not inside the cancelling
                // call. With wakeup as the context object, Qt drops the call if the inbox is gone
                // by then.
                QMetaObject::invokeMethod(&inbox.wakeup, [&inbox] { inbox.close(); }, Qt::QueuedConnection);
            });
            socket->open(*request);
            for (;;) {
                while (inbox.messages.empty() && !inbox.closed) {
                    co_await inbox.wakeup.wait();
                }
                // Messages go before the closed flag: if an update arrives and the socket closes
                // at once, the event is still handled and the loop ends on the next pass.
                if (!inbox.messages.empty()) {
                    const QByteArray message = inbox.messages.front();
                    inbox.messages.pop_front();
                    if (!self.isNull() && isUpdatedEvent(message) && self->owner_ == owner &&
                        self->generation_ == generation && self->visible_ && self->active_ && !token.isCancelled()) {
                        self->setUpdatesAvailable(true);
                    }
                    if (token.isCancelled()) {
                        break;
                    }
                    continue;
                }
                break;
            }
            // A different pointer means that the member no longer holds this round's socket, and
            // the one it holds must not be closed from here.
            if (!self.isNull() && socket_.get() == socket) {
                socket_->close();
                socket_.reset();
            }
            if (token.isCancelled()) {
                co_return;
            }
        }
        try {
            // The same pause follows a failed request, a missing one and a closed socket;
            // cancelling ends it early by an exception.
            co_await clock->sleep(kReconnectDelay, token);
        } catch (const CancellationError&) {
            co_return;
        }
    }
}

}  // namespace brimvale
