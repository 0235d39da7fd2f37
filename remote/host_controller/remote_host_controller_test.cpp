// The host controller against scripted controllers over real TLS on loopback, with both computers
// signed in to one account at the stand-in service, so tickets, challenges and permits are real.
// Deadlines run on a clock the tests move.
#include "remote/host_controller/remote_host_controller.h"

#include "account/session/session_against_service.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "git/host/git_host_router.h"
#include "link/authorization/host_code_attempt_limiter.h"
#include "link/authorization/remote_takeover_handshake.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_error.h"
#include "media/desktop_media_services.h"
#include "media/desktop_virtual_monitor.h"
#include "media/remote_microphone_host.h"
#include "media/remote_microphone_output.h"
#include "media/system_audio_host.h"
#include "media/video_decoder.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/input/fake_input_injector.h"
#include "platform/input/input_injector.h"
#include "platform/net/openssl_psk_connection.h"
#include "platform/net/psk_network.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/windows/fake_window_list.h"
#include "platform/windows/x11_window_list.h"
#include "remote/host/desktop_access.h"
#include "remote/host/fake_media_services.h"
#include "remote/host/remote_workspace_host.h"
#include "remote/host_controller/desktop_application_icon.h"
#include "remote/host_controller/host_capabilities.h"
#include "sharing/clipboard/clipboard_assembly.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "sharing/note/shared_note_session.h"
#include "sharing/note/shared_note_store.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {
namespace {

using session_test::Computer;
using ::brimvale::testing::waitUntil;

// A controller played message by message: its link to the host and everything the host sent.
class ScriptedController {
public:
    // The link is built in a fixed order: make the raw connection, bind its source address, wrap
    // it, install the three handlers, then start. Starting comes last so that no readiness, packet
    // or close can arrive before its handler is in place. The code shapes the connection's
    // parameters here, before any message is sent, so a wrong code tried later in the handshake
    // still travels over a link made with the right one.
    ScriptedController(quint16 port, const QString& code, std::optional<QHostAddress> from = std::nullopt) {
        PskConnectionPtr raw = PskNetwork::system().connect(QStringLiteral("127.0.0.1"), port,
                                                            TolmConnection::makeParameters(code));
        if (from) {
            dynamic_cast<OpenSslPskConnection&>(*raw).setLocalAddress(*from);
        }
        link_ = TolmConnection::make(std::move(raw));
        // The handlers capture this copy of the shared pointer and not `this`, so a callback that
        // is still running on the network thread keeps the state alive by itself.
        const std::shared_ptr<State> state = state_;
        link_->onReady = [state] {
            std::lock_guard lock(state->mutex);
            state->ready = true;
        };
        link_->onPacket = [state](const TolmPacket& packet) {
            std::lock_guard lock(state->mutex);
            // A video payload is kept as raw bytes and the handler returns early, because the
            // message decoder below is meant for control payloads. Keeping the two lists apart
            // also means that message counts in the tests are not disturbed by frames.
            if (packet.kind == PacketKind::video) {
                state->video.push_back(packet.payload);
                return;
            }
            state->received.push_back(TolmMessage::decoded(packet.payload));
        };
        link_->onClose = [state](const std::optional<QString>&) {
            std::lock_guard lock(state->mutex);
            state->closed = true;
        };
        link_->start();
    }
    ~ScriptedController() {
        // cancel() only asks for the close; closed() turns true when onClose has run. The result
        // of the wait is ignored, so a link that never reports its close costs five seconds here
        // and does not fail the test by itself.
        link_->cancel();
        // Let the close run on the network thread before the handlers' state may go.
        waitUntil([this] { return closed(); }, std::chrono::seconds(5));
    }

    // True once the controller's own end reports ready. The host may learn of it slightly later,
    // so tests that depend on the host's view also wait for its status or for hasPeer().
    bool waitReady() {
        return waitUntil([this] {
            std::lock_guard lock(state_->mutex);
            return state_->ready;
        });
    }
    bool closed() const {
        std::lock_guard lock(state_->mutex);
        return state_->closed;
    }
    // Returns a copy taken under the lock, so callers can loop over it while the network thread
    // appends. Messages are only ever appended, so an index or count noted earlier still marks the
    // same place in a later copy; the shutdown test relies on this.
    std::vector<TolmMessage> received() const {
        std::lock_guard lock(state_->mutex);
        return state_->received;
    }
    // The next message of `type`, waiting for it; none when it does not come.
    std::optional<TolmMessage> next(const QString& type) {
        // The search starts at the first message each time and takes nothing out, so it returns
        // the earliest message of that type since the link began, even one that came before the
        // call. Asking twice for "sessionNotice" yields the same notice twice. Tests that care
        // about a later one count messages or match a ping or request id instead.
        std::optional<TolmMessage> found;
        waitUntil([&] {
            std::lock_guard lock(state_->mutex);
            for (const TolmMessage& message : state_->received) {
                if (message.type == type) {
                    found = message;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    void send(const TolmMessage& message) { link_->send(message); }
    // Sends bytes as given, without building them from a TolmMessage, so a test can control the
    // exact length of the payload.
    void sendControl(const QByteArray& json) { link_->sendControl(json); }
    std::vector<QByteArray> video() const {
        std::lock_guard lock(state_->mutex);
        return state_->video;
    }

private:
    // What the network thread writes and the test thread reads. Every field is touched under the
    // mutex, both in the handlers and in the accessors above.
    struct State {
        mutable std::mutex mutex;
        bool ready = false;
        bool closed = false;
        std::vector<TolmMessage> received;
        std::vector<QByteArray> video;
    };
    // Declared before link_, so the link is destroyed first.
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<TolmConnection> link_;
};

// Each test starts with two signed-in sessions of one user and a host listening on loopback. Tests
// that need another setup drop that host and build a second one with makeHost(). The host receives
// most of its dependencies as plain pointers to members of this fixture, so those members must
// outlive it.
class HostControllerTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        hostComputer_.name = QStringLiteral("Host");
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        // Set before the host is made: nothing else in the setup switches remote control on, and
        // the wait for listening() below depends on it.
        defaults_->setBool(RemoteHostController::kRemoteControlKey, true);
        hostController_ = makeHost();
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
        // wrongCode() chooses between two six-digit strings, so a code of another length would
        // make its wrong guesses wrong for a different reason.
        ASSERT_EQ(hostController_->code().size(), 6);
    }

    void TearDown() override {
        // The host goes before the base class takes its part down, since it still points at the
        // account session and the other members. For the derived fixtures this reset matters even
        // more: their own members are destroyed before the members declared here, so a host left
        // alive until then would point at objects already gone.
        hostController_.reset();
        SessionAgainstService::TearDown();
    }

    // Builds a host from the fixture's members and then lets `adjust` add to or override the
    // result, so a test states only what differs. Callers that replace a running host reset
    // hostController_ first: in a plain assignment the new host would be made while the old one
    // still existed, and the two would share the stores and the audio host.
    std::unique_ptr<RemoteHostController> makeHost(
        const std::function<void(RemoteHostController::Dependencies&)>& adjust = {}) {
        RemoteHostController::Dependencies d;
        d.account = host_.get();
        d.network = &PskNetwork::system();
        d.listenAddress = QHostAddress::LocalHost;
        // Port 0 lets the system choose a free port, so tests do not collide with other programs
        // or with each other. The number actually in use is read back through port(), and it can
        // differ after the host is rebuilt.
        d.port = 0;
        // Both stores belong to the fixture, so a host rebuilt within one test is given the same
        // stores as the one before it.
        d.codeStorage = codeStorage_;
        d.attemptStorage = attemptStorage_;
        d.defaults = defaults_.get();
        d.clock = clock_;
        // This name differs from the "Host" given to the account's computer in SetUp(), so the
        // welcome test can tell that the device name it reads comes from this function.
        d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
        d.desktopPresent = [] { return true; };
        d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d.desktopAccess = &desktop_;
        d.audio = audio_.get();
        d.audioPort = audioPort_;
        // Streaming parts are passed on only when a test has made a screen. Such a test must fill
        // screen_, windows_ and injector_ before calling makeHost(), because the pointers are read
        // here once and not looked up again later.
        if (screen_) {
            d.windows = windows_.get();
            d.injector = injector_.get();
            // The display name is copied into the factory, so a later call needs nothing from
            // screen_. The host calls the factory with its own connection, which is why media
            // cannot be built here in advance.
            d.makeMedia = [display = screen_->displayName()](std::shared_ptr<TolmConnection> connection) {
                return std::unique_ptr<MediaServices>(
                    std::make_unique<DesktopMediaServices>(DesktopMediaServices::Dependencies{connection, display, {}}));
            };
        }
        if (adjust) {
            // Runs after all defaults are set, so whatever a test assigns wins. It is called
            // before makeHost() returns, so it may capture locals by reference, but functions it
            // stores in `d` run later and need captures that live as long as the host.
            adjust(d);
        }
        return std::make_unique<RemoteHostController>(std::move(d));
    }

    // Valid only while the host listens, because the optional is dereferenced unchecked. A test
    // that needs the number after a shutdown must save it beforehand.
    quint16 port() const { return *hostController_->listenerPort(); }

    // Opens a link with the host's current port and code and waits until it is ready, but sends
    // nothing. If a peer is already being served, the host treats the new link as a takeover,
    // which is why many tests wait for hasPeer() to turn false before they connect again.
    std::unique_ptr<ScriptedController> connect(std::optional<QHostAddress> from = std::nullopt) {
        auto scripted = std::make_unique<ScriptedController>(port(), hostController_->code(), std::move(from));
        EXPECT_TRUE(scripted->waitReady());
        return scripted;
    }

    // "accountHello" with a fresh nonce; the permit the controller's account prepared for it.
    struct Attempt {
        QString nonce;
        RemotePermit prepared;
    };
    // Starts the handshake and returns what the later steps need. The nonce ties the steps
    // together: it is made first, the permit is prepared for it, and the same value goes into the
    // hello and later into the authorize message. A fresh one for each call keeps attempts of one
    // test apart.
    Attempt sayHello(ScriptedController& scripted, std::optional<QString> replacing = std::nullopt) {
        Attempt attempt;
        attempt.nonce = makeAccountNonce();
        // runSync() waits for the service's answer, so the permit exists before the host hears the
        // hello. The dereferenced device ids need both sessions to be signed in, which SetUp() has
        // done.
        attempt.prepared = runSync(controller_->prepareRemoteConnection(*host_->localDeviceID(),
                                                                        QStringLiteral("lan"), attempt.nonce));
        TolmMessage hello{QString(tolm_types::kAccountHello)};
        RemoteAuthorizationWire auth;
        auth.controllerDeviceID = *controller_->localDeviceID();
        auth.connectionNonce = attempt.nonce;
        // Left empty, the hello names no session to replace. With a value it asks to take over
        // exactly that session.
        auth.replacingSessionID = std::move(replacing);
        hello.remoteAuth = auth;
        scripted.send(hello);
        return attempt;
    }

    // Answers a challenge. The challenge nonce and code version are echoed from the host, while
    // the device id and connection nonce repeat those of the hello. It does not wait for the
    // reply, so a test can act while the host is still redeeming the ticket.
    void authorize(ScriptedController& scripted, const Attempt& attempt, const RemoteAuthorizationWire& challenge,
                   const QString& code, std::optional<QString> ticket = std::nullopt) {
        TolmMessage message{QString(tolm_types::kAccountAuthorize)};
        RemoteAuthorizationWire auth;
        auth.controllerDeviceID = *controller_->localDeviceID();
        auth.connectionNonce = attempt.nonce;
        auth.hostChallengeNonce = challenge.hostChallengeNonce;
        auth.codeVersion = challenge.codeVersion;
        // A ticket passed by the test replaces the genuine one from the prepared permit. This
        // allows a right code with a forged ticket and a wrong code with a genuine ticket to be
        // tried separately.
        auth.ticket = ticket ? ticket : attempt.prepared.ticket;
        auth.code = code;
        message.remoteAuth = auth;
        scripted.send(message);
    }

    // The whole handshake with `code`; the host's answer to "accountAuthorize".
    std::optional<TolmMessage> handshake(ScriptedController& scripted, const QString& code,
                                         std::optional<QString> ticket = std::nullopt,
                                         std::optional<QString> replacing = std::nullopt) {
        // `replacing` belongs to the hello and `ticket` to the authorize message, so each goes to
        // a different step.
        return finishHandshake(scripted, sayHello(scripted, std::move(replacing)), code, std::move(ticket));
    }

    // The rest of it after "accountHello": the challenge answered with `code`, and what follows.
    std::optional<TolmMessage> finishHandshake(ScriptedController& scripted, const Attempt& attempt,
                                               const QString& code, std::optional<QString> ticket = std::nullopt) {
        // A host that refuses the hello sends no challenge. The denial is then read only after the
        // wait for the challenge has run out, so such a refusal takes the full waiting time even
        // though the denial may have arrived early.
        const std::optional<TolmMessage> challenge = scripted.next(QString(tolm_types::kAccountChallenge));
        if (!challenge) {
            return scripted.next(QString(tolm_types::kAccountDenied));
        }
        // Checks the host's challenge against the permit that the controller's account obtained,
        // as well as the service's name and origin. It is an EXPECT, so the handshake goes on
        // after a mismatch and the test shows both results.
        EXPECT_TRUE(challenge->remoteAuth->verifyHostChallenge(attempt.prepared, environment_.name,
                                                               environment_.originText()));
        authorize(scripted, attempt, *challenge->remoteAuth, code, std::move(ticket));
        std::optional<TolmMessage> answer;
        // Waits for whichever of the two answers comes first. Calling next() for the welcome and
        // then for the denial would spend a full timeout on each refusal. If neither arrives, the
        // result stays empty.
        waitUntil([&] {
            for (const TolmMessage& message : scripted.received()) {
                if (message.type == tolm_types::kWelcome || message.type == tolm_types::kAccountDenied) {
                    answer = message;
                    return true;
                }
            }
            return false;
        });
        return answer;
    }

    // A controller past the handshake and "hello" that has asked to stream the window `windowID`
    // alone.
    std::unique_ptr<ScriptedController> startWindowSession(std::uint32_t windowID) {
        // Returns as soon as "start" is sent, without waiting for its outcome, because one test
        // expects "started" and another expects an error.
        auto scripted = connect();
        EXPECT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
        TolmMessage hello{QString(tolm_types::kHello)};
        hello.version = 1;
        hello.deviceName = QStringLiteral("Pad");
        scripted->send(hello);
        TolmMessage start{QString(tolm_types::kStart)};
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::window;
        configuration.windowID = windowID;
        configuration.size = DesktopSize{1280, 800};
        configuration.preferHEVC = false;
        start.configuration = configuration;
        scripted->send(start);
        return scripted;
    }

    QString wrongCode() const {
        // The result never equals the current code. With "482913" it gives "000000"; if the
        // current code happens to be "000000", it gives "000001".
        return hostController_->code() == QStringLiteral("000000") ? QStringLiteral("000001")
                                                                   : QStringLiteral("000000");
    }

    static std::optional<QString> deniedCode(const std::optional<TolmMessage>& message) {
        // No message, a message of another type and a denial without authorization data all give
        // an empty result. Comparing it with an expected code therefore fails in each of these
        // cases, and no caller has to check for a missing answer first.
        if (!message || message->type != tolm_types::kAccountDenied || !message->remoteAuth) {
            return std::nullopt;
        }
        return message->remoteAuth->errorCode;
    }

    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    // Starts at the real UTC time and then stands still until a test advances it, by a number of
    // seconds. Waiting in waitUntil() does not move it, so host deadlines cannot pass during a
    // slow step.
    std::shared_ptr<ManualDiagnosticsClock> clock_ =
        std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<MemoryDataStore> codeStorage_ = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> attemptStorage_ = std::make_shared<MemoryDataStore>();
    std::unique_ptr<UserDefaults> defaults_;
    FakeDesktopAccess desktop_;
    // The computer-audio channel, on loopback at a port of its own unless a test takes one.
    quint16 audioPort_ = 0;
    // The host keeps a plain pointer to this object. A test that replaces it must reset the host
    // first.
    std::unique_ptr<SystemAudioHost> audio_ = std::make_unique<SystemAudioHost>(
        SystemAudioHost::Options{0, QHostAddress::LocalHost, &PskNetwork::system(), HostClock::system()});
    // A screen of its own for the tests that stream.
    std::unique_ptr<X11TestScreen> screen_;
    std::unique_ptr<X11WindowList> windows_;
    std::unique_ptr<InputInjector> injector_;
    // Declared last, so it is destroyed before the members above that it points to, even if
    // TearDown() did not get to reset it.
    std::unique_ptr<RemoteHostController> hostController_;
};

TEST_F(HostControllerTest, AnAuthorizedControllerIsWelcomedFieldByField) {
    auto scripted = connect();
    EXPECT_TRUE(waitUntil([this] { return hostController_->status() == QStringLiteral("Verifying this connection…"); }));
    // Before a permit a "hello" (or anything but the account handshake) gets nothing: the first
    // answer the controller sees is the challenge to its "accountHello".
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    scripted->send(hello);
    scripted->send(TolmMessage(QString(tolm_types::kPing)));

    const std::optional<TolmMessage> answer = handshake(*scripted, hostController_->code());
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->type, QString(tolm_types::kWelcome)) << deniedCode(answer).value_or("").toStdString();
    // This is what proves the early "hello" and ping were ignored. Had the host answered either
    // one, that answer would stand before the challenge in the list.
    EXPECT_EQ(scripted->received().front().type, QString(tolm_types::kAccountChallenge));

    const TolmMessage& welcome = *answer;
    EXPECT_EQ(welcome.version, 1);
    EXPECT_EQ(welcome.deviceName, QStringLiteral("Studio"));
    // No file engine here, so nothing would carry a deletion out: "fileDeletionV1" stays unsaid.
    QStringList announced = hostCapabilities();
    announced.removeAll(QStringLiteral("fileDeletionV1"));
    EXPECT_EQ(welcome.capabilities, announced);
    // The comparison above takes its expectation from hostCapabilities() itself, so it would
    // follow any change to that list. The fixed count makes such a change visible: whoever adds or
    // removes a capability has to update this number too.
    EXPECT_EQ(welcome.capabilities->size(), 33);
    EXPECT_EQ(welcome.desktopSizeLimits, (DesktopSizeLimits{5120, 5120, 11289600, false}));
    EXPECT_EQ(welcome.deviceID, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(welcome.accountDeviceID, host_->localDeviceID());
    ASSERT_TRUE(welcome.remoteAuth.has_value());
    // The nonce and session id differ on each run and handshake() does not return the nonce, so
    // both are copied from the answer. The comparison then shows that the device ids are right and
    // that fields left unset here, such as the ticket, the code and the challenge nonce, are
    // absent from the welcome.
    RemoteAuthorizationWire expectedAuth;
    expectedAuth.hostDeviceID = host_->localDeviceID();
    expectedAuth.controllerDeviceID = controller_->localDeviceID();
    expectedAuth.connectionNonce = welcome.remoteAuth->connectionNonce;
    expectedAuth.sessionID = welcome.remoteAuth->sessionID;
    EXPECT_EQ(*welcome.remoteAuth, expectedAuth);
    EXPECT_TRUE(welcome.remoteAuth->sessionID.has_value());
    // The audio channel: its token, and the port its listener opened for this session.
    EXPECT_EQ(welcome.audioToken, audio_->token());
    EXPECT_EQ(welcome.audioToken->size(), 43);
    ASSERT_TRUE(welcome.audioPort.has_value());
    EXPECT_EQ(welcome.audioPort, audio_->sessionPort());
    EXPECT_NE(*welcome.audioPort, 0);
    EXPECT_FALSE(welcome.audioUnavailableReason.has_value());
    // Nothing of a stream or a platform.
    EXPECT_FALSE(welcome.platform.has_value());
    EXPECT_FALSE(welcome.sourceName.has_value());
    EXPECT_FALSE(welcome.configuration.has_value());
    EXPECT_EQ(hostController_->status(), QStringLiteral("Connected. Choose remote content on your controller."));

    // Authorized, the controller introduces itself and is answered.
    scripted->send(hello);
    ASSERT_TRUE(waitUntil([this] { return hostController_->isControllerConnected(); }));
    EXPECT_EQ(hostController_->deviceName(), QStringLiteral("Pad"));
    TolmMessage ping{QString(tolm_types::kPing)};
    // The id is echoed in the pong. Tests use this to tell the answer to one ping from the answer
    // to another.
    ping.pingID = 77;
    scripted->send(ping);
    const std::optional<TolmMessage> pong = scripted->next(QString(tolm_types::kPong));
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->pingID, 77u);

    // An app that is not installed is refused with the request's id.
    TolmMessage launch{QStringLiteral("launchApp")};
    launch.text = QStringLiteral("org.brimvale.NoSuchApplication");
    launch.launchRequestID = QStringLiteral("2F1C6A8E-3B4D-4E5F-8A9B-0C1D2E3F4A5B");
    scripted->send(launch);
    const std::optional<TolmMessage> refused = scripted->next(QString(tolm_types::kError));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, QStringLiteral("This app is unavailable. Choose another task."));
    // The id lets a controller match the refusal to its request, since the error message itself
    // does not name the app.
    EXPECT_EQ(refused->launchRequestID, launch.launchRequestID);
}

TEST_F(HostControllerTest, AWelcomeSaysWhyThereIsNoAudioWhenItsPortIsTaken) {
    // Listening on a port chosen by the system reserves it for the length of the test, so the
    // audio host given the same number below cannot open it.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // The order matters: the host points at audio_, so it must be gone before audio_ is replaced.
    // The port is then set in both places that use it, the audio host's own options and the
    // dependency read by makeHost().
    hostController_.reset();
    audioPort_ = taken.serverPort();
    audio_ = std::make_unique<SystemAudioHost>(
        SystemAudioHost::Options{audioPort_, QHostAddress::LocalHost, &PskNetwork::system(), HostClock::system()});
    hostController_ = makeHost();
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));

    auto scripted = connect();
    const std::optional<TolmMessage> welcome = handshake(*scripted, hostController_->code());
    ASSERT_TRUE(welcome.has_value());
    ASSERT_EQ(welcome->type, QString(tolm_types::kWelcome));
    EXPECT_EQ(welcome->audioToken, audio_->token()) << "the token still serves the internet's audio links";
    // Audio trouble does not fail the handshake. The welcome arrives with its token, but the port
    // is left out and the reason stands in its place, naming the port that could not be opened.
    EXPECT_FALSE(welcome->audioPort.has_value());
    EXPECT_EQ(welcome->audioUnavailableReason,
              QStringLiteral("Could not open TCP port %1 for audio on the controlled Mac. Check the port and reconnect.")
                  .arg(audioPort_));
}

TEST_F(HostControllerTest, RefusalsEndTheConnectionWithTheirCode) {
    // Each case supplies the steps that lead to a refusal and the error code expected from it. The
    // text shown to the controller and the host's status are both derived from that code.
    struct Case {
        const char* name;
        std::function<std::optional<TolmMessage>(ScriptedController&)> run;
        QString code;
    };
    const Case cases[] = {
        {"an authorize before any challenge",
         [](ScriptedController& scripted) {
             TolmMessage early{QString(tolm_types::kAccountAuthorize)};
             // An empty authorization block, sent on a link that never said hello. There is no
             // challenge it could be answering, and the host reports it with the same code as a
             // wrong guess.
             early.remoteAuth = RemoteAuthorizationWire{};
             scripted.send(early);
             return scripted.next(QString(tolm_types::kAccountDenied));
         },
         QStringLiteral("invalid_code")},
        {"a wrong code",
         [this](ScriptedController& scripted) {
             return handshake(scripted, wrongCode());
         },
         QStringLiteral("invalid_code")},
        {"a ticket the service does not know",
         [this](ScriptedController& scripted) {
             // The code is right and only the ticket is unknown, so the different error shows
             // which of the two checks failed.
             return handshake(scripted, hostController_->code(), QStringLiteral("forged-ticket"));
         },
         QStringLiteral("invalid_ticket")},
    };
    // All cases run against one host, so their failures may add up in its attempt limiter. Three
    // refusals stay below the five that the lockout test needs before it sees "rate_limited",
    // which leaves little room for more cases in this table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scripted = connect();
        const std::optional<TolmMessage> denied = c.run(*scripted);
        EXPECT_EQ(deniedCode(denied), c.code);
        ASSERT_TRUE(denied.has_value());
        EXPECT_EQ(denied->text, AccountAPIError(c.code).message());
        // The wait comes first because the denial is sent before the link closes. The host must
        // then have no peer, or the next case's connection would be treated as a takeover.
        EXPECT_TRUE(waitUntil([&] { return scripted->closed(); }));
        EXPECT_FALSE(hostController_->hasPeer());
        EXPECT_EQ(hostController_->status(), AccountAPIError(c.code).message());
    }
}

TEST_F(HostControllerTest, AnUnauthorizedPeersControlPayloadIsReadUpTo128KiBAndRefusedBeyond) {
    // The hello padded with a member nobody reads, to exactly `size` bytes.
    const auto padded = [this](qsizetype size) {
        // Builds a valid hello of an exact length. The closing brace is cut off, the padding
        // member is opened, and the filler makes up the rest minus two bytes for the final quote
        // and brace. If the JSON had 300 bytes, it would be 299 after the cut and 311 with the
        // 12-byte opening, so 130759 filler bytes plus 2 give 131072.
        TolmMessage hello{QString(tolm_types::kAccountHello)};
        RemoteAuthorizationWire auth;
        auth.controllerDeviceID = *controller_->localDeviceID();
        auth.connectionNonce = makeAccountNonce();
        hello.remoteAuth = auth;
        QByteArray json = hello.encoded();
        json.chop(1);
        json += ",\"padding\":\"";
        json += QByteArray(size - json.size() - 2, 'x');
        json += "\"}";
        EXPECT_EQ(json.size(), size);
        return json;
    };
    auto exact = connect();
    // 131072 is 128 × 1024, the largest size still read. The challenge in reply proves that the
    // payload was parsed as well as accepted.
    exact->sendControl(padded(131072));
    EXPECT_TRUE(exact->next(QString(tolm_types::kAccountChallenge)).has_value());
    // Frees the host's only peer slot, so that the second link is again an ordinary unauthorized
    // peer and meets the same limit, not a takeover.
    exact->send(TolmMessage(QString(tolm_types::kDisconnect)));
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));

    auto over = connect();
    ASSERT_TRUE(waitUntil([this] { return hostController_->hasPeer(); }));
    // One byte over the limit. The host sends no denial in this case: the link closes and the
    // controller has received no message at all.
    over->sendControl(padded(131073));
    EXPECT_TRUE(waitUntil([&] { return over->closed(); })) << "the frame is refused and the link closed";
    EXPECT_TRUE(over->received().empty());
}

TEST_F(HostControllerTest, AnUnauthorizedPeerIsDeniedAtItsDeadline) {
    // Ready but silent: 60 seconds from readiness.
    auto scripted = connect();
    // The deadline counts from the moment the host sees the link ready, which can be later than
    // the controller's own readiness. Advancing the clock before this status appears could move
    // time before the deadline was set.
    ASSERT_TRUE(waitUntil([this] { return hostController_->status() == QStringLiteral("Verifying this connection…"); }));
    clock_->advance(59);
    // Gives queued work a chance to run, so that a denial sent too early would show up in the next
    // check. At 59 seconds the peer must still be there; the following step brings the total to
    // 60.5.
    QCoreApplication::processEvents();
    EXPECT_TRUE(hostController_->hasPeer());
    clock_->advance(1.5);
    EXPECT_EQ(deniedCode(scripted->next(QString(tolm_types::kAccountDenied))), QStringLiteral("ticket_expired"));
    EXPECT_TRUE(waitUntil([&] { return scripted->closed(); }));

    // A link whose TLS never starts never becomes ready: 120 seconds from adoption.
    QTcpSocket silent;
    // A bare TCP connection that sends nothing. The host has adopted it as a peer, but the shorter
    // deadline that starts at readiness never begins, so the longer one applies: still present
    // after 119 seconds, gone after 120.5.
    silent.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(silent.waitForConnected(10000));
    ASSERT_TRUE(waitUntil([this] { return hostController_->hasPeer(); }));
    clock_->advance(119);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hostController_->hasPeer());
    clock_->advance(1.5);
    // Checked without any wait, so the deadline has to take effect within advance() itself. No
    // message can be expected here, since a link without TLS cannot carry one; the reason shows
    // only in the host's status.
    EXPECT_FALSE(hostController_->hasPeer());
    EXPECT_EQ(hostController_->status(), AccountAPIError(QStringLiteral("ticket_expired")).message());
}

TEST_F(HostControllerTest, AnAuthorizedControllerSilentForFifteenSecondsIsDropped) {
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    clock_->advance(2);
    EXPECT_TRUE(scripted->next(QString(tolm_types::kPing)).has_value()) << "each tick pings";
    // The scripted controller does not answer pings, so silence grows with the clock. The first
    // step and these six make 2 + 6 × 2 = 14 seconds, just under the limit; the next step makes 16
    // and passes it. Moving in small steps lets the periodic ticks run as they would in normal
    // use.
    for (int i = 0; i < 6; ++i) {
        clock_->advance(2);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(hostController_->hasPeer()) << "14 seconds of silence are allowed";
    clock_->advance(2);
    EXPECT_TRUE(waitUntil([&] { return scripted->closed(); }));
    EXPECT_FALSE(hostController_->hasPeer());
    // Silence is treated as a lost controller and not as a refusal: the host returns to waiting
    // and shows no error.
    EXPECT_EQ(hostController_->status(), QStringLiteral("Waiting for a connection"));
}

TEST_F(HostControllerTest, WrongCodesFromOtherSourcesDoNotLockTheControllerOutButItsOwnDo) {
    // Four strangers without an account's ticket, five wrong tries each from their own address.
    for (int source = 2; source <= 5; ++source) {
        const QHostAddress from(QStringLiteral("127.0.0.%1").arg(source));
        for (int attempt = 0; attempt < 5; ++attempt) {
            auto scripted = connect(from);
            // Both the code and the ticket are wrong here, and the ticket is what the host
            // reports. A wrong code is named only to a caller whose ticket is genuine, as the
            // second half of the test shows.
            EXPECT_EQ(deniedCode(handshake(*scripted, wrongCode(), QStringLiteral("guessed"))),
                      QStringLiteral("invalid_ticket"));
        }
        auto turnedAway = connect(from);
        // This try uses the right code, so "rate_limited" can only come from the count of earlier
        // failures and not from the guess itself.
        EXPECT_EQ(deniedCode(handshake(*turnedAway, hostController_->code(), QStringLiteral("guessed"))),
                  QStringLiteral("rate_limited"))
            << "a sixth try from the same source is turned away";
    }
    {
        // By now there have been 20 failed tries from four addresses. The genuine controller comes
        // from another address with a real ticket and is still welcomed, so the failures are not
        // added up across the whole host.
        auto genuine = connect();
        ASSERT_EQ(handshake(*genuine, hostController_->code())->type, QString(tolm_types::kWelcome));
        genuine->send(TolmMessage(QString(tolm_types::kDisconnect)));
        // The slot must be empty before the loop below connects again; otherwise its attempts
        // would be handled as takeovers of this session.
        ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    }
    // The controller's own wrong codes count against its device, whatever address it uses.
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto scripted = connect(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + attempt)));
        EXPECT_EQ(deniedCode(handshake(*scripted, wrongCode())), QStringLiteral("invalid_code"));
    }
    auto locked = connect(QHostAddress(QStringLiteral("127.0.0.20")));
    EXPECT_EQ(deniedCode(handshake(*locked, hostController_->code())), QStringLiteral("rate_limited"));
}

TEST_F(HostControllerTest, ATakeoverReplacesTheRunningSession) {
    auto first = connect();
    const std::optional<TolmMessage> welcome = handshake(*first, hostController_->code());
    ASSERT_EQ(welcome->type, QString(tolm_types::kWelcome));
    const QString sessionID = *welcome->remoteAuth->sessionID;

    // A newcomer that names no session learns which one runs, once the running session's own
    // controller (this device) had a moment to say goodbye and did not.
    {
        auto newcomer = connect();
        sayHello(*newcomer);
        // The grace period starts when the host has read the hello. Advancing the clock before
        // this count reaches one would move time past a wait that had not begun, and the newcomer
        // would then hear nothing.
        ASSERT_TRUE(waitUntil([this] { return hostController_->takeoversAwaitingGoodbye() == 1; }));
        clock_->advance(RemoteTakeoverHandshake::kGoodbyeGrace);
        const std::optional<TolmMessage> busy = newcomer->next(QString(tolm_types::kAccountDenied));
        EXPECT_EQ(deniedCode(busy), QStringLiteral("host_busy"));
        ASSERT_TRUE(busy.has_value());
        // The refusal names the running session. A controller can put that id into its next hello
        // to replace the session on purpose, which is what the second controller does below.
        EXPECT_EQ(busy->remoteAuth->replacingSessionID, sessionID);
        EXPECT_TRUE(waitUntil([&] { return newcomer->closed(); }));
    }
    EXPECT_TRUE(hostController_->isAuthorized()) << "the running session goes on";

    auto second = connect();
    // The empty third argument keeps the genuine ticket, and the last one names the session to
    // replace. No clock movement is needed this time: a newcomer that names the running session is
    // not held back for a goodbye.
    const std::optional<TolmMessage> secondWelcome = handshake(*second, hostController_->code(), std::nullopt, sessionID);
    ASSERT_TRUE(secondWelcome.has_value());
    ASSERT_EQ(secondWelcome->type, QString(tolm_types::kWelcome));
    EXPECT_NE(secondWelcome->remoteAuth->sessionID, sessionID);
    // The replaced controller is told why before its link closes, so it can tell a takeover from a
    // lost connection.
    EXPECT_EQ(deniedCode(first->next(QString(tolm_types::kAccountDenied))), QStringLiteral("session_replaced"));
    EXPECT_TRUE(waitUntil([&] { return first->closed(); }));
    EXPECT_TRUE(hostController_->isAuthorized());
    EXPECT_FALSE(second->closed());
}

// A controller that comes back at once after ending its session: its new link can reach the host
// before the old one's goodbye, so it starts as a takeover of a session that ends a moment later,
// and its hello can come before that goodbye too. Once that session has ended the newcomer is a
// controller like any other, whether its hello names no session or the one that ended, and never
// hears "host_busy" of a session gone.
TEST_F(HostControllerTest, AControllerWhoseLinkCameBeforeTheLastSessionEndedIsWelcomed) {
    struct Case {
        const char* name;
        // Whether the newcomer's hello reaches the host while the old session still runs. In that
        // case the host holds it for a goodbye, and since the clock is not moved, only the goodbye
        // can release it.
        bool helloBeforeGoodbye;
        bool namesTheEndedSession;
    };
    const Case cases[] = {
        {"goodbye, then a hello naming no session", false, false},
        {"goodbye, then a hello naming the ended session", false, true},
        {"a hello naming no session, then the goodbye", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = connect();
        const std::optional<TolmMessage> welcome = handshake(*first, hostController_->code());
        ASSERT_EQ(welcome->type, QString(tolm_types::kWelcome));
        auto again = connect();
        // Makes sure the host has adopted the second link as a takeover while the first session is
        // still running. Without this wait the goodbye could be handled first, and the newcomer
        // would be an ordinary peer from the start.
        ASSERT_TRUE(waitUntil([this] { return hostController_->takeoverCount() == 1; }));
        // An ASSERT inside a lambda leaves only the lambda. The callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that a session that does not end also stops the test.
        const auto sayGoodbye = [&] {
            first->send(TolmMessage(QString(tolm_types::kDisconnect)));
            ASSERT_TRUE(waitUntil([this] { return !hostController_->isAuthorized(); }));
        };
        if (!c.helloBeforeGoodbye) {
            ASSERT_NO_FATAL_FAILURE(sayGoodbye());
        }
        // The id may belong to a session that is over by now. The host must not hold that against
        // the newcomer: it gets a challenge and a welcome like one that names none.
        const Attempt attempt =
            sayHello(*again, c.namesTheEndedSession ? welcome->remoteAuth->sessionID : std::nullopt);
        if (c.helloBeforeGoodbye) {
            ASSERT_TRUE(waitUntil([this] { return hostController_->takeoversAwaitingGoodbye() == 1; }));
            ASSERT_NO_FATAL_FAILURE(sayGoodbye());
        }
        const std::optional<TolmMessage> answer = finishHandshake(*again, attempt, hostController_->code());
        ASSERT_TRUE(answer.has_value()) << "the newcomer heard nothing";
        EXPECT_EQ(answer->type.toStdString(), QString(tolm_types::kWelcome).toStdString())
            << deniedCode(answer).value_or(QString()).toStdString();
        EXPECT_TRUE(hostController_->isAuthorized());
        // The newcomer must have moved from the takeover list to the place of the ordinary peer.
        // If it stayed in both, later links and the shutdown would count it twice.
        EXPECT_TRUE(waitUntil([this] { return hostController_->takeoverCount() == 0; }));
        EXPECT_FALSE(again->closed());

        // Ends this round's session, so the next case starts from a host without an authorized
        // controller.
        again->send(TolmMessage(QString(tolm_types::kDisconnect)));
        ASSERT_TRUE(waitUntil([this] { return !hostController_->isAuthorized(); }));
    }
}

// The session a takeover names ends while the newcomer's ticket is being redeemed: the newcomer
// proved the code and the ticket, so it is welcomed, not closed without a word.
TEST_F(HostControllerTest, ATakeoverWhoseSessionEndsDuringItsRedeemIsWelcomed) {
    auto first = connect();
    const std::optional<TolmMessage> welcome = handshake(*first, hostController_->code());
    ASSERT_EQ(welcome->type, QString(tolm_types::kWelcome));
    auto again = connect();
    // Naming the running session brings the challenge without a goodbye wait, so the test can stop
    // the handshake exactly between challenge and redeem.
    const Attempt attempt = sayHello(*again, welcome->remoteAuth->sessionID);
    const std::optional<TolmMessage> challenge = again->next(QString(tolm_types::kAccountChallenge));
    ASSERT_TRUE(challenge.has_value());
    // Set only after the permit is prepared and the challenge is in, so that just the redeem is
    // slow. The delay is real time and not the test clock: it leaves two seconds for the goodbye
    // sent below to be handled while the redeem is pending.
    service_->delayPath(QStringLiteral("/v1/remote/redeem"), std::chrono::milliseconds(2000));
    // Called directly because finishHandshake() would wait for the answer, and the goodbye has to
    // be sent before that answer comes.
    authorize(*again, attempt, *challenge->remoteAuth, hostController_->code());
    first->send(TolmMessage(QString(tolm_types::kDisconnect)));
    // The session is over before the redeem answers (the takeover would have replaced it at once).
    ASSERT_TRUE(waitUntil([this] { return !hostController_->isAuthorized(); }));

    const std::optional<TolmMessage> answer = again->next(QString(tolm_types::kWelcome));
    ASSERT_TRUE(answer.has_value()) << "closed: " << again->closed();
    EXPECT_TRUE(hostController_->isAuthorized());
    EXPECT_FALSE(again->closed());
    for (const TolmMessage& message : first->received()) {
        EXPECT_NE(message.type, QString(tolm_types::kAccountDenied))
            << "the controller that left is told nothing of a replacement";
    }
}

TEST_F(HostControllerTest, AStartedStreamSendsFramesThatDecode) {
    hostController_.reset();
    // The screen comes first, since the window list and the injector are opened on its display.
    // All three must exist before makeHost(), which hands them to the host only if screen_ is set.
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    injector_ = makeInputInjector(screen_->displayName());
    hostController_ = makeHost();
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));

    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities = QStringList{QStringLiteral("macDesktopAvailabilityV1")};
    scripted->send(hello);
    TolmMessage start{QString(tolm_types::kStart)};
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    start.configuration = configuration;
    scripted->send(start);

    const std::optional<TolmMessage> started = scripted->next(QString(tolm_types::kStarted));
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->configuration, configuration);
    ASSERT_TRUE(started->size.has_value());
    EXPECT_EQ(hostController_->status(), QString::fromUtf8("Remote control \u00b7 Desktop"));
    // The first frame needs capture and encoding to start up, so it gets a longer wait than
    // ordinary messages.
    ASSERT_TRUE(waitUntil([&] { return !scripted->video().empty(); }, std::chrono::seconds(30)));
    VideoDecoder decoder;
    // A single stream carries no stream identifier: the payload is the coded picture itself.
    EXPECT_TRUE(decoder.decode(scripted->video().front()));
    EXPECT_EQ(decoder.latestImage().size(), QSize(640, 480));

    scripted->send(TolmMessage(QString(tolm_types::kStop)));
    EXPECT_TRUE(scripted->next(QString(tolm_types::kStopped)).has_value());
    // Stopping ends the stream but not the session: the controller stays connected and may choose
    // other content.
    EXPECT_EQ(hostController_->status(), QStringLiteral("Connected. Choose remote content on your controller."));
}

TEST_F(HostControllerTest, TheShutdownTakesEverythingDownWithoutAWordToTheController) {
    hostController_.reset();
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    injector_ = makeInputInjector(screen_->displayName());
    hostController_ = makeHost();
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    // Saved now because the host has no listener port to report after the shutdown, and the probe
    // at the end needs the number.
    const quint16 listeningOn = port();
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities = QStringList{QStringLiteral("macDesktopAvailabilityV1")};
    scripted->send(hello);
    TolmMessage start{QString(tolm_types::kStart)};
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    start.configuration = configuration;
    scripted->send(start);
    ASSERT_TRUE(scripted->next(QString(tolm_types::kStarted)).has_value());
    ASSERT_TRUE(waitUntil([&] { return !scripted->video().empty(); }, std::chrono::seconds(30)));
    const QString tokenBefore = audio_->token();
    // Marks the end of the messages received so far. Since the list only grows, everything from
    // this index on came during or after the shutdown.
    const std::size_t messagesBefore = scripted->received().size();

    hostController_->shutdown();
    // This check and the next three use no wait, so shutdown() itself must have stopped the
    // listener, dropped the peer, ended the stream's session and changed the audio token by the
    // time it returns.
    EXPECT_FALSE(hostController_->listening());
    EXPECT_FALSE(hostController_->hasPeer());
    EXPECT_FALSE(hostController_->activeConfiguration().has_value()) << "the stream's session is retired";
    EXPECT_NE(audio_->token(), tokenBefore) << "the audio channel's token is rotated";
    EXPECT_TRUE(waitUntil([&] { return scripted->closed(); })) << "closing the link is the controller's signal";
    // A ping or pong may already have been on its way, so these two types are allowed. Any other
    // message would be a word to the controller.
    for (std::size_t i = messagesBefore; i < scripted->received().size(); ++i) {
        const QString& type = scripted->received()[i].type;
        EXPECT_TRUE(type == tolm_types::kPing || type == tolm_types::kPong) << "sent at shutdown: " << type.toStdString();
    }
    // Nobody listens any more on the port.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, listeningOn);
    EXPECT_FALSE(probe.waitForConnected(2000));
}

// A window manager that places a window anew, once, right after it was put back where it stood
// (icewm does so when a monitor goes away).
class ReplacingWindowList : public FakeWindowList {
public:
    QRect original;
    // Makes the disturbance happen once. If the window were moved away after every attempt, no
    // amount of putting it back could succeed.
    bool replaced = false;

    // The first request for the original frame is carried out and then undone. With the frame at
    // 100,100 and 600 by 400, the window ends at 0,0 in the same size, while the caller is told
    // that the move worked. A second request for the same frame holds. So a host that trusts the
    // returned value and does not look again leaves the window in the wrong place.
    bool moveResize(std::uint32_t window, const QRect& frame) override {
        const bool moved = FakeWindowList::moveResize(window, frame);
        if (frame == original && !replaced) {
            replaced = true;
            // The qualified call goes straight to the base class, so the displacement does not run
            // through this override again.
            FakeWindowList::moveResize(window, QRect(QPoint(0, 0), frame.size()));
        }
        return moved;
    }
};

// The window the single-session tests choose.
DesktopWindow editorWindow() {
    DesktopWindow editor;
    editor.id = 11;
    editor.pid = 300;
    editor.className = QStringLiteral("Editor");
    editor.title = QStringLiteral("notes.txt");
    editor.frame = QRect(100, 100, 600, 400);
    return editor;
}

// At the application's quit no event loop is left to run the single session's retirement: the
// shutdown itself closes the virtual display and holds the chosen window at its place from before
// the session until the desktop has settled, before it returns.
TEST_F(HostControllerTest, TheShutdownPutsTheWindowOfASingleSessionBackBeforeItReturns) {
    hostController_.reset();
    ReplacingWindowList windows;
    const DesktopWindow editor = editorWindow();
    windows.state.windows = {editor};
    windows.original = editor.frame;
    FakeInputInjector injector;
    // The log is shared, because the host owns the media object and destroys it, while the test
    // reads the entries afterwards.
    const auto mediaLog = std::make_shared<QStringList>();
    // The outer lambda runs inside makeHost() and may use references. The media factory inside it
    // is called later, when a stream starts, so it captures the log by value.
    hostController_ = makeHost([&](RemoteHostController::Dependencies& d) {
        d.windows = &windows;
        d.injector = &injector;
        d.makeMedia = [mediaLog](std::shared_ptr<TolmConnection>) {
            auto media = std::make_unique<FakeMediaServices>();
            media->log = mediaLog;
            return std::unique_ptr<MediaServices>(std::move(media));
        };
    });
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = startWindowSession(editor.id);
    ASSERT_TRUE(scripted->next(QString(tolm_types::kStarted)).has_value());
    // Shows that the session really moved the window. Without this, the check at the end would
    // also pass for a window that had never left its place.
    ASSERT_NE(windows.readWindow(editor.id)->frame, editor.frame)
        << "the window went onto the virtual display";

    hostController_->shutdown();
    EXPECT_TRUE(mediaLog->contains(QStringLiteral("monitor closed")));
    // Proves that the shutdown put the window back once and that the window manager then moved it
    // away. Together with the next check it shows that the host noticed and placed it a second
    // time.
    EXPECT_TRUE(windows.replaced);
    EXPECT_EQ(windows.readWindow(editor.id)->frame, editor.frame) << "left where the window manager put it";
    // The window list and the injector are locals, while the host is a member that would outlive
    // them. It is therefore destroyed here, and tasks it launched get up to ten seconds to end
    // while those locals still exist.
    hostController_.reset();
    finishLaunchedTasks(std::chrono::seconds(10));
}

// A virtual display the X server cannot make room for: the controller reads the sentence about
// "the controlled computer", and this computer's own page the same about itself.
TEST_F(HostControllerTest, AScreenThatCannotGrowIsToldToTheControllerAndOnThisComputerInTheirOwnWords) {
    hostController_.reset();
    FakeWindowList windows;
    const DesktopWindow editor = editorWindow();
    windows.state.windows = {editor};
    FakeInputInjector injector;
    hostController_ = makeHost([&](RemoteHostController::Dependencies& d) {
        d.windows = &windows;
        d.injector = &injector;
        d.makeMedia = [](std::shared_ptr<TolmConnection>) {
            auto media = std::make_unique<FakeMediaServices>();
            // Makes the fake refuse the virtual display with the sentence that the real one uses,
            // so the window session fails at that step.
            media->monitorRefusal = DesktopVirtualMonitor::cannotGrowText();
            return std::unique_ptr<MediaServices>(std::move(media));
        };
    });
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = startWindowSession(editor.id);
    const std::optional<TolmMessage> refused = scripted->next(QString(tolm_types::kError));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, DesktopVirtualMonitor::cannotGrowText());
    // The controller gets the refusal unchanged, while the host's own page words the same problem
    // for a person sitting at this computer. The full text is spelled out here, so a change of
    // wording has to be made in the test too.
    EXPECT_EQ(hostController_->status(),
              QStringLiteral(
                  "This computer's X server cannot make its screen larger, so there is no room for the "
                  "virtual display of App Windows at the size the controller asked for. Start this X "
                  "server with a larger screen (for an Xvfb, for example \"-screen 0 4096x2160x24\"), or "
                  "choose a smaller resolution or the Desktop on the controller."));
    // The host must go before the local window list and injector that it points to.
    hostController_.reset();
}

TEST_F(HostControllerTest, TheShutdownClosesATakeoverStillInItsHandshake) {
    auto first = connect();
    ASSERT_EQ(handshake(*first, hostController_->code())->type, QString(tolm_types::kWelcome));
    // A second controller whose link is up but who has said nothing yet: a takeover handshake.
    auto waiting = connect();
    // Makes sure the host already holds the second link in its takeover list. A shutdown before
    // that would not exercise the path this test is about.
    ASSERT_TRUE(waitUntil([this] { return hostController_->takeoverCount() == 1; }));
    hostController_->shutdown();
    // The running session and the pending takeover are kept separately by the host, so the closing
    // of each link is checked on its own.
    EXPECT_TRUE(waitUntil([&] { return waiting->closed(); })) << "its link is closed, not left open";
    EXPECT_TRUE(waitUntil([&] { return first->closed(); }));
    EXPECT_EQ(hostController_->takeoverCount(), 0u);
}

TEST_F(HostControllerTest, AStreamPausedByALockComesBackAndInputWaitsForTheControllersConfirmation) {
    hostController_.reset();
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    injector_ = makeInputInjector(screen_->displayName());
    hostController_ = makeHost();
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));

    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities = QStringList{QStringLiteral("macDesktopAvailabilityV1")};
    scripted->send(hello);
    TolmMessage start{QString(tolm_types::kStart)};
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    start.configuration = configuration;
    scripted->send(start);
    ASSERT_TRUE(scripted->next(QString(tolm_types::kStarted)).has_value());
    EXPECT_EQ(hostController_->workspaceHost(), nullptr) << "no App Split without \"multiAppV1\"";

    desktop_.block();
    // The fake only holds a state; the host reads it when told that something changed. Each change
    // therefore needs its own call: the first pauses the stream and the second, after the desktop
    // is available again, resumes it.
    hostController_->desktopStateChanged();
    desktop_.availability = RemoteDesktopAvailability::available;
    hostController_->desktopStateChanged();
    const std::optional<TolmMessage> changed = scripted->next(QStringLiteral("captureChanged"));
    ASSERT_TRUE(changed.has_value()) << "the resumed stream is announced";
    EXPECT_EQ(changed->configuration, configuration);
    ASSERT_EQ(changed->streamGeneration, std::optional<std::uint32_t>(1));
    // The host now holds input back until the controller confirms this very generation, so that
    // clicks meant for the old picture do not land on the new one.
    EXPECT_EQ(hostController_->awaitingCapture(), std::optional<std::uint32_t>(1));

    // Another generation changes nothing; the announced one lets input flow again.
    const auto confirm = [&](std::uint32_t generation, std::uint64_t pingID) {
        TolmMessage ready{QStringLiteral("captureReady")};
        ready.streamGeneration = generation;
        scripted->send(ready);
        TolmMessage ping{QString(tolm_types::kPing)};
        ping.pingID = pingID;
        scripted->send(ping);
        ASSERT_TRUE(waitUntil([&] {
            for (const TolmMessage& message : scripted->received()) {
                if (message.type == tolm_types::kPong && message.pingID == pingID) {
                    return true;
                }
            }
            return false;
        }));
    };
    // Generation 2 was never announced, so the host goes on waiting for 1. Only the second call,
    // with generation 1, clears the wait. The two ping ids differ so that the first pong cannot
    // satisfy the second call.
    confirm(2, 71);
    EXPECT_EQ(hostController_->awaitingCapture(), std::optional<std::uint32_t>(1));
    confirm(1, 72);
    EXPECT_FALSE(hostController_->awaitingCapture().has_value());
}

TEST_F(HostControllerTest, SwitchingRemoteControlOffEndsTheSessionAndStopsListening) {
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    hostController_->setRemoteControlEnabled(false);
    // The controller is told before its link goes; one that does not leave by itself (this one
    // only listens) is closed a moment later.
    EXPECT_TRUE(scripted->next(QString(tolm_types::kDisconnect)).has_value());
    // The host lets go of the peer at once, while the link itself may stay open a little longer so
    // that the message can arrive. That is why only the close below is waited for.
    EXPECT_FALSE(hostController_->hasPeer());
    EXPECT_TRUE(waitUntil([&] { return scripted->closed(); }));
    EXPECT_FALSE(hostController_->listening());
    EXPECT_FALSE(hostController_->listenerPort().has_value());
    EXPECT_EQ(hostController_->status(), QStringLiteral("Remote control off"));
    EXPECT_EQ(host_->hostStatus(), QStringLiteral("off"));
    // The fallback passed here is true, so a false result can only come from a stored value. It
    // proves that the choice was saved and not just applied to the running host.
    EXPECT_FALSE(defaults_->boolValue(RemoteHostController::kRemoteControlKey, true));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The Git channel against a real repository service with an empty registry of its own.
class HostGitChannelTest : public HostControllerTest {
protected:
    void SetUp() override {
        HostControllerTest::SetUp();
        GitRepositoryService::Options options;
        // The registry lies in the test's own folder, so repositories known to the user's real
        // installation do not appear in the reply.
        options.registryPath = folder_.filePath(QStringLiteral("git-repositories.json"));
        gitService_ = std::make_unique<GitRepositoryService>(options);
        gitRouter_ = std::make_unique<GitHostRouter>(*gitService_);
    }

    void TearDown() override {
        // The base class goes first because it destroys the host, which points at the router. The
        // router was made from the service and so goes before it.
        HostControllerTest::TearDown();
        gitRouter_.reset();
        gitService_.reset();
    }

    // A controller that says "hello" as a computer with Git, then asks for the repository list.
    std::unique_ptr<ScriptedController> askForRepositories() {
        // The host made in SetUp() has no Git router, so it is replaced by one that does. This
        // happens on each call, and the old connection must be gone by then, which the test
        // ensures before it asks a second time.
        hostController_.reset();
        hostController_ = makeHost([this](RemoteHostController::Dependencies& d) { d.git = gitRouter_.get(); });
        EXPECT_TRUE(waitUntil([this] { return hostController_->listening(); }));
        auto scripted = connect();
        EXPECT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
        TolmMessage hello{QString(tolm_types::kHello)};
        hello.version = 1;
        hello.deviceName = QStringLiteral("Laptop");
        hello.platform = QStringLiteral("macos");
        hello.capabilities = QStringList{QStringLiteral("gitRepositoriesV1")};
        scripted->send(hello);
        TolmMessage request{QStringLiteral("git")};
        GitWire list;
        list.op = QStringLiteral("list");
        // The reply repeats this id, which is how the test knows that it answers this request.
        list.requestID = QStringLiteral("request-1");
        request.git = list;
        scripted->send(request);
        return scripted;
    }

    std::unique_ptr<GitRepositoryService> gitService_;
    std::unique_ptr<GitHostRouter> gitRouter_;
};

TEST_F(HostGitChannelTest, GitIsServedOnlyWhileTheUserAllowsIt) {
    // Off (as it starts): the request finds no channel; a ping after it is answered, nothing else.
    auto refused = askForRepositories();
    // Silence cannot be waited for directly, so the ping sets a point in the conversation after
    // which the messages are searched for a Git reply.
    TolmMessage ping{QString(tolm_types::kPing)};
    ping.pingID = 5;
    refused->send(ping);
    ASSERT_TRUE(refused->next(QString(tolm_types::kPong)).has_value());
    for (const TolmMessage& message : refused->received()) {
        EXPECT_NE(message.type, QStringLiteral("git"));
    }
    refused.reset();
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));

    defaults_->setBool(RemoteHostController::kGitPeersKey, true);
    auto served = askForRepositories();
    const std::optional<TolmMessage> reply = served->next(QStringLiteral("git"));
    ASSERT_TRUE(reply.has_value());
    ASSERT_TRUE(reply->git.has_value());
    EXPECT_EQ(reply->git->requestID, QStringLiteral("request-1"));
    // A missing list and an empty one both count as zero here. The reply itself and its request id
    // are what prove that the request was served.
    EXPECT_EQ(reply->git->repositories.value_or(std::vector<GitRepository>{}).size(), 0u);
}

TEST_F(HostControllerTest, AnOlderControllerHearsTheDesktopStateAsSentences) {
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    // This hello names no capabilities, so the host cannot assume that the controller understands
    // state messages and falls back to plain text.
    hello.deviceName = QStringLiteral("Old pad");
    scripted->send(hello);
    ASSERT_TRUE(waitUntil([this] { return hostController_->isControllerConnected(); }));

    desktop_.block();
    hostController_->sendDesktopAvailability(false);
    const std::optional<TolmMessage> locked = scripted->next(QString(tolm_types::kError));
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(locked->text, QStringLiteral("The Mac is locked. Unlock it locally to resume the remote desktop."));

    desktop_.availability = RemoteDesktopAvailability::available;
    // The first call is not forced and must stay silent, since an available desktop is nothing new
    // to tell. The second is forced and sends the empty notice. The count at the end expects one
    // notice from the two calls together.
    hostController_->sendDesktopAvailability(false);
    hostController_->sendDesktopAvailability(true);
    const std::optional<TolmMessage> cleared = scripted->next(QStringLiteral("sessionNotice"));
    ASSERT_TRUE(cleared.has_value());
    EXPECT_FALSE(cleared->text.has_value()) << "an empty notice clears the last one";
    int notices = 0;
    for (const TolmMessage& message : scripted->received()) {
        notices += message.type == QStringLiteral("sessionNotice") ? 1 : 0;
    }
    EXPECT_EQ(notices, 1) << "\"available\" is told only when forced";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// An input that is there at once and that nobody records from.
class ReadyMicrophoneInput final : public RemoteMicrophoneOutput {
public:
    // Completes without suspending, so preparing this input involves no wait and no sound system.
    QCoro::Task<> prepare() override { co_return; }
    void release() override {}
    bool isActive() override { return true; }
    bool isCapturing() override { return false; }
    void write(const QByteArray&) override {}
    void endLease() override {}
};

TEST_F(HostControllerTest, PressesWaitWhileTheMicrophoneInputIsNotPreparedWithOneNoticeInThreeSeconds) {
    RemoteMicrophoneHost microphone(std::make_unique<ReadyMicrophoneInput>());
    hostController_.reset();
    hostController_ = makeHost([&microphone](RemoteHostController::Dependencies& d) { d.microphone = &microphone; });
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities = QStringList{QStringLiteral("remoteMicrophoneV1")};
    scripted->send(hello);
    ASSERT_TRUE(waitUntil([this] { return hostController_->isControllerConnected(); }));

    // Builds a pointer message in the middle of the picture. Only the phase varies, because the
    // test is about which messages trigger a notice and not about where they land.
    const auto pointer = [](const char* phase) {
        TolmMessage message{QStringLiteral("pointer")};
        message.phase = QString::fromLatin1(phase);
        message.x = 0.5;
        message.y = 0.5;
        return message;
    };
    const auto notices = [&scripted] {
        int count = 0;
        for (const TolmMessage& message : scripted->received()) {
            count += message.type == QStringLiteral("sessionNotice") ? 1 : 0;
        }
        return count;
    };
    // No stream was started in this test, so the notice does not depend on one.
    scripted->send(pointer("down"));
    const std::optional<TolmMessage> notice = scripted->next(QStringLiteral("sessionNotice"));
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text, QStringLiteral("Preparing the remote microphone input. Please try again in a moment."));
    // A second press soon after, and a release, bring no further notice.
    scripted->send(pointer("down"));
    scripted->send(pointer("up"));
    TolmMessage ping{QString(tolm_types::kPing)};
    ping.pingID = 9;
    scripted->send(ping);
    // Once this pong is in, the host has dealt with the second press and the release. The clock
    // has not moved since the first notice, so both fall within its three seconds and the count
    // stays at one.
    ASSERT_TRUE(scripted->next(QString(tolm_types::kPong)).has_value());
    EXPECT_EQ(notices(), 1);

    // Exactly three seconds are enough for another notice. A drag brings it as well as a press
    // does, so a user who keeps moving is told again.
    clock_->advance(3);
    scripted->send(pointer("drag"));
    EXPECT_TRUE(waitUntil([&] { return notices() == 2; }));
    // The host goes before the microphone it was given.
    hostController_.reset();
}

// An input that cannot be made, as on a computer where no sound server answers.
class FailingMicrophoneInput final : public RemoteMicrophoneOutput {
public:
    explicit FailingMicrophoneInput(QString text) : text_(std::move(text)) {}
    QCoro::Task<> prepare() override {
        // The co_return that follows is never reached, but it makes this function a coroutine. The
        // exception is therefore kept in the returned task and appears where the task is awaited.
        // Without it the throw would happen at the call itself, which is a different failure from
        // the one the test is after.
        throw TolmError(text_);
        co_return;
    }
    void release() override {}
    bool isActive() override { return false; }
    bool isCapturing() override { return false; }
    void write(const QByteArray&) override {}
    void endLease() override {}

private:
    QString text_;
};

TEST_F(HostControllerTest, AMicrophoneThatCannotBePreparedHoldsNoInputAndIsReportedOnce) {
    const QString failure = QStringLiteral("No sound server answers.");
    RemoteMicrophoneHost microphone(std::make_unique<FailingMicrophoneInput>(failure));
    hostController_.reset();
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    auto fake = std::make_unique<FakeInputInjector>();
    // Ownership moves to injector_ on the next line, but the test needs the fake's own type to
    // read the recorded events. The pointer stays valid because injector_ is not replaced before
    // the test ends.
    FakeInputInjector* injected = fake.get();
    injector_ = std::move(fake);
    hostController_ =
        makeHost([&microphone](RemoteHostController::Dependencies& d) { d.microphone = &microphone; });
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities =
        QStringList{QStringLiteral("remoteMicrophoneV1"), QStringLiteral("macDesktopAvailabilityV1")};
    scripted->send(hello);
    TolmMessage start{QString(tolm_types::kStart)};
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    start.configuration = configuration;
    scripted->send(start);
    ASSERT_TRUE(scripted->next(QString(tolm_types::kStarted)).has_value());

    // The failed preparation is told at once, with its sentence, without waiting for a press.
    const std::optional<TolmMessage> notice = scripted->next(QStringLiteral("sessionNotice"));
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text, failure);
    ASSERT_TRUE(microphone.inputUnavailable());
    // Input reaches a session once its picture is on its way.
    ASSERT_TRUE(waitUntil([&] { return !scripted->video().empty(); }, std::chrono::seconds(30)));

    TolmMessage down{QStringLiteral("pointer")};
    down.phase = QStringLiteral("down");
    down.x = 0.25;
    down.y = 0.5;
    scripted->send(down);
    TolmMessage up = down;
    up.phase = QStringLiteral("up");
    scripted->send(up);
    // The screen is real but the injector is a fake, so the press is recorded and not performed.
    // Finding it shows that a failed microphone does not hold input back, unlike one that is still
    // being prepared.
    EXPECT_TRUE(waitUntil([&] {
        for (const PointerEvent& event : injected->pointerEvents()) {
            if (event.action == PointerAction::leftDown) {
                return true;
            }
        }
        return false;
    })) << "the press reached the desktop";
    // The single notice is the failure itself. A second one would mean that the press had also
    // been answered with the request to try again in a moment.
    int notices = 0;
    for (const TolmMessage& message : scripted->received()) {
        notices += message.type == QStringLiteral("sessionNotice") ? 1 : 0;
    }
    EXPECT_EQ(notices, 1) << "no \"preparing\" notice once the microphone is known to be unavailable";
    hostController_.reset();
}

// What a controller shows as the host's note after `received`: "started", "captureChanged", a
// workspace "state" and "sessionNotice" each replace it with their text.
std::optional<QString> shownNote(const std::vector<TolmMessage>& received) {
    std::optional<QString> note;
    for (const TolmMessage& message : received) {
        if (message.type == tolm_types::kWorkspace && message.workspace &&
            message.workspace->op == QLatin1String("state")) {
            note = message.workspace->text;
        } else if (message.type == tolm_types::kStarted || message.type == QLatin1String("captureChanged") ||
                   message.type == tolm_types::kSessionNotice) {
            note = message.text;
        }
        // Empty text and no text mean the same to the controller, so both are reduced to an empty
        // result.
        if (note && note->isEmpty()) {
            note.reset();
        }
    }
    return note;
}

// With workspaces the state that follows a start comes turns after the microphone failed; the
// failure must still be what the controller shows, after every state that would clear it.
TEST_F(HostControllerTest, AMicrophoneFailureOutlivesTheWorkspaceStatesThatFollowIt) {
    const QString failure = QStringLiteral("No sound server answers.");
    RemoteMicrophoneHost microphone(std::make_unique<FailingMicrophoneInput>(failure));
    hostController_.reset();
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    injector_ = std::make_unique<FakeInputInjector>();
    hostController_ =
        makeHost([&microphone](RemoteHostController::Dependencies& d) { d.microphone = &microphone; });
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities =
        QStringList{QStringLiteral("remoteMicrophoneV1"), QStringLiteral("macDesktopAvailabilityV1"),
                    QStringLiteral("multiAppV1"), QStringLiteral("multiAppStreamingV1"),
                    QStringLiteral("displayMirrorV1")};
    scripted->send(hello);
    // The workspace part appears only after the host has handled the hello with its "multiAppV1"
    // capability. A request sent before that would have nobody to answer it.
    ASSERT_TRUE(waitUntil([&] { return hostController_->workspaceHost() != nullptr; }));

    SessionConfiguration desktop;
    desktop.selection = CaptureSelection::display;
    desktop.size = DesktopSize{640, 480};
    desktop.preferHEVC = false;
    // Finds the first state that answers the given request. States are matched by request id
    // because the host may send others in between.
    const auto stateFor = [&](const QString& requestID) -> std::optional<WorkspaceWire> {
        for (const TolmMessage& message : scripted->received()) {
            if (message.type == tolm_types::kWorkspace && message.workspace &&
                message.workspace->op == QLatin1String("state") &&
                message.workspace->requestID == requestID) {
                return message.workspace;
            }
        }
        return std::nullopt;
    };
    const QString create = QUuid::createUuid().toString(QUuid::WithoutBraces);
    TolmMessage request{QString(tolm_types::kWorkspace)};
    request.workspace =
        WorkspaceWire{.op = QStringLiteral("create"), .requestID = create, .configuration = desktop};
    scripted->send(request);
    std::optional<WorkspaceWire> created;
    // The assignment inside the condition keeps the state that ended the wait, so the messages
    // need not be searched again.
    ASSERT_TRUE(
        waitUntil([&] { return (created = stateFor(create)).has_value(); }, std::chrono::seconds(30)));
    // A state without an active workspace means that creation failed; its text is printed to show
    // why.
    ASSERT_TRUE(created->activeID.has_value()) << created->text.value_or(QString()).toStdString();
    // The state may arrive before or after the failure notice and may clear it, so the test waits
    // for the final result of the whole exchange and not for a particular order.
    EXPECT_TRUE(waitUntil([&] { return shownNote(scripted->received()) == failure; }))
        << "the controller shows: "
        << shownNote(scripted->received()).value_or(QStringLiteral("nothing")).toStdString();

    // Another request, answered with another state.
    const QString activate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the workspace part of the message is replaced. The new id matters: the state that
    // answers it cannot be confused with the earlier one.
    request.workspace =
        WorkspaceWire{.op = QStringLiteral("activate"), .requestID = activate, .id = created->activeID};
    scripted->send(request);
    // The second state has to be in before the note is examined again. Otherwise the note left
    // from the first round would satisfy the check without showing that it survived another state.
    ASSERT_TRUE(waitUntil([&] { return stateFor(activate).has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(waitUntil([&] { return shownNote(scripted->received()) == failure; }))
        << "the controller shows: "
        << shownNote(scripted->received()).value_or(QStringLiteral("nothing")).toStdString();
    hostController_.reset();
}

// The host's own user ends remote control (the host page's "End remote control") while App
// Split workspaces stream: the workspaces end as the controller's own stop would end them, and
// the controller hears it as the answer to its last request, which it takes as its own: no
// workspace is left, and nothing streams.
TEST_F(HostControllerTest, EndingControlOnTheHostStopsTheWorkspacesAndAnswersTheControllersLastRequest) {
    hostController_.reset();
    screen_ = std::make_unique<X11TestScreen>(QSize(640, 480));
    screen_->paintPattern();
    windows_ = std::make_unique<X11WindowList>(screen_->displayName());
    injector_ = std::make_unique<FakeInputInjector>();
    hostController_ = makeHost();
    ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = 1;
    hello.deviceName = QStringLiteral("Pad");
    hello.capabilities =
        QStringList{QStringLiteral("macDesktopAvailabilityV1"), QStringLiteral("multiAppV1"),
                    QStringLiteral("multiAppStreamingV1"), QStringLiteral("displayMirrorV1")};
    scripted->send(hello);
    ASSERT_TRUE(waitUntil([&] { return hostController_->workspaceHost() != nullptr; }));
    // Collects every state carrying one request id, oldest first. The same id is expected twice in
    // this test, once for the creation and once for the end, so the first match alone would not
    // do.
    const auto statesFor = [&](const QString& requestID) {
        std::vector<WorkspaceWire> states;
        for (const TolmMessage& message : scripted->received()) {
            if (message.type == tolm_types::kWorkspace && message.workspace &&
                message.workspace->op == QLatin1String("state") &&
                message.workspace->requestID == requestID) {
                states.push_back(*message.workspace);
            }
        }
        return states;
    };

    // Both ways of ending run over one connection, so the second round also shows that workspaces
    // can be created again after the first end.
    for (const bool fromTheHostsPage : {true, false}) {
        SCOPED_TRACE(fromTheHostsPage ? "the host's page" : "an older controller's \"stop\"");
        SessionConfiguration desktop;
        desktop.selection = CaptureSelection::display;
        desktop.size = DesktopSize{640, 480};
        desktop.preferHEVC = false;
        // A fresh id in each round keeps the states of the previous one out of the count.
        const QString create = QUuid::createUuid().toString(QUuid::WithoutBraces);
        TolmMessage request{QString(tolm_types::kWorkspace)};
        request.workspace =
            WorkspaceWire{.op = QStringLiteral("create"), .requestID = create, .configuration = desktop};
        scripted->send(request);
        ASSERT_TRUE(waitUntil([&] { return !statesFor(create).empty(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(statesFor(create).back().activeID.has_value());
        // Confirms that there is something to end, so the empty list at the bottom is a real
        // change.
        ASSERT_FALSE(hostController_->workspaceHost()->entries().empty());

        if (fromTheHostsPage) {
            hostController_->stopRemoteContent();
        } else {
            // An older controller stops with the plain message, which names no request.
            scripted->send(TolmMessage(QString(tolm_types::kStop)));
        }
        // The first state answered the creation. The second repeats the id of that request
        // although the controller did not ask again, which lets it accept the end as a result of
        // its own.
        ASSERT_TRUE(waitUntil([&] { return statesFor(create).size() >= 2; }, std::chrono::seconds(30)))
            << "the controller never heard that its workspaces ended";
        const WorkspaceWire ended = statesFor(create).back();
        // The list has to be present and empty. A state that merely left it out would not tell the
        // controller that its workspaces are gone.
        ASSERT_TRUE(ended.workspaces.has_value());
        EXPECT_TRUE(ended.workspaces->empty());
        EXPECT_FALSE(ended.activeID.has_value());
        EXPECT_TRUE(hostController_->workspaceHost()->entries().empty());
    }
    hostController_.reset();
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

class HostCatalogueTest : public HostControllerTest {
protected:
    static DesktopWindow window(std::uint32_t id, const QString& className, std::int64_t pid, const QString& title) {
        DesktopWindow made;
        made.id = id;
        made.title = title;
        // The instance name is the class name in lower case, as X11 programs commonly set it. The
        // position follows from the id, so windows do not coincide: id 3 stands at x = 30.
        made.instanceName = className.toLower();
        made.className = className;
        made.pid = pid;
        made.frame = QRect(static_cast<int>(id) * 10, 20, 400, 300);
        return made;
    }

    // A controller of `capabilities` said hello; returns once the host's first catalogue is in.
    std::unique_ptr<ScriptedController> introduce(const QStringList& capabilities) {
        auto scripted = connect();
        EXPECT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
        TolmMessage hello{QString(tolm_types::kHello)};
        hello.version = 1;
        hello.deviceName = QStringLiteral("Pad");
        hello.capabilities = capabilities;
        scripted->send(hello);
        settle(*scripted);
        return scripted;
    }

    // Everything the host sent before the answer to a fresh ping has arrived.
    void settle(ScriptedController& scripted) {
        TolmMessage ping{QString(tolm_types::kPing)};
        // Each call uses a new id, so a pong from an earlier call cannot end this wait.
        ping.pingID = ++pings_;
        scripted.send(ping);
        EXPECT_TRUE(waitUntil([&] {
            for (const TolmMessage& message : scripted.received()) {
                if (message.type == tolm_types::kPong && message.pingID == pings_) {
                    return true;
                }
            }
            return false;
        }));
    }

    void requestCatalogue(ScriptedController& scripted) {
        scripted.send(TolmMessage(QString(tolm_types::kCatalog)));
        // Returns only after the ping round, so a test can count catalogues and icons right away,
        // including when it expects that none were sent.
        settle(scripted);
    }

    static std::vector<QString> iconsSent(const ScriptedController& scripted) {
        std::vector<QString> ids;
        for (const TolmMessage& message : scripted.received()) {
            if (message.type == tolm_types::kAppIcon) {
                ids.push_back(message.iconBundleID.value_or(QString()));
                // Besides collecting the ids, this checks that each icon carries image data that
                // survives base64 decoding, so an empty picture does not pass as an icon.
                EXPECT_FALSE(QByteArray::fromBase64(message.iconPNG.value_or(QString()).toLatin1()).isEmpty());
            }
        }
        return ids;
    }

    static int count(const ScriptedController& scripted, const QString& type) {
        int found = 0;
        for (const TolmMessage& message : scripted.received()) {
            found += message.type == type ? 1 : 0;
        }
        return found;
    }

    void makeCatalogueHost() {
        // Called by the tests after they have filled the window list, so the first catalogue
        // already shows those windows.
        hostController_.reset();
        hostController_ = makeHost([this](RemoteHostController::Dependencies& d) {
            d.windows = &windows_;
            d.appIcon = [this](const QString& id) -> std::optional<QByteArray> {
                // Every question is recorded, including those that get no icon. This lets the
                // tests separate "not asked" from "asked without result". Only "Alpha" has a
                // picture, a plain red square.
                asked_.push_back(id);
                if (id != QStringLiteral("Alpha")) {
                    return std::nullopt;
                }
                QImage image(32, 32, QImage::Format_ARGB32);
                image.fill(Qt::red);
                return DesktopApplicationIcon::renderPNG(image);
            };
        });
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    }

    // This name hides the X11 window list of the base fixture. The base's makeHost() still refers
    // to its own member, so the fake reaches the host only through the assignment in
    // makeCatalogueHost().
    FakeWindowList windows_;
    std::vector<QString> asked_;
    std::uint64_t pings_ = 0;
};

TEST_F(HostCatalogueTest, AnAppsIconGoesOnceWhileItStaysListedAndAgainWhenItComesBack) {
    // Three windows share a class and a process, so the host has to recognise them as one app.
    const std::vector<DesktopWindow> alpha = {window(1, QStringLiteral("Alpha"), 500, QStringLiteral("One")),
                                              window(2, QStringLiteral("Alpha"), 500, QStringLiteral("Two")),
                                              window(3, QStringLiteral("Alpha"), 500, QStringLiteral("Three"))};
    const DesktopWindow beta = window(4, QStringLiteral("Beta"), 501, QStringLiteral("Other"));
    windows_.state.windows = alpha;
    windows_.state.windows.push_back(beta);
    makeCatalogueHost();

    auto scripted = introduce({QStringLiteral("appIcons"), QStringLiteral("macDesktopAvailabilityV1")});
    const std::optional<TolmMessage> catalogue = scripted->next(QString(tolm_types::kCatalog));
    ASSERT_TRUE(catalogue.has_value()) << "the catalogue comes with the hello";
    ASSERT_TRUE(catalogue->windows.has_value());
    EXPECT_EQ(catalogue->windows->size(), 4u);
    // Three windows of one app: one icon. An app without an icon sends none.
    EXPECT_EQ(iconsSent(*scripted), std::vector<QString>{QStringLiteral("Alpha")});
    // The host remembers which icons this controller already has. "Beta" is not among them,
    // because nothing was sent for it.
    EXPECT_EQ(hostController_->sentAppIcons(), std::set<QString>{QStringLiteral("Alpha")});

    // The same apps again: no icon, but the one that had none is tried again.
    requestCatalogue(*scripted);
    // One catalogue came with the hello and one with this request. "Alpha" is remembered as sent
    // and not even looked up again, while "Beta" is asked for a second time, in case it has an
    // icon by now.
    EXPECT_EQ(count(*scripted, QString(tolm_types::kCatalog)), 2);
    EXPECT_EQ(iconsSent(*scripted).size(), 1u);
    EXPECT_EQ(std::count(asked_.begin(), asked_.end(), QStringLiteral("Beta")), 2);
    EXPECT_EQ(std::count(asked_.begin(), asked_.end(), QStringLiteral("Alpha")), 1);

    // The app leaves the list and comes back: its icon goes again.
    windows_.state.windows = {beta};
    requestCatalogue(*scripted);
    EXPECT_TRUE(hostController_->sentAppIcons().empty());
    windows_.state.windows = alpha;
    requestCatalogue(*scripted);
    EXPECT_EQ(iconsSent(*scripted).size(), 2u);
}

TEST_F(HostCatalogueTest, AControllerWithoutIconsGetsTheCatalogueOnly) {
    windows_.state.windows = {window(1, QStringLiteral("Alpha"), 500, QStringLiteral("One"))};
    makeCatalogueHost();
    auto scripted = introduce({QStringLiteral("macDesktopAvailabilityV1")});
    requestCatalogue(*scripted);
    EXPECT_EQ(count(*scripted, QString(tolm_types::kCatalog)), 2);
    EXPECT_TRUE(iconsSent(*scripted).empty());
    // The lookup itself is skipped, not just the sending, for a controller that did not announce
    // "appIcons".
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(hostController_->sentAppIcons().empty());
}

TEST_F(HostCatalogueTest, ABlockedDesktopListsNothingAndTheCatalogueFollowsItsReturn) {
    windows_.state.windows = {window(1, QStringLiteral("Alpha"), 500, QStringLiteral("One"))};
    makeCatalogueHost();
    auto scripted = introduce({QStringLiteral("macDesktopAvailabilityV1")});
    EXPECT_EQ(count(*scripted, QString(tolm_types::kCatalog)), 1);

    desktop_.block();
    hostController_->desktopStateChanged();
    // The request is answered with nothing, and the round trip inside the helper makes sure that a
    // catalogue would have been counted if the host had sent one.
    requestCatalogue(*scripted);
    EXPECT_EQ(count(*scripted, QString(tolm_types::kCatalog)), 1) << "nothing is shown of a locked desktop";

    desktop_.availability = RemoteDesktopAvailability::available;
    hostController_->desktopStateChanged();
    settle(*scripted);
    // No request was made after the return, so this second catalogue is one that the host sent by
    // itself.
    EXPECT_EQ(count(*scripted, QString(tolm_types::kCatalog)), 2);
    // Three states in order: the one told after the hello, the lock, and the return. The request
    // made while locked adds no state of its own.
    std::vector<QString> phases;
    for (const TolmMessage& message : scripted->received()) {
        if (message.type == QStringLiteral("desktopState")) {
            phases.push_back(message.phase.value_or(QString()));
        }
    }
    EXPECT_EQ(phases, (std::vector<QString>{QStringLiteral("available"), QStringLiteral("systemLocked"),
                                            QStringLiteral("available")}));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The host's clipboards and shared text as a scripted controller reaches them.
class HostSharingChannelTest : public HostControllerTest {
protected:
    void SetUp() override {
        HostControllerTest::SetUp();
        noteStore_ = std::make_unique<SharedNoteStore>(folder_.filePath(QStringLiteral("note.json")),
                                                       QStringLiteral("studio"));
        // The session's clock gives a value one millisecond later on each call. Times are
        // therefore distinct and ordered, and do not depend on how fast the test runs.
        note_ = std::make_unique<SharedNoteSession>(*noteStore_, [this] { return ++millis_; });
        // The base SetUp() has already made a host without clipboards and shared text, so it is
        // replaced by one that has them.
        hostController_.reset();
        hostController_ = makeHost([this](RemoteHostController::Dependencies& d) {
            d.textClipboard = &text_;
            d.desktopClipboard = &desktopClipboard_;
            d.sharedNote = note_.get();
        });
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    }

    void TearDown() override {
        hostController_.reset();
        HostControllerTest::TearDown();
    }

    // A controller through the handshake; `hello` says hello unless none.
    std::unique_ptr<ScriptedController> introduce(const QStringList& capabilities, std::optional<QString> platform) {
        auto scripted = connect();
        EXPECT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
        TolmMessage hello{QString(tolm_types::kHello)};
        hello.version = 1;
        hello.deviceName = QStringLiteral("Pad");
        hello.platform = std::move(platform);
        hello.capabilities = capabilities;
        scripted->send(hello);
        // The channels open with the hello, so the tests may look at their state only after the
        // host has handled it.
        EXPECT_TRUE(waitUntil([this] { return hostController_->isControllerConnected(); }));
        return scripted;
    }

    static void offerText(ScriptedController& scripted, const QString& text) {
        // The text may be split into several messages, all under one offer id, and every part has
        // to be sent for the offer to be complete.
        for (const ClipboardWire& wire : clipboardTextWires(text, QStringLiteral("offer-1"))) {
            TolmMessage message{QString(tolm_types::kClipboard)};
            message.clipboard = wire;
            scripted.send(message);
        }
    }

    // Everything sent before the answer to this ping has been handled by the host.
    static void roundTrip(ScriptedController& scripted, std::uint64_t id) {
        TolmMessage ping{QString(tolm_types::kPing)};
        ping.pingID = id;
        scripted.send(ping);
        ASSERT_TRUE(waitUntil([&] {
            for (const TolmMessage& message : scripted.received()) {
                if (message.type == tolm_types::kPong && message.pingID == id) {
                    return true;
                }
            }
            return false;
        }));
    }

    // One pasteboard stands behind both clipboards, as on a real desktop. It is declared first, so
    // it outlives the two objects whose hooks use it.
    FakePasteboard board_;
    TextClipboard text_{TextClipboard::hooksFor(board_)};
    DesktopClipboard desktopClipboard_{DesktopClipboard::hooksFor(board_), &DesktopClipboard::Clock::now, false};
    std::int64_t millis_ = 1'700'000'000'000;
    std::unique_ptr<SharedNoteStore> noteStore_;
    std::unique_ptr<SharedNoteSession> note_;
};

TEST_F(HostSharingChannelTest, AMacControllerGetsTheDesktopClipboardAndTheSharedTextUntilItLeaves) {
    // Saved before the controller connects, so the text is already there when the host makes its
    // first offer.
    ASSERT_NO_THROW(noteStore_->save(QStringLiteral("# On the host"), ++millis_));
    auto scripted = introduce({QStringLiteral("textClipboardV1"), QStringLiteral("desktopClipboardV1"),
                               QStringLiteral("sharedNoteV1"), QStringLiteral("sharedNoteChoiceV1")},
                              QStringLiteral("macos"));
    EXPECT_TRUE(desktopClipboard_.available());
    EXPECT_FALSE(desktopClipboard_.controller());
    EXPECT_TRUE(text_.available());
    EXPECT_EQ(note_->peerName(), QStringLiteral("Pad"));
    // The host offers its text at once to a controller that can choose.
    const std::optional<TolmMessage> offered = scripted->next(QString(tolm_types::kSharedNote));
    ASSERT_TRUE(offered.has_value());
    ASSERT_TRUE(offered->sharedNote.has_value());
    EXPECT_EQ(offered->sharedNote->op, QStringLiteral("initial"));
    // The offer carries a digest of the text, from which a controller can see whether its own text
    // differs.
    EXPECT_EQ(offered->sharedNote->hash, sharedNoteDigest(QStringLiteral("# On the host")));

    // A copy of the controller goes to the desktop clipboard and waits for the user here.
    offerText(*scripted, QStringLiteral("copied on the pad"));
    // Both clipboards are available, yet only one may take the offer, or the user would be asked
    // twice. The desktop clipboard has precedence here, and the text clipboard stays without a
    // prompt.
    ASSERT_TRUE(waitUntil([this] { return !desktopClipboard_.prompt().isEmpty(); }));
    EXPECT_EQ(desktopClipboard_.prompt(), QStringLiteral("Text from Pad – Copy?"));
    EXPECT_TRUE(text_.prompt().isEmpty());

    // Someone typing the password on the privacy screen pauses both clipboards and drops the offer.
    desktop_.availability = RemoteDesktopAvailability::privacyAuthentication;
    hostController_->desktopStateChanged();
    EXPECT_TRUE(desktopClipboard_.privacyPaused());
    EXPECT_TRUE(desktopClipboard_.prompt().isEmpty());
    // Leaving the password entry ends the pause, although the privacy screen is still up. So it is
    // the typing that pauses the clipboards, not the screen.
    desktop_.availability = RemoteDesktopAvailability::privacyScreen;
    hostController_->desktopStateChanged();
    EXPECT_FALSE(desktopClipboard_.privacyPaused());

    // Destroying the scripted controller closes its link without a goodbye. The host has to close
    // the channels in that case too.
    scripted.reset();
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_FALSE(desktopClipboard_.available());
    EXPECT_FALSE(text_.available());
    EXPECT_EQ(note_->state(), SharedNoteSession::State::disconnected);
}

TEST_F(HostSharingChannelTest, WithoutADesktopPlatformOnlyTheTextClipboardRuns) {
    auto scripted = connect();
    ASSERT_EQ(handshake(*scripted, hostController_->code())->type, QString(tolm_types::kWelcome));
    // Before "hello" a clipboard payload finds no channel.
    offerText(*scripted, QStringLiteral("too early"));
    // Nothing visible should happen, so the round trip marks the point at which the offer has been
    // handled and the empty prompts are a real result.
    roundTrip(*scripted, 1);
    EXPECT_TRUE(text_.prompt().isEmpty());
    EXPECT_TRUE(desktopClipboard_.prompt().isEmpty());
    scripted.reset();
    // Without this wait the next connection could arrive while the first is still the peer and
    // would be treated as a takeover.
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));

    // The controller claims the desktop clipboard but names no platform, so that clipboard stays
    // closed to it. The shared text is unsupported because its capability is not in this list.
    scripted = introduce({QStringLiteral("textClipboardV1"), QStringLiteral("desktopClipboardV1")}, std::nullopt);
    EXPECT_FALSE(desktopClipboard_.available());
    EXPECT_TRUE(text_.available());
    EXPECT_EQ(note_->state(), SharedNoteSession::State::unsupported);
    offerText(*scripted, QStringLiteral("for the text clipboard"));
    ASSERT_TRUE(waitUntil([this] { return !text_.prompt().isEmpty(); }));
    EXPECT_EQ(text_.prompt(), QStringLiteral("Text from Pad – Copy?"));
    // The text reaches the pasteboard by this step, the user's consent; until then it waited
    // behind the prompt.
    text_.acceptPrompt();
    EXPECT_EQ(board_.readContent().text, QStringLiteral("for the text clipboard"));
}

}  // namespace
}  // namespace brimvale
