// The discovery's handling of what a daemon cannot easily be made to send: addresses that do
// not convert, services on other ports, stale answers and failures. Finding, resolving,
// sorting and removing through a real daemon: local_device_discovery_itest.cpp.
#include "link/discovery/local_device_discovery.h"
#include <QCoreApplication>
#include "platform/bonjour/fake_bonjour_client.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The domain has no trailing dot, unlike kDomain. Keys are built from the service's own fields, so
// the ids expected here end in "|local".
const BonjourService kStudio{QStringLiteral("Studio \u00b7 Lattenmoor"), QStringLiteral("_lattenmoor._tcp"),
                             QStringLiteral("local")};

class LocalDeviceDiscoveryTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeBonjourClient> bonjour = std::make_shared<FakeBonjourClient>();
    // Declared before discovery, which is therefore destroyed first, so its callback never writes
    // to a vector that is gone.
    std::vector<std::vector<DiscoveredMac>> reports;
    LocalDeviceDiscovery discovery{
        bonjour, QStringLiteral("Own \u00b7 Lattenmoor"),
        [this](const std::vector<DiscoveredMac>& list) { reports.push_back(list); }};

    void SetUp() override { discovery.start(); }
};

TEST_F(LocalDeviceDiscoveryTest, TheExcludedNameIsNeverResolved) {
    const BonjourService own{QStringLiteral("Own \u00b7 Lattenmoor"), kStudio.type, kStudio.domain};
    bonjour->find(own);
    EXPECT_TRUE(bonjour->resolveRequests().empty());
    // Nothing was asked for, so even an answer for this service must not reach the list.
    bonjour->answerResolve(own, {9876, {QStringLiteral("192.168.1.9")}});
    EXPECT_TRUE(reports.empty());
}

TEST_F(LocalDeviceDiscoveryTest, UnusableAddressesAreIgnoredUntilAUsableResolveArrives) {
    bonjour->find(kStudio);
    // Neither entry survives normalizedIPAddress: the first is no address at all, and the second
    // is an IPv4 address with a zone.
    bonjour->answerResolve(kStudio,
                           {9876, {QStringLiteral("not-an-address"), QStringLiteral("192.168.1.5%en0")}});
    EXPECT_TRUE(reports.empty());

    // The same resolve answers a second time, and its serial is still current. The IPv6 address
    // comes first in the answer but ends up second in the list, shortened from "fe80:0::1%en0" to
    // "fe80::1%en0", while "bogus" is dropped.
    bonjour->answerResolve(
        kStudio,
        {9876, {QStringLiteral("fe80:0::1%en0"), QStringLiteral("bogus"), QStringLiteral("192.168.1.20")}});
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 1u);
    const DiscoveredMac& mac = reports[0][0];
    EXPECT_EQ(mac.id, QStringLiteral("Studio \u00b7 Lattenmoor|_lattenmoor._tcp|local"));
    EXPECT_EQ(mac.name, QStringLiteral("Studio"));
    EXPECT_EQ(mac.endpoint, SavedMacEndpoint::address(QStringLiteral("192.168.1.20")));
    EXPECT_EQ(mac.addresses, (QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("fe80::1%en0")}));

    // A later resolve without usable addresses leaves the entry as it was.
    bonjour->answerResolve(kStudio, {9876, {QStringLiteral("junk")}});
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LocalDeviceDiscoveryTest, AServiceOnAnotherPortIsNeverReported) {
    bonjour->find(kStudio);
    bonjour->answerResolve(kStudio, {5900, {QStringLiteral("192.168.1.20")}});
    EXPECT_TRUE(reports.empty());
}

TEST_F(LocalDeviceDiscoveryTest, FindingAServiceAgainReplacesItsResolve) {
    bonjour->find(kStudio);
    bonjour->find(kStudio);
    // Both finds ask for a resolve, but the second destroys the operation of the first, so two
    // requests leave one running.
    EXPECT_EQ(bonjour->resolveRequests().size(), 2u);
    EXPECT_EQ(bonjour->runningResolves(kStudio), 1);
}

TEST_F(LocalDeviceDiscoveryTest, RemovingAServiceThatNeverResolvedReportsTheUnchangedList) {
    const BonjourService desk{QStringLiteral("Desk"), kStudio.type, kStudio.domain};
    bonjour->find(kStudio);
    bonjour->answerResolve(kStudio, {9876, {QStringLiteral("192.168.1.20")}});
    bonjour->find(desk);
    bonjour->lose(desk);
    // Studio's answer gives the first report and losing Desk the second. Finding Desk gives none,
    // because a service enters the list only once it has resolved. Removal reports without
    // checking whether the list changed, which is why the two are equal.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_EQ(bonjour->runningResolves(desk), 0);

    bonjour->lose(kStudio);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[2].empty());
}

TEST_F(LocalDeviceDiscoveryTest, StopEndsEverythingSilently) {
    bonjour->find(kStudio);
    discovery.stop();
    // Both counts drop to zero because stop destroys the browse operation and the entry that owns
    // Studio's resolve.
    EXPECT_EQ(bonjour->runningBrowses(), 0);
    EXPECT_EQ(bonjour->runningResolves(kStudio), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LocalDeviceDiscoveryTest, ABrowseThatFailsLeavesTheListAlone) {
    bonjour->find(kStudio);
    bonjour->answerResolve(kStudio, {9876, {QStringLiteral("192.168.1.20")}});
    bonjour->failBrowsing(QStringLiteral("daemon gone"));
    // Still the one report from the resolve: a failed browse neither clears the list nor reports
    // it again.
    EXPECT_EQ(reports.size(), 1u);

    auto unavailable = std::make_shared<FakeBonjourClient>();
    unavailable->setUnavailable(QStringLiteral("Daemon not running"));
    bool called = false;
    LocalDeviceDiscovery idle(unavailable, std::nullopt, [&](const auto&) { called = true; });
    idle.start();
    // Lets queued events run first, so that a failure delivered late would also be noticed by the
    // check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(LocalDeviceDiscoveryName, DropsEverySuffix) {
    EXPECT_EQ(LocalDeviceDiscovery::displayName(QStringLiteral("Studio \u00b7 Lattenmoor")),
              QStringLiteral("Studio"));
    // A suffix that appears twice is removed twice, and the order in which the two kinds appear
    // does not matter.
    EXPECT_EQ(LocalDeviceDiscovery::displayName(
                  QStringLiteral("A \u00b7 Brimvale \u00b7 Lattenmoor \u00b7 Lattenmoor")),
              QStringLiteral("A"));
    EXPECT_EQ(LocalDeviceDiscovery::displayName(QStringLiteral("Lattenmoor")), QStringLiteral("Lattenmoor"));
}

}  // namespace
}  // namespace brimvale
