/*
 * A BonjourClient without a network: running operations are entries in lists, and the caller plays
 * the network's part through find(), lose(), answerResolve() and the fail methods. An operation's
 * destructor takes its entry out again. Results of starting an operation are queued on the main
 * thread, while the played events run the callbacks directly, before the method returns.
 */
#include "platform/bonjour/fake_bonjour_client.h"

#include "platform/dispatch/main_thread.h"

#include <algorithm>
#include <list>

namespace brimvale {

// Operations refer to this weakly, so they may outlive the fake. Lists are used because an
// iterator stays valid while other entries come and go.
struct FakeBonjourClient::State {
    struct Browse {
        BrowseEvents events;
    };
    struct Resolve {
        BonjourService service;
        std::function<void(const BonjourResolution&)> resolved;
    };
    struct Advertisement {
        AdvertiseEvents events;
    };

    // Empty means available; other text is the reason given to new browses and advertisements.
    QString unavailable;
    std::list<Browse> browses;
    std::list<Resolve> resolves;
    std::list<Advertisement> advertisements;
    std::vector<BonjourService> resolveRequests;
};

namespace {

// Removes its entry from the fake's list when the caller lets go of the operation.
template <typename Entry>
class FakeOperation final : public BonjourOperation {
public:
    // The pointer to member names the list to erase from, so one template serves browses, resolves
    // and advertisements.
    FakeOperation(std::weak_ptr<FakeBonjourClient::State> state,
                  std::list<Entry> FakeBonjourClient::State::*list, typename std::list<Entry>::iterator entry)
        : state_(std::move(state)), list_(list), entry_(entry) {}

    ~FakeOperation() override {
        // If the fake went first, its lists are gone and entry_ is invalid; the failed lock skips
        // the erase.
        if (auto state = state_.lock()) {
            ((*state).*list_).erase(entry_);
        }
    }

private:
    std::weak_ptr<FakeBonjourClient::State> state_;
    std::list<Entry> FakeBonjourClient::State::*list_;
    typename std::list<Entry>::iterator entry_;
};

// Copies the callbacks first: a callback may end its own operation.
template <typename Entry, typename Call>
void forEach(const std::list<Entry>& entries, Call call) {
    // An entry that a callback adds is not in the copy and first hears of the next event.
    const std::vector<Entry> copies(entries.begin(), entries.end());
    for (const auto& entry : copies) {
        call(entry);
    }
}

}  // namespace

FakeBonjourClient::FakeBonjourClient() : state_(std::make_shared<State>()) {}

FakeBonjourClient::~FakeBonjourClient() = default;

std::unique_ptr<BonjourOperation> FakeBonjourClient::browse(const QString&, const QString&,
                                                            BrowseEvents events) {
    if (!state_->unavailable.isEmpty()) {
        runOnMain([failed = events.failed, reason = state_->unavailable] {
            if (failed) {
                failed(reason);
            }
        });
        // A plain operation without an entry: it receives no played events, and destroying it
        // changes nothing.
        return std::make_unique<BonjourOperation>();
    }
    state_->browses.push_back({std::move(events)});
    return std::make_unique<FakeOperation<State::Browse>>(state_, &State::browses,
                                                          std::prev(state_->browses.end()));
}

std::unique_ptr<BonjourOperation> FakeBonjourClient::resolve(
    const BonjourService& service, std::chrono::milliseconds,
    std::function<void(const BonjourResolution&)> resolved) {
    // Recorded before the availability check, so refused requests are listed too. The timeout is
    // ignored: an entry stays until its operation is destroyed.
    state_->resolveRequests.push_back(service);
    if (!state_->unavailable.isEmpty()) {
        return std::make_unique<BonjourOperation>();
    }
    state_->resolves.push_back({service, std::move(resolved)});
    return std::make_unique<FakeOperation<State::Resolve>>(state_, &State::resolves,
                                                           std::prev(state_->resolves.end()));
}

std::unique_ptr<BonjourOperation> FakeBonjourClient::advertise(const QString& name, const QString&,
                                                               std::uint16_t, AdvertiseEvents events) {
    if (!state_->unavailable.isEmpty()) {
        runOnMain([failed = events.failed, reason = state_->unavailable] {
            if (failed) {
                failed(reason);
            }
        });
        return std::make_unique<BonjourOperation>();
    }
    // Copied, not moved, because events.published is still needed below.
    state_->advertisements.push_back({events});
    auto operation = std::make_unique<FakeOperation<State::Advertisement>>(
        state_, &State::advertisements, std::prev(state_->advertisements.end()));
    runOnMain([published = events.published, name, weak = std::weak_ptr(state_)] {
        if (weak.lock() && published) {
            published(name);
        }
    });
    return operation;
}

// Affects operations started afterwards, not running ones. An empty reason makes the fake
// available again.
void FakeBonjourClient::setUnavailable(const QString& reason) {
    state_->unavailable = reason;
}

// Reaches the running browses whatever type or domain they asked for. Nothing is remembered, so
// finding a service twice reports it twice.
void FakeBonjourClient::find(const BonjourService& service) {
    forEach(state_->browses, [&](const State::Browse& browse) {
        if (browse.events.found) {
            browse.events.found(service);
        }
    });
}

void FakeBonjourClient::lose(const BonjourService& service) {
    forEach(state_->browses, [&](const State::Browse& browse) {
        if (browse.events.removed) {
            browse.events.removed(service);
        }
    });
}

// The entries stay listed, so runningBrowses() does not drop until the operations are destroyed.
void FakeBonjourClient::failBrowsing(const QString& reason) {
    forEach(state_->browses, [&](const State::Browse& browse) {
        if (browse.events.failed) {
            browse.events.failed(reason);
        }
    });
}

// Name, type and domain must all match. The resolution is passed on as given, not merged with
// earlier answers.
void FakeBonjourClient::answerResolve(const BonjourService& service, const BonjourResolution& resolution) {
    forEach(state_->resolves, [&](const State::Resolve& resolve) {
        if (resolve.service == service && resolve.resolved) {
            resolve.resolved(resolution);
        }
    });
}

void FakeBonjourClient::failAdvertising(const QString& reason) {
    forEach(state_->advertisements, [&](const State::Advertisement& advertisement) {
        if (advertisement.events.failed) {
            advertisement.events.failed(reason);
        }
    });
}

std::vector<BonjourService> FakeBonjourClient::resolveRequests() const {
    return state_->resolveRequests;
}

// Example: after two resolves of one service, one of them since destroyed, this gives 1 while
// resolveRequests() still holds both.
int FakeBonjourClient::runningResolves(const BonjourService& service) const {
    return static_cast<int>(
        std::count_if(state_->resolves.begin(), state_->resolves.end(),
                      [&](const State::Resolve& resolve) { return resolve.service == service; }));
}

int FakeBonjourClient::runningBrowses() const {
    return static_cast<int>(state_->browses.size());
}

}  // namespace brimvale
