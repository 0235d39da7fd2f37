// The controller reaches the real host controller over the internet: both computers signed in to
// one account at the stand-in, meeting through its signalling service over real WebSockets, with
// the link carried by real WebRTC data channels gathering on 127.0.0.1 only.
#include "remote/client/remote_client.h"

#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/internet/internet_service.h"
#include "link/internet/signaling_web_socket.h"
#include "link/internet/webrtc_session.h"
#include "platform/net/psk_network.h"
#include "remote/client/loopback_host_dependencies.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"
#include "testing/standin/standin_signaling.h"

#include <QHostAddress>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using session_test::Computer;
using ::brimvale::testing::StandInSignaling;
using ::brimvale::testing::waitUntil;

// WebRTC on a loaded machine takes a while to gather and agree; each wait ends on its event.
constexpr std::chrono::seconds kInternetPatience{90};

// A recorder in memory that outlives every peer session of the process, since a session's queued
// reports may still run after its test has ended.
ConnectionDiagnostics& internetTestDiagnostics() {
    // The static is a pointer and the recorder behind it is not deleted at exit. A static object
    // would be destroyed while a late report could still reach it.
    static ConnectionDiagnostics* const recorder = new ConnectionDiagnostics(std::nullopt);
    return *recorder;
}

// Puts two computers signed in to one account at the two ends of a link: the host controller with
// its internet link on one side, the clients of each test on the other. The parts hold one another
// by raw pointer, so SetUp builds them from the bottom up and TearDown takes them down explicitly,
// users before what they use.
class RemoteClientOverTheInternetTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        // The base goes first: service_, environment_ and folder_ come from it and are used below.
        SessionAgainstService::SetUp();
        signaling_ = std::make_unique<StandInSignaling>(*service_);
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        // The tests address the host by its device ID within a shared account. Two different users
        // would otherwise show up only as a long wait that runs out.
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        // Has to exist before makeInternet(), which takes defaults_.get() as it is at that moment.
        // Both links and the host controller share this one store.
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        hostInternet_ = makeInternet(*host_, hostComputer_);
        controllerInternet_ = makeInternet(*controller_, controllerComputer_);

        // The host's clock starts at the present time and then stands still: the fixture keeps no
        // handle to it, so no test here can advance it. The clock_ member belongs to the clients.
        RemoteHostController::Dependencies d = loopbackHostDependencies(
            host_.get(), defaults_.get(), std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc()),
            &desktop_);
        // The link and the address are filled in before the dependencies are moved into the
        // controller below.
        d.internet = hostInternet_.get();
        d.serviceAddress = environment_.originText();
        hostController_ = std::make_unique<RemoteHostController>(std::move(d));
        // Remote control brings the host's link up in the background. Tests dial straight after
        // SetUp, so it waits until the link is online; before that there would be no host to pair
        // with.
        hostController_->setRemoteControlEnabled(true);
        ASSERT_TRUE(waitUntil([this] { return hostInternet_->online(); }, kInternetPatience))
            << hostInternet_->status().toStdString();
    }

    void TearDown() override {
        // Clients point to the controller's account and link, and the host controller points to
        // hostInternet_, so both go before the links. The links go before the signalling service
        // they talk to, and the base, which owns the account service, goes last.
        clients_.clear();
        hostController_.reset();
        hostInternet_.reset();
        controllerInternet_.reset();
        signaling_.reset();
        SessionAgainstService::TearDown();
    }

    // Builds the link of one computer from its account and its own key. The link borrows the
    // account by pointer, so the caller has to destroy the link first.
    std::unique_ptr<InternetService> makeInternet(AccountSession& account, Computer& computer) {
        WebRTCSession::Options options;
        // Loopback only: nothing of this test leaves the machine.
        options.localAddresses = {QStringLiteral("127.0.0.1")};
        InternetService::Dependencies d;
        d.account = &account;
        d.keyStorage = computer.key;
        d.defaults = defaults_.get();
        // The link runs on real time, unlike the clients' manual clock. A test can therefore run
        // out an attempt's time limit without disturbing the timing of signalling.
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = WebRTCSession::factory(internetTestDiagnostics(), options);
        d.baseAddress = environment_.originText();
        return std::make_unique<InternetService>(std::move(d));
    }

    // Adds a client to clients_ and returns a reference that holds until the list is cleared;
    // later calls may grow the vector but do not move the client itself. A null internet stands
    // for an app without a link. Each call replaces clock_, so advancing it moves the time of the
    // newest client and of no earlier one.
    RemoteClient& makeClient(AccountSession& account, InternetService* internet) {
        RemoteClient::Dependencies d;
        d.account = &account;
        d.internet = internet;
        clock_ = std::make_shared<ManualDiagnosticsClock>();
        d.clock = clock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
        // No direct link can be made from an address here, so a client that gets connected must
        // have come through the internet link.
        d.makeConnection = [](const SavedMacEndpoint&, const QString&) {
            return std::shared_ptr<TolmConnection>();
        };
        clients_.push_back(std::make_unique<RemoteClient>(std::move(d)));
        return *clients_.back();
    }

    // Dereferences without a check and so relies on SetUp having signed the host in.
    QString hostDeviceID() const { return *host_->localDeviceID(); }

    std::unique_ptr<StandInSignaling> signaling_;
    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<InternetService> hostInternet_;
    std::unique_ptr<InternetService> controllerInternet_;
    // Declared before hostController_, which is given its address: members are destroyed in
    // reverse order, so the controller cannot outlive it.
    FakeDesktopAccess desktop_;
    std::unique_ptr<RemoteHostController> hostController_;
    std::vector<std::unique_ptr<RemoteClient>> clients_;
    // The clock of the newest client.
    std::shared_ptr<ManualDiagnosticsClock> clock_;
};

TEST_F(RemoteClientOverTheInternetTest, ConnectsThroughTheSignallingServiceAndLeavesTheLinkOn) {
    RemoteClient& client = makeClient(*controller_, controllerInternet_.get());
    // The link starts switched off, which is what gives the check after the connection its
    // meaning: the attempt itself must have switched it on.
    EXPECT_FALSE(controllerInternet_->enabled());
    client.connectOverInternet(hostDeviceID(), hostController_->code());
    EXPECT_TRUE(client.connecting());
    // Waits for either outcome, so a refusal fails at once with its sentence in the next assertion
    // instead of using up the whole patience.
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, kInternetPatience))
        << "neither welcomed nor refused: " << client.status().toStdString();
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    EXPECT_TRUE(client.isInternetSession());
    // The client falls back to "Mac" when a welcome carries no name, so "Studio" shows that the
    // host's name came across.
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_FALSE(client.error().has_value());
    // With an account the client sends its hello on receiving the welcome, just before it counts
    // itself as connected. The host may not have read the name yet, hence a wait of its own.
    ASSERT_TRUE(waitUntil([this] { return hostController_->deviceName().has_value(); }, kInternetPatience));
    EXPECT_EQ(hostController_->deviceName(), QStringLiteral("Desk"));
    EXPECT_TRUE(hostController_->isControllerConnected());
    EXPECT_TRUE(controllerInternet_->enabled()) << "the attempt switched the app's link on";

    client.disconnect();
    // The client's own state changes within disconnect(), but the host learns of it over the
    // network and needs a wait.
    EXPECT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }, kInternetPatience));
    EXPECT_EQ(client.status(), QStringLiteral("Choose a computer"));
    EXPECT_TRUE(controllerInternet_->enabled()) << "the controller never switches the link off";
}

// The host's user turns remote control off while the controller is connected: the controller
// hears it at once, before the peer connection goes, and says who ended the session rather than
// blaming the connection.
TEST_F(RemoteClientOverTheInternetTest, TheHostTurningRemoteControlOffIsToldAtOnce) {
    RemoteClient& client = makeClient(*controller_, controllerInternet_.get());
    client.connectOverInternet(hostDeviceID(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, kInternetPatience));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    // The two ends reach the connected state at different moments. Waiting for the host as well
    // makes sure the switch below ends a session that both sides hold.
    ASSERT_TRUE(waitUntil([this] { return hostController_->isControllerConnected(); }, kInternetPatience));

    hostController_->setRemoteControlEnabled(false);
    EXPECT_EQ(hostController_->status(), QStringLiteral("Remote control off"));
    // One second instead of kInternetPatience: the end has to arrive as a message, not be
    // concluded later from a link that went silent.
    ASSERT_TRUE(waitUntil([&] { return !client.connected(); }, std::chrono::seconds(1)))
        << "the controller still shows the session a second later";
    EXPECT_EQ(client.error().value_or(QString()).toStdString(), "Studio turned remote control off.");
    // The session ended after the host had let this computer in: its code still holds.
    EXPECT_TRUE(client.endedAuthorizedSession());
    // The host's internet link goes once the controller has left.
    EXPECT_TRUE(waitUntil([this] { return !hostInternet_->enabled(); }, kInternetPatience));
    EXPECT_FALSE(hostController_->hasPeer());

    // On again: an attempt the host refuses says nothing of the kind.
    hostController_->setRemoteControlEnabled(true);
    ASSERT_TRUE(waitUntil([this] { return hostInternet_->online(); }, kInternetPatience));
    // Picks a code that differs from the host's current one by construction: "000000", or "000001"
    // should the host's code happen to be "000000".
    const QString wrong = hostController_->code() == QStringLiteral("000000") ? QStringLiteral("000001")
                                                                              : QStringLiteral("000000");
    client.connectOverInternet(hostDeviceID(), wrong);
    // The error of the ended session has to be cleared by the new attempt, or this wait would end
    // at once and the next line would compare the old sentence.
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, kInternetPatience));
    EXPECT_EQ(client.error(), QStringLiteral("The code is incorrect or expired. Please try again."));
    EXPECT_FALSE(client.endedAuthorizedSession());
}

TEST_F(RemoteClientOverTheInternetTest, ASecondControllerTakesTheHostOverTheInternetToo) {
    RemoteClient& first = makeClient(*controller_, controllerInternet_.get());
    first.connectOverInternet(hostDeviceID(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return first.connected() || first.error(); }, kInternetPatience));
    ASSERT_TRUE(first.connected()) << first.error().value_or(QString()).toStdString();

    // A computer of its own gives the laptop its own key, so the account sees another device
    // rather than the first controller again.
    Computer laptopComputer;
    std::unique_ptr<AccountSession> laptop = start(laptopComputer);
    signIn(*laptop);
    ASSERT_EQ(userOf(*laptop), userOf(*controller_));
    std::unique_ptr<InternetService> laptopInternet = makeInternet(*laptop, laptopComputer);
    RemoteClient& second = makeClient(*laptop, laptopInternet.get());
    second.connectOverInternet(hostDeviceID(), hostController_->code());
    // The host is busy, so the expected answer is an offer to take over rather than a welcome. An
    // error also ends the wait, and the assertion below prints it.
    ASSERT_TRUE(waitUntil([&] { return second.connectionTakeover().has_value() || second.error(); },
                          kInternetPatience));
    ASSERT_TRUE(second.connectionTakeover().has_value()) << second.error().value_or(QString()).toStdString();
    EXPECT_TRUE(second.connectionTakeover()->internet);
    EXPECT_TRUE(first.connected()) << "an offer changes nothing yet";

    // The offer is accepted by its ID, which ties the answer to the offer that was shown.
    second.acceptTakeover(second.connectionTakeover()->id);
    ASSERT_TRUE(waitUntil([&] { return second.connected() || second.error(); }, kInternetPatience));
    ASSERT_TRUE(second.connected()) << second.error().value_or(QString()).toStdString();
    EXPECT_TRUE(second.isInternetSession());
    // The first controller is told over its own connection, so its end can come after the second
    // one is connected.
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, kInternetPatience));
    EXPECT_EQ(first.error(), QStringLiteral("Another device connected to this computer and ended this connection."));
    // Refused by the host in the middle of its session: not one that merely ended.
    EXPECT_FALSE(first.endedAuthorizedSession());

    second.disconnect();
    EXPECT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }, kInternetPatience));
    // The laptop's link goes before its account and service do.
    clients_.clear();
    // The second client holds this link by raw pointer and would otherwise live until TearDown,
    // past the end of this local.
    laptopInternet.reset();
}

TEST_F(RemoteClientOverTheInternetTest, AWrongCodeIsRefusedByTheHostAndNoSessionStays) {
    RemoteClient& client = makeClient(*controller_, controllerInternet_.get());
    const QString wrong =
        hostController_->code() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    client.connectOverInternet(hostDeviceID(), wrong);
    // Waits for an error alone: were the host to accept the code, the wait would run out and print
    // the client's status.
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, kInternetPatience))
        << client.status().toStdString();
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.connecting());
    EXPECT_EQ(client.error(), QStringLiteral("The code is incorrect or expired. Please try again."));
    // The host's side is checked too, since a client that merely shows an error says nothing of
    // what the host still holds.
    EXPECT_FALSE(hostController_->isAuthorized());
    EXPECT_FALSE(hostController_->isControllerConnected());
}

TEST_F(RemoteClientOverTheInternetTest, AnAttemptThatNeverPairsEndsAfterItsTimeLimitWithASentence) {
    // No signalling service any more: the controller's socket is refused, as by a service
    // that serves the account API only, and the attempt can never pair.
    signaling_.reset();
    RemoteClient& client = makeClient(*controller_, controllerInternet_.get());
    client.connectOverInternet(hostDeviceID(), hostController_->code());
    ASSERT_TRUE(client.connecting());
    EXPECT_EQ(client.status(), QString::fromUtf8("Connecting over the internet\u2026"));
    // Moves the attempt to one second short of its limit without any real waiting. The further
    // second below puts it exactly on the limit, so both sides of the boundary are tested.
    clock_->advance(RemoteClient::kInternetAttemptSeconds - 1);
    EXPECT_TRUE(client.connecting()) << "still within its time";
    EXPECT_FALSE(client.error().has_value());
    clock_->advance(1);
    // The expiry may be handled in the event loop rather than within advance(), so it is awaited
    // with the default patience.
    EXPECT_TRUE(waitUntil([&] { return !client.connecting(); }));
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.error(),
              QStringLiteral("The computer did not answer over the internet. Check that it is on, "
                             "signed in to the same account and has remote control turned on, "
                             "then try again."));
}

TEST_F(RemoteClientOverTheInternetTest, AnAttemptWithoutAnInternetLinkBlamesTheServiceNotTheCode) {
    RemoteClient& client = makeClient(*controller_, nullptr);
    client.connectOverInternet(hostDeviceID(), hostController_->code());
    // Checked without a wait: with no link the attempt has to fail inside the call, and despite a
    // correct code.
    EXPECT_FALSE(client.connecting());
    EXPECT_EQ(client.error(), QStringLiteral("Could not reach the account service. Please try again."));

    RemoteClient& linked = makeClient(*controller_, controllerInternet_.get());
    // Five digits are refused before the link is touched, which the last check confirms by finding
    // it still off.
    linked.connectOverInternet(hostDeviceID(), QStringLiteral("12345"));
    EXPECT_FALSE(linked.connecting());
    EXPECT_EQ(linked.error(), QStringLiteral("Enter the 6-digit authorization code shown on the computer."));
    EXPECT_FALSE(controllerInternet_->enabled()) << "a refused attempt leaves the link as it was";
}

}  // namespace
}  // namespace brimvale
