/*
 * Turns browse events into one sorted list of computers. Each service found gets an entry in
 * services_ that owns its running resolve, and an answer that passes the checks is stored in
 * resolved_, from which every report is built. Both maps use the same key, so a removal clears a
 * service from both. Answers carry the serial of the find that asked for them, which ties them to
 * the current entry. Nothing is found before start, and stop empties both maps without a report.
 */
#include "link/discovery/local_device_discovery.h"

#include "link/discovery/local_network_address.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace brimvale {
namespace {

// The same string becomes DiscoveredMac::id, so a change to its format also changes the ids that
// the callback receives.
QString serviceKey(const BonjourService& service) {
    return service.name + u'|' + service.type + u'|' + service.domain;
}

}  // namespace

LocalDeviceDiscovery::LocalDeviceDiscovery(std::shared_ptr<BonjourClient> bonjour,
                                           std::optional<QString> excludedName, Changed changed)
    : bonjour_(std::move(bonjour)), excludedName_(std::move(excludedName)), changed_(std::move(changed)) {}

LocalDeviceDiscovery::~LocalDeviceDiscovery() = default;

void LocalDeviceDiscovery::start() {
    if (browser_) {
        return;
    }
    BonjourClient::BrowseEvents events;
    events.found = [this](const BonjourService& service) { serviceFound(service); };
    events.removed = [this](const BonjourService& service) { serviceRemoved(service); };
    // Nothing is shown for a browse that cannot run: the list simply stays as it is.
    events.failed = [](const QString&) {};
    browser_ = bonjour_->browse(kServiceType, kDomain, std::move(events));
}

void LocalDeviceDiscovery::stop() {
    // The browse ends first, then clearing services_ destroys the resolves that its entries own.
    browser_.reset();
    services_.clear();
    resolved_.clear();
}

QString LocalDeviceDiscovery::displayName(const QString& serviceName) {
    QString name = serviceName;
    // Removes every occurrence wherever it stands, so "Taken · Lattenmoor #2" becomes "Taken #2".
    // The separator is part of the pattern, so a computer called just "Lattenmoor" keeps its name.
    name.remove(QStringLiteral(" \u00b7 Lattenmoor"));
    name.remove(QStringLiteral(" \u00b7 Brimvale"));
    return name;
}

void LocalDeviceDiscovery::serviceFound(const BonjourService& service) {
    if (excludedName_ && *excludedName_ == service.name) {
        return;
    }
    const QString key = serviceKey(service);
    const std::uint64_t serial = nextSerial_++;
    Entry& entry = services_[key];
    // A service found again under the same key replaces the earlier one and its resolve.
    entry.resolve.reset();
    // Set before resolve is called, so that an answer delivered during the call already matches
    // the entry.
    entry.serial = serial;
    entry.resolve = bonjour_->resolve(service, kResolveTimeout,
                                      [this, service, serial](const BonjourResolution& resolution) {
                                          serviceResolved(service, serial, resolution);
                                      });
}

void LocalDeviceDiscovery::serviceRemoved(const BonjourService& service) {
    const QString key = serviceKey(service);
    services_.erase(key);
    resolved_.erase(key);
    report();
}

void LocalDeviceDiscovery::serviceResolved(const BonjourService& service, std::uint64_t serial,
                                           const BonjourResolution& resolution) {
    const QString key = serviceKey(service);
    const auto entry = services_.find(key);
    // Drops answers for a service that was removed or found again: after finds with serials 1 and
    // 2, an answer carrying 1 no longer matches.
    if (entry == services_.end() || entry->second.serial != serial) {
        return;
    }
    if (resolution.port != SavedMacEndpoint::kPort) {
        return;
    }
    QStringList ipv4;
    QStringList ipv6;
    for (const QString& address : resolution.addresses) {
        if (auto normalized = normalizedIPAddress(address)) {
            (normalized->contains(u':') ? ipv6 : ipv4).append(*normalized);
        }
    }
    const QStringList addresses = ipv4 + ipv6;
    // An answer without usable addresses leaves an earlier good one in resolved_ untouched.
    if (addresses.isEmpty()) {
        return;
    }
    resolved_.insert_or_assign(key, DiscoveredMac{key, displayName(service.name),
                                                  SavedMacEndpoint::address(addresses.first()), addresses});
    report();
}

void LocalDeviceDiscovery::report() {
    std::vector<DiscoveredMac> list;
    list.reserve(resolved_.size());
    for (const auto& [key, mac] : resolved_) {
        list.push_back(mac);
    }
    // Names as a file manager orders them: case aside, numbers by value ("Mac 9" before "Mac 10").
    // Qt's collator for the "C" locale only compares code points, so that one sorts as English.
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator{locale};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Computers with equal names keep the key order of resolved_, so their order does not change
    // from one report to the next.
    std::stable_sort(list.begin(), list.end(), [&](const DiscoveredMac& a, const DiscoveredMac& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // The copy keeps the callable alive while it runs, even if the call destroys this object.
    if (auto changed = changed_) {
        changed(list);
    }
}

}  // namespace brimvale
