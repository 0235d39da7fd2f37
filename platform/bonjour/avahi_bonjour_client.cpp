/*
 * Browses, resolves and publishes DNS-SD services over one Avahi client that the operations share.
 * A core owns the client and passes its state changes to the registered operations, which create
 * their Avahi objects on RUNNING and free them on FAILURE or CONNECTING. Avahi calls back with a
 * raw pointer to the operation, which updates its records and queues the caller's callback on the
 * main thread. An operation frees its Avahi objects before its base class leaves the core, so the
 * client outlives the objects made on it.
 */
#include "platform/bonjour/avahi_bonjour_client.h"

#include "platform/bonjour/bonjour_logging.h"
#include "platform/bonjour/qt_avahi_poll.h"
#include "platform/dispatch/main_thread.h"

#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {

// One operation's view of the daemon connection: told when the client's state changes, so it
// can make its Avahi objects once the daemon runs and drop them when the daemon goes away.
class AvahiConsumer {
public:
    virtual ~AvahiConsumer() = default;
    virtual void clientStateChanged(AvahiClient* client, AvahiClientState state) = 0;
};

// Owns the client and the list of consumers. The list holds plain pointers, so a consumer must
// call remove() before it dies; AvahiOperation does so in its destructor.
class AvahiClientCore {
public:
    AvahiClientCore() {
        int error = 0;
        // NO_FAIL: wait for a daemon that is not running yet, and reconnect after it restarts.
        client_ =
            avahi_client_new(poll_.poll(), AVAHI_CLIENT_NO_FAIL, &AvahiClientCore::onState, this, &error);
        // Null means that the client object could not be made, not that the daemon is absent. The
        // text is kept for operations that call add() later.
        if (client_ == nullptr) {
            failure_ = QString::fromUtf8(avahi_strerror(error));
            qCWarning(lcBonjour) << "Avahi client unavailable:" << failure_;
        }
    }

    ~AvahiClientCore() {
        // The client uses watches and timers of poll_, so it is freed here, before the members are
        // destroyed.
        if (client_ != nullptr) {
            avahi_client_free(client_);
        }
    }

    AvahiClientCore(const AvahiClientCore&) = delete;
    AvahiClientCore& operator=(const AvahiClientCore&) = delete;

    // Registers `consumer` and tells it the current state. Empty when the client could not be
    // made at all: then the text says why.
    QString add(AvahiConsumer* consumer) {
        if (client_ == nullptr) {
            return failure_;
        }
        // If the daemon already runs, telling the consumer its state creates the Avahi objects at
        // once; otherwise a later onState() does.
        consumers_.push_back(consumer);
        consumer->clientStateChanged(client_, avahi_client_get_state(client_));
        return {};
    }

    void remove(AvahiConsumer* consumer) { std::erase(consumers_, consumer); }

private:
    static void onState(AvahiClient* client, AvahiClientState state, void* userdata) {
        auto* self = static_cast<AvahiClientCore*>(userdata);
        // The first call comes from inside avahi_client_new, before it has returned the client.
        self->client_ = client;
        if (state == AVAHI_CLIENT_FAILURE) {
            qCWarning(lcBonjour) << "Avahi daemon connection lost:"
                                 << avahi_strerror(avahi_client_errno(client));
        }
        // The loop runs over a copy because the list may change while consumers are told. The
        // search in the live list skips a consumer removed meanwhile, whose pointer may dangle;
        // one added meanwhile was already told by add().
        const auto consumers = self->consumers_;
        for (auto* consumer : consumers) {
            if (std::find(self->consumers_.begin(), self->consumers_.end(), consumer) !=
                self->consumers_.end()) {
                consumer->clientStateChanged(client, state);
            }
        }
    }

    QtAvahiPoll poll_;
    AvahiClient* client_ = nullptr;
    QString failure_;
    std::vector<AvahiConsumer*> consumers_;
};

namespace {

QString lastError(AvahiClient* client) {
    return QString::fromUtf8(avahi_strerror(avahi_client_errno(client)));
}

// An empty domain stays empty here and becomes a null pointer in nullIfEmpty(), which Avahi takes
// as the default domain.
QByteArray utf8OrNull(const QString& text) {
    return text.isEmpty() ? QByteArray() : text.toUtf8();
}

// The pointer is valid only while `bytes` lives unchanged, so callers pass fields, not
// temporaries.
const char* nullIfEmpty(const QByteArray& bytes) {
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// Common ground of the three operations: registration with the core and callbacks delivered
// queued on the main thread, dropped once the operation is gone.
class AvahiOperation : public BonjourOperation, protected AvahiConsumer {
public:
    // Registration is left to the derived constructors: add() calls the virtual
    // clientStateChanged() at once, and while this constructor runs the derived override and its
    // fields do not exist yet.
    explicit AvahiOperation(std::shared_ptr<AvahiClientCore> core) : core_(std::move(core)) {}
    ~AvahiOperation() override { core_->remove(this); }

protected:
    // Returns the failure of the client itself, empty when the operation is registered.
    QString registerWithCore() { return core_->add(this); }

    // Queues `call` with a weak reference to alive_. If the operation is destroyed first, lock()
    // gives null and the call is dropped, so the lambdas may capture a raw `this`. The lock is not
    // held during call(), so destruction must happen on the main thread too.
    void deliver(std::function<void()> call) {
        runOnMain([alive = std::weak_ptr<int>(alive_), call = std::move(call)] {
            if (alive.lock()) {
                call();
            }
        });
    }

private:
    std::shared_ptr<AvahiClientCore> core_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Turns Avahi's events, one per interface and protocol, into one found and one removed per
// service. seen_ holds the services reported found and not yet reported removed.
class AvahiBrowse final : public AvahiOperation {
public:
    AvahiBrowse(std::shared_ptr<AvahiClientCore> core, const QString& type, const QString& domain,
                BonjourClient::BrowseEvents events)
        : AvahiOperation(std::move(core)),
          type_(type.toUtf8()),
          domain_(utf8OrNull(domain)),
          events_(std::move(events)) {
        if (const QString failure = registerWithCore(); !failure.isEmpty()) {
            reportFailure(failure);
        }
    }

    ~AvahiBrowse() override { freeBrowser(); }

private:
    using Instance = std::pair<AvahiIfIndex, AvahiProtocol>;
    struct Seen {
        BonjourService service;
        std::set<Instance> instances;
    };

    void clientStateChanged(AvahiClient* client, AvahiClientState state) override {
        if (state == AVAHI_CLIENT_S_RUNNING && browser_ == nullptr) {
            browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                 type_.constData(), nullIfEmpty(domain_), AvahiLookupFlags(0),
                                                 &AvahiBrowse::onEvent, this);
            if (browser_ == nullptr) {
                reportFailure(lastError(client));
            }
        } else if (state == AVAHI_CLIENT_FAILURE || state == AVAHI_CLIENT_CONNECTING) {
            // The daemon went away, and with it everything it had found.
            freeBrowser();
            // The queued calls hold copies of the services, so the map can be cleared right after.
            // Without the clear, a service found by the next browser would count as already seen
            // and go unreported.
            for (const auto& [key, seen] : seen_) {
                reportRemoved(seen.service);
            }
            seen_.clear();
        }
    }

    static void onEvent(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                        AvahiLookupResultFlags, void* userdata) {
        auto* self = static_cast<AvahiBrowse*>(userdata);
        switch (event) {
            case AVAHI_BROWSER_NEW:
            case AVAHI_BROWSER_REMOVE: {
                BonjourService service{QString::fromUtf8(name), QString::fromUtf8(type),
                                       QString::fromUtf8(domain)};
                const QString key = service.name + u'|' + service.type + u'|' + service.domain;
                if (event == AVAHI_BROWSER_NEW) {
                    // Example: a service seen on eth0 over IPv4 and then IPv6 gives two NEW
                    // events. The first makes the entry and reports it found; the second adds an
                    // instance. The first REMOVE leaves one instance and reports nothing; the
                    // second empties the set and reports the service removed.
                    auto [it, inserted] = self->seen_.try_emplace(key, Seen{service, {}});
                    it->second.instances.insert({interface, protocol});
                    if (inserted) {
                        self->reportFound(service);
                    }
                    return;
                }
                auto it = self->seen_.find(key);
                if (it == self->seen_.end()) {
                    return;
                }
                it->second.instances.erase({interface, protocol});
                if (it->second.instances.empty()) {
                    self->seen_.erase(it);
                    self->reportRemoved(service);
                }
                return;
            }
            case AVAHI_BROWSER_FAILURE:
                self->reportFailure(lastError(avahi_service_browser_get_client(self->browser_)));
                return;
            // These tell how far the search has come, not that a service changed, and BrowseEvents
            // has no callback for them.
            case AVAHI_BROWSER_ALL_FOR_NOW:
            case AVAHI_BROWSER_CACHE_EXHAUSTED:
                return;
        }
    }

    void freeBrowser() {
        if (browser_ != nullptr) {
            avahi_service_browser_free(browser_);
            browser_ = nullptr;
        }
    }

    void reportFound(const BonjourService& service) {
        deliver([this, service] {
            // The callback is copied first because it may destroy this operation, and events_ with
            // it, while it is still running. Nothing after the call may touch the operation.
            if (auto found = events_.found) {
                found(service);
            }
        });
    }

    void reportRemoved(const BonjourService& service) {
        deliver([this, service] {
            if (auto removed = events_.removed) {
                removed(service);
            }
        });
    }

    // The log line is written at once but the caller is told through the queue, so a failure in
    // the constructor arrives after the operation has been returned.
    void reportFailure(const QString& reason) {
        qCWarning(lcBonjour) << "Browsing for" << type_ << "failed:" << reason;
        deliver([this, reason] {
            if (auto failed = events_.failed) {
                failed(reason);
            }
        });
    }

    QByteArray type_;
    QByteArray domain_;
    BonjourClient::BrowseEvents events_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<QString, Seen> seen_;
};

// Keeps up to one address per address family and reports the whole list again after each answer.
// There is no failure callback: failures are logged or passed over.
class AvahiResolve final : public AvahiOperation {
public:
    AvahiResolve(std::shared_ptr<AvahiClientCore> core, const BonjourService& service,
                 std::chrono::milliseconds timeout, std::function<void(const BonjourResolution&)> resolved)
        : AvahiOperation(std::move(core)),
          name_(service.name.toUtf8()),
          type_(service.type.toUtf8()),
          domain_(utf8OrNull(service.domain)),
          resolved_(std::move(resolved)) {
        // The deadline starts before registration, so time spent waiting for the daemon counts
        // too. On expiry the resolvers are freed, and expired_ keeps a later RUNNING from making
        // new ones; the caller is not told.
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] {
            expired_ = true;
            freeResolvers();
        });
        deadline_.start(timeout);
        if (const QString failure = registerWithCore(); !failure.isEmpty()) {
            qCWarning(lcBonjour) << "Resolving" << name_ << "failed:" << failure;
        }
    }

    ~AvahiResolve() override { freeResolvers(); }

private:
    void clientStateChanged(AvahiClient* client, AvahiClientState state) override {
        if (state == AVAHI_CLIENT_S_RUNNING && resolvers_.empty() && !expired_) {
            // One resolver per address family, each over the mDNS of that family (Avahi keeps A
            // records off IPv6 by default), so a host with both gives both.
            for (AvahiProtocol family : {AVAHI_PROTO_INET, AVAHI_PROTO_INET6}) {
                // The family is passed twice: as the protocol to ask over and as the kind of
                // address wanted.
                AvahiServiceResolver* resolver = avahi_service_resolver_new(
                    client, AVAHI_IF_UNSPEC, family, name_.constData(), type_.constData(),
                    nullIfEmpty(domain_), family, AvahiLookupFlags(0), &AvahiResolve::onEvent, this);
                // If one family fails, the other is still used. If both fail, resolvers_ stays
                // empty and the next RUNNING before the deadline tries again.
                if (resolver == nullptr) {
                    qCWarning(lcBonjour) << "Resolving" << name_ << "failed:" << lastError(client);
                    continue;
                }
                resolvers_.push_back(resolver);
            }
        } else if (state == AVAHI_CLIENT_FAILURE || state == AVAHI_CLIENT_CONNECTING) {
            freeResolvers();
        }
    }

    static void onEvent(AvahiServiceResolver*, AvahiIfIndex interface, AvahiProtocol,
                        AvahiResolverEvent event, const char*, const char*, const char*, const char*,
                        const AvahiAddress* address, std::uint16_t port, AvahiStringList*,
                        AvahiLookupResultFlags, void* userdata) {
        auto* self = static_cast<AvahiResolve*>(userdata);
        // A host may lack one of the two families, so a failed answer is not reported; the other
        // resolver can still succeed.
        if (event != AVAHI_RESOLVER_FOUND || address == nullptr) {
            return;
        }
        const QString text = numericHost(*address, interface);
        if (text.isEmpty()) {
            return;
        }
        auto& entries = self->addresses_;
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&](const auto& entry) { return entry.first == address->proto; });
        if (same != entries.end()) {
            same->second = text;
        } else {
            entries.emplace_back(address->proto, text);
        }
        BonjourResolution resolution;
        resolution.port = port;
        for (const auto& entry : entries) {
            resolution.addresses.append(entry.second);
        }
        self->deliver([self, resolution] {
            if (auto resolved = self->resolved_) {
                resolved(resolution);
            }
        });
    }

    // The address as numeric host text; a link-local IPv6 address carries its interface as
    // the zone ("fe80::1%eth0"), which is what makes it reachable.
    static QString numericHost(const AvahiAddress& address, AvahiIfIndex interface) {
        std::array<char, AVAHI_ADDRESS_STR_MAX> buffer{};
        if (avahi_address_snprint(buffer.data(), buffer.size(), &address) == nullptr) {
            return {};
        }
        QString text = QString::fromLatin1(buffer.data());
        // Link-local is fe80::/10, so just the top two bits of the second byte count. For fe80::1,
        // 0x80 & 0xc0 is 0x80 and matches; for fec0::1, 0xc0 & 0xc0 is 0xc0 and does not.
        const bool linkLocal = address.proto == AVAHI_PROTO_INET6 && address.data.ipv6.address[0] == 0xfe &&
                               (address.data.ipv6.address[1] & 0xc0) == 0x80;
        // Avahi's unspecified interface is negative and gives no zone. If the index has no name,
        // the number itself is used, as in fe80::1%3.
        if (linkLocal && interface >= 0) {
            std::array<char, IF_NAMESIZE> name{};
            const char* found = if_indextoname(static_cast<unsigned>(interface), name.data());
            text += u'%' + (found != nullptr ? QString::fromLocal8Bit(found) : QString::number(interface));
        }
        return text;
    }

    void freeResolvers() {
        for (auto* resolver : resolvers_) {
            avahi_service_resolver_free(resolver);
        }
        resolvers_.clear();
    }

    QByteArray name_;
    QByteArray type_;
    QByteArray domain_;
    std::function<void(const BonjourResolution&)> resolved_;
    QTimer deadline_;
    bool expired_ = false;
    std::vector<AvahiServiceResolver*> resolvers_;
    std::vector<std::pair<AvahiProtocol, QString>> addresses_;
};

// Keeps one service published through an entry group. name_ is the name being tried or published,
// and group_ is null whenever there is no group, which lets the next RUNNING make one.
class AvahiAdvertisement final : public AvahiOperation {
public:
    AvahiAdvertisement(std::shared_ptr<AvahiClientCore> core, const QString& name, const QString& type,
                       std::uint16_t port, BonjourClient::AdvertiseEvents events)
        : AvahiOperation(std::move(core)),
          name_(name.toUtf8()),
          type_(type.toUtf8()),
          port_(port),
          events_(std::move(events)) {
        if (const QString failure = registerWithCore(); !failure.isEmpty()) {
            reportFailure(failure);
        }
    }

    ~AvahiAdvertisement() override { freeGroup(); }

private:
    void clientStateChanged(AvahiClient* client, AvahiClientState state) override {
        switch (state) {
            case AVAHI_CLIENT_S_RUNNING:
                if (group_ == nullptr && !failed_) {
                    group_ = avahi_entry_group_new(client, &AvahiAdvertisement::onGroupEvent, this);
                    // This failure leaves failed_ unset, so a later RUNNING tries again, unlike a
                    // failure that goes through fail().
                    if (group_ == nullptr) {
                        reportFailure(lastError(client));
                        return;
                    }
                    addService();
                }
                return;
            case AVAHI_CLIENT_S_COLLISION:
            case AVAHI_CLIENT_S_REGISTERING:
                // The daemon is renaming its host; our records are withdrawn and published
                // again once it runs.
                if (group_ != nullptr) {
                    avahi_entry_group_reset(group_);
                    freeGroup();
                }
                return;
            case AVAHI_CLIENT_FAILURE:
            case AVAHI_CLIENT_CONNECTING:
                freeGroup();
                return;
        }
    }

    void addService() {
        // A name already taken within this daemon is refused at once, and the loop tries the next
        // alternative; a clash with another host shows up later in onGroupEvent(). A successful
        // commit just starts the registration: published follows on ESTABLISHED.
        for (;;) {
            const int result = avahi_entry_group_add_service(
                group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), name_.constData(),
                type_.constData(), nullptr, nullptr, port_, nullptr);
            if (result == AVAHI_ERR_COLLISION) {
                rename();
                continue;
            }
            // The commit runs only after a successful add. The reason comes from the add's own
            // result or, if the commit failed, from the client's last error.
            if (result < 0 || (avahi_entry_group_commit(group_) < 0)) {
                fail(QString::fromUtf8(avahi_strerror(
                    result < 0 ? result : avahi_client_errno(avahi_entry_group_get_client(group_)))));
            }
            return;
        }
    }

    void rename() {
        // Avahi counts the name up: "Studio" becomes "Studio #2", then "Studio #3". name_ keeps
        // the result, so a later republication starts from it. Avahi allocated the string, so
        // avahi_free() releases it.
        char* alternative = avahi_alternative_service_name(name_.constData());
        qCInfo(lcBonjour) << "Service name" << name_ << "is taken; trying" << alternative;
        name_ = QByteArray(alternative);
        avahi_free(alternative);
    }

    static void onGroupEvent(AvahiEntryGroup* group, AvahiEntryGroupState state, void* userdata) {
        auto* self = static_cast<AvahiAdvertisement*>(userdata);
        switch (state) {
            case AVAHI_ENTRY_GROUP_ESTABLISHED: {
                // The name is copied now because a later collision could change name_ before the
                // queued call runs. A new registration after a restart or collision calls
                // published again.
                const QString name = QString::fromUtf8(self->name_);
                self->deliver([self, name] {
                    if (auto published = self->events_.published) {
                        published(name);
                    }
                });
                return;
            }
            case AVAHI_ENTRY_GROUP_COLLISION:
                self->rename();
                // The group still holds the entry under the old name; the reset empties it before
                // the new one is added.
                avahi_entry_group_reset(group);
                self->addService();
                return;
            case AVAHI_ENTRY_GROUP_FAILURE:
                self->fail(lastError(avahi_entry_group_get_client(group)));
                return;
            case AVAHI_ENTRY_GROUP_UNCOMMITED:
            case AVAHI_ENTRY_GROUP_REGISTERING:
                return;
        }
    }

    // Nothing clears failed_ again, so after this no later RUNNING makes a new group for this
    // operation.
    void fail(const QString& reason) {
        failed_ = true;
        reportFailure(reason);
    }

    void reportFailure(const QString& reason) {
        qCWarning(lcBonjour) << "Advertising" << name_ << "failed:" << reason;
        deliver([this, reason] {
            if (auto failed = events_.failed) {
                failed(reason);
            }
        });
    }

    void freeGroup() {
        if (group_ != nullptr) {
            avahi_entry_group_free(group_);
            group_ = nullptr;
        }
    }

    QByteArray name_;
    QByteArray type_;
    std::uint16_t port_;
    BonjourClient::AdvertiseEvents events_;
    AvahiEntryGroup* group_ = nullptr;
    bool failed_ = false;
};

}  // namespace

// Operations take their own share of the core, so they keep working after this client object is
// destroyed.
AvahiBonjourClient::AvahiBonjourClient() : core_(std::make_shared<AvahiClientCore>()) {}

AvahiBonjourClient::~AvahiBonjourClient() = default;

std::unique_ptr<BonjourOperation> AvahiBonjourClient::browse(const QString& type, const QString& domain,
                                                             BrowseEvents events) {
    // An operation is returned even when the Avahi client could not be made; the reason then
    // arrives through events.failed.
    return std::make_unique<AvahiBrowse>(core_, type, domain, std::move(events));
}

std::unique_ptr<BonjourOperation> AvahiBonjourClient::resolve(
    const BonjourService& service, std::chrono::milliseconds timeout,
    std::function<void(const BonjourResolution&)> resolved) {
    return std::make_unique<AvahiResolve>(core_, service, timeout, std::move(resolved));
}

std::unique_ptr<BonjourOperation> AvahiBonjourClient::advertise(const QString& name, const QString& type,
                                                                std::uint16_t port, AdvertiseEvents events) {
    return std::make_unique<AvahiAdvertisement>(core_, name, type, port, std::move(events));
}

std::shared_ptr<BonjourClient> BonjourClient::system() {
    // The weak pointer does not keep the client alive: after the last holder lets go, the next
    // call makes a new one. The check and the store are separate steps, so calls must stay on one
    // thread.
    static std::weak_ptr<BonjourClient> shared;
    if (auto client = shared.lock()) {
        return client;
    }
    auto client = std::make_shared<AvahiBonjourClient>();
    shared = client;
    return client;
}

}  // namespace brimvale
