#include "platform/net/psk_connection.h"

#include "platform/dispatch/network_thread.h"

#include <atomic>

namespace brimvale {
namespace {

// Owns a connection until the posted call destroys it. Copies of that call may outlive it on
// other threads, so only the call itself, or the last copy of a call that never ran, deletes.
class PendingDeletion {
public:
    explicit PendingDeletion(PskConnection* connection) : connection_(connection) {}
    PendingDeletion(const PendingDeletion&) = delete;
    PendingDeletion& operator=(const PendingDeletion&) = delete;
    // The call was dropped: with the thread's pending calls as it stops (still on that
    // thread), or on the caller's thread when it had stopped already.
    ~PendingDeletion() { now(); }

    void now() { delete connection_.exchange(nullptr); }

private:
    std::atomic<PskConnection*> connection_;
};

}  // namespace

void NetworkThreadDeleter::operator()(PskConnection* connection) const {
    if (connection == nullptr) {
        return;
    }
    auto pending = std::make_shared<PendingDeletion>(connection);
    NetworkThread::instance().run([pending] { pending->now(); });
}

}  // namespace brimvale
