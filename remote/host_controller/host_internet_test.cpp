// Remote control switches the internet link on, and a controller of the same account reaches the
// host through the stand-in's signalling service over real WebSockets on loopback. The two peer
// connections are fakes whose data channels are joined to each other in memory.
#include "remote/host_controller/remote_host_controller.h"

#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_peer_session.h"
#include "link/internet/internet_service.h"
#include "link/internet/signaling_web_socket.h"
#include "media/system_audio_host.h"
#include "platform/net/psk_network.h"
#include "remote/host/desktop_access.h"
#include "testing/standin/standin_signaling.h"

#include <mutex>

namespace brimvale {
namespace {

using ::brimvale::testing::StandInSignaling;
using ::brimvale::testing::waitUntil;

// One end of an in-memory data channel: what one end sends, the other receives.
class JoinedPipe final : public TolmByteTransport {
public:
    void start() override {
        started_ = true;
        if (const auto ready = onReady()) {
            ready();
        }
    }
    void send(const QByteArray& bytes, std::optional<std::uint64_t>, std::function<void()> completion) override {
        if (const auto other = other_.lock()) {
            if (const auto deliver = other->onBytes()) {
                deliver(bytes);
            }
        }
        if (completion) {
            completion();
        }
    }
    void close() override {
        if (const auto other = other_.lock()) {
            if (const auto closed = other->onClose()) {
                closed(std::nullopt);
            }
        }
    }
    std::weak_ptr<JoinedPipe> other_;
    bool started_ = false;
};

class JoinedPeerSession final : public InternetPeerSession {
public:
    explicit JoinedPeerSession(std::shared_ptr<JoinedPipe> pipe) : pipe_(std::move(pipe)) {}
    std::shared_ptr<TolmByteTransport> mainPipe() override { return pipe_; }
    void start() override {}
    void handleRemoteSignal(const QString&, const nlohmann::json&) override {}
    void updateIceServers(const nlohmann::json&) override {}
    void close(const std::optional<QString>&) override {
        if (!closed_) {
            closed_ = true;
            if (onClosed) {
                onClosed();
            }
        }
    }
    bool closed() const override { return closed_; }
    bool established() const override { return true; }
    std::shared_ptr<TolmByteTransport> openAudioPipe() override { return nullptr; }

private:
    std::shared_ptr<JoinedPipe> pipe_;
    bool closed_ = false;
};

class HostOverTheInternet : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        signaling_ = std::make_unique<StandInSignaling>(*service_);
        hostPipe_->other_ = controllerPipe_;
        controllerPipe_->other_ = hostPipe_;
        host_.name = QStringLiteral("Host");
        hostAccount_ = start(host_);
        signIn(*hostAccount_);
        controllerAccount_ = start(controller_);
        signIn(*controllerAccount_);
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        hostInternet_ = makeInternet(*hostAccount_, host_, hostPipe_);
        controllerInternet_ = makeInternet(*controllerAccount_, controller_, controllerPipe_);
    }

    void TearDown() override {
        hostController_.reset();
        hostInternet_.reset();
        controllerInternet_.reset();
        signaling_.reset();
        SessionAgainstService::TearDown();
    }

    std::unique_ptr<InternetService> makeInternet(AccountSession& account, session_test::Computer& computer,
                                                  std::shared_ptr<JoinedPipe> pipe) {
        InternetService::Dependencies d;
        d.account = &account;
        d.keyStorage = computer.key;
        d.defaults = defaults_.get();
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = [pipe](const InternetPeerSession::Configuration&) {
            return std::make_shared<JoinedPeerSession>(pipe);
        };
        d.baseAddress = environment_.originText();
        return std::make_unique<InternetService>(std::move(d));
    }

    std::unique_ptr<StandInSignaling> signaling_;
    session_test::Computer host_;
    session_test::Computer controller_;
    std::unique_ptr<AccountSession> hostAccount_;
    std::unique_ptr<AccountSession> controllerAccount_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<JoinedPipe> hostPipe_ = std::make_shared<JoinedPipe>();
    std::shared_ptr<JoinedPipe> controllerPipe_ = std::make_shared<JoinedPipe>();
    std::unique_ptr<InternetService> hostInternet_;
    std::unique_ptr<InternetService> controllerInternet_;
    FakeDesktopAccess desktop_;
    std::unique_ptr<SystemAudioHost> audio_ = std::make_unique<SystemAudioHost>(
        SystemAudioHost::Options{0, QHostAddress::LocalHost, &PskNetwork::system(), HostClock::system()});
    std::unique_ptr<RemoteHostController> hostController_;
};

TEST_F(HostOverTheInternet, RemoteControlBringsTheLinkOnlineAndAControllerIsWelcomedWithoutAnAudioPort) {
    RemoteHostController::Dependencies d;
    d.account = hostAccount_.get();
    d.internet = hostInternet_.get();
    d.network = &PskNetwork::system();
    d.listenAddress = QHostAddress::LocalHost;
    d.port = 0;
    d.codeStorage = std::make_shared<MemoryDataStore>();
    d.attemptStorage = std::make_shared<MemoryDataStore>();
    d.defaults = defaults_.get();
    d.clock = std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
    d.desktopPresent = [] { return true; };
    d.desktopAccess = &desktop_;
    d.audio = audio_.get();
    d.audioPort = 0;
    d.serviceAddress = environment_.originText();
    hostController_ = std::make_unique<RemoteHostController>(std::move(d));
    EXPECT_FALSE(hostInternet_->enabled());

    hostController_->setRemoteControlEnabled(true);
    ASSERT_TRUE(waitUntil([this] { return hostInternet_->online(); })) << hostInternet_->status().toStdString();

    // The controller asks the service for the host and reaches it over the joined channel.
    const RemotePermit permit = runSync(controllerAccount_->prepareRemoteConnection(
        *hostAccount_->localDeviceID(), QStringLiteral("p2p"), makeAccountNonce()));
    std::shared_ptr<TolmConnection> link;
    std::vector<QString> failures;
    controllerInternet_->requestConnection(
        permit, std::nullopt, [&](std::shared_ptr<TolmConnection> made) { link = std::move(made); },
        [&](const QString& text) { failures.push_back(text); },
        [&](const QString& text) { failures.push_back(text); });
    ASSERT_TRUE(waitUntil([&] { return link != nullptr; })) << (failures.empty() ? "" : failures[0].toStdString());
    ASSERT_TRUE(waitUntil([this] { return hostController_->hasPeer(); }));

    std::mutex mutex;
    std::vector<TolmMessage> received;
    link->onPacket = [&](const TolmPacket& packet) {
        const std::scoped_lock guard(mutex);
        received.push_back(TolmMessage::decoded(packet.payload));
    };
    const auto next = [&](const QString& type) {
        std::optional<TolmMessage> found;
        waitUntil([&] {
            const std::scoped_lock guard(mutex);
            for (const TolmMessage& message : received) {
                if (message.type == type) {
                    found = message;
                    return true;
                }
            }
            return false;
        });
        return found;
    };
    link->start();

    TolmMessage hello{QString(tolm_types::kAccountHello)};
    RemoteAuthorizationWire auth;
    auth.controllerDeviceID = *controllerAccount_->localDeviceID();
    auth.connectionNonce = permit.connectionNonce;
    hello.remoteAuth = auth;
    link->send(hello);
    const std::optional<TolmMessage> challenge = next(QString(tolm_types::kAccountChallenge));
    ASSERT_TRUE(challenge.has_value());
    EXPECT_TRUE(challenge->remoteAuth->verifyHostChallenge(permit, environment_.name, environment_.originText()));
    TolmMessage authorize{QString(tolm_types::kAccountAuthorize)};
    auth.hostChallengeNonce = challenge->remoteAuth->hostChallengeNonce;
    auth.codeVersion = challenge->remoteAuth->codeVersion;
    auth.ticket = permit.ticket;
    auth.code = hostController_->code();
    authorize.remoteAuth = auth;
    link->send(authorize);

    const std::optional<TolmMessage> welcome = next(QString(tolm_types::kWelcome));
    ASSERT_TRUE(welcome.has_value());
    EXPECT_EQ(welcome->remoteAuth->sessionID, permit.sessionId);
    EXPECT_FALSE(welcome->audioPort.has_value()) << "an internet session has no audio port";
    EXPECT_FALSE(welcome->audioUnavailableReason.has_value());
    EXPECT_EQ(welcome->audioToken, audio_->token()) << "the token keys the audio links of the peer connection";
    EXPECT_FALSE(audio_->sessionPort().has_value()) << "no listener was opened for it";
    EXPECT_TRUE(hostController_->isAuthorized());

    link->cancel();
    hostController_->setRemoteControlEnabled(false);
    // The link goes off once the controller that was told has left.
    EXPECT_TRUE(waitUntil([this] { return !hostInternet_->enabled(); }));
}

}  // namespace
}  // namespace brimvale
