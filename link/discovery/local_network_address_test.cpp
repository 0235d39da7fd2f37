/*
 * Checks the normaliser against a table of spellings, then the address list twice: once from a
 * made-up listing with a known answer, and once from the machine's real interfaces, where only
 * general properties can be asserted.
 */
#include "link/discovery/local_network_address.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Family = NetworkInterfaceAddress::Family;

TEST(NormalizedIPAddress, GivesTheCanonicalFormOrNone) {
    struct Case {
        QString input;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral(" 192.168.1.5\n"), QStringLiteral("192.168.1.5")},
        {QStringLiteral("[::1]"), QStringLiteral("::1")},
        {QStringLiteral("fe80:0:0:0:0:0:0:1%en0"), QStringLiteral("fe80::1%en0")},
        {QStringLiteral("[FE80::0001%eth0]"), QStringLiteral("fe80::1%eth0")},
        {QStringLiteral("::ffff:192.168.1.5"), QStringLiteral("::ffff:192.168.1.5")},
        {QStringLiteral("fe80::1%"), QStringLiteral("fe80::1")},
        {QStringLiteral("192.168.1.5%en0"), std::nullopt},
        {QStringLiteral("%en0"), std::nullopt},
        {QStringLiteral("host.local"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("[]"), std::nullopt},
        {QStringLiteral("192.168.01.5"), std::nullopt},
        {QStringLiteral("192.168.1"), std::nullopt},
        {QStringLiteral("192.168.1.256"), std::nullopt},
        {QStringLiteral("10.0.0.1") + QChar(0) + QStringLiteral("x"), std::nullopt},
        {QStringLiteral("１９２.168.1.5"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizedIPAddress(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(LocalIPv4Addresses, ListsUsableAddressesOnceInTextOrder) {
    // The two flags are isUp and isLoopback, in that order. Only wlan0, the IPv4 entry of eth0 and
    // eth1 pass the filters; the others are loopback, link-local, down, IPv6, virtual or not an
    // address.
    const std::vector<NetworkInterfaceAddress> interfaces = {
        {QStringLiteral("lo"), true, true, Family::IPv4, QStringLiteral("127.0.0.1")},
        {QStringLiteral("wlan0"), true, false, Family::IPv4, QStringLiteral("192.168.1.20")},
        {QStringLiteral("eth0"), true, false, Family::IPv4, QStringLiteral("10.0.0.5")},
        {QStringLiteral("eth1"), true, false, Family::IPv4, QStringLiteral("192.168.1.20")},
        {QStringLiteral("eth2"), true, false, Family::IPv4, QStringLiteral("169.254.3.4")},
        {QStringLiteral("eth3"), false, false, Family::IPv4, QStringLiteral("172.16.0.9")},
        {QStringLiteral("eth0"), true, false, Family::IPv6, QStringLiteral("fe80::1%eth0")},
        {QStringLiteral("bridge100"), true, false, Family::IPv4, QStringLiteral("192.168.64.1")},
        {QStringLiteral("vmnet8"), true, false, Family::IPv4, QStringLiteral("172.16.5.1")},
        {QStringLiteral("vmenet0"), true, false, Family::IPv4, QStringLiteral("172.16.6.1")},
        {QStringLiteral("virbr0"), true, false, Family::IPv4, QStringLiteral("192.168.122.1")},
        {QStringLiteral("docker0"), true, false, Family::IPv4, QStringLiteral("172.17.0.1")},
        {QStringLiteral("br-1a2b3c"), true, false, Family::IPv4, QStringLiteral("172.18.0.1")},
        {QStringLiteral("vboxnet0"), true, false, Family::IPv4, QStringLiteral("192.168.56.1")},
        {QStringLiteral("eth4"), true, false, Family::IPv4, QStringLiteral("not an address")},
    };
    EXPECT_EQ(localIPv4Addresses(interfaces),
              (QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.20")}));
}

TEST(LocalIPv4Addresses, TheRealListingNeverHoldsLoopbackOrLinkLocalAddresses) {
    const auto listing = listNetworkInterfaceAddresses();
    // The listing is dereferenced below, so the test has to stop here when there is none.
    ASSERT_TRUE(listing.has_value());
    // Every machine has a loopback interface, and the listing must show it.
    EXPECT_TRUE(std::any_of(listing->begin(), listing->end(), [](const NetworkInterfaceAddress& entry) {
        return entry.isLoopback && entry.address == QStringLiteral("127.0.0.1");
    }));
    const QStringList addresses = localIPv4Addresses();
    // The list may be empty on a machine without a usable network; the loop then checks nothing
    // and the test still passes.
    for (const QString& address : addresses) {
        EXPECT_FALSE(address.startsWith(QStringLiteral("127.")) ||
                     address.startsWith(QStringLiteral("169.254.")))
            << address.toStdString();
        // Normalising a second time must change nothing, which shows that the listed text is
        // already canonical.
        EXPECT_EQ(normalizedIPAddress(address), address);
    }
}

}  // namespace
}  // namespace brimvale
