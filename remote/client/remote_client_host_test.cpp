// The controller against the real host controller over TLS on loopback, both computers signed in
// to one account at the stand-in service: the challenge, the permit and the ticket are real.
#include "remote/client/remote_client.h"

#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QHostAddress>

#include <memory>

namespace brimvale {
namespace {

using session_test::Computer;
using ::brimvale::testing::waitUntil;

class RemoteClientAgainstHostTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        defaults_->setBool(RemoteHostController::kRemoteControlKey, true);
        RemoteHostController::Dependencies d;
        d.account = host_.get();
        d.network = &PskNetwork::system();
        d.listenAddress = QHostAddress::LocalHost;
        d.port = 0;
        d.codeStorage = std::make_shared<MemoryDataStore>();
        d.attemptStorage = std::make_shared<MemoryDataStore>();
        d.defaults = defaults_.get();
        d.clock = hostClock_;
        d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
        d.desktopPresent = [] { return true; };
        d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d.desktopAccess = &desktop_;
        hostController_ = std::make_unique<RemoteHostController>(std::move(d));
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    }

    void TearDown() override {
        clients_.clear();
        hostController_.reset();
        SessionAgainstService::TearDown();
    }

    RemoteClient& makeClient(AccountSession& account) {
        RemoteClient::Dependencies d;
        d.account = &account;
        d.clock = clientClock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
        const quint16 port = *hostController_->listenerPort();
        d.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        clients_.push_back(std::make_unique<RemoteClient>(std::move(d)));
        return *clients_.back();
    }

    static SavedMacEndpoint loopback() { return SavedMacEndpoint::address(QStringLiteral("127.0.0.1")); }

    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<ManualDiagnosticsClock> hostClock_ =
        std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<ManualDiagnosticsClock> clientClock_ = std::make_shared<ManualDiagnosticsClock>();
    FakeDesktopAccess desktop_;
    std::unique_ptr<RemoteHostController> hostController_;
    std::vector<std::unique_ptr<RemoteClient>> clients_;
};

TEST_F(RemoteClientAgainstHostTest, ConnectsByAddressAndCodeThroughTheAccount) {
    RemoteClient& client = makeClient(*controller_);
    client.connect(loopback(), hostController_->code());
    EXPECT_TRUE(client.connecting());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)))
        << "neither welcomed nor refused";
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_EQ(client.status(), QStringLiteral("Connected to Studio"));
    EXPECT_FALSE(client.error().has_value());
    // The host was told who controls it only after its welcome was checked.
    ASSERT_TRUE(waitUntil([this] { return hostController_->deviceName().has_value(); }));
    EXPECT_EQ(hostController_->deviceName(), QStringLiteral("Desk"));
    EXPECT_TRUE(hostController_->isControllerConnected());
    EXPECT_TRUE(client.supportsWorkspaces());

    client.disconnect();
    EXPECT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_EQ(client.status(), QStringLiteral("Choose a computer"));
}

TEST_F(RemoteClientAgainstHostTest, AWrongCodeNeverOpensTheLink) {
    RemoteClient& client = makeClient(*controller_);
    const QString wrong =
        hostController_->code() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    client.connect(loopback(), wrong);
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(client.error(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.connecting());
}

TEST_F(RemoteClientAgainstHostTest, ASignedOutAccountFailsAtTheSessionCheck) {
    Computer signedOutComputer;
    std::unique_ptr<AccountSession> signedOut = start(signedOutComputer);
    RemoteClient& client = makeClient(*signedOut);
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(client.error(), QStringLiteral("Your session expired. Please sign in again."));
    EXPECT_FALSE(hostController_->hasPeer()) << "no link was opened";
}

TEST_F(RemoteClientAgainstHostTest, ASecondControllerOfTheAccountTakesTheHostOver) {
    RemoteClient& first = makeClient(*controller_);
    first.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return first.connected() || first.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(first.connected()) << first.error().value_or(QString()).toStdString();

    Computer laptopComputer;
    std::unique_ptr<AccountSession> laptop = start(laptopComputer);
    signIn(*laptop);
    ASSERT_EQ(userOf(*laptop), userOf(*controller_));
    RemoteClient& second = makeClient(*laptop);
    second.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return second.connectionTakeover().has_value() || second.error(); },
                          std::chrono::seconds(30)));
    ASSERT_TRUE(second.connectionTakeover().has_value()) << second.error().value_or(QString()).toStdString();
    EXPECT_FALSE(second.error().has_value());
    EXPECT_TRUE(first.connected()) << "an offer changes nothing yet";

    second.acceptTakeover(second.connectionTakeover()->id);
    ASSERT_TRUE(waitUntil([&] { return second.connected() || second.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(second.connected()) << second.error().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, std::chrono::seconds(30)));
    EXPECT_EQ(first.error(), QStringLiteral("Another device connected to this computer and ended this connection."));
}

}  // namespace
}  // namespace brimvale
