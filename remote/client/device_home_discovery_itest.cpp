// The device home over the real controller and the real DNS-SD discovery: computers advertised on
// the network of the "avahi" fixture appear on the home's "Nearby" cards, this computer's own
// host advertisement does not, and a computer that stops advertising leaves the list.
#include "remote/client/remote_client.h"

#include "remote/client/scripted_host_fixture.h"

#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/discovery/local_device_discovery.h"
#include "platform/bonjour/bonjour_client.h"
#include "remote/client/screens/device_connect_sheet.h"
#include "remote/client/screens/device_home_view.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using namespace std::chrono_literals;

const QString kOwnService = QString::fromUtf8("Atelier \u00b7 Lattenmoor");

// `avahi-publish -s` of one service on the daemon of the bus given, until the object ends.
class Advertisement {
public:
    Advertisement(const QString& bus, const QString& name, quint16 port) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("avahi-publish"), {QStringLiteral("-s"), name,
                                                         LocalDeviceDiscovery::kServiceType, QString::number(port)});
    }
    ~Advertisement() { stop(); }

    // Whether the daemon took the name ("Established under name ..."), waiting for its word.
    bool established() {
        return waitUntil([&] {
            output_ += process_.readAll();
            return output_.contains("Established") || process_.state() == QProcess::NotRunning;
        }, 60s) && output_.contains("Established");
    }
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
    QByteArray output_;
};

class DeviceHomeDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS").isEmpty())
            << "run through ctest: the avahi fixture is missing";
        RemoteClient::Dependencies d;
        d.clock = std::make_shared<ManualDiagnosticsClock>();
        d.makeDiscovery = [](std::function<void(const std::vector<DiscoveredMac>&)> changed) {
            return std::make_unique<LocalDeviceDiscovery>(BonjourClient::system(), kOwnService, std::move(changed));
        };
        client_ = std::make_unique<RemoteClient>(std::move(d));
        home_ = std::make_unique<DeviceHomeView>(nullptr, *client_);
        home_->resize(560, 520);
    }

    void TearDown() override {
        home_.reset();
        client_.reset();
    }

    // The "Nearby" cards' buttons.
    QList<QPushButton*> nearbyButtons() const {
        QList<QPushButton*> found;
        for (QPushButton* button : home_->findChildren<QPushButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("nearbyComputer-"))) {
                found << button;
            }
        }
        return found;
    }

    // Whether a label of the home reads `text`.
    bool shows(const QString& text) const {
        const QList<QLabel*> labels = home_->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == text; });
    }

    std::unique_ptr<RemoteClient> client_;
    std::unique_ptr<DeviceHomeView> home_;
};

TEST_F(DeviceHomeDiscoveryTest, ComputersOnTheNetworkAppearOnTheHomeAndThisComputersOwnHostDoesNot) {
    home_->QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home_.get()));
    EXPECT_TRUE(shows(QStringLiteral("No computers found nearby.")));

    // Another computer on the network, and this computer's own host on this side.
    Advertisement kitchen(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS"), QString::fromUtf8("Kitchen \u00b7 Lattenmoor"),
                          9876);
    ASSERT_TRUE(kitchen.established()) << "avahi-publish (package avahi-utils) did not publish";
    Advertisement own(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), kOwnService, 9876);
    ASSERT_TRUE(own.established());

    client_->startBrowsing();
    // The card is shown (its widgets come up on the next turn of the event loop), not only made.
    ASSERT_TRUE(waitUntil([&] {
        return nearbyButtons().size() == 1 && nearbyButtons().front()->isVisible() && shows(QStringLiteral("Kitchen"));
    }, 60s))
        << "the computer on the network never appeared";
    ASSERT_EQ(client_->computers().size(), 1u);
    const DiscoveredMac& found = client_->computers().front();
    EXPECT_EQ(found.name, QStringLiteral("Kitchen")) << "shown without the product suffix";
    EXPECT_TRUE(found.addresses.contains(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_ADDRESS")))
        << found.addresses.join(u',').toStdString();
    EXPECT_FALSE(shows(QStringLiteral("Atelier"))) << "this computer's own host is left out";
    EXPECT_FALSE(shows(QStringLiteral("No computers found nearby.")));
    session_screens_test::saveShot(*home_, QStringLiteral("device-home-nearby"));

    // Its card asks for the code of that address.
    nearbyButtons().front()->click();
    ASSERT_NE(home_->connectSheet(), nullptr);
    ASSERT_NE(home_->connectSheet()->addressField(), nullptr);
    EXPECT_EQ(home_->connectSheet()->addressField()->text(), found.addresses.value(0));
    home_->connectSheet()->close();

    // The computer stops advertising: its card goes.
    kitchen.stop();
    ASSERT_TRUE(waitUntil([&] { return nearbyButtons().isEmpty(); }, 60s)) << "the card outlived the computer";
    EXPECT_TRUE(client_->computers().empty());
    EXPECT_TRUE(shows(QStringLiteral("No computers found nearby.")));
}

// A computer saved by its service name is looked up again on the network when it is connected
// to, and the address found then is the one the link goes to; a service nobody announces ends the
// attempt with the connect sentence once the look-up's time is up.
TEST(SavedServiceLookup, AComputerSavedByItsServiceIsFoundAgainAtItsCurrentAddress) {
    using client_test::kCode;
    using client_test::ScriptedHost;
    ASSERT_FALSE(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS").isEmpty())
        << "run through ctest: the avahi fixture is missing";
    const QString serviceName = QString::fromUtf8("Pantry \u00b7 Lattenmoor");
    Advertisement pantry(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS"), serviceName, 9876);
    ASSERT_TRUE(pantry.established()) << "avahi-publish (package avahi-utils) did not publish";

    // The computer is played on loopback; the test notes which address the link was asked for.
    ScriptedHost host;
    QStringList asked;
    auto clock = std::make_shared<ManualDiagnosticsClock>();
    RemoteClient::Dependencies d;
    d.clock = clock;
    d.bonjour = BonjourClient::system();
    d.makeConnection = [&asked, port = host.port()](const SavedMacEndpoint& endpoint, const QString& code) {
        if (endpoint.asAddress() == nullptr) {
            return std::shared_ptr<TolmConnection>();
        }
        asked << endpoint.asAddress()->host;
        return TolmConnection::make(
            PskNetwork::system().connect(QStringLiteral("127.0.0.1"), port, TolmConnection::makeParameters(code)));
    };
    RemoteClient client(std::move(d));

    client.connect(SavedMacEndpoint::service(serviceName, LocalDeviceDiscovery::kServiceType, QStringLiteral("local")),
                   kCode);
    ASSERT_TRUE(waitUntil([&] { return !host.receivedOf(QString(tolm_types::kHello)).empty() || client.error().has_value(); }, 60s))
        << "the link never reached the computer";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    EXPECT_EQ(asked, QStringList{qEnvironmentVariable("BRIMVALE_AVAHI_PEER_ADDRESS")});
    client.disconnect();

    // Nobody announces this one: the look-up gives up when its time is up, and nothing is dialled.
    asked.clear();
    client.connect(SavedMacEndpoint::service(QString::fromUtf8("Cellar \u00b7 Lattenmoor"),
                                             LocalDeviceDiscovery::kServiceType, QStringLiteral("local")),
                   kCode);
    EXPECT_TRUE(client.connecting());
    clock->advance(RemoteClient::kServiceLookupSeconds);
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, 60s));
    EXPECT_EQ(client.error(), QString::fromUtf8(TolmConnection::kConnectFailedReason));
    EXPECT_FALSE(client.connecting());
    EXPECT_TRUE(asked.isEmpty());
}

}  // namespace
}  // namespace brimvale
