// A workspace host driven by a scripted controller at the other end of a TLS link on loopback:
// the controller's requests and input travel the wire both ways, as between two computers.
#include "remote/host/remote_workspace_host.h"

#include "link/connection/tolm_connection.h"
#include "platform/dispatch/main_thread.h"
#include "platform/net/psk_network.h"
#include "remote/host/fake_columns_desktop.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_workspace_session.h"
#include "testing/support/wait_until.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using namespace std::chrono_literals;

// Both ends build their link parameters from this one code.
const QString kWorkspaceLinkCode = QStringLiteral("907311");

// The braces have to go: isUuidText wants 36 characters, and toString gives 38 by default. The
// host would drop such a request without a reply, and the test would wait until its time limit.
QString freshRequestID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The first test expects this size of 1280 by 800 again in the reported encoding.
SessionConfiguration workspaceAppConfiguration(std::uint32_t window) {
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::application;
    configuration.windowID = window;
    configuration.size = DesktopSize{1280, 800};
    return configuration;
}

// Both ends of one link: the host's end feeds a workspace host on the main thread, the
// controller's end keeps what arrives. Its sessions are scripted unless `makeSession` makes them.
class LinkedWorkspaceHost {
public:
    using SessionMaker = std::function<std::shared_ptr<WorkspaceSession>(const QString& id)>;

    // Builds the host first, then the listener that feeds it, then the controller that connects to
    // the listener. The link comes up later, so a test calls waitReady before it sends.
    explicit LinkedWorkspaceHost(bool simultaneous, SessionMaker makeSession = {}) {
        RemoteWorkspaceHost::Settings settings{.deviceName = QStringLiteral("Phone"),
                                               .supportsHEVC = false,
                                               .simultaneous = simultaneous,
                                               .supportsPanels = simultaneous,
                                               .supportsDisplay = false,
                                               .workspaceLimit = 3};
        RemoteWorkspaceHost::Handlers handlers{
            .makeSession =
                [this, makeSession](const QString& id) -> std::shared_ptr<WorkspaceSession> {
                    // Sessions made this way are not added to `sessions`, so a test that passes
                    // its own maker has to look at them through its own objects.
                    if (makeSession) {
                        return makeSession(id);
                    }
                    // Names follow the order of creation: s1, s2 and so on. A test fills
                    // scripts["s1"] before its first create, because the script is handed over
                    // when the session is made; a name without an entry gets a default script.
                    const QString name = QStringLiteral("s%1").arg(sessions.size() + 1);
                    auto session = std::make_shared<FakeWorkspaceSession>(name, scripts[name], log);
                    sessions.push_back(session);
                    return session;
                },
            .send =
                [this](const TolmMessage& message) {
                    // Reports go into the same log the sessions write to, so a test can compare
                    // the order of a report and a session's step.
                    if (message.workspace) {
                        log->append(QStringLiteral("report ") + message.workspace->op);
                    }
                    if (auto link = hostLink()) {
                        link->send(message);
                    }
                },
            .desktopIsBlocked = [this] { return blocked; },
        };
        host = std::make_unique<RemoteWorkspaceHost>(settings, handlers, time.clock());

        // The link's handlers hold this shared state and not the fixture, because a call passed to
        // the main thread may still be waiting when the fixture is destroyed.
        const std::shared_ptr<Shared> shared = shared_;
        RemoteWorkspaceHost* const target = host.get();
        // Port 0 lets the system pick a free port, which the controller then reads from
        // listener_->port().
        listener_ = PskNetwork::system().listen(
            QHostAddress::LocalHost, 0, TolmConnection::makeParameters(kWorkspaceLinkCode), [shared, target](PskConnectionPtr raw) {
                auto link = TolmConnection::make(std::move(raw));
                link->onPacket = [shared, target](const TolmPacket& packet) {
                    if (packet.kind != PacketKind::control) {
                        return;
                    }
                    // The payload is copied out because the packet is a reference that the call on
                    // the main thread may outlast.
                    const QByteArray payload = packet.payload;
                    runOnMain([shared, target, payload] {
                        // Tested before target is used: the host may have been destroyed between
                        // the packet's arrival and this call.
                        if (shared->gone) {
                            return;
                        }
                        const TolmMessage message = TolmMessage::decoded(payload);
                        // The same split a host controller has to make: messages with a workspace
                        // part are requests, the rest is input.
                        if (message.workspace) {
                            target->handleRequest(*message.workspace);
                        } else {
                            target->routeInput(message);
                        }
                        // Counted after the host has taken the message, so a test that sees the
                        // number rise can rely on the intake having run. The work it queued may
                        // still be open.
                        std::scoped_lock lock(shared->mutex);
                        ++shared->handled;
                    });
                };
                link->onClose = [](const std::optional<QString>&) {};
                {
                    std::scoped_lock lock(shared->mutex);
                    shared->host = link;
                }
                link->start();
            });
        controller_ = TolmConnection::make(PskNetwork::system().connect(QStringLiteral("127.0.0.1"), listener_->port(),
                                                                        TolmConnection::makeParameters(kWorkspaceLinkCode)));
        controller_->onReady = [shared] {
            std::scoped_lock lock(shared->mutex);
            shared->ready = true;
        };
        controller_->onPacket = [shared](const TolmPacket& packet) {
            if (packet.kind == PacketKind::control) {
                std::scoped_lock lock(shared->mutex);
                shared->received.push_back(TolmMessage::decoded(packet.payload));
            }
        };
        controller_->onClose = [](const std::optional<QString>&) {};
        controller_->start();
    }

    ~LinkedWorkspaceHost() {
        // Set first, so packets still on their way to the main thread no longer reach the host
        // that is being ended.
        shared_->gone = true;
        host->endHostNow();
        controller_->cancel();
        // The host's end is taken out of the shared state its own packet handler holds, else the
        // two keep each other alive.
        std::shared_ptr<TolmConnection> link;
        {
            std::scoped_lock lock(shared_->mutex);
            link = std::move(shared_->host);
        }
        if (link) {
            link->cancel();
        }
        listener_.reset();
    }

    // The two conditions come true independently: the controller's end reports ready, and the
    // host's end is stored when the listener accepts it. Without the second, a report would be
    // dropped for want of a link.
    bool waitReady() {
        return waitUntil([this] {
            std::scoped_lock lock(shared_->mutex);
            return shared_->ready && shared_->host != nullptr;
        }, 30s);
    }

    // The reports the controller received so far.
    std::vector<WorkspaceWire> reports() const {
        // Returns copies made under the lock, because the controller's packet handler adds to the
        // list while tests read it.
        std::scoped_lock lock(shared_->mutex);
        std::vector<WorkspaceWire> found;
        for (const TolmMessage& message : shared_->received) {
            if (message.workspace) {
                found.push_back(*message.workspace);
            }
        }
        return found;
    }

    // Sends one request and waits for the report that answers it.
    std::optional<WorkspaceWire> request(const QString& op, std::optional<QString> id = {},
                                         std::optional<SessionConfiguration> configuration = {}) {
        const QString requestID = freshRequestID();
        send(WorkspaceWire{.op = op, .requestID = requestID, .id = std::move(id), .configuration = std::move(configuration)});
        return answerTo(requestID);
    }

    // Takes the first report with this id, whether its op is "state" or "error". After 30 seconds
    // without one the result is empty, which is why the tests check it before use.
    std::optional<WorkspaceWire> answerTo(const QString& requestID) const {
        std::optional<WorkspaceWire> found;
        waitUntil([&] {
            for (const WorkspaceWire& report : reports()) {
                if (report.requestID == requestID) {
                    found = report;
                    return true;
                }
            }
            return false;
        }, 30s);
        return found;
    }

    // Counts what has arrived up to now and does not wait, so a test first waits for an answer or
    // for an idle host.
    std::size_t answersTo(const std::optional<QString>& requestID) const {
        const auto all = reports();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const WorkspaceWire& report) { return report.requestID == requestID; }));
    }

    void send(const WorkspaceWire& wire) {
        TolmMessage message{QString(tolm_types::kWorkspace)};
        message.workspace = wire;
        controller_->send(message);
    }

    // x and y are fractions of the workspace's picture: 0.5 and 0.5 mean its middle, 0.0 and 1.0
    // its lower left corner.
    void sendInput(const QString& type, std::optional<QString> workspaceID, std::optional<std::uint32_t> generation,
                   double x = 0.5, double y = 0.5) {
        TolmMessage message(type);
        message.workspaceID = std::move(workspaceID);
        message.streamGeneration = generation;
        message.x = x;
        message.y = y;
        controller_->send(message);
    }

    // Tells the host the controller shows the stream of `report`'s active workspace.
    void sendReady(const WorkspaceWire& report) {
        // Returns the report's own request id, workspace and generation, the three values
        // readyHandshake compares.
        send(WorkspaceWire{.op = QStringLiteral("ready"), .requestID = report.requestID, .id = report.activeID,
                           .generation = report.generation});
    }

    std::size_t handled() const {
        std::scoped_lock lock(shared_->mutex);
        return shared_->handled;
    }

    // Lets every message sent so far reach the host: a request's report comes back after them.
    void settle() { ASSERT_TRUE(request(QStringLiteral("dialogs")).has_value()); }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::map<QString, FakeWorkspaceSession::Script> scripts;
    std::vector<std::shared_ptr<FakeWorkspaceSession>> sessions;
    // The host reads this through desktopIsBlocked each time it asks, so changing it in the middle
    // of a test also affects requests already waiting.
    bool blocked = false;
    FakeHostClock time;
    std::unique_ptr<RemoteWorkspaceHost> host;

private:
    // State used by the test and by both ends' packet handlers. The handlers hold it through a
    // shared pointer, so it can outlive the fixture.
    struct Shared {
        std::mutex mutex;
        std::shared_ptr<TolmConnection> host;
        bool ready = false;
        bool gone = false;
        // Messages of the controller the host has taken.
        std::size_t handled = 0;
        std::vector<TolmMessage> received;
    };

    std::shared_ptr<TolmConnection> hostLink() const {
        std::scoped_lock lock(shared_->mutex);
        return shared_->host;
    }

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::unique_ptr<PskListener> listener_;
    std::shared_ptr<TolmConnection> controller_;
};

TEST(RemoteWorkspaceHostOverALink, EveryRequestGetsOneStateWithItsGenerationAndEncoding) {
    for (const bool simultaneous : {false, true}) {
        LinkedWorkspaceHost linked(simultaneous);
        ASSERT_TRUE(linked.waitReady());
        std::uint32_t lastGeneration = 0;
        // The window number is also the expected count: one workspace after the first create, two
        // after the second.
        for (std::uint32_t window : {1u, 2u}) {
            const QString requestID = freshRequestID();
            linked.send(WorkspaceWire{.op = QStringLiteral("create"), .requestID = requestID, .configuration = workspaceAppConfiguration(window)});
            const auto report = linked.answerTo(requestID);
            ASSERT_TRUE(report.has_value()) << simultaneous;
            EXPECT_EQ(report->op, QStringLiteral("state"));
            EXPECT_EQ(report->activeID, linked.host->entries().back()->id) << "the new workspace is shown";
            ASSERT_TRUE(report->generation.has_value());
            EXPECT_NE(*report->generation, 0u);
            // A repeated number would let input meant for the earlier picture through to the new
            // one.
            EXPECT_NE(*report->generation, lastGeneration);
            lastGeneration = *report->generation;
            EXPECT_EQ(report->encoding, (VideoEncoding{VideoCodec::h264, 1280, 800, 4000000}));
            ASSERT_TRUE(report->workspaces.has_value());
            EXPECT_EQ(report->workspaces->size(), window);
        }
        const auto first = linked.host->entries().front()->id;
        const auto activated = linked.request(QStringLiteral("activate"), first);
        ASSERT_TRUE(activated.has_value());
        EXPECT_EQ(activated->activeID, first);
        // The request id must be a UUID but the workspace id need not be, so this passes the
        // intake. It is answered with a state that carries a text, not with an error.
        const auto unknown = linked.request(QStringLiteral("activate"), QStringLiteral("no-such-workspace"));
        ASSERT_TRUE(unknown.has_value());
        EXPECT_EQ(unknown->op, QStringLiteral("state"));
        EXPECT_EQ(unknown->text, QStringLiteral("The workspace was removed. Select it again."));
        const auto stopped = linked.request(QStringLiteral("stop"));
        ASSERT_TRUE(stopped.has_value());
        EXPECT_TRUE(stopped->workspaces->empty());
        // Goes through the reports of the whole run, so a second answer to an early request shows
        // up here too.
        for (const WorkspaceWire& report : linked.reports()) {
            EXPECT_EQ(linked.answersTo(report.requestID.value_or(QString())), 1u) << "one report per request";
        }
    }
}

TEST(RemoteWorkspaceHostOverALink, InputOfAnOlderGenerationIsDropped) {
    for (const bool simultaneous : {false, true}) {
        LinkedWorkspaceHost linked(simultaneous);
        ASSERT_TRUE(linked.waitReady());
        const auto report = linked.request(QStringLiteral("create"), {}, workspaceAppConfiguration(1));
        ASSERT_TRUE(report.has_value());
        const std::uint32_t current = *report->generation;
        // Input has to be opened first, or the pointer with the right generation would be dropped
        // as well and the count would be 0.
        linked.send(WorkspaceWire{
            .op = QStringLiteral("ready"), .requestID = report->requestID, .id = report->activeID, .generation = current});
        // Three pointers that differ only in generation. If the report gave 4, they carry 3, 4 and
        // 5, and only the one with 4 may arrive.
        linked.sendInput(QStringLiteral("pointer"), report->activeID, current - 1);
        linked.sendInput(QStringLiteral("pointer"), report->activeID, current);
        linked.sendInput(QStringLiteral("pointer"), report->activeID, current + 1);
        // The request for dialogs follows the pointers on the same link, so its answer shows they
        // have been handled. It also closes input, but only after they went through.
        linked.settle();
        const auto& received = linked.sessions.front()->received;
        const auto pointers = std::count_if(received.begin(), received.end(), [](const TolmMessage& message) {
            return message.type == QLatin1String("pointer");
        });
        EXPECT_EQ(pointers, 1) << "only the input of the stream the controller sees; simultaneous=" << simultaneous;
    }
}

TEST(RemoteWorkspaceHostOverALink, TheSeventeenthQueuedRequestIsRefusedWithAnError) {
    LinkedWorkspaceHost linked(false);
    ASSERT_TRUE(linked.waitReady());
    FakeGate gate;
    // The closed gate holds the first create in its preparation, so pending_ cannot fall while the
    // others arrive.
    gate.open = false;
    linked.scripts["s1"].prepareGate = &gate;
    std::vector<QString> accepted;
    // Fills all 16 places: the create that is running still counts, and 15 wait behind it.
    for (int i = 0; i < 16; ++i) {
        accepted.push_back(freshRequestID());
        linked.send(WorkspaceWire{.op = QStringLiteral("create"), .requestID = accepted.back(), .configuration = workspaceAppConfiguration(1)});
    }
    const QString refused = freshRequestID();
    // The id "x" names no workspace, but it is not looked up: the refusal happens at the intake,
    // before the request is queued.
    linked.send(WorkspaceWire{.op = QStringLiteral("activate"), .requestID = refused, .id = QStringLiteral("x")});
    const auto error = linked.answerTo(refused);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->op, QStringLiteral("error"));
    EXPECT_EQ(error->text, QStringLiteral("Too many switch requests. Wait a moment and select again."));
    gate.release();
    // Creates are not superseded by newer requests, so all 16 are answered. The test checks that
    // each gets exactly one report, not whether it made a workspace.
    for (const QString& requestID : accepted) {
        EXPECT_TRUE(linked.answerTo(requestID).has_value());
        EXPECT_EQ(linked.answersTo(requestID), 1u);
    }
}

TEST(RemoteWorkspaceHostOverALink, AnInterruptionIsRecoveredAndStreamsAnnounceOnlyAfterTheReport) {
    for (const bool simultaneous : {false, true}) {
        LinkedWorkspaceHost linked(simultaneous);
        ASSERT_TRUE(linked.waitReady());
        ASSERT_TRUE(linked.request(QStringLiteral("create"), {}, workspaceAppConfiguration(1)).has_value());
        // The second workspace is active afterwards, so the activate of the first one below is a
        // real switch.
        const auto last = linked.request(QStringLiteral("create"), {}, workspaceAppConfiguration(2));
        ASSERT_TRUE(last.has_value());

        // Blocked before the interruption begins, so the activate sent next has to wait in
        // runQueuedRequest.
        linked.blocked = true;
        linked.host->beginDesktopInterruption();
        const QString held = freshRequestID();
        // Read before sending; a higher number then proves that the host took the activate while
        // the desktop was still blocked.
        const std::size_t before = linked.handled();
        linked.send(WorkspaceWire{.op = QStringLiteral("activate"), .requestID = held, .id = linked.host->entries().front()->id});
        ASSERT_TRUE(waitUntil([&] { return linked.handled() > before; }));
        linked.blocked = false;
        // Unblocking lets the activate run to its end. With recovery pending, sendState keeps its
        // report back, so the queue is idle and the controller has heard nothing.
        ASSERT_TRUE(waitUntil([&] { return linked.host->isIdle(); }));
        EXPECT_EQ(linked.answersTo(held), 0u) << "no report while recovery is pending";

        // Drops the entries of the two creates, so the positions compared below belong to the
        // recovery.
        linked.log->clear();
        linked.host->scheduleDesktopRecovery();
        const auto report = linked.answerTo(held);
        ASSERT_TRUE(report.has_value()) << simultaneous;
        // The switch asked for during the interruption is kept: the first workspace is active
        // after recovery, not the second.
        EXPECT_EQ(report->activeID, linked.host->entries().front()->id);
        ASSERT_TRUE(waitUntil([&] { return linked.host->isIdle(); }));
        const auto reported = linked.log->indexOf(QStringLiteral("report state"));
        // The pattern lets any session's name stand before the step.
        const auto announced = linked.log->indexOf(QRegularExpression(QStringLiteral(".* releaseAnnouncement")));
        // indexOf gives -1 for a missing entry. Without this check a missing report would pass the
        // comparison below, since any found position is greater than -1.
        ASSERT_GE(reported, 0) << linked.log->join(" | ").toStdString();
        ASSERT_GE(announced, 0) << linked.log->join(" | ").toStdString();
        EXPECT_GT(announced, reported) << linked.log->join(" | ").toStdString();
    }
}

TEST(RemoteWorkspaceHostOverALink, AppWindowsOfChatGPTBecomeThreeColumnWorkspaces) {
    FakeColumnsDesktop desktop;
    FakeHostClock sessionTime;
    // The sessions work on the scripted desktop and have a clock of their own, apart from the one
    // the workspace host waits on.
    LinkedWorkspaceHost linked(true, [&](const QString& id) { return desktop.makeSession(id, sessionTime.clock()); });
    ASSERT_TRUE(linked.waitReady());
    // Waits until the host took the controller's last `count` messages ("dialogs", the usual
    // way to let input arrive, would switch the view here).
    std::size_t taken = 0;
    const auto arrived = [&](std::size_t count) {
        // Adds to a running total, so messages sent through request(), which do not pass here,
        // have to be counted in `taken` by hand.
        taken += count;
        return waitUntil([&] { return linked.handled() >= taken; });
    };

    const auto created = linked.request(QStringLiteral("create"), {}, FakeColumnsDesktop::configuration());
    ASSERT_TRUE(created.has_value());
    // Starts the total at what the host has taken so far, which includes the create.
    taken = linked.handled();
    ASSERT_EQ(created->op, QStringLiteral("state")) << created->text.value_or(QString()).toStdString();
    ASSERT_TRUE(created->workspaces.has_value());
    ASSERT_EQ(created->workspaces->size(), 3u);
    const auto& columns = *created->workspaces;
    const QString names[] = {QStringLiteral("ChatGPT · Left"), QStringLiteral("ChatGPT · Conversation"),
                             QStringLiteral("ChatGPT · Right")};
    // Together 2400, the width the whole app reports further down.
    const std::int64_t widths[] = {600, 600, 1200};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i].name, names[i]);
        EXPECT_EQ(columns[i].size, (DesktopSize{widths[i], 1280})) << "each column is its own picture";
        // The group carries the id of its first column.
        EXPECT_EQ(columns[i].groupID, columns[0].id) << "one group";
        EXPECT_TRUE(columns[i].streamGeneration.has_value()) << "every column streams";
    }
    EXPECT_EQ(created->activeID, columns[1].id) << "the conversation is in front";
    const auto& starts = *desktop.media.starts;
    ASSERT_EQ(starts.size(), 3u);
    // The three source areas lie side by side: each starts where the one before ends, at 0, 600
    // and 1200.
    EXPECT_EQ(starts[0].sourceRect, QRectF(0, 0, 600, 1280));
    EXPECT_EQ(starts[1].sourceRect, QRectF(600, 0, 600, 1280));
    EXPECT_EQ(starts[2].sourceRect, QRectF(1200, 0, 1200, 1280));

    // A click in the middle of the conversation's picture lands in the middle of its column,
    // not of the display.
    linked.sendReady(*created);
    linked.sendInput(QStringLiteral("pointer"), created->activeID, created->generation, 0.5, 0.5);
    // Two messages: the ready and the pointer.
    ASSERT_TRUE(arrived(2));
    auto pointers = desktop.injector.pointerEvents();
    ASSERT_FALSE(pointers.empty());
    // The display begins at x 1280 on the desktop, the column 600 further on, and half of its
    // width of 600 adds 300, which gives 2180. Half the height of 1280 gives 640.
    EXPECT_EQ(pointers.back().at, QPointF(1280 + 600 + 300, 640));

    const auto right = linked.request(QStringLiteral("activate"), columns[2].id);
    // Counts the activate itself, which request() sent.
    ++taken;
    ASSERT_TRUE(right.has_value());
    ASSERT_EQ(right->activeID, columns[2].id);
    linked.sendReady(*right);
    // Clears the earlier click, so it cannot stand in for the one expected next.
    desktop.injector.posted.clear();
    linked.sendInput(QStringLiteral("pointer"), right->activeID, right->generation, 0.0, 1.0);
    ASSERT_TRUE(arrived(2));
    pointers = desktop.injector.pointerEvents();
    ASSERT_FALSE(pointers.empty());
    // x 0.0 is the column's left edge, 1280 + 1200 = 2480, and y 1.0 is the full height of 1280.
    EXPECT_EQ(pointers.back().at, QPointF(1280 + 1200, 1280)) << "the right column's corner";

    // "Entire app" shows the right column's workspace as the whole window, and back again.
    const auto whole = linked.request(QStringLiteral("dialogs"));
    ++taken;
    ASSERT_TRUE(whole.has_value());
    ASSERT_TRUE(whole->workspaces.has_value() && whole->workspaces->size() == 3u);
    EXPECT_EQ(whole->workspaces->at(2).name, QStringLiteral("ChatGPT · Entire app"));
    EXPECT_EQ(whole->workspaces->at(2).size, (DesktopSize{2400, 1280}));
    EXPECT_EQ(whole->workspaces->at(1).name, QStringLiteral("ChatGPT · Conversation"));
    // No source rectangle means the stream is not cut down to a column.
    EXPECT_EQ(desktop.media.starts->back().sourceRect, std::nullopt) << "the last restarted is the whole app";
    linked.sendReady(*whole);
    desktop.injector.posted.clear();
    linked.sendInput(QStringLiteral("pointer"), whole->activeID, whole->generation, 0.5, 0.5);
    ASSERT_TRUE(arrived(2));
    pointers = desktop.injector.pointerEvents();
    ASSERT_FALSE(pointers.empty());
    // Half of 2400 is 1200, so x is 2480. Were the right column still the target, its middle would
    // be at 1280 + 1200 + 600 = 3080.
    EXPECT_EQ(pointers.back().at, QPointF(1280 + 1200, 640)) << "the whole display takes the input";
    const auto back = linked.request(QStringLiteral("dialogs"));
    ASSERT_TRUE(back.has_value() && back->workspaces.has_value());
    // The same request switches back, so "dialogs" acts as a toggle for this workspace.
    EXPECT_EQ(back->workspaces->at(2).name, QStringLiteral("ChatGPT · Right"));

    // Removing one column ends the group, and the window goes back where it was.
    const auto removed = linked.request(QStringLiteral("remove"), columns[1].id);
    ASSERT_TRUE(removed.has_value() && removed->workspaces.has_value());
    // Only the middle column was named, yet the list is empty: the group's members go together.
    EXPECT_TRUE(removed->workspaces->empty());
    // The window stands at its old place again, 100 by 100, and no longer on the display that
    // starts at 1280.
    EXPECT_EQ(desktop.windows.readWindow(FakeColumnsDesktop::kWindow)->frame.topLeft(), QPoint(100, 100));
    for (const WorkspaceWire& report : linked.reports()) {
        EXPECT_EQ(linked.answersTo(report.requestID.value_or(QString())), 1u) << "one report per request";
    }
}

}  // namespace
}  // namespace brimvale
