/*
 * Exercises RemoteWorkspaceHost in switching and simultaneous mode, with fake sessions and a fake
 * clock behind it. Requests go in through handleRequest, which queues work, and the tests wait for
 * the host to become idle before reading the outcome. They read it from three places: the reports
 * the host sent, the call log shared by the fake sessions, and the host's own entries. Request IDs
 * tie a report to its request, while generation numbers tie input and readiness to one activation.
 * Tests about the queue or about interruptions skip the wait between calls so that requests
 * overlap.
 */
#include "remote/host/remote_workspace_host.h"

#include "core/json.h"
#include "core/run_sync.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_workspace_session.h"
#include "testing/support/wait_until.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace brimvale {
namespace {

// The host ignores requests whose ID it cannot use, such as "abc" in a test below, so the tests
// send real UUIDs in the form without braces.
QString newRequestID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The 1280 by 800 size comes back in the expected encoding of the first test. Callers vary the
// window number to tell configurations apart.
SessionConfiguration appConfiguration(std::uint32_t window = 7) {
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::application;
    configuration.windowID = window;
    configuration.size = DesktopSize{1280, 800};
    return configuration;
}

// A workspace host driven as a controller would drive it: every message it sends goes through
// the wire's JSON and back, and the test reads what a controller would read.
struct HostProbe {
    // One list shared by the fake sessions of a probe, so the order of calls across sessions can
    // be compared. A line reads like "s1 releaseDisplay".
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::vector<TolmMessage> sent;
    bool blocked = false;
    bool earlierEnding = false;
    FakeHostClock time;
    // Looked up when the session is made, so a script has to be filled in before the create
    // request that will use it. A name without a script gets a default one.
    std::map<QString, FakeWorkspaceSession::Script> scripts;  // by the order of creation: "s1", "s2", ...
    std::vector<std::shared_ptr<FakeWorkspaceSession>> sessions;
    int switches = 0;
    std::vector<WorkspaceSession*> activeChanges;
    // Declared last and therefore destroyed first, while the log, the clock and the flags that its
    // handlers read still exist.
    std::unique_ptr<RemoteWorkspaceHost> host;

    // The handlers capture this, so a probe must stay where it was constructed. The limit matters
    // in simultaneous mode; switching mode counts against its own constant.
    explicit HostProbe(bool simultaneous, std::int64_t limit = 3) {
        RemoteWorkspaceHost::Settings settings{.deviceName = QStringLiteral("Phone"),
                                               .supportsHEVC = true,
                                               .simultaneous = simultaneous,
                                               .supportsPanels = simultaneous,
                                               .supportsDisplay = false,
                                               .workspaceLimit = limit};
        RemoteWorkspaceHost::Handlers handlers{
            .makeSession =
                [this](const QString&) {
                    // Counted before the push, so the first session is "s1". A create that is
                    // refused before makeSession uses up no number.
                    const QString name = QStringLiteral("s%1").arg(sessions.size() + 1);
                    auto session = std::make_shared<FakeWorkspaceSession>(name, scripts[name], log);
                    sessions.push_back(session);
                    return session;
                },
            .send =
                [this](const TolmMessage& message) {
                    nlohmann::json json = message;
                    sent.push_back(json.get<TolmMessage>());
                },
            .desktopIsBlocked = [this] { return blocked; },
            .earlierSessionsEnding = [this] { return earlierEnding; },
            .onWillSwitch = [this] { ++switches; },
            .onActiveChanged = [this](WorkspaceSession* session) { activeChanges.push_back(session); },
        };
        host = std::make_unique<RemoteWorkspaceHost>(settings, handlers, time.clock());
    }

    // Sends one request and waits until the host has worked off its queue.
    QString request(const QString& op, std::optional<QString> id = {},
                    std::optional<SessionConfiguration> configuration = {}) {
        // Returned to the caller, so a test can check that a report answers this very request.
        const QString requestID = newRequestID();
        host->handleRequest(
            WorkspaceWire{.op = op, .requestID = requestID, .id = id, .configuration = configuration});
        settle();
        return requestID;
    }

    // A timeout is recorded as a failure but does not end the test, so the expectations after it
    // still run.
    void settle() {
        EXPECT_TRUE(testing::waitUntil([&] { return host->isIdle(); }));
    }

    // Uses EXPECT rather than ASSERT because a function that returns a value cannot contain
    // gtest's fatal assertions.
    std::vector<WorkspaceWire> reports() const {
        std::vector<WorkspaceWire> result;
        for (const auto& message : sent) {
            EXPECT_EQ(message.type, QStringLiteral("workspace"));
            result.push_back(*message.workspace);
        }
        return result;
    }

    // Needs at least one report, since back() on an empty vector is undefined. Tests that may have
    // none look at sent instead.
    WorkspaceWire lastReport() const { return reports().back(); }
    // The index is a position in the current list and shifts after a removal: once entry 0 is
    // removed, idOf(0) names what used to be entry 1.
    QString idOf(std::size_t index) const { return host->entries().at(index)->id; }

    // Echoes the request ID, workspace and generation of the last report, because a "ready" for
    // another request leaves the input closed. No settle is needed: the tests read inputReady
    // directly afterwards.
    void ready() {
        const auto report = lastReport();
        host->handleRequest(WorkspaceWire{.op = QStringLiteral("ready"),
                                          .requestID = report.requestID,
                                          .id = report.activeID,
                                          .generation = report.generation});
    }
};

// The steps share one host and build on each other. For example, "remove" on entry 0 makes the
// second workspace entry 0, which is the one the following rows expect to be active.
TEST(RemoteWorkspaceHost, EveryRequestIsAnsweredByOneStateInSwitchingMode) {
    HostProbe probe(false);
    struct Step {
        QString op;
        int target;  // index of the entry the request names, or -1
        std::optional<SessionConfiguration> configuration;
        std::optional<int> activeAfter;  // index into the entries after the step
        std::size_t entriesAfter;
        std::optional<QString> text;
    };
    // The two refused rows still expect entry 0 to be active, because the failure path restarts
    // the workspace that was streaming before the request.
    const Step steps[] = {
        {"create", -1, appConfiguration(1), 0, 1, std::nullopt},
        {"create", -1, appConfiguration(2), 1, 2, std::nullopt},
        {"activate", 0, std::nullopt, 0, 2, std::nullopt},
        {"dialogs", 1, std::nullopt, 0, 2, std::nullopt},  // acts on the active one, not the one named
        {"remove", 0, std::nullopt, 0, 1, std::nullopt},   // the active one goes: the first remaining
        {"activate", -1, std::nullopt, 0, 1, QStringLiteral("The workspace was removed. Select it again.")},
        {"create", -1, std::nullopt, 0, 1, QStringLiteral("Select remote content.")},
        {"stop", -1, std::nullopt, std::nullopt, 0, std::nullopt},
    };
    // The seven steps that leave a workspace active must report generations 1 to 7 without a gap.
    // The final "stop" reports none.
    std::uint32_t lastGeneration = 0;
    for (const auto& step : steps) {
        const std::size_t before = probe.sent.size();
        // Resolved before the request is sent, because a removal changes which entry an index
        // refers to.
        const std::optional<QString> target =
            step.target >= 0 ? std::optional(probe.idOf(static_cast<std::size_t>(step.target)))
                             : std::nullopt;
        const QString requestID = probe.request(step.op, target, step.configuration);
        // Fatal, because the checks below would otherwise read the report of an earlier step.
        ASSERT_EQ(probe.sent.size(), before + 1) << step.op.toStdString();
        const auto report = probe.lastReport();
        EXPECT_EQ(report.op, QStringLiteral("state"));
        EXPECT_EQ(report.requestID, requestID);
        EXPECT_EQ(report.text, step.text) << step.op.toStdString();
        ASSERT_EQ(report.workspaces->size(), step.entriesAfter) << step.op.toStdString();
        if (step.activeAfter) {
            EXPECT_EQ(report.activeID, probe.idOf(static_cast<std::size_t>(*step.activeAfter)))
                << step.op.toStdString();
            // Every activation, failed requests included, restarts the stream under the next generation.
            EXPECT_EQ(report.generation, lastGeneration + 1) << step.op.toStdString();
            lastGeneration = *report.generation;
            EXPECT_EQ(report.encoding, (VideoEncoding{VideoCodec::h264, 1280, 800, 4000000}));
        } else {
            EXPECT_EQ(report.activeID, std::nullopt);
            EXPECT_EQ(report.generation, std::nullopt);
            EXPECT_EQ(report.encoding, std::nullopt);
        }
    }
    EXPECT_EQ(probe.host->pending(), 0);
}

// Covers three refusals: too many workspaces, an unsupported kind of content, and an app that is
// already listed. In each case the list must stay as it was.
TEST(RemoteWorkspaceHost, RefusesWhatSwitchingModeCannotKeep) {
    HostProbe probe(false);
    // Both sessions claim process 42, which makes the later one a duplicate. The creates refused
    // in the table throw before makeSession, so "s4" is the session made after the removal.
    probe.scripts["s3"].processID = 42;
    probe.scripts["s4"].processID = 42;
    probe.request("create", {}, appConfiguration(1));
    probe.request("create", {}, appConfiguration(2));
    probe.request("create", {}, appConfiguration(3));
    EXPECT_EQ(probe.lastReport().text, std::nullopt);
    SessionConfiguration panels = appConfiguration(4);
    panels.selection = CaptureSelection::appPanels;
    panels.size = DesktopSize{2400, 1280};
    struct Case {
        std::optional<SessionConfiguration> configuration;
        QString sentence;
    };
    // Both requests arrive with three workspaces kept. The panels row still gets the support
    // message because checkSupport runs before the count is compared with the limit.
    const Case cases[] = {
        {appConfiguration(5), "Up to 3 workspaces can be kept. Remove an app first."},
        {panels, "App Windows is only supported with iOS and Android controllers."},
    };
    for (const auto& c : cases) {
        probe.request("create", {}, c.configuration);
        EXPECT_EQ(probe.lastReport().text, c.sentence);
        EXPECT_EQ(probe.host->entries().size(), 3u);
    }
    // Removing s1 leaves two entries, so the next create passes the limit and reaches the
    // duplicate check, where it meets s3.
    probe.request("remove", probe.idOf(0));
    probe.request("create", {}, appConfiguration(6));  // the same app as s3
    EXPECT_EQ(probe.lastReport().text,
              QStringLiteral("This app is already in the remote list. Switch to it directly; "
                             "remove it before changing its settings."));
    EXPECT_EQ(probe.host->entries().size(), 2u);
    // The duplicate is found before created is set, so the failure path has no session to tear
    // down and calls no release.
    EXPECT_FALSE(probe.log->contains(QStringLiteral("s4 releaseDisplay")))
        << "a refused session moved nothing";
}

TEST(RemoteWorkspaceHost, DropsInputOfStaleGenerationsAndUntilTheControllerIsReady) {
    HostProbe probe(false);
    probe.request("create", {}, appConfiguration());
    const auto report = probe.lastReport();
    auto& session = *probe.sessions.front();
    // Addresses the active workspace and varies only type and generation, so a dropped message can
    // be blamed on one of those two. The counts below are read without waiting because routing
    // happens at once.
    const auto input = [&](const char* type, std::optional<std::uint32_t> generation) {
        TolmMessage message(QString::fromLatin1(type));
        message.workspaceID = report.activeID;
        message.streamGeneration = generation;
        probe.host->routeInput(message);
    };
    const std::uint32_t current = *report.generation;
    // Of these four, the key frame and the release arrive. The first pointer comes before "ready",
    // and the last one also carries the previous generation.
    input("pointer", current);  // not ready yet
    input("keyframe", current);
    input("releaseInput", current);
    input("pointer", current - 1);
    EXPECT_EQ(session.received.size(), 2u) << "only a key frame and a release before the controller is ready";

    // A "ready" for an older request leaves the input closed.
    probe.host->handleRequest(WorkspaceWire{.op = QStringLiteral("ready"),
                                            .requestID = newRequestID(),
                                            .id = report.activeID,
                                            .generation = current});
    EXPECT_FALSE(probe.host->inputReady());
    probe.ready();
    EXPECT_TRUE(probe.host->inputReady());
    // One of the three passes, taking the count from 2 to 3. A message without a generation is
    // dropped just like one with an old generation.
    input("pointer", current);
    input("pointer", current - 1);
    input("pointer", std::nullopt);
    EXPECT_EQ(session.received.size(), 3u);

    // The flag alone is enough: no interruption has begun, yet the pointer is dropped. The release
    // still passes so that held keys or buttons can be let go, which makes 4.
    probe.blocked = true;
    input("pointer", current);
    input("releaseInput", current);
    EXPECT_EQ(session.received.back().type, QStringLiteral("releaseInput"));
    EXPECT_EQ(session.received.size(), 4u) << "while the desktop is blocked only releases pass";
}

// Checks the limits while work is stuck, then that a stop overrides what was queued before it.
TEST(RemoteWorkspaceHost, TheQueueHoldsSixteenRequestsAndOneStop) {
    HostProbe probe(false);
    FakeGate gate;
    // With the gate closed the first create cannot finish, so none of the sixteen leaves the count
    // while the test fills the queue.
    gate.open = false;
    probe.scripts["s1"].prepareGate = &gate;
    for (int i = 0; i < 16; ++i) {
        probe.host->handleRequest(WorkspaceWire{.op = QStringLiteral("create"),
                                                .requestID = newRequestID(),
                                                .configuration = appConfiguration()});
    }
    EXPECT_EQ(probe.host->pending(), 16);
    // The seventeenth request is refused on the spot, without waiting for the queue. It is
    // answered with an "error" carrying its own ID, not with a "state".
    const QString refused = newRequestID();
    probe.host->handleRequest(
        WorkspaceWire{.op = QStringLiteral("activate"), .requestID = refused, .id = "x"});
    ASSERT_EQ(probe.sent.size(), 1u);
    EXPECT_EQ(
        *probe.sent[0].workspace,
        (WorkspaceWire{.op = QStringLiteral("error"),
                       .requestID = refused,
                       .text = QStringLiteral("Too many switch requests. Wait a moment and select again.")}));
    // A stop may take one place beyond the sixteen, so a full queue cannot keep a controller from
    // ending everything. A second stop finds that place taken and is refused.
    const QString stop = newRequestID();
    probe.host->handleRequest(WorkspaceWire{.op = QStringLiteral("stop"), .requestID = stop});
    EXPECT_EQ(probe.host->pending(), 17);
    probe.host->handleRequest(WorkspaceWire{.op = QStringLiteral("stop"), .requestID = newRequestID()});
    EXPECT_EQ(probe.sent.size(), 2u) << "an 18th request of any kind is refused";

    // Opening the gate lets the stuck create resume, notice its cancellation and end silently. The
    // three messages are then the two refusals and the state answering the stop.
    gate.release();
    probe.settle();
    EXPECT_EQ(probe.host->pending(), 0);
    // The stop cancelled every create: only its own report goes out.
    ASSERT_EQ(probe.sent.size(), 3u);
    EXPECT_EQ(probe.sent[2].workspace->requestID, stop);
    EXPECT_TRUE(probe.host->entries().empty());
}

// These requests get no reply at all, not even an error, and no session is made for them.
TEST(RemoteWorkspaceHost, IgnoresRequestsWithoutAUsableIdOrOperation) {
    HostProbe probe(false);
    // In turn: an ID that is not a UUID, no ID, an unknown operation, and "state", which is what
    // the host itself sends and not something it accepts.
    const WorkspaceWire ignored[] = {
        {.op = QStringLiteral("create"),
         .requestID = QStringLiteral("abc"),
         .configuration = appConfiguration()},
        {.op = QStringLiteral("create"), .configuration = appConfiguration()},
        {.op = QStringLiteral("explode"), .requestID = newRequestID()},
        {.op = QStringLiteral("state"), .requestID = newRequestID()},
    };
    for (const auto& request : ignored) {
        probe.host->handleRequest(request);
        probe.settle();
    }
    EXPECT_TRUE(probe.sent.empty());
    EXPECT_EQ(probe.host->pending(), 0);
    EXPECT_TRUE(probe.sessions.empty());
}

// A newer activation replaces those still waiting, so the superseded ones neither start a stream
// nor send a report.
TEST(RemoteWorkspaceHost, OnlyTheLastOfQueuedActivationsRuns) {
    HostProbe probe(false);
    probe.request("create", {}, appConfiguration(1));
    probe.request("create", {}, appConfiguration(2));
    const QString first = probe.idOf(0);
    // Both creates logged a startStream of their own, so the log is emptied before counting.
    probe.log->clear();
    const std::size_t before = probe.sent.size();
    for (int i = 0; i < 3; ++i) {
        // Calls handleRequest directly, since request() would settle after each one and the three
        // would never be queued together.
        probe.host->handleRequest(
            WorkspaceWire{.op = QStringLiteral("activate"), .requestID = newRequestID(), .id = first});
    }
    probe.settle();
    EXPECT_EQ(probe.sent.size(), before + 1);
    EXPECT_EQ(probe.log->filter(QStringLiteral("startStream")).size(), 1);
    EXPECT_EQ(probe.host->pending(), 0);
}

TEST(RemoteWorkspaceHost, GenerationsNeverTurnZeroNorMeetARunningStream) {
    HostProbe switching(false);
    switching.request("create", {}, appConfiguration());
    // The counter stands at the largest 32-bit value, so the next step wraps to 0. That is skipped
    // and the activation gets 1.
    switching.host->setGenerationForTesting(0xFFFFFFFF);
    switching.request("activate", switching.idOf(0));
    EXPECT_EQ(switching.lastReport().generation, 1u);

    // Here a create uses two numbers, one for the stream and one for the input, so two creates use
    // up 1 to 4.
    HostProbe simultaneous(true, 4);
    simultaneous.request("create", {}, appConfiguration(1));  // stream 1, input 2
    simultaneous.request("create", {}, appConfiguration(2));  // stream 3, input 4
    EXPECT_EQ(simultaneous.host->entries()[0]->streamGeneration, 1u);
    EXPECT_EQ(simultaneous.host->entries()[1]->streamGeneration, 3u);
    EXPECT_EQ(simultaneous.lastReport().generation, 4u);
    // Counting on from 0 gives 1 first, but the first workspace streams under it, so the
    // activation gets 2.
    simultaneous.host->setGenerationForTesting(0);
    simultaneous.request("activate", simultaneous.idOf(0));
    EXPECT_EQ(simultaneous.lastReport().generation, 2u) << "1 and 3 are running streams";
    // From the top, 0 is skipped and 1 is a running stream, so 2 comes out again. Repeating it is
    // allowed because only running streams are avoided, not earlier input generations.
    simultaneous.host->setGenerationForTesting(0xFFFFFFFF);
    simultaneous.request("activate", simultaneous.idOf(0));
    EXPECT_EQ(simultaneous.lastReport().generation, 2u) << "past the top: not 0, not 1";
}

// Follows several workspaces through creation, refusal, activation and removal, where activation
// moves the input while the streams carry on.
TEST(RemoteWorkspaceHost, SimultaneousWorkspacesStreamSideBySide) {
    HostProbe probe(true, 3);
    probe.request("create", {}, appConfiguration(1));
    probe.request("create", {}, appConfiguration(2));
    const auto report = probe.lastReport();
    ASSERT_EQ(report.workspaces->size(), 2u);
    EXPECT_TRUE((*report.workspaces)[0].streamGeneration.has_value()) << "the first keeps streaming";
    EXPECT_TRUE((*report.workspaces)[0].encoding.has_value());
    EXPECT_EQ(report.activeID, probe.idOf(1));

    // A key frame reaches a streaming workspace that is not active.
    TolmMessage keyframe(QStringLiteral("keyframe"));
    keyframe.workspaceID = probe.idOf(0);
    keyframe.streamGeneration = probe.host->entries()[0]->streamGeneration;
    probe.host->routeInput(keyframe);
    ASSERT_FALSE(probe.sessions[0]->received.empty());
    EXPECT_EQ(probe.sessions[0]->received.back().type, QStringLiteral("keyframe"));

    // The third create fills the limit of 3, so the fourth is the one refused.
    probe.request("create", {}, appConfiguration(3));
    probe.request("create", {}, appConfiguration(4));
    EXPECT_EQ(probe.lastReport().text,
              QStringLiteral("Up to 3 workspaces can be connected. Remove an app first."));
    // Activating a streaming workspace only moves the input.
    probe.log->clear();
    probe.request("activate", probe.idOf(0));
    EXPECT_EQ(probe.log->filter(QStringLiteral("startStream")).size(), 0);
    EXPECT_EQ(probe.lastReport().activeID, probe.idOf(0));
    // After this removal idOf(0) names the second session, which is why the same expression is
    // expected to be active before and after.
    probe.request("remove", probe.idOf(0));
    EXPECT_EQ(probe.lastReport().activeID, probe.idOf(0)) << "the first remaining streaming workspace";
    // The request names the third session, but the second one is active and is toggled, just as in
    // switching mode.
    probe.request("dialogs", probe.idOf(1));  // toggles the active one
    EXPECT_TRUE(probe.log->contains(QStringLiteral("s2 toggleWholeAppView")));
}

// One panels request makes three entries that are counted, created and removed together.
TEST(RemoteWorkspaceHost, AnAppWindowsGroupLivesAndDiesAsOne) {
    HostProbe probe(true, 4);
    probe.request("create", {}, appConfiguration(1));
    SessionConfiguration panels = appConfiguration(2);
    panels.selection = CaptureSelection::appPanels;
    panels.size = DesktopSize{2400, 1280};
    probe.request("create", {}, panels);
    // One app plus the three columns is exactly the limit of 4. Fatal, because the loop below
    // indexes up to entry 3.
    ASSERT_EQ(probe.host->entries().size(), 4u) << probe.lastReport().text.value_or("").toStdString();
    const auto& entries = probe.host->entries();
    // The group is named after its first member, so that entry's own ID equals its groupID.
    const QString group = entries[1]->id;
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(entries[i]->groupID, group);
        EXPECT_TRUE(entries[i]->streamGeneration.has_value());
    }
    EXPECT_EQ(probe.lastReport().activeID, entries[2]->id) << "the middle column takes the input";
    probe.request("create", {}, panels);
    EXPECT_EQ(probe.lastReport().text,
              QStringLiteral("Up to 4 workspaces can be connected. Remove an app first."));

    // Naming one column removes entries 1 to 3 together. The single app remains and takes over as
    // the active workspace.
    probe.request("remove", probe.idOf(3));  // the right column
    EXPECT_EQ(probe.host->entries().size(), 1u);
    EXPECT_EQ(probe.lastReport().activeID, probe.idOf(0));
}

// Runs the same story in both modes: interrupt, queue a request, unblock, recover. The two must
// agree on when the report leaves and on the order of restarts and announcements.
TEST(RemoteWorkspaceHost, RecoversAfterAnInterruptionAndAnnouncesAfterTheReport) {
    for (const bool simultaneous : {false, true}) {
        HostProbe probe(simultaneous);
        probe.request("create", {}, appConfiguration(1));
        probe.request("create", {}, appConfiguration(2));
        // Opens the input first, otherwise finding it closed after the interruption would prove
        // nothing.
        probe.ready();
        ASSERT_TRUE(probe.host->inputReady());
        const std::size_t reportsBefore = probe.sent.size();

        probe.blocked = true;
        probe.host->beginDesktopInterruption();
        EXPECT_FALSE(probe.host->inputReady());
        EXPECT_TRUE(probe.host->desktopRecoveryPending());
        // The second workspace is the active one, so this shows that suspension reaches beyond it,
        // in switching mode too.
        EXPECT_TRUE(probe.log->contains(QStringLiteral("s1 suspend")));
        // A request during the interruption waits; its report is held back.
        const QString held = newRequestID();
        probe.host->handleRequest(
            WorkspaceWire{.op = QStringLiteral("activate"), .requestID = held, .id = probe.idOf(0)});
        // Unblocking the desktop does not end the recovery by itself. The host becomes idle again,
        // but the report stays back until a recovery has been scheduled and has run.
        probe.blocked = false;
        probe.settle();
        EXPECT_EQ(probe.sent.size(), reportsBefore) << "no report while recovery is pending";

        probe.log->clear();
        probe.host->scheduleDesktopRecovery();
        probe.settle();
        // Exactly one report covers both the held activation and the recovery, and it carries the
        // ID of the held request.
        ASSERT_EQ(probe.sent.size(), reportsBefore + 1);
        EXPECT_EQ(probe.lastReport().requestID, held);
        EXPECT_FALSE(probe.host->desktopRecoveryPending());
        // Streams restart, and only after the report may their first pictures go out.
        const auto restarted = probe.log->filter(QStringLiteral("restart"));
        EXPECT_FALSE(restarted.isEmpty()) << probe.log->join(" | ").toStdString();
        // Compares the first announcement with the last restart, so no announcement may come
        // before a restart. If none was logged, indexOf gives -1 and the check fails as well.
        const auto announced =
            probe.log->indexOf(QRegularExpression(QStringLiteral(".* releaseAnnouncement")));
        EXPECT_GT(announced, probe.log->lastIndexOf(QRegularExpression(QStringLiteral(".* restart$"))));
    }
}

TEST(RemoteWorkspaceHost, NothingStartsWhileAnEarlierControllersSessionsAreEnding) {
    HostProbe probe(false);
    probe.earlierEnding = true;
    const QString requestID = newRequestID();
    probe.host->handleRequest(WorkspaceWire{
        .op = QStringLiteral("create"), .requestID = requestID, .configuration = appConfiguration()});
    // Waits for at least five waits on the fake clock, so the emptiness checked next holds after
    // repeated polling and not merely before the first poll.
    ASSERT_TRUE(testing::waitUntil([&] { return probe.time.waits().size() >= 5; }));
    EXPECT_TRUE(probe.sessions.empty() && probe.log->isEmpty()) << probe.log->join(" | ").toStdString();
    EXPECT_TRUE(probe.sent.empty());

    // The waiting create goes ahead once the flag clears and is answered under its original ID, so
    // the controller need not ask again.
    probe.earlierEnding = false;
    probe.settle();
    ASSERT_EQ(probe.host->entries().size(), 1u);
    EXPECT_EQ(probe.lastReport().requestID, requestID);

    // A stop does not wait: it ends what is under way here.
    probe.earlierEnding = true;
    probe.request("stop");
    EXPECT_TRUE(probe.host->entries().empty());
}

// An interruption that begins after a recovery was scheduled must win, leaving the recovery
// pending for the next attempt.
TEST(RemoteWorkspaceHost, ARecoveryOverTakenByAnotherInterruptionChangesNothing) {
    HostProbe probe(false);
    probe.request("create", {}, appConfiguration());
    // No settle between these calls, so the scheduled recovery is still queued when the second
    // interruption arrives. The blocked flag stays false, so only the interruption itself can hold
    // the recovery back.
    probe.host->beginDesktopInterruption();
    probe.host->scheduleDesktopRecovery();
    probe.host->beginDesktopInterruption();  // locked again before the recovery ran
    probe.settle();
    EXPECT_TRUE(probe.host->desktopRecoveryPending());
    EXPECT_FALSE(probe.log->join(" ").contains(QStringLiteral("restart")));

    // Without a workspace an interruption leaves no recovery pending. Otherwise later reports
    // would be held back for nothing.
    HostProbe empty(false);
    empty.host->beginDesktopInterruption();
    EXPECT_FALSE(empty.host->desktopRecoveryPending()) << "nothing to recover";
}

TEST(RemoteWorkspaceHost, AFailedStreamIsReportedOnceAndStaleFailuresAreIgnored) {
    HostProbe probe(false);
    probe.request("create", {}, appConfiguration());
    auto& session = *probe.sessions.front();
    const std::size_t before = probe.sent.size();
    // A copy of the callback set for the first activation. It is kept so that it can be called
    // again after the workspace has been activated anew.
    const auto failure = session.onFailure;
    // Both calls come before the host is given time to settle. The first clears the active
    // workspace, so the second has nothing to report on.
    failure(QStringLiteral("The display is unavailable. Refresh and reconnect."));
    failure(QStringLiteral("again"));
    probe.settle();
    ASSERT_EQ(probe.sent.size(), before + 1) << "the second failure finds nothing active";
    EXPECT_EQ(probe.lastReport().text, QStringLiteral("The display is unavailable. Refresh and reconnect."));
    EXPECT_EQ(probe.lastReport().activeID, std::nullopt);
    EXPECT_EQ(probe.lastReport().workspaces->size(), 1u) << "the workspace stays listed";

    // This activation replaces the one the copied callback belongs to, so its message must not
    // become the text of a report.
    probe.request("activate", probe.idOf(0));
    failure(QStringLiteral("from an older activation"));
    probe.settle();
    EXPECT_NE(probe.lastReport().text, QStringLiteral("from an older activation"));
}

// Once ended, the host must release what it held and then stay silent, whichever entry point is
// called.
TEST(RemoteWorkspaceHost, AfterTheEndNothingIsAcceptedOrSent) {
    HostProbe probe(true);
    probe.request("create", {}, appConfiguration());
    // Blocks until the ending coroutine has finished, so the released display and the empty list
    // can be checked right away.
    runSync(probe.host->endHost());
    EXPECT_TRUE(probe.host->entries().empty());
    EXPECT_TRUE(probe.log->contains(QStringLiteral("s1 releaseDisplay")));
    const std::size_t before = probe.sent.size();
    // The session count stays at 1, which shows that the create is dropped before makeSession and
    // not undone afterwards.
    probe.request("create", {}, appConfiguration());
    probe.host->routeInput(TolmMessage(QStringLiteral("releaseInput")));
    probe.host->beginDesktopInterruption();
    EXPECT_EQ(probe.sent.size(), before);
    EXPECT_EQ(probe.sessions.size(), 1u);
}

// Checks how a controller's capability names and platform turn into the settings that choose the
// host's mode and limits.
TEST(RemoteWorkspaceHost, SettingsFollowTheControllersCapabilities) {
    struct Case {
        QStringList capabilities;
        QString platform;
        bool simultaneous, panels, display;
        std::int64_t limit;
    };
    // Rows two and three differ only in platform, showing that panels need more than the
    // capability. Rows four and five show that a limit of 4 takes multiAppFourV1 and
    // multiAppStreamingV1 together; the former alone leaves it at 3.
    const Case cases[] = {
        {{"multiAppV1"}, "macos", false, false, false, 3},
        {{"multiAppV1", "multiAppStreamingV1", "appPanelsV1"}, "ios", true, true, false, 3},
        {{"multiAppV1", "multiAppStreamingV1", "appPanelsV1"}, "macos", true, false, false, 3},
        {{"multiAppV1", "multiAppFourV1", "displayMirrorV1"}, "android", false, false, true, 3},
        {{"multiAppV1", "multiAppStreamingV1", "multiAppFourV1"}, "android", true, false, false, 4},
    };
    for (const auto& c : cases) {
        // No device name is given, so every case also checks the fallback name.
        const auto settings = RemoteWorkspaceHost::settingsFor({}, false, c.capabilities, c.platform);
        EXPECT_EQ(settings.deviceName, QStringLiteral("Remote device"));
        EXPECT_EQ(settings.simultaneous, c.simultaneous) << c.capabilities.join(",").toStdString();
        EXPECT_EQ(settings.supportsPanels, c.panels) << c.capabilities.join(",").toStdString();
        EXPECT_EQ(settings.supportsDisplay, c.display) << c.capabilities.join(",").toStdString();
        EXPECT_EQ(settings.workspaceLimit, c.limit) << c.capabilities.join(",").toStdString();
    }
}

}  // namespace
}  // namespace brimvale
