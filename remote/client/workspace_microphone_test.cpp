// The remote microphone of an App Split workspace: the real controller streams a workspace from
// the real host over TLS on loopback, and a microphone side link on the host's audio channel is
// taken only for the stream in front.
#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "media/desktop_media_services.h"
#include "media/controller_microphone_recording.h"
#include "media/remote_microphone_client.h"
#include "media/remote_microphone_host.h"
#include "media/remote_microphone_output.h"
#include "media/system_audio_client.h"
#include "media/system_audio_host.h"
#include "media/system_audio_player.h"
#include "platform/input/fake_input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/windows/x11_test_desktop.h"
#include "platform/windows/x11_window_list.h"
#include "remote/client/loopback_host_dependencies.h"
#include "remote/client/remote_client.h"
#include "remote/host/desktop_access.h"
#include "remote/host/remote_workspace_host.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QHostAddress>
#include <QUuid>

#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using session_test::Computer;

// A microphone input that is always ready and takes everything.
class SteadyMicrophoneOutput final : public RemoteMicrophoneOutput {
public:
    // Finishes at once, so preparing the output never holds up or fails a link.
    QCoro::Task<> prepare() override { co_return; }
    void release() override {}
    // Reports an active output throughout, so whether an attach is taken does not depend on sound
    // hardware.
    bool isActive() override { return true; }
    bool isCapturing() override { return false; }
    void write(const QByteArray&) override {}
    void endLease() override {}
};

// A player and a microphone of this computer that do nothing, so only the links are tested.
class SilentPlayback final : public SystemAudioPlayback {
public:
    void enqueue(const QByteArray&) override {}
    void stop() override {}
};

class SilentRecorder final : public ControllerMicrophoneRecording {
public:
    QCoro::Task<> ensurePermission() override { co_return; }
    // Drops the sink it is given, so no recorded sound is ever delivered and the tests see only
    // the link being set up and let go.
    QCoro::Task<> start(Sink) override { co_return; }
    void stop() override {}
};

// One microphone side link to the host's audio channel, sending its attach once ready.
class MicrophoneSideLink {
public:
    // The callbacks are all set before start(), so no early event can be missed. The attach is
    // copied into onReady because it is sent later, once the connection is ready.
    MicrophoneSideLink(quint16 port, const QString& token, TolmMessage attach) {
        link_ = TolmConnection::make(
            PskNetwork::system().connect(QStringLiteral("127.0.0.1"), port, TolmConnection::makeParameters(token)));
        const std::shared_ptr<State> state = state_;
        // onReady is stored inside the connection itself, so holding a shared pointer there would
        // make a cycle that keeps the connection alive for good.
        const std::weak_ptr<TolmConnection> weak = link_;
        link_->onReady = [weak, attach] {
            if (const auto live = weak.lock()) {
                live->send(attach);
            }
        };
        link_->onPacket = [state](const TolmPacket& packet) {
            const TolmMessage message = TolmMessage::decoded(packet.payload);
            std::lock_guard lock(state->mutex);
            // Only messages with a microphone part are noted, and of those only the operation.
            // Anything else the host sends on the channel is passed over.
            if (message.microphone) {
                state->replies.push_back(message.microphone->op);
            }
        };
        link_->onClose = [state](const std::optional<QString>&) {
            std::lock_guard lock(state->mutex);
            state->closed = true;
        };
        link_->start();
    }
    // Cancelling ends the link with the object, so each refused case in a loop leaves no
    // connection behind for the next one.
    ~MicrophoneSideLink() { link_->cancel(); }

    bool closed() const {
        std::lock_guard lock(state_->mutex);
        return state_->closed;
    }
    // True once the operation has arrived at any time, even if the link has closed since. A test
    // can therefore wait for the close first and then ask what was said before it.
    bool heard(const QString& op) const {
        std::lock_guard lock(state_->mutex);
        return state_->replies.contains(op);
    }

private:
    // Held by shared pointer and captured by the callbacks, so a callback that runs late still
    // finds its state after the side link is gone. The mutex covers both fields, since the test
    // polls them while the connection's callbacks write them.
    struct State {
        mutable std::mutex mutex;
        QStringList replies;
        bool closed = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<TolmConnection> link_;
};

// Sets up two signed-in computers in one process: a host that shares an X11 test display and a
// controller that connects to it over loopback. SetUp() leaves the host listening and a client
// made but not connected, so each test decides when to connect. The host's audio and microphone
// objects belong to the fixture and can be asked directly what the far end sees.
class WorkspaceMicrophoneTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        // The display comes first because the window list and the media services below are opened
        // on its name.
        screen_ = std::make_unique<X11TestDesktop>();
        windows_ = std::make_unique<X11WindowList>(screen_->displayName());
        SessionAgainstService::SetUp();
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        // Both sides have to be signed in as the same user before the tests go on, so a mismatch
        // stops here instead of showing up later as a failed connection.
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        // Remote control is switched on in the host's settings before its controller is built, so
        // the controller finds it enabled from the start.
        defaults_->setBool(RemoteHostController::kRemoteControlKey, true);

        RemoteHostController::Dependencies d =
            loopbackHostDependencies(host_.get(), defaults_.get(), hostClock_, &desktop_);
        // These are plain pointers to fixture members, so the members must outlive the host
        // controller. They are declared before it, and TearDown() resets it early.
        d.windows = windows_.get();
        d.injector = &injector_;
        d.audio = &audio_;
        d.microphone = &microphone_;
        // With no fixed port asked for, the tests read the real one from sessionPort() once the
        // channel is open.
        d.audioPort = 0;
        const QByteArray display = screen_->displayName();
        // The display name is captured by value, so the function does not reach back into the
        // fixture when a connection arrives later.
        d.makeMedia = [display](std::shared_ptr<TolmConnection> connection) {
            return std::unique_ptr<MediaServices>(
                std::make_unique<DesktopMediaServices>(DesktopMediaServices::Dependencies{std::move(connection), display, {}}));
        };
        // Builds short-lived media services without a connection just to list the displays, so
        // each call reports the displays as they are then.
        d.displays = [display] {
            std::vector<RemoteDisplay> displays;
            for (const PhysicalDisplay& physical :
                 DesktopMediaServices(DesktopMediaServices::Dependencies{nullptr, display, {}}).physicalDisplays()) {
                displays.push_back(physical.display);
            }
            return displays;
        };
        hostController_ = std::make_unique<RemoteHostController>(std::move(d));
        // makeClient() reads the listening port straight away, so the host has to be listening
        // before the client below is made.
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));

        client_ = makeClient(nullptr, nullptr);
    }

    // The two media clients may be null, as in SetUp(), for a client that handles neither sound
    // nor microphone. The caller keeps ownership, and both must outlive the returned client.
    std::unique_ptr<RemoteClient> makeClient(SystemAudioClient* audio, RemoteMicrophoneClient* microphone) {
        RemoteClient::Dependencies c;
        c.account = controller_.get();
        c.clock = clientClock_;
        c.localDeviceName = QStringLiteral("Desk");
        c.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
        // Dereferenced without a check, so the host must already be listening. The port is fixed
        // in this client, and a host that listened anew on another port would need a new client.
        const quint16 port = *hostController_->listenerPort();
        // Takes the host from the endpoint and the port from the capture, so only address
        // endpoints work here. The code given to connect() becomes the key material of the
        // connection, which is why tests pass the host's current code.
        c.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        c.audio = audio;
        c.microphone = microphone;
        return std::make_unique<RemoteClient>(std::move(c));
    }

    // Connects and starts a workspace of the host's display; false when no picture came.
    ::testing::AssertionResult streamTheDisplay() {
        int decoded = 0;
        // The connection is kept so it can be undone: the handler writes to a local counter, and a
        // frame decoded after this method returns would otherwise write to a variable that is
        // gone. Every return below is therefore preceded by a disconnect.
        const QMetaObject::Connection counting =
            QObject::connect(client_.get(), &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), hostController_->code());
        // An error ends the wait as well, so a refused connection fails at once with its message
        // instead of after thirty seconds.
        if (!waitUntil([&] { return client_->connected() || client_->error(); }, std::chrono::seconds(30)) ||
            !client_->connected()) {
            QObject::disconnect(counting);
            return ::testing::AssertionFailure() << "not connected: " << client_->error().value_or(QString()).toStdString();
        }
        // Being connected is not enough to start. The host's workspace side must exist, and the
        // client must have received at least one display to name in the configuration.
        if (!waitUntil([&] { return hostController_->workspaceHost() != nullptr && !client_->displays().empty(); },
                       std::chrono::seconds(30))) {
            QObject::disconnect(counting);
            return ::testing::AssertionFailure() << "no catalogue";
        }
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::display;
        // Uses the identifier the host sent, so the request names a display that the host itself
        // reported.
        configuration.displayID = client_->displays().front().id;
        configuration.size = DesktopSize{640, 480};
        configuration.preferHEVC = false;
        client_->start(configuration);
        // All three signs are needed: the workspace is listed, a frame has really been decoded,
        // and the client counts itself as streaming. An error cuts the wait short and is reported
        // below.
        const bool pictured = waitUntil(
            [&] { return (client_->workspaces().size() == 1 && decoded > 0 && client_->streaming()) || client_->error(); },
            std::chrono::seconds(60));
        QObject::disconnect(counting);
        if (!pictured || client_->error()) {
            return ::testing::AssertionFailure() << "no picture: " << client_->error().value_or(QString()).toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    void TearDown() override {
        // The client goes first, while the account session, the media clients and the host it
        // talks to still exist. The host controller follows before the base class takes down what
        // the sessions rely on.
        client_.reset();
        hostController_.reset();
        SessionAgainstService::TearDown();
    }

    // The attach a microphone client sends for a stream.
    TolmMessage attach(std::optional<QString> workspaceID, std::optional<std::uint32_t> generation) const {
        TolmMessage message{QString(tolm_types::kMicrophoneAttach)};
        // The token is read from the host's audio object at the time of the call, so the audio
        // channel should be open before an attach is built.
        message.audioToken = audio_.token();
        // Each call makes a fresh identifier, so two attaches never pass for the same link even
        // when they name the same stream.
        message.microphone = RemoteMicrophoneWire{QString::fromLatin1(RemoteMicrophoneWire::kAttach),
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                                  std::nullopt, std::nullopt};
        // Left empty, the workspace makes this the attach of a single stream. The first refused
        // case below uses that form.
        message.workspaceID = std::move(workspaceID);
        message.streamGeneration = generation;
        return message;
    }

    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    std::unique_ptr<UserDefaults> defaults_;
    // The host's clock starts at the real current time, while the client's keeps its default
    // start. Both are manual, so they do not advance on their own during a test.
    std::shared_ptr<ManualDiagnosticsClock> hostClock_ =
        std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<ManualDiagnosticsClock> clientClock_ = std::make_shared<ManualDiagnosticsClock>();
    FakeDesktopAccess desktop_;
    std::unique_ptr<X11TestDesktop> screen_;
    std::unique_ptr<X11WindowList> windows_;
    FakeInputInjector injector_;
    // Bound to the loopback address, so the audio channel is reachable only from this machine.
    SystemAudioHost audio_{SystemAudioHost::Options{0, QHostAddress::LocalHost, &PskNetwork::system(),
                                                    HostClock::system()}};
    RemoteMicrophoneHost microphone_{std::make_unique<SteadyMicrophoneOutput>()};
    std::unique_ptr<RemoteHostController> hostController_;
    // The controller's own media clients, for the tests that hand them in; they outlive it.
    SystemAudioClient audioClient_{
        SystemAudioClient::Dependencies{nullptr, std::make_shared<SilentPlayback>(), nullptr, HostClock::system()}};
    RemoteMicrophoneClient microphoneClient_{std::make_shared<SilentRecorder>()};
    std::unique_ptr<RemoteClient> client_;
};

// Streams one workspace and then opens side links by hand, so it can send attaches that the real
// client would not. Four wrong ones must each be closed without a ready reply, and the right one
// must then be taken on the same port with the same token, which leaves the workspace and
// generation as the difference.
TEST_F(WorkspaceMicrophoneTest, OnlyTheWorkspaceInFrontTakesTheMicrophone) {
    int decoded = 0;
    QObject::connect(client_.get(), &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client_->connected() || client_->error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client_->connected()) << client_->error().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return hostController_->workspaceHost() != nullptr && !client_->displays().empty(); },
                          std::chrono::seconds(30)));
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.displayID = client_->displays().front().id;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    client_->start(configuration);
    // The picture has to be there first, because the workspace and its generation, read below,
    // exist only once the stream has started.
    ASSERT_TRUE(waitUntil([&] { return (client_->workspaces().size() == 1 && decoded > 0) || client_->error(); },
                          std::chrono::seconds(60)))
        << "no picture of the workspace";
    ASSERT_FALSE(client_->error().has_value()) << client_->error()->toStdString();
    ASSERT_TRUE(audio_.sessionPort().has_value()) << "the welcome opened the audio channel";
    const quint16 port = *audio_.sessionPort();
    const RemoteWorkspaceHost& workspaces = *hostController_->workspaceHost();
    ASSERT_EQ(workspaces.entries().size(), 1u);
    // Copied, so the cases below do not depend on the host's list of entries staying as it is.
    const QString front = workspaces.entries().front()->id;
    // The generation the host gave the workspace when it came to the front, which the controller
    // names; the workspace's stream began under an earlier one.
    const std::optional<std::uint32_t> generation = workspaces.generation();
    const std::optional<std::uint32_t> streamStart = workspaces.entries().front()->streamGeneration;
    ASSERT_TRUE(streamStart.has_value());
    // The refused case for an earlier generation means something only if the two differ. If both
    // were 2, that case would send the very attach that is accepted at the end.
    ASSERT_NE(streamStart, generation);

    struct Case {
        const char* why;
        std::optional<QString> workspaceID;
        std::optional<std::uint32_t> generation;
    };
    // Each case changes one thing from the accepted attach: the workspace is missing or wrong, or
    // the generation is too old or too new. If the current generation is 3, the last case sends 4.
    const Case refused[] = {
        {"the single stream's attach, while a workspace is in front", std::nullopt, generation},
        {"another workspace", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), generation},
        {"an earlier generation of the workspace in front", front, streamStart},
        {"a generation not given yet", front, *generation + 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        MicrophoneSideLink link(port, audio_.token(), attach(c.workspaceID, c.generation));
        // Waiting for the close comes before the check for a ready reply. Checked earlier, the
        // missing reply could just mean that the host had not answered yet.
        ASSERT_TRUE(waitUntil([&] { return link.closed(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(link.heard(QString::fromLatin1(RemoteMicrophoneWire::kReady)));
    }
    // Opened last, so it also shows that the refused attempts did not use up or block the
    // microphone. The object stays in scope to the end of the test, which keeps its link open for
    // the hasLink() check.
    MicrophoneSideLink taken(port, audio_.token(), attach(front, generation));
    // A close ends the wait too, so a wrongly refused link fails at once at the check below
    // instead of running out the thirty seconds.
    ASSERT_TRUE(waitUntil([&] { return taken.heard(QString::fromLatin1(RemoteMicrophoneWire::kReady)) || taken.closed(); },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(taken.heard(QString::fromLatin1(RemoteMicrophoneWire::kReady)));
    EXPECT_TRUE(microphone_.hasLink());

    client_->disconnect();
    // The host learns of the disconnect over the network, so its side is waited for rather than
    // read directly.
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
}

// The controller's own computer audio and microphone clients: set up by the welcome, linked at
// the first picture (the microphone for the workspace in front), let go when the picture goes and
// forgotten with the session.
TEST_F(WorkspaceMicrophoneTest, TheControllersAudioAndMicrophoneFollowThePicture) {
    SystemAudioClient& audio = audioClient_;
    RemoteMicrophoneClient& microphone = microphoneClient_;
    // Replaces the client from SetUp(), which was made without media clients and has not
    // connected.
    client_ = makeClient(&audio, &microphone);
    QStringList notes;
    QObject::connect(client_.get(), &RemoteClient::changed, [&] {
        // A note is recorded only when it differs from the last one, since the signal can fire
        // many times with the same note standing. The list must still be empty at the end, so any
        // note during the run fails the test.
        if (client_->note() && (notes.isEmpty() || notes.back() != *client_->note())) {
            notes << *client_->note();
        }
    });
    ASSERT_TRUE(streamTheDisplay());
    EXPECT_TRUE(audio.available());
    EXPECT_TRUE(microphone.available());
    // Both ends are asked: the client says audio is on, and the host confirms that a peer is
    // there. The link is made on its own after the picture, so it may take a moment longer than
    // streamTheDisplay().
    ASSERT_TRUE(waitUntil([&] { return audio.enabled() && audio_.hasPeer(); }, std::chrono::seconds(30)))
        << audio.status().toStdString();
    ASSERT_TRUE(waitUntil([&] { return microphone.ready() && microphone_.hasLink(); }, std::chrono::seconds(30)))
        << microphone.status().toStdString();
    // Kept to compare with the link made for the second picture.
    const QString firstLink = microphone.linkID();

    // The workspace goes: audio stops and the microphone lets its link go; the session stays.
    client_->removeWorkspace(client_->workspaces().front().id);
    ASSERT_TRUE(waitUntil([&] { return client_->workspaces().empty() && !client_->starting(); },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(client_->connected());
    EXPECT_FALSE(audio.enabled());
    EXPECT_TRUE(audio.available()) << "stopped, still set up for the next picture";
    EXPECT_TRUE(microphone.linkID().isEmpty());
    // The controller's side has already let go at this point, while the host notices the closed
    // links a little later.
    ASSERT_TRUE(waitUntil([&] { return !audio_.hasPeer() && !microphone_.hasLink(); }, std::chrono::seconds(30)));

    // A new picture links both again, the microphone under the new stream's scope.
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.displayID = client_->displays().front().id;
    configuration.size = DesktopSize{640, 480};
    configuration.preferHEVC = false;
    // Starts over on the same connection without a new connect(), which works only if audio and
    // microphone were still set up from the welcome.
    client_->start(configuration);
    ASSERT_TRUE(waitUntil([&] { return (client_->streaming() && microphone.ready() && audio.enabled()) ||
                                       client_->error(); },
                          std::chrono::seconds(60)))
        << microphone.status().toStdString();
    // A different identifier shows that the microphone made a new link for the new stream and did
    // not take up the one it had dropped.
    EXPECT_NE(microphone.linkID(), firstLink);

    client_->disconnect();
    // The controller forgets its media setup within disconnect() itself, so these are read at
    // once. Only the host's side, at the end, needs a wait.
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.enabled());
    EXPECT_FALSE(microphone.available());
    EXPECT_FALSE(microphone.ready());
    EXPECT_TRUE(notes.isEmpty()) << notes.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer() && !audio_.hasPeer(); }));
}

}  // namespace
}  // namespace brimvale
