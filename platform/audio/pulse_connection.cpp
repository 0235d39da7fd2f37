/*
 * Opens a PulseAudio context on a threaded main loop and turns the library's asynchronous requests
 * into blocking ones. A caller takes the lock, sends a request and passes it to finish, which
 * sleeps until a callback signals the loop. The listing and unload methods do this themselves,
 * with a result object on the stack that their callbacks fill. A lost server ends the wait too,
 * since the context's state callback signals as well.
 */
#include "platform/audio/pulse_connection.h"

#include "platform/audio/audio_error.h"

#include <algorithm>

namespace brimvale {
namespace {

void contextStateChanged(pa_context*, void* loop) {
    // The 0 means the signalling thread does not wait for the woken one to accept.
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

// Walks the pairs from left to right and returns the first match. For "sink_name=abc rate=48000"
// and the key "rate", the first value spans 10 to 13, the scan resumes at 13, skips the space and
// returns "48000". A key with nothing after its equals sign gives an empty string, not none.
std::optional<std::string> moduleArgument(std::string_view arguments, std::string_view key) {
    std::size_t at = 0;
    while (at < arguments.size()) {
        while (at < arguments.size() && arguments[at] == ' ') {
            ++at;
        }
        const std::size_t equals = arguments.find('=', at);
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = arguments.substr(at, equals - at);
        std::size_t start = equals + 1;
        std::size_t end = 0;
        std::size_t next = 0;
        if (start < arguments.size() && (arguments[start] == '\'' || arguments[start] == '"')) {
            const char quote = arguments[start];
            ++start;
            // A quoted value runs to the same quote character and may hold spaces. Without a
            // closing quote its end is unknown, so the search gives up.
            end = arguments.find(quote, start);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            next = end + 1;
        } else {
            // For the last value find returns npos, the largest size, and min turns that into the
            // end of the text.
            end = std::min(arguments.find(' ', start), arguments.size());
            next = end;
        }
        if (name == key) {
            return std::string(arguments.substr(start, end - start));
        }
        at = next;
    }
    return std::nullopt;
}

std::shared_ptr<PulseConnection> PulseConnection::open(const QByteArray& applicationName,
                                                       const QString& failureText) {
    // The constructor is private, which rules out make_shared. From here on a throw destroys the
    // connection, whose destructor copes with a loop or context that is still null.
    std::shared_ptr<PulseConnection> connection(new PulseConnection);
    connection->loop_ = pa_threaded_mainloop_new();
    if (connection->loop_ == nullptr) {
        throw AudioError(failureText);
    }
    connection->context_ =
        pa_context_new(pa_threaded_mainloop_get_api(connection->loop_), applicationName.constData());
    if (connection->context_ == nullptr) {
        throw AudioError(failureText);
    }
    pa_context_set_state_callback(connection->context_, &contextStateChanged, connection->loop_);
    if (pa_threaded_mainloop_start(connection->loop_) < 0) {
        throw AudioError(failureText);
    }
    // Declared after connection, so on a throw the lock is released before the destructor stops
    // the loop.
    Lock lock(*connection);
    // PA_CONTEXT_NOAUTOSPAWN makes a missing server a failure instead of starting one.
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
        // Stopping joins the thread, so no callback runs during the rest and no lock is needed. It
        // must not be called with the lock held or from the loop's own thread. The loop is freed
        // last because the context uses its API.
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
    // A request that could not be sent comes back as null. The caller sees that nothing arrived
    // from the result it left at its starting value.
    if (operation == nullptr) {
        return;
    }
    // A signal wakes waiters whatever it was for, so both states are checked again. The context
    // check ends the wait when the server goes away. This must not run on the loop's thread, which
    // delivers the answer.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
           pa_context_get_state(context_) == PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(loop_);
    }
    pa_operation_unref(operation);
}

namespace {

struct Listing {
    const PulseConnection* connection;
    std::set<std::string, std::less<>> processes;
    std::vector<PulseConnection::Module> modules;
};

void clientListed(pa_context*, const pa_client_info* info, int last, void* pointer) {
    auto* listing = static_cast<Listing*>(pointer);
    if (last != 0 || info == nullptr) {
        pa_threaded_mainloop_signal(listing->connection->loop(), 0);
        return;
    }
    // Clients that give no process id are left out, and several connections of one process make a
    // single entry.
    if (const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
        listing->processes.insert(pid);
    }
}

void moduleListed(pa_context*, const pa_module_info* info, int last, void* pointer) {
    auto* listing = static_cast<Listing*>(pointer);
    if (last != 0 || info == nullptr) {
        pa_threaded_mainloop_signal(listing->connection->loop(), 0);
        return;
    }
    // Building a std::string from a null pointer is undefined, so missing text becomes empty.
    listing->modules.push_back({info->index, info->name != nullptr ? info->name : "",
                                info->argument != nullptr ? info->argument : ""});
}

struct Outcome {
    const PulseConnection* connection;
    // Stays false if the request is not sent or the connection is lost, so unloadModule then
    // reports failure.
    bool succeeded = false;
};

void unloaded(pa_context*, int success, void* pointer) {
    auto* outcome = static_cast<Outcome*>(pointer);
    outcome->succeeded = success != 0;
    pa_threaded_mainloop_signal(outcome->connection->loop(), 0);
}

}  // namespace

std::set<std::string, std::less<>> PulseConnection::clientProcessIDs() const {
    Listing listing{this, {}, {}};
    finish(pa_context_get_client_info_list(context_, &clientListed, &listing));
    // A member of a local is not moved implicitly on return, so the move is spelled out.
    return std::move(listing.processes);
}

std::vector<PulseConnection::Module> PulseConnection::modules() const {
    Listing listing{this, {}, {}};
    finish(pa_context_get_module_info_list(context_, &moduleListed, &listing));
    return std::move(listing.modules);
}

bool PulseConnection::unloadModule(std::uint32_t index) const {
    Outcome outcome{this};
    finish(pa_context_unload_module(context_, index, &unloaded, &outcome));
    return outcome.succeeded;
}

void PulseConnection::signal(pa_context*, int, void* connection) {
    pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop_, 0);
}

// Success is not passed on; a caller that needs it uses a callback of its own, as unloadModule
// does.
void PulseConnection::signalSuccess(pa_context* context, int success, void* connection) {
    signal(context, success, connection);
}

}  // namespace brimvale
