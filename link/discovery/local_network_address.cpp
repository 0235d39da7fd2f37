/*
 * Reduces address text to one canonical spelling and builds the list of this computer's usable
 * IPv4 addresses on top of it. The overload without arguments only fetches the interfaces; the
 * other one does the filtering, so it can also run on a fixed listing.
 */
#include "link/discovery/local_network_address.h"

#include "platform/interfaces/ip_address_text.h"

#include <algorithm>
#include <array>

namespace brimvale {
namespace {

// Interfaces that only reach this computer's own virtual machines or containers: the bridges
// and host networks of VMware, VirtualBox, libvirt, Docker and LXC.
constexpr std::array kVirtualInterfacePrefixes = {u"bridge", u"vmnet", u"vmenet", u"virbr", u"vboxnet",
                                                  u"docker", u"br-",   u"lxcbr",  u"lxdbr"};

// Matches by prefix, so vmnet8 and docker0 count as virtual. The hyphen in "br-" matters: br0 is
// not matched.
bool isVirtualInterface(const QString& name) {
    return std::any_of(kVirtualInterfacePrefixes.begin(), kVirtualInterfacePrefixes.end(),
                       [&](const char16_t* prefix) { return name.startsWith(QStringView(prefix)); });
}

}  // namespace

std::optional<QString> normalizedIPAddress(const QString& text) {
    QString value = text.trimmed();
    if (value.startsWith(u'[') && value.endsWith(u']') && value.size() >= 2) {
        value = value.mid(1, value.size() - 2);
    }
    const qsizetype percent = value.indexOf(u'%');
    QString address = percent < 0 ? value : value.left(percent);
    QString zone = percent < 0 ? QString() : value.mid(percent + 1);
    if (address.isEmpty()) {
        // "%en0" leaves the zone as the only part, which is no address.
        return std::nullopt;
    }
    // An IPv4 address with a zone skips this branch and then fails as IPv6. An empty zone, as in
    // "fe80::1%", counts as none.
    if (zone.isEmpty()) {
        if (auto ipv4 = ip_address_text::canonicalIPv4(address)) {
            return ipv4;
        }
    }
    auto ipv6 = ip_address_text::canonicalIPv6(address);
    if (!ipv6) {
        return std::nullopt;
    }
    // The zone goes back as typed; only the part before "%" is canonicalised.
    return zone.isEmpty() ? *ipv6 : *ipv6 + u'%' + zone;
}

QStringList localIPv4Addresses() {
    const auto interfaces = listNetworkInterfaceAddresses();
    return interfaces ? localIPv4Addresses(*interfaces) : QStringList();
}

QStringList localIPv4Addresses(const std::vector<NetworkInterfaceAddress>& interfaces) {
    QStringList addresses;
    for (const auto& entry : interfaces) {
        if (!entry.isUp || entry.isLoopback || entry.family != NetworkInterfaceAddress::Family::IPv4 ||
            isVirtualInterface(entry.interfaceName)) {
            continue;
        }
        // Normalising first gives the prefix test and the duplicate removal one spelling to
        // compare.
        const auto address = normalizedIPAddress(entry.address);
        if (!address || address->startsWith(u"169.254.")) {
            continue;
        }
        addresses.append(*address);
    }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

}  // namespace brimvale
