/*
 * Simulates pre-shared-key connections inside one process, without sockets or TLS. A connecting
 * end finds its listener by port when it is started, creates the pipe and posts the other end to
 * the listener's callback. Once both ends have started, a posted handshake compares their
 * parameters and reports to both. The listener table is shared through a mutex, while pipes and
 * connection state have no lock and rely on being used on the network thread.
 */
#include "platform/net/fake_psk_network.h"

#include "platform/dispatch/network_thread.h"
#include "platform/net/net_error.h"

#include <atomic>

namespace brimvale {

// Held through shared_ptr so that an accept already posted can still call onConnection after the
// listener has removed its table entry.
struct FakeListenerEntry {
    PskParameters parameters;
    std::function<void(PskConnectionPtr)> onConnection;
};

struct FakePskNetwork::Shared {
    // Guards listeners and nextPort; stall is atomic and is read without it.
    std::mutex mutex;
    QHash<quint16, std::shared_ptr<FakeListenerEntry>> listeners;
    quint16 nextPort = 40000;
    std::atomic<bool> stall{false};
};

namespace {

class FakePskConnection;

// The two ends of one in-memory connection. Touched on the network thread only.
struct FakePipe {
    // Indexed by side: 0 is the connecting end, 1 the accepted one. The pointers do not own; an
    // end clears its own slot when destroyed, so null means that end is gone or not yet made.
    FakePskConnection* ends[2] = {nullptr, nullptr};
    bool started[2] = {false, false};
    // Stays set once true, so switching stalling off later does not revive this handshake.
    bool stalled = false;
};

class FakePskConnection : public PskConnection {
public:
    FakePskConnection(PskNetwork& network, std::shared_ptr<FakePskNetwork::Shared> shared, NetEndpoint remote,
                      PskParameters parameters, std::shared_ptr<FakePipe> pipe, int side)
        : network_(network),
          shared_(std::move(shared)),
          remote_(std::move(remote)),
          parameters_(std::move(parameters)),
          pipe_(std::move(pipe)),
          side_(side) {
        if (pipe_) {
            pipe_->ends[side_] = this;
        }
    }

    ~FakePskConnection() override {
        if (pipe_) {
            // The slot is cleared first, so tasks still queued for this end find null and do
            // nothing.
            pipe_->ends[side_] = nullptr;
            notifyPeerEnded();
        }
    }

    void start(Handlers handlers) override {
        handlers_ = std::move(handlers);
        // Only an end made by connect() comes without a pipe; the accepted end is given one in its
        // constructor.
        if (!pipe_) {
            connectToListener();
            return;
        }
        pipe_->started[side_] = true;
        pipe_->stalled = pipe_->stalled || shared_->stall.load();
        // connectToListener has already marked side 0 as started, so it is the accepted end's
        // start that finds both flags set and posts the handshake.
        if (pipe_->started[0] && pipe_->started[1] && !pipe_->stalled) {
            later([](FakePskConnection& self) { self.handshake(); });
        }
    }

    bool isReady() const override { return ready_; }

    void send(const QByteArray& bytes, std::function<void(bool)> completion) override {
        // Decided at the time of the call: true means the chunks were posted, not that the peer
        // has handled them.
        const bool sent = ready_ && !finished_ && peer() != nullptr;
        if (sent) {
            // With a limit of 4, 10 bytes would go as 4, 4 and 2. Empty input posts no chunk, yet
            // its completion still gets true on a ready connection.
            for (qsizetype at = 0; at < bytes.size(); at += kMaximumReceiveSize) {
                const QByteArray chunk = bytes.mid(at, kMaximumReceiveSize);
                peerLater([chunk](FakePskConnection& peer) { peer.receive(chunk); });
            }
        }
        if (completion) {
            // Captures nothing of this end, so the completion runs even if the connection is
            // destroyed first.
            NetworkThread::instance().run([completion = std::move(completion), sent] { completion(sent); });
        }
    }

    void cancel() override {
        if (finished_) {
            return;
        }
        // The canceller's own onFailure is not called; the peer alone is told.
        finished_ = true;
        notifyPeerEnded();
    }

    std::optional<NetEndpoint> remoteEndpoint() const override { return remote_; }
    PskNetwork& network() const override { return network_; }

private:
    FakePskConnection* peer() const { return pipe_ ? pipe_->ends[1 - side_] : nullptr; }

    // Posts fn for this end; nothing happens if the end is gone by then.
    void later(std::function<void(FakePskConnection&)> fn) {
        // A weak pointer and a side number instead of this: the end is looked up when the task
        // runs, and may have been destroyed since it was posted.
        std::weak_ptr<FakePipe> pipe = pipe_;
        const int side = side_;
        NetworkThread::instance().run([pipe, side, fn = std::move(fn)] {
            if (auto alive = pipe.lock(); alive && alive->ends[side] != nullptr) {
                fn(*alive->ends[side]);
            }
        });
    }

    void peerLater(std::function<void(FakePskConnection&)> fn) {
        std::weak_ptr<FakePipe> pipe = pipe_;
        const int side = 1 - side_;
        NetworkThread::instance().run([pipe, side, fn = std::move(fn)] {
            if (auto alive = pipe.lock(); alive && alive->ends[side] != nullptr) {
                fn(*alive->ends[side]);
            }
        });
    }

    void connectToListener() {
        std::shared_ptr<FakeListenerEntry> entry;
        {
            std::scoped_lock lock(shared_->mutex);
            // Only the port is matched, not the host. An unknown port yields a null pointer, and
            // the copied pointer stays valid after the lock is released.
            entry = shared_->listeners.value(remote_.port);
        }
        if (!entry) {
            // Without a pipe, later() has nothing to look this end up by, so alive_ serves as the
            // token that shows whether it still exists.
            NetworkThread::instance().run([this, guard = std::weak_ptr<int>(alive_)] {
                if (guard.lock()) {
                    fail(PskConnectionFailure::connect);
                }
            });
            return;
        }
        pipe_ = std::make_shared<FakePipe>();
        pipe_->ends[0] = this;
        pipe_->started[0] = true;
        pipe_->stalled = shared_->stall.load();
        PskConnectionPtr accepted(new FakePskConnection(
            network_, shared_, NetEndpoint{QStringLiteral("127.0.0.1"), 0}, entry->parameters, pipe_, 1));
        // The shared_ptr holder keeps the lambda copyable while the connection inside has one
        // owner, which is moved out to the callback.
        NetworkThread::instance().run([entry, accepted = std::shared_ptr<PskConnectionPtr>(
                                                  std::make_shared<PskConnectionPtr>(std::move(accepted)))] {
            entry->onConnection(std::move(*accepted));
        });
    }

    void handshake() {
        FakePskConnection* other = peer();
        // Either end may have been cancelled or destroyed between posting and running.
        if (finished_ || other == nullptr) {
            return;
        }
        const bool match =
            parameters_.identity == other->parameters_.identity && parameters_.key == other->parameters_.key;
        for (FakePskConnection* end : {this, other}) {
            if (match) {
                end->becomeReady();
            } else {
                end->fail(PskConnectionFailure::handshake);
            }
        }
    }

    void becomeReady() {
        if (finished_ || ready_) {
            return;
        }
        // Set before the callback, so that onReady can already send. Such chunks are posted, which
        // lets the other end become ready before they arrive.
        ready_ = true;
        if (handlers_.onReady) {
            handlers_.onReady();
        }
    }

    void receive(const QByteArray& chunk) {
        if (!finished_ && ready_ && handlers_.onBytes) {
            handlers_.onBytes(chunk);
        }
    }

    void notifyPeerEnded() {
        peerLater([](FakePskConnection& peer) {
            // The peer's own state picks the failure: ended if its handshake had completed,
            // connect if it had not.
            peer.fail(peer.ready_ ? PskConnectionFailure::ended : PskConnectionFailure::connect);
        });
    }

    void fail(PskConnectionFailure failure) {
        if (finished_) {
            return;
        }
        // Set before the callback, so a handler that calls cancel() returns at once and no second
        // failure is reported.
        finished_ = true;
        if (handlers_.onFailure) {
            handlers_.onFailure(failure);
        }
    }

    PskNetwork& network_;
    std::shared_ptr<FakePskNetwork::Shared> shared_;
    NetEndpoint remote_;
    PskParameters parameters_;
    std::shared_ptr<FakePipe> pipe_;
    int side_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Handlers handlers_;
    bool ready_ = false;
    bool finished_ = false;
};

class FakePskListener : public PskListener {
public:
    FakePskListener(std::shared_ptr<FakePskNetwork::Shared> shared, quint16 port)
        : shared_(std::move(shared)), port_(port) {}
    ~FakePskListener() override {
        std::scoped_lock lock(shared_->mutex);
        // Frees the port for a new listen(); connections already accepted do not depend on the
        // entry.
        shared_->listeners.remove(port_);
    }
    quint16 port() const override { return port_; }

private:
    std::shared_ptr<FakePskNetwork::Shared> shared_;
    quint16 port_;
};

}  // namespace

FakePskNetwork::FakePskNetwork() : shared_(std::make_shared<Shared>()) {}

FakePskNetwork::~FakePskNetwork() = default;

PskConnectionPtr FakePskNetwork::connect(const QString& host, quint16 port, const PskParameters& parameters) {
    // Nothing is looked up yet, so a listener may still be added between connect() and start().
    return PskConnectionPtr(
        new FakePskConnection(*this, shared_, NetEndpoint{host, port}, parameters, nullptr, 0));
}

std::unique_ptr<PskListener> FakePskNetwork::listen(const QHostAddress&, quint16 port,
                                                    const PskParameters& parameters,
                                                    std::function<void(PskConnectionPtr)> onConnection) {
    // Held from the check to the insert, so two callers cannot both take the same port.
    std::scoped_lock lock(shared_->mutex);
    if (port != 0 && shared_->listeners.contains(port)) {
        throw NetError(QStringLiteral("Could not listen on port %1: the port is in use.").arg(port));
    }
    // Port 0 asks for a free one: the first such call gets 40000, or 40001 if 40000 was already
    // taken explicitly.
    if (port == 0) {
        while (shared_->listeners.contains(shared_->nextPort)) {
            ++shared_->nextPort;
        }
        port = shared_->nextPort++;
    }
    shared_->listeners.insert(
        port, std::make_shared<FakeListenerEntry>(FakeListenerEntry{parameters, std::move(onConnection)}));
    return std::make_unique<FakePskListener>(shared_, port);
}

void FakePskNetwork::setHandshakesStall(bool stall) {
    shared_->stall.store(stall);
}

}  // namespace brimvale
