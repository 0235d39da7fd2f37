// Discovery and advertising against the real avahi-daemons of the "avahi" fixture: side "a"
// (this process's system bus) browses and advertises, side "b" is another computer reached
// over a veth link, where avahi-publish and avahi-browse stand in for it.
#include "link/discovery/local_device_discovery.h"
#include "platform/bonjour/bonjour_client.h"
#include "testing/support/wait_until.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;

// Address of the other computer's system bus, set by the fixture. It is empty when the variable is
// unset, which SetUp turns into a failure.
QString peerBus() {
    return qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS");
}

// Replaces the bus address in a copy of the environment meant for a child process. This process
// stays on its own bus.
QProcessEnvironment environmentOnBus(const QString& bus) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus);
    return environment;
}

QProcessEnvironment peerEnvironment() {
    return environmentOnBus(peerBus());
}

// avahi-publish on the other computer, withdrawn when destroyed.
class PeerService {
public:
    // Blocks until avahi-publish says the name is established or the wait runs out. A failure does
    // not throw, so each test has to check established() before relying on the service. The
    // channels are merged so that the message is found on whichever stream it is written.
    PeerService(const QString& name, int port) {
        process_.setProcessEnvironment(peerEnvironment());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(
            QStringLiteral("avahi-publish"),
            {QStringLiteral("-s"), name, LocalDeviceDiscovery::kServiceType, QString::number(port)});
        established_ = waitUntil([&] { return output(); });
    }

    ~PeerService() { withdraw(); }

    bool established() const { return established_; }

    // Ends avahi-publish, which takes its service off the network, and waits up to five seconds
    // for it to exit. The state check makes the destructor's second call do nothing after an
    // explicit withdraw.
    void withdraw() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
    }

private:
    // Called again on each poll. readAll drains the process, so the pieces are gathered in seen_;
    // otherwise a message split over two reads would be missed.
    bool output() {
        seen_ += process_.readAll();
        return seen_.contains("Established under name");
    }

    QProcess process_;
    QByteArray seen_;
    bool established_ = false;
};

// One resolved row of the avahi-browse output. The port stays text and is compared with literals
// such as "9876".
struct Resolved {
    QString name;
    QString address;
    QString port;
};

// What the daemon on `bus` sees: `avahi-browse -r -p -t`, names unescaped.
std::vector<Resolved> resolvedOn(const QString& bus) {
    QProcess browse;
    browse.setProcessEnvironment(environmentOnBus(bus));
    browse.start(QStringLiteral("avahi-browse"), {QStringLiteral("-r"), QStringLiteral("-p"),
                                                  QStringLiteral("-t"), LocalDeviceDiscovery::kServiceType});
    // With -t the tool exits by itself once it has listed what it knows. If 20 seconds pass first,
    // the rows printed so far are still parsed.
    browse.waitForFinished(20000);
    std::vector<Resolved> result;
    for (const QByteArray& line : browse.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(';');
        // Only rows starting with "=" carry resolved data. Name, address and port are fields 3, 7
        // and 8, so a row needs at least nine fields.
        if (fields.size() < 9 || fields[0] != "=") {
            continue;
        }
        QByteArray name;
        const QByteArray escaped = fields[3];
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // A byte is escaped as a backslash and three decimal digits: "\032" gives 32, a space.
            // The middle dot arrives as two such bytes, "\194\183", so the name is collected as
            // bytes and decoded as UTF-8 only when complete. Adding 3 here and 1 in the loop
            // header steps over the whole escape.
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                name.append(static_cast<char>(escaped.mid(i + 1, 3).toInt()));
                i += 3;
            } else {
                name.append(escaped[i]);
            }
        }
        result.push_back(
            {QString::fromUtf8(name), QString::fromLatin1(fields[7]), QString::fromLatin1(fields[8])});
    }
    return result;
}

class AvahiDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(peerBus().isEmpty()) << "run through ctest: the avahi fixture is missing";
    }

    // Every list received, oldest first. The callback writes here through the fixture, so a
    // discovery must not outlive the test body that holds it.
    std::vector<std::vector<DiscoveredMac>> reports;

    std::unique_ptr<LocalDeviceDiscovery> discover(std::optional<QString> excluded = std::nullopt) {
        auto discovery = std::make_unique<LocalDeviceDiscovery>(
            BonjourClient::system(), std::move(excluded),
            [this](const std::vector<DiscoveredMac>& list) { reports.push_back(list); });
        discovery->start();
        return discovery;
    }

    QStringList latestNames() const {
        QStringList names;
        if (!reports.empty()) {
            for (const auto& mac : reports.back()) {
                names.append(mac.name);
            }
        }
        return names;
    }

    // Searches the whole history and not just the latest list, so a computer that was shown
    // briefly and then removed counts as well.
    bool everReported(const QString& name) const {
        for (const auto& list : reports) {
            for (const auto& mac : list) {
                if (mac.name == name) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(AvahiDiscovery, FindsComputersOnTheNetworkResolvedToTheirAddressesAndSortedByName) {
    const QString peer = qEnvironmentVariable("BRIMVALE_AVAHI_PEER_ADDRESS");
    auto bonjour = BonjourClient::system();
    QString ownName;
    // The daemon may publish under a different name than requested, so the name to exclude is
    // taken from the callback. That is why the test waits for ownName before it creates the
    // discovery.
    const auto own =
        bonjour->advertise(QStringLiteral("Own \u00b7 Lattenmoor"), LocalDeviceDiscovery::kServiceType, 9876,
                           {[&](const QString& name) { ownName = name; }, {}});
    PeerService studio(QStringLiteral("Studio \u00b7 Lattenmoor"), 9876);
    PeerService mac10(QStringLiteral("Mac 10 \u00b7 Lattenmoor"), 9876);
    // Carries both suffixes, and displayName has to strip both. Next to "Mac 10" it also proves
    // the numeric order, since plain text order would put "Mac 10" first.
    PeerService mac9(QStringLiteral("Mac 9 \u00b7 Lattenmoor \u00b7 Brimvale"), 9876);
    // Has the right service type, so it is found and resolved like the others, and only the port
    // check in serviceResolved keeps it out of the list.
    PeerService otherPort(QStringLiteral("Elsewhere \u00b7 Lattenmoor"), 1234);
    ASSERT_TRUE(studio.established() && mac10.established() && mac9.established() && otherPort.established());
    ASSERT_TRUE(waitUntil([&] { return !ownName.isEmpty(); }));

    const auto discovery = discover(ownName);
    // Each family resolves on its own; wait until the IPv4 address of every computer is known.
    const auto complete = [&] {
        if (latestNames() !=
            QStringList{QStringLiteral("Mac 9"), QStringLiteral("Mac 10"), QStringLiteral("Studio")}) {
            return false;
        }
        return std::all_of(reports.back().begin(), reports.back().end(),
                           [&](const DiscoveredMac& mac) { return mac.addresses.contains(peer); });
    };
    ASSERT_TRUE(waitUntil(complete, std::chrono::seconds(30))) << latestNames().join(u", ").toStdString();

    for (const auto& mac : reports.back()) {
        ASSERT_FALSE(mac.addresses.isEmpty());
        EXPECT_EQ(mac.addresses.first(), peer) << mac.name.toStdString();
        ASSERT_NE(mac.endpoint.asAddress(), nullptr);
        EXPECT_EQ(mac.endpoint.asAddress()->host, peer);
        // Starts at 1 because the first address has just been compared with the peer's IPv4
        // address. The peer has a single IPv4 address here, so everything after it must contain a
        // colon.
        for (qsizetype i = 1; i < mac.addresses.size(); ++i) {
            EXPECT_TRUE(mac.addresses[i].contains(u':'))
                << "IPv6 after IPv4: " << mac.addresses[i].toStdString();
        }
    }
    // Index 2 is Studio, after Mac 9 and Mac 10. The id keeps the full service name with its
    // suffix, and the domain after the last bar is left open.
    EXPECT_TRUE(
        reports.back()[2].id.startsWith(QStringLiteral("Studio \u00b7 Lattenmoor|_lattenmoor._tcp|")));

    // Our daemon has resolved both by now; neither was ever reported.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto seen = resolvedOn(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"));
            return std::any_of(seen.begin(), seen.end(), [](const Resolved& r) { return r.port == "1234"; });
        },
        std::chrono::seconds(30)));
    EXPECT_FALSE(everReported(QStringLiteral("Elsewhere")));
    EXPECT_FALSE(everReported(QStringLiteral("Own")));
}

TEST_F(AvahiDiscovery, AComputerThatStopsAdvertisingLeavesTheList) {
    auto studio = std::make_unique<PeerService>(QStringLiteral("Studio \u00b7 Lattenmoor"), 9876);
    PeerService desk(QStringLiteral("Desk \u00b7 Lattenmoor"), 9876);
    ASSERT_TRUE(studio->established() && desk.established());
    const auto discovery = discover();
    ASSERT_TRUE(waitUntil(
        [&] {
            return latestNames() == QStringList{QStringLiteral("Desk"), QStringLiteral("Studio")};
        },
        std::chrono::seconds(30)));

    // Stopping the process leads to serviceRemoved on this side, which reports the list without
    // Studio. Desk stays and shows that only the withdrawn service goes.
    studio->withdraw();
    EXPECT_TRUE(waitUntil([&] { return latestNames() == QStringList{QStringLiteral("Desk")}; },
                          std::chrono::seconds(30)))
        << latestNames().join(u", ").toStdString();
}

TEST_F(AvahiDiscovery, AnAdvertisedServiceIsResolvedByAnotherComputer) {
    QString published;
    const auto advertisement = BonjourClient::system()->advertise(
        QStringLiteral("Desk \u00b7 Lattenmoor"), LocalDeviceDiscovery::kServiceType, 9876,
        {[&](const QString& name) { published = name; }, {}});
    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty(); }));
    EXPECT_EQ(published, QStringLiteral("Desk \u00b7 Lattenmoor"));

    const QString own = qEnvironmentVariable("BRIMVALE_AVAHI_OWN_ADDRESS");
    // Each poll runs avahi-browse afresh. It can print several rows for one service, for instance
    // one per address family, so a single row with the right name, address and port is enough.
    bool seen = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& r : resolvedOn(peerBus())) {
                seen = seen || (r.name == published && r.address == own && r.port == "9876");
            }
            return seen;
        },
        std::chrono::seconds(30)));
}

TEST_F(AvahiDiscovery, AnAdvertisementWhoseNameIsTakenOnTheNetworkMovesToAnotherName) {
    // Must be established before the advertisement starts, so that the name is already in use when
    // this side asks for it.
    PeerService taken(QStringLiteral("Taken \u00b7 Lattenmoor"), 9876);
    ASSERT_TRUE(taken.established());
    QString published;
    const auto advertisement = BonjourClient::system()->advertise(
        QStringLiteral("Taken \u00b7 Lattenmoor"), LocalDeviceDiscovery::kServiceType, 9876,
        {[&](const QString& name) { published = name; }, {}});
    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_NE(published, QStringLiteral("Taken \u00b7 Lattenmoor"));
    // Checks just the beginning, because the daemon chooses what it appends to make the name
    // unique.
    EXPECT_TRUE(published.startsWith(QStringLiteral("Taken \u00b7 Lattenmoor"))) << published.toStdString();
}

}  // namespace
}  // namespace brimvale
