// The controller's assistant-app features against a host session over TLS on loopback: the
// controller is the real remote client with its channels; the host is a real host session over
// a scripted accessibility tree, behind a listener that plays the host's handshake.
#include "remote/client/remote_assistant_channels.h"

#include "core/error.h"
#include "core/launch.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/accessibility/fake_accessibility.h"
#include "platform/dispatch/main_thread.h"
#include "platform/input/fake_input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/windows/fake_window_list.h"
#include "remote/client/remote_client.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_media_services.h"
#include "remote/host/remote_session.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using namespace std::chrono_literals;

// Both ends derive their connection parameters from this code: the listener directly, the client
// through the code given to connect. It must stay six digits, because RemoteClient::connect turns
// down anything else before it opens a link.
const QString kAssistantLinkCode = QStringLiteral("615243");
constexpr std::int64_t kAssistantProcess = 800;
constexpr std::uint32_t kAssistantWindow = 31;

// The host: a listener whose one link feeds a real host session on the main thread.
class SessionHost {
public:
    // Builds the accessibility tree first and opens the listener last, so a controller that
    // connects finds the tree complete. Port 0 lets the system choose a free port, which port()
    // then reports to the client's connection factory.
    SessionHost() {
        windows.state.windows = {assistantWindow()};
        app = ax.add(-1, QStringLiteral("AXApplication"), std::nullopt, kAssistantProcess);
        window = ax.add(app, QStringLiteral("AXWindow"), QRectF(), kAssistantProcess);
        field = ax.add(window, QStringLiteral("AXTextArea"), QRectF(), kAssistantProcess);
        dictate = ax.add(window, QStringLiteral("AXButton"), QRectF(), kAssistantProcess);
        ax.set(field, QStringLiteral("AXValue"), QStringLiteral("Summarise this thread"));
        ax.set(field, QStringLiteral("AXHidden"), false);
        ax.set(field, QStringLiteral("AXWindow"), ax.element(window));
        // Marks the text as writable, which the test that replaces the field's text relies on.
        ax.node(field).settable = {QStringLiteral("AXValue")};
        ax.set(dictate, QStringLiteral("AXTitle"), QStringLiteral("Dictate"));
        ax.set(dictate, QStringLiteral("AXEnabled"), true);
        ax.set(app, QStringLiteral("AXFocusedUIElement"), ax.element(field));
        ax.set(app, QStringLiteral("AXFocusedWindow"), ax.element(window));
        ax.set(app, QStringLiteral("AXFrontmost"), true);
        placeTree(QRectF(assistantWindow().frame));

        // The accept handler holds its own reference to the shared state, so the mutex and the
        // link slot exist for as long as the listener can call it.
        const std::shared_ptr<Shared> shared = shared_;
        listener_ = PskNetwork::system().listen(
            QHostAddress::LocalHost, 0, TolmConnection::makeParameters(kAssistantLinkCode), [this, shared](PskConnectionPtr raw) {
                auto link = TolmConnection::make(std::move(raw));
                // Weakly: the shared state holds the link, which holds this handler.
                const std::weak_ptr<Shared> weakShared = shared;
                link->onPacket = [this, weakShared](const TolmPacket& packet) {
                    if (packet.kind != PacketKind::control) {
                        return;
                    }
                    const QByteArray payload = packet.payload;
                    // Packets are handled on the main thread, where the session and the fakes
                    // live. The payload is copied because the packet is only borrowed for the
                    // call. By the time this runs the host may have been destroyed, so `gone` is
                    // tested before `this` is used.
                    runOnMain([this, weakShared, payload] {
                        const std::shared_ptr<Shared> state = weakShared.lock();
                        if (state && !state->gone) {
                            receive(TolmMessage::decoded(payload));
                        }
                    });
                };
                link->onClose = [](const std::optional<QString>&) {};
                {
                    // The accept handler stores the link here while the main thread may be reading
                    // it through link().
                    std::scoped_lock lock(shared->mutex);
                    shared->link = link;
                }
                // Started only after both handlers are set and the link is stored, so the first
                // packet finds its handler and a reply finds the link.
                link->start();
            });
    }
    // `gone` is set first, so packets already queued for the main thread are dropped. The session
    // goes next, while the fakes it points to still exist; then the link is cancelled and the
    // listener closed.
    ~SessionHost() {
        shared_->gone = true;
        session.reset();
        if (auto open = link()) {
            open->cancel();
        }
        listener_.reset();
    }

    quint16 port() const { return listener_->port(); }
    // Every read of the tree reaches `tree`, which a test may keep beyond the host.
    std::shared_ptr<FakeAccessibility> tree = std::make_shared<FakeAccessibility>();
    // Bound to the object that `tree` holds, so it must stay declared after `tree`: members are
    // initialised in the order of declaration.
    FakeAccessibility& ax = *tree;

    // A message is dropped without a sign when no link is open or the link throws. Some tests end
    // the connection on purpose, and a late reply must not fail them.
    void send(const TolmMessage& message) {
        if (auto open = link()) {
            try {
                open->send(message);
            } catch (const std::exception&) {
            }
        }
    }

    // The accessible window and its controls where the X window is.
    void placeTree(QRectF frame) {
        // For the window at (100, 100) sized 900 by 700, the bottom is 800 and the right edge
        // 1000. The field then lies at (120, 710), 400 by 60, and the button at (930, 720), 40 by
        // 40, both inside the window.
        ax.node(window).frame = frame;
        ax.node(field).frame = QRectF(frame.x() + 20, frame.bottom() - 90, 400, 60);
        ax.node(dictate).frame = QRectF(frame.right() - 70, frame.bottom() - 80, 40, 40);
    }

    QString fieldText() {
        return accessibleAs<QString>(ax.attribute(ax.element(field), QStringLiteral("AXValue"))).value_or(QString());
    }

    FakeDesktopAccess access;
    FakeMediaServices media;
    FakeWindowList windows;
    FakeInputInjector injector;
    FakeHostClock time;
    FakePasteboard pasteboard;
    // Holds plain pointers to the fakes above, so it has to be released before them; the
    // destructor does so explicitly.
    std::shared_ptr<RemoteSession> session;
    int app = -1;
    int window = -1;
    int field = -1;
    int dictate = -1;
    QStringList received;

private:
    static DesktopWindow assistantWindow() {
        DesktopWindow window;
        window.id = kAssistantWindow;
        window.pid = kAssistantProcess;
        window.className = QStringLiteral("ChatGPT");
        window.title = QStringLiteral("ChatGPT");
        window.frame = QRect(100, 100, 900, 700);
        return window;
    }

    struct Shared {
        std::mutex mutex;
        std::shared_ptr<TolmConnection> link;
        // Not covered by the mutex: it is set by the destructor and read by the queued packet
        // calls, both on the main thread.
        bool gone = false;
    };

    // Returns a second owner and lets the lock go, so sending or cancelling never happens with the
    // mutex held.
    std::shared_ptr<TolmConnection> link() {
        std::scoped_lock lock(shared_->mutex);
        return shared_->link;
    }

    // Plays the handshake: "hello" is answered with "welcome", and a "start" with a configuration
    // creates the session. Other messages go to the session once there is one; before that they
    // are only noted in `received`.
    void receive(const TolmMessage& message) {
        received.append(message.type);
        if (message.type == tolm_types::kHello) {
            TolmMessage welcome{QString(tolm_types::kWelcome)};
            welcome.version = kTolmProtocolVersion;
            welcome.deviceName = QStringLiteral("Studio");
            welcome.capabilities =
                QStringList{QStringLiteral("focusedTextV1"), QStringLiteral("appActionsV1"), QStringLiteral("screenshotPasteV1")};
            send(welcome);
        } else if (message.type == tolm_types::kStart && message.configuration) {
            // An exception from the start is swallowed here. The controller then gets no
            // "started", and the test shows it as a wait in startSession() that runs out.
            launch(startSession(*message.configuration), [](std::exception_ptr) {});
        } else if (session) {
            session->handleMessage(message);
        }
    }

    QCoro::Task<> startSession(SessionConfiguration configuration) {
        RemoteSession::Dependencies d{.send = [this](const TolmMessage& m) { send(m); },
                                      .desktopAccess = &access,
                                      .media = &media,
                                      .windows = &windows,
                                      .injector = &injector,
                                      .clock = time.clock(),
                                      .ownProcessID = 1,
                                      .doubleClickInterval = [] { return 500ms; }};
        d.accessibility = &ax;
        d.pasteboard = &pasteboard;
        d.canStartVoice = [] { return true; };
        session = std::make_shared<RemoteSession>(std::move(d), std::nullopt, true, true);
        // A second owner for the length of the wait: `session` may be reset or replaced while
        // start() is suspended, and the object whose coroutine is running has to stay alive.
        const std::shared_ptr<RemoteSession> running = session;
        const DesktopSize size = co_await running->start(configuration, QStringLiteral("Desk"), false);
        // Reads the window's frame back after the start and lays the tree over it, so the two
        // agree even if the start moved or resized the window. This comes before "started", hence
        // before the controller can act on the field.
        if (const auto placed = windows.readWindow(kAssistantWindow)) {
            placeTree(QRectF(placed->frame));
        }
        TolmMessage started{QString(tolm_types::kStarted)};
        started.configuration = configuration;
        started.size = size;
        started.sourceName = running->sourceName();
        send(started);
    }

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::unique_ptr<PskListener> listener_;
};

class RemoteAssistantChannelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteClient::Dependencies d;
        // The client's heartbeat and its silence limit are measured on this clock. The tests never
        // advance it, so a slow machine cannot make the client give up a connection for lack of
        // messages.
        d.clock = clock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d.decodesHevc = [] { return false; };
        // The host of the moment: a test may end one and start another.
        d.makeConnection = [this](const SavedMacEndpoint& endpoint, const QString& code) {
            // Only the host part of the endpoint is used; the port is that of the listener.
            // `host_` is read on each call, so it must not be null when a test connects.
            return TolmConnection::make(PskNetwork::system().connect(
                endpoint.asAddress()->host, host_->port(), TolmConnection::makeParameters(code)));
        };
        client_ = std::make_unique<RemoteClient>(std::move(d));
        channels_ = std::make_unique<RemoteAssistantChannels>();
        channels_->attach(*client_);
    }
    // The channels go first, while the client they are attached to still exists. The client is
    // shut down before it is destroyed, and the host is kept until its peer has gone.
    void TearDown() override {
        channels_.reset();
        client_->shutdown();
        client_.reset();
        host_.reset();
    }

    // Connected, with the assistant's window streamed as an app.
    void startSession() {
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kAssistantLinkCode);
        // Waiting for an error as well ends the wait at once on a refused connection, and the next
        // assertion prints the client's sentence instead of a bare timeout.
        ASSERT_TRUE(waitUntil([&] { return client_->connected() || client_->error(); }, 30s));
        ASSERT_TRUE(client_->connected()) << client_->error().value_or(QString()).toStdString();
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::window;
        configuration.windowID = kAssistantWindow;
        configuration.size = DesktopSize{1280, 800};
        client_->start(configuration);
        ASSERT_TRUE(waitUntil([&] { return client_->sessionReady(); }, 30s));
    }

    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    std::unique_ptr<SessionHost> host_ = std::make_unique<SessionHost>();
    std::unique_ptr<RemoteClient> client_;
    std::unique_ptr<RemoteAssistantChannels> channels_;
};

TEST_F(RemoteAssistantChannelsTest, TheControllerReadsAndReplacesTheHostsFocusedField) {
    startSession();
    EXPECT_TRUE(channels_->supportsFocusedText());
    FocusedTextClient& editor = channels_->textEditor();
    channels_->beginFocusedText();
    // Waits for the end of loading rather than for `ready`, so a failure is reported at once
    // together with the editor's notice.
    ASSERT_TRUE(waitUntil([&] { return editor.state() != FocusedTextClient::State::loading; }, 30s));
    ASSERT_EQ(editor.state(), FocusedTextClient::State::ready) << editor.notice().toStdString();
    EXPECT_EQ(editor.snapshot(), QStringLiteral("Summarise this thread"));

    editor.send(QStringLiteral("Summarise this thread in three points"));
    ASSERT_TRUE(waitUntil([&] { return editor.state() != FocusedTextClient::State::sending; }, 30s));
    EXPECT_EQ(editor.state(), FocusedTextClient::State::sent) << editor.notice().toStdString();
    EXPECT_EQ(host_->fieldText(), QStringLiteral("Summarise this thread in three points"));

    // The field changed on the host after it was read: the controller's draft is not written.
    channels_->beginFocusedText();
    ASSERT_TRUE(waitUntil([&] { return editor.state() == FocusedTextClient::State::ready; }, 30s));
    host_->ax.set(host_->field, QStringLiteral("AXValue"), QStringLiteral("Typed on the host"));
    editor.send(QStringLiteral("Overwrite"));
    ASSERT_TRUE(waitUntil([&] { return editor.state() != FocusedTextClient::State::sending; }, 30s));
    EXPECT_EQ(editor.state(), FocusedTextClient::State::failed);
    EXPECT_EQ(host_->fieldText(), QStringLiteral("Typed on the host"));

    // The host's stream ends: an open editor is told, keeping the draft.
    channels_->beginFocusedText();
    ASSERT_TRUE(waitUntil([&] { return editor.state() == FocusedTextClient::State::ready; }, 30s));
    // Sent past the session, which keeps running on the host. Only the controller's answer to
    // "stopped" is tested here.
    host_->send(TolmMessage(QString(tolm_types::kStopped)));
    ASSERT_TRUE(waitUntil([&] { return editor.state() == FocusedTextClient::State::failed; }, 30s));
    EXPECT_EQ(editor.notice(), QStringLiteral("The session ended. Your draft is saved. Reopen the editor to continue."));
}

TEST_F(RemoteAssistantChannelsTest, TheHostsButtonsArePolledWhileTheSessionRuns) {
    startSession();
    AppActionsClient& actions = channels_->appActions();
    ASSERT_TRUE(waitUntil([&] { return actions.isRunning(); }, 30s)) << "polling starts with the session";
    // The tree's enabled button titled "Dictate" has to come back from the host's scan as the
    // first action, a start of dictation.
    ASSERT_TRUE(waitUntil([&] { return !actions.actions().empty(); }, 30s));
    EXPECT_EQ(actions.actions().front().operation, RemoteAppAction::Operation::startDictation);

    client_->disconnect();
    // Checked without waiting: disconnect() emits connectedChanged(false) before it returns, so
    // the polling must already have stopped.
    EXPECT_FALSE(actions.isRunning()) << "polling ends with the connection";
    EXPECT_TRUE(actions.actions().empty());
}

// The host's session ends while a scan of the assistant's buttons runs on its queue, again and
// again: no read of the tree comes after the session is gone. Mostly the host takes the tree
// with it, so a read that came after would be one of freed memory (the sanitizer build reports
// it); every fourth round the test keeps the tree and counts such reads for as long as a scan
// may last.
TEST_F(RemoteAssistantChannelsTest, AHostEndingWhileItScansTheButtonsLeavesNoScanReadingItsTree) {
    // Shared with the read handler through a shared pointer, because the handler may still run on
    // the scanning thread after the round's host is gone. The fields are atomic since two threads
    // use them.
    struct Probe {
        std::atomic<int> scanReads{0};
        std::atomic<int> readsAfterEnd{0};
        std::atomic<bool> ended{false};
    };
    QThread* const mainThread = QThread::currentThread();
    constexpr int kRounds = 16;
    // The scanner gives up a scan after 2.5 seconds.
    constexpr auto kLongestScan = 2500ms;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            host_ = std::make_unique<SessionHost>();
        }
        // Enough labels that a scan takes many reads, each slowed on the scanning thread.
        for (int label = 0; label < 60; ++label) {
            // With 2 ms added to each read off the main thread, one read per label already makes a
            // scan last 120 ms, long enough to end the host in its middle.
            const int node = host_->ax.add(host_->window, QStringLiteral("AXStaticText"),
                                           QRectF(120 + label, 140, 20, 20), kAssistantProcess);
            host_->ax.set(node, QStringLiteral("AXValue"), QStringLiteral("Line %1").arg(label));
        }
        const auto probe = std::make_shared<Probe>();
        host_->ax.onRead = [probe, mainThread](int, const QString&) {
            // Reads on the main thread are neither counted nor slowed, so the counters speak of
            // the scanning thread alone.
            if (QThread::currentThread() == mainThread) {
                return;
            }
            if (probe->ended) {
                ++probe->readsAfterEnd;
            }
            ++probe->scanReads;
            std::this_thread::sleep_for(2ms);
        };
        // A failed ASSERT inside startSession() returns only from that function; this wrapper
        // makes it end the test too.
        ASSERT_NO_FATAL_FAILURE(startSession());
        ASSERT_TRUE(waitUntil([&] { return channels_->appActions().isRunning(); }, 30s));
        // A scan is reading now; the host ends in its middle.
        const int before = probe->scanReads;
        // One read beyond the count just taken shows that a scan is under way now, not merely that
        // one ran earlier.
        ASSERT_TRUE(waitUntil([&] { return probe->scanReads > before; }, 30s)) << "no scan ran";
        // Of the 16 rounds, 0, 4, 8 and 12 keep the tree; in the other twelve it goes with the
        // host unless a scan still holds it.
        const bool keepTheTree = round % 4 == 0;
        std::shared_ptr<FakeAccessibility> kept = keepTheTree ? host_->tree : nullptr;
        host_.reset();
        // Set only once the host's destructor has returned. Reads during the teardown are allowed;
        // those after it are counted.
        probe->ended = true;
        if (kept) {
            // Passing means waiting the whole time: 2.5 seconds in each of the four rounds that
            // keep the tree, about ten seconds in all.
            EXPECT_FALSE(waitUntil([&] { return probe->readsAfterEnd > 0; }, kLongestScan))
                << "a scan read the tree after the session had ended";
            kept->onRead = nullptr;
        }
        // The client learns of the host's end from the closing link. The next round begins only
        // when it has returned to the idle state.
        ASSERT_TRUE(waitUntil([&] { return !client_->connected(); }, 30s));
        client_->clearError();
    }
    // The last round leaves `host_` null, and the connection factory dereferences it, so the
    // fixture gets a host again.
    host_ = std::make_unique<SessionHost>();
}

TEST_F(RemoteAssistantChannelsTest, AScreenshotTheHostCannotPasteComesBackWithItsSentence) {
    startSession();
    // Nothing in the assistant's window takes a pasted image.
    host_->ax.node(host_->field).role = QStringLiteral("AXStaticText");
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    std::optional<QString> outcome;
    // A null pointer means the paste succeeded. Otherwise the error is rethrown here to get at its
    // sentence. `outcome` is a local captured by reference, so the test must not return before the
    // callback has run, unless it has already failed.
    channels_->pasteScreenshot(png, [&outcome](std::exception_ptr error) {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
            outcome = QStringLiteral("pasted");
        } catch (const Error& failure) {
            outcome = failure.message();
        }
    });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60s));
    EXPECT_EQ(outcome, ScreenshotComposerScanner::kNotFound);
    EXPECT_EQ(host_->pasteboard.changeCount(), 0) << "the clipboard was never touched";
}

}  // namespace
}  // namespace brimvale
