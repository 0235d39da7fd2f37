// Two devices of one account meet through the stand-in's signalling service over real
// WebSockets (wss on loopback); their peer connections are fakes that only carry signals.
#include "link/internet/internet_service.h"

#include "account/api/service_http_session.h"
#include "account/session/session_against_service.h"
#include "core/json.h"
#include "core/user_defaults.h"
#include "link/internet/fake_internet_peer_session.h"
#include "link/internet/signaling_web_socket.h"
#include "testing/standin/standin_signaling.h"
#include "testing/support/wait_until.h"

#include <QWebSocket>

#include <gtest/gtest.h>

namespace brimvale::internet_test {
namespace {

using ::brimvale::testing::StandInSignaling;
using ::brimvale::testing::waitUntil;

// Each device runs a real InternetService with its own account, key and defaults, while
// FakePeerSessions stands in for the peer connections. A test prepares its devices, usually
// through connect(), then drives one side and waits for the effect on the other, since everything
// between them crosses the service asynchronously.
class InternetServiceAgainstStandIn : public session_test::SessionAgainstService {
protected:
    // Members are destroyed in reverse order, so the InternetService goes before the peers,
    // defaults and account it was given. Keep it declared after them.
    struct Device {
        session_test::Computer computer;
        std::unique_ptr<AccountSession> account;
        std::unique_ptr<UserDefaults> defaults;
        FakePeerSessions peers;
        std::unique_ptr<InternetService> internet;
        std::vector<std::shared_ptr<TolmConnection>> links;
        // Requires a signed-in account, because the optional is dereferenced unchecked. Call it
        // only after prepare().
        QString id() const { return *account->localDeviceID(); }
    };

    void SetUp() override {
        SessionAgainstService::SetUp();
        signaling_ = std::make_unique<StandInSignaling>(*service_);
    }

    void TearDown() override {
        for (Device* device : {&host_, &controller_, &other_}) {
            // Clients go first, while the signalling service they talk to still exists. Resetting
            // a device the test never prepared does nothing.
            device->internet.reset();
        }
        signaling_.reset();
        SessionAgainstService::TearDown();
    }

    void prepare(Device& device, const QString& name) {
        device.computer.name = name;
        device.account = start(device.computer);
        signIn(*device.account);
        // The name also picks the settings file, so devices in one test need different names to
        // keep their end journals apart.
        device.defaults = std::make_unique<UserDefaults>(folder_.filePath(name + QStringLiteral(".ini")));
        InternetService::Dependencies d;
        // Account and defaults are passed as raw pointers; the Device keeps owning them and must
        // outlive the service.
        d.account = device.account.get();
        d.keyStorage = device.computer.key;
        d.defaults = device.defaults.get();
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = device.peers.factory();
        d.baseAddress = environment_.originText();
        device.internet = std::make_unique<InternetService>(std::move(d));
        // The host's links arrive here, whereas a controller gets its link from the callback given
        // to requestConnection. Capturing the device by reference works because the devices are
        // fixture members.
        device.internet->onIncoming = [&device](std::shared_ptr<TolmConnection> link) {
            device.links.push_back(std::move(link));
            return true;
        };
    }

    // Host online, controller connected to it through the signalling service.
    void connect() {
        prepare(host_, QStringLiteral("Host"));
        prepare(controller_, QStringLiteral("Controller"));
        host_.internet->enable(environment_.originText());
        // The host has to be online before anyone asks for it, or the request could be answered
        // with "peer-offline".
        ASSERT_TRUE(waitUntil([this] { return host_.internet->online(); }))
            << host_.internet->status().toStdString() << " " << host_.internet->errorText().toStdString();
        EXPECT_EQ(host_.internet->status(), QStringLiteral("Online · Internet P2P"));
        EXPECT_TRUE(signaling_->isOnline(host_.id()));

        // The permit is issued to the controller for this host. Its session id and nonce are what
        // the tests later compare on both sides.
        permit_ = runSync(controller_.account->prepareRemoteConnection(host_.id(), QStringLiteral("p2p"),
                                                                       makeAccountNonce()));
        // The controller never calls enable(): the request alone brings it to the service, and
        // handleWelcome sends the waiting permit.
        controller_.internet->requestConnection(
            permit_, std::nullopt,
            [this](std::shared_ptr<TolmConnection> link) { controller_.links.push_back(link); },
            [this](const QString& id) { busy_.push_back(id); },
            [this](const QString& text) { failures_.push_back(text); });
        // Both ends must hold a link, as they receive it independently. The failure text is
        // printed if there is one; front() on an empty vector would be undefined.
        ASSERT_TRUE(waitUntil([this] { return !controller_.links.empty() && !host_.links.empty(); }))
            << (failures_.empty() ? std::string() : failures_.front().toStdString());
    }

    std::unique_ptr<StandInSignaling> signaling_;
    Device host_;
    Device controller_;
    Device other_;
    RemotePermit permit_;
    std::vector<QString> busy_;
    std::vector<QString> failures_;
};

TEST_F(InternetServiceAgainstStandIn, TwoDevicesPairAndExchangeAuthenticatedSignals) {
    connect();
    // Exactly one peer session on each side also shows that no announcement started a session
    // twice.
    ASSERT_EQ(controller_.peers.made.size(), 1U);
    ASSERT_EQ(host_.peers.made.size(), 1U);
    const auto& offerer = controller_.peers.made[0];
    const auto& answerer = host_.peers.made[0];
    // The side that requested the connection makes the offer.
    EXPECT_TRUE(offerer->configuration.offerer);
    EXPECT_FALSE(answerer->configuration.offerer);
    EXPECT_EQ(offerer->configuration.iceServers, nlohmann::json::array()) << "nothing may leave loopback";
    EXPECT_EQ(host_.links[0]->expectedRemotePeerID, controller_.id());
    EXPECT_EQ(host_.links[0]->expectedRemoteNonce, permit_.connectionNonce);
    EXPECT_EQ(controller_.links[0]->expectedRemotePeerID, host_.id());
    EXPECT_EQ(host_.internet->sessionId(), permit_.sessionId);
    // Both sides must hold the same secret, since signalMAC is keyed with it and each end checks
    // the other's signals.
    EXPECT_EQ(controller_.internet->sessionPair()->secret, host_.internet->sessionPair()->secret);

    const nlohmann::json offer = {{"type", "offer"}, {"sdp", "v=0 offer"}};
    offerer->sendSignal(QStringLiteral("offer"), offer);
    ASSERT_TRUE(waitUntil([&] { return !answerer->remoteSignals.empty(); }));
    EXPECT_EQ(answerer->remoteSignals[0], std::make_pair(QStringLiteral("offer"), offer));
    // The zero and the null check that such values survive serialisation, base64 and parsing
    // unchanged. This signal also covers the direction from host to controller.
    const nlohmann::json candidate = {{"candidate", "candidate:1 1 udp 1 127.0.0.1 5000 typ host"},
                                      {"sdpMLineIndex", 0},
                                      {"sdpMid", nullptr}};
    answerer->sendSignal(QStringLiteral("candidate"), candidate);
    ASSERT_TRUE(waitUntil([&] { return !offerer->remoteSignals.empty(); }));
    EXPECT_EQ(offerer->remoteSignals[0], std::make_pair(QStringLiteral("candidate"), candidate));
    // handleSignal closes a session when verification fails, so two open sessions mean both
    // signals were accepted.
    EXPECT_FALSE(offerer->isClosed);
    EXPECT_FALSE(answerer->isClosed);

    // The controller ends: the host hears it from the service, and the controller's journal is
    // emptied once the service confirms.
    controller_.internet->endAllSessions();
    ASSERT_TRUE(waitUntil([&] { return answerer->isClosed; }));
    EXPECT_EQ(answerer->closeReason, QStringLiteral("This remote connection has ended."));
    // Checks the stored list as well as the one in memory. It waits separately because the
    // controller's confirmation and the host's notice arrive independently.
    EXPECT_TRUE(waitUntil([&] {
        return controller_.defaults->stringListValue(*controller_.internet->endJournalKey()).isEmpty() &&
               controller_.internet->endedSessions().isEmpty();
    }));
    EXPECT_TRUE(signaling_->activeSessions().empty());
}

TEST_F(InternetServiceAgainstStandIn, ABusyHostIsTakenOverOnceItAuthorizesTheNewController) {
    connect();
    // Another computer asks while the host serves: the service says it is busy and names the
    // session in the way, which the user may then replace.
    prepare(other_, QStringLiteral("Other"));
    // One permit serves both requests below; only the session to replace differs.
    const RemotePermit second = runSync(
        other_.account->prepareRemoteConnection(host_.id(), QStringLiteral("p2p"), makeAccountNonce()));
    const auto request = [&](const std::optional<QString>& replacing) {
        other_.internet->requestConnection(
            second, replacing, [this](std::shared_ptr<TolmConnection> link) { other_.links.push_back(link); },
            [this](const QString& id) { busy_.push_back(id); },
            [this](const QString& text) { failures_.push_back(text); });
    };
    request(std::nullopt);
    // Waiting for either callback lets an unexpected failure show at once instead of as a timeout.
    ASSERT_TRUE(waitUntil([this] { return !busy_.empty() || !failures_.empty(); }));
    EXPECT_TRUE(failures_.empty());
    // The id comes from the error's replacing session, which handleError hands to the busy
    // callback after ending its own attempt.
    ASSERT_EQ(busy_, std::vector<QString>{permit_.sessionId});
    EXPECT_TRUE(other_.links.empty());

    request(busy_.front());
    // The host's second link belongs to the newcomer; its first is still the old controller's.
    ASSERT_TRUE(waitUntil([this] { return host_.links.size() == 2U && !other_.links.empty(); }));
    // Until the new controller is authorised the old session goes on; the newcomer only waits.
    EXPECT_EQ(host_.internet->sessionId(), permit_.sessionId);
    EXPECT_EQ(host_.internet->candidateSessionIds(), QStringList{second.sessionId});
    EXPECT_FALSE(host_.peers.made[0]->isClosed);

    // Authorisation is triggered by hand here. The host switches sessions within this call, so the
    // next line checks without waiting.
    host_.links[1]->didAuthorize();
    EXPECT_EQ(host_.internet->sessionId(), second.sessionId);
    // The old controller learns of its end through the service, so this needs a wait; the host
    // closed its own side earlier.
    ASSERT_TRUE(waitUntil([this] { return controller_.peers.made[0]->isClosed; }));
    EXPECT_TRUE(host_.peers.made[0]->isClosed);
    EXPECT_FALSE(host_.peers.made[1]->isClosed);
    EXPECT_EQ(controller_.peers.made[0]->closeReason, QStringLiteral("This remote connection has ended."));
    EXPECT_EQ(signaling_->activeSessions(), std::vector<QString>{second.sessionId});
    EXPECT_TRUE(failures_.empty());
}

TEST_F(InternetServiceAgainstStandIn, ServiceCommandsReachTheirSessions) {
    connect();
    // A revocation from the service closes the host's session with its sentence.
    const auto& hosted = host_.peers.made[0];
    // The error names the active session and has no connection scope, so handleError closes that
    // session alone and the socket stays up, as checked below.
    signaling_->sendError(host_.id(),
                          {{"code", "not-authorized"}, {"sessionId", permit_.sessionId.toStdString()}});
    ASSERT_TRUE(waitUntil([&] { return hosted->isClosed; }));
    EXPECT_EQ(hosted->closeReason, QStringLiteral("This connection is no longer authorized."));
    EXPECT_TRUE(host_.internet->online());

    // A dropped socket comes back by itself after the back-off.
    signaling_->dropDevice(host_.id());
    // Going offline must be seen first. Otherwise the next wait could succeed at once on the old
    // connection.
    ASSERT_TRUE(waitUntil([this] { return !host_.internet->online(); }));
    EXPECT_TRUE(waitUntil([this] { return host_.internet->online(); }, std::chrono::seconds(15)));
}

TEST_F(InternetServiceAgainstStandIn, AHelloNotSignedByTheTicketsDeviceIsRefused) {
    // The host's service is never enabled, so only the hand-made hello below could bring this
    // device online.
    prepare(host_, QStringLiteral("Host"));
    // The ticket is genuine and issued for this audience, which leaves the signature as the only
    // wrong part.
    const AccountSignalingTicket ticket =
        runSync(host_.account->signalingTicket(QStringLiteral("127.0.0.1")));
    QWebSocket socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The default configuration is extended with the test's authorities, without which the TLS
    // handshake with the local service would fail.
    ssl.addCaCertificates(ServiceHttpSession::trustedAuthorities());
    socket.setSslConfiguration(ssl);
    std::vector<nlohmann::json> received;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&received](const QString& text) {
        received.push_back(nlohmann::json::parse(text.toStdString()));
    });
    socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(server_->port())));
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received[0]["type"], "challenge");
    const QString nonce = QString::fromStdString(received[0]["nonce"].get<std::string>());
    const Ed25519::PrivateKey stranger = Ed25519::PrivateKey::generate();
    // Signs the right audience and the nonce just received, but with a key unrelated to the
    // ticket.
    const QByteArray forged =
        stranger.sign(internet_pair::helloSigningData(QStringLiteral("127.0.0.1"), nonce));
    socket.sendTextMessage(
        QString::fromUtf8(json::dump(nlohmann::json{{"type", "hello"},
                                                    {"version", 3},
                                                    {"publicKey", ticket.publicKey},
                                                    {"signature", internet_pair::base64URLEncoded(forged)},
                                                    {"ticket", ticket.ticket}})));
    // Waiting for the close before counting ensures that no later message is missed: exactly the
    // challenge and one error.
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_EQ(received.size(), 2U);
    // Comparing the whole object also rules out extra members in the reply.
    EXPECT_EQ(received[1], (nlohmann::json{{"type", "error"}, {"code", "invalid_ticket"}}));
    EXPECT_FALSE(signaling_->isOnline(host_.id()));
}

}  // namespace
}  // namespace brimvale::internet_test
