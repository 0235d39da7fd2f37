/*
 * Drives the container manager model through real child processes: shell scripts that stand in for
 * the `container` and `podman` tools. Each script appends its arguments to a `calls` file in a
 * temporary directory and answers from files there, so a test changes what the model sees by
 * writing a file and refreshing. Actions finish asynchronously, which is why tests call settle()
 * before looking at results; it waits for the work to end and then runs one more refresh. The
 * recorded command lines are compared in order, with the polling reads filtered out.
 */
#include "containers/model/container_manager_model.h"

#include "containers/backends/container_tool.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

// One running and one stopped container, so counts, forced deletion and search each have a case to
// tell apart. The text holds a single '[', which the action test replaces to put a third container
// in front; a second '[' would be replaced too and spoil that JSON.
const char* const kListing = R"([
  {"configuration": {"id": "web", "image": {"reference": "nginx:latest"}}, "status": "running"},
  {"configuration": {"id": "old", "image": {"reference": "alpine"}}, "status": "stopped"}
])";

// A stand-in for the `container` tool: it records each command line (arguments separated by
// 0x1f) and answers from files the test writes beside it.
const char* const kStandIn = R"(#!/bin/sh
d=$(dirname "$0")
for a in "$@"; do printf '%s\037' "$a"; done >> "$d/calls"
echo >> "$d/calls"
case "$1 $2" in
"system status")
    if [ -e "$d/status-fails" ]; then echo "Error: apiserver is not running" >&2; exit 1; fi
    echo '{"status":"running","server":{"version":"0.5.0"}}'; exit 0;;
"list --all") cat "$d/list"; exit 0;;
"stats --no-stream")
    if [ -e "$d/stats" ]; then cat "$d/stats"; else echo '[{"id":"web","cpuUsageUsec":100,"memoryUsageBytes":2048,"memoryLimitBytes":4096}]'; fi; exit 0;;
"image list") echo '[{"reference":"nginx:latest"},{"reference":"alpine"}]'; exit 0;;
"image pull") echo "fetching $5"; echo " "; echo "unpacking"; exit 0;;
"run --detach") echo "Resolving"; echo "started-box"; if [ -e "$d/list-after-run" ]; then cp "$d/list-after-run" "$d/list"; fi; exit 0;;
esac
if [ "$1" = stop ] && [ -e "$d/vanish" ]; then echo '[]' > "$d/list"; fi
exit 0
)";

// Fixture for the `container` tool. The model stays hidden unless a test shows it, so timed
// polling does not disturb tests that count passes or refresh by hand.
class ContainerManagerModelTest : public ::testing::Test {
protected:
    // The model already exists when this runs, but its locator reads path_ only when called, so
    // setting the path here is early enough as long as no refresh comes first.
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("container"));
        write(QStringLiteral("container"), kStandIn);
        // The script is started as a program, so it needs the execute bit, which a newly written
        // file does not have.
        QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(QStringLiteral("list"), kListing);
    }

    // Replaces the whole file and closes it on return, so the next command reads the complete new
    // content. For files such as `status-fails` and `vanish` the script tests only existence, so
    // empty content is enough to switch them on.
    void write(const QString& name, const QByteArray& content) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Returns the recorded command lines in the order they ran. Polling reads are left out by
    // default because their number depends on how many passes happened, which would make an exact
    // comparison of actions unstable. No file means that nothing has run yet, hence an empty
    // result.
    std::vector<QStringList> calls(bool withPolling = false) const {
        QFile file(dir_.filePath(QStringLiteral("calls")));
        std::vector<QStringList> result;
        if (!file.open(QIODevice::ReadOnly)) {
            return result;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            QStringList arguments = line.split(QChar(0x1f));
            // The script writes 0x1f after every argument, not between them, so the split leaves
            // one empty piece at the end: "stop", "web", "" becomes "stop", "web".
            arguments.removeLast();
            // The first two arguments identify a poll. One word would not do: `image list` is a
            // poll, but `image pull` is an action.
            const QString head = arguments.mid(0, 2).join(u' ');
            const bool polling = head == QLatin1String("system status") || head == QLatin1String("list --all") ||
                                 head == QLatin1String("stats --no-stream") || head == QLatin1String("image list");
            if (withPolling || !polling) {
                result.push_back(arguments);
            }
        }
        return result;
    }

    // Counts calls whose first two arguments match, polls included, whatever follows them: "logs
    // --boot" also matches `logs --boot --follow -n 500 web`.
    int count(const QString& head) const {
        int n = 0;
        for (const auto& call : calls(true)) {
            n += call.mid(0, 2).join(u' ') == head ? 1 : 0;
        }
        return n;
    }

    // Call this after each action and before the next one, so that commands are recorded in a
    // fixed order. The assertion leaves only this helper when the wait fails; the test itself goes
    // on.
    void settle() {
        // Work shows up in different places: actions in busy(), a pull in pull(), a run in
        // isRunning(), and starting or stopping the service in system(). Leaving one out would let
        // the test continue while that command is still under way.
        ASSERT_TRUE(testing::waitUntil([&] {
            return model_.busy().empty() && !model_.pull() && !model_.isRunning() &&
                   model_.system() != ContainerSystemState::starting && model_.system() != ContainerSystemState::stopping;
        }));
        // Reads the lists again after the work has ended, so the assertions that follow see what
        // the tool reports now.
        runSync(model_.refresh());
    }

    // The reference points into the model's own list, which a refresh can replace. Use it at once
    // or copy it, and look the container up again after settle().
    const ContainerSummary& container(const QString& id) {
        for (const auto& c : model_.containers()) {
            if (c.id == id) {
                return c;
            }
        }
        throw std::runtime_error("no container");
    }

    // Members are destroyed in reverse order, so the model goes first, while the directory, the
    // path and the registry it uses still exist. Keep model_ last.
    QTemporaryDir dir_;
    QString path_;
    // Read each time the locator is called; setting it to false makes the next lookup return null,
    // as if no tool were installed.
    bool installed_ = true;
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    // The 50 ms interval is short enough for the polling test to see several passes quickly.
    ContainerManagerModel model_{std::make_shared<ContainerProcessRunner>(registry_),
                                 [this]() -> std::shared_ptr<ContainerTool> {
                                     return installed_ ? makeContainerCommandTool(path_) : nullptr;
                                 },
                                 std::chrono::milliseconds(50)};
};

TEST_F(ContainerManagerModelTest, ARefreshReadsStatusListsAndUsage) {
    runSync(model_.refresh());
    EXPECT_EQ(model_.system(), ContainerSystemState::running);
    EXPECT_EQ(model_.version(), QStringLiteral("0.5.0"));
    ASSERT_EQ(model_.containers().size(), 2u);
    EXPECT_EQ(model_.containers()[0].id, QStringLiteral("web"));
    EXPECT_EQ(model_.listState(), ContainerListState::current);
    EXPECT_TRUE(model_.imagesLoaded());
    EXPECT_EQ(model_.images().size(), 2u);
    ASSERT_TRUE(model_.usage().contains(QStringLiteral("web")));
    EXPECT_FALSE(model_.usage().at(QStringLiteral("web")).cpuPercent);  // no earlier sample yet
    EXPECT_EQ(model_.usage().at(QStringLiteral("web")).memoryLimitBytes, 4096);
    EXPECT_EQ(model_.stoppedCount(), 1);
    EXPECT_FALSE(model_.notice());
}

// A CPU percentage comes from the difference between two samples of a growing counter, so each
// step here sets up one relation between the new sample and the one before it.
TEST_F(ContainerManagerModelTest, CPUFiguresNeedAnEarlierSampleAndStayWithinZeroToAHundred) {
    const auto sample = [this](const char* usec) {
        write(QStringLiteral("stats"), QByteArray(R"([{"id":"web","cpuUsageUsec":)") + usec + "}]");
    };
    sample("1000");
    runSync(model_.refresh());
    EXPECT_FALSE(model_.usage().at(QStringLiteral("web")).cpuPercent);
    // The counter rises by about 10^12 microseconds, some eleven days of CPU time, between two
    // refreshes that follow each other directly.
    sample("1000000000000");  // far more than the elapsed time allows: clamped
    runSync(model_.refresh());
    EXPECT_EQ(model_.usage().at(QStringLiteral("web")).cpuPercent, 100.0);
    // A drop from 10^12 to 5 gives no usable difference, so the figure is absent, not zero or
    // negative. The sample is still kept as the base for the next pass.
    sample("5");  // the counter went backwards (the container restarted)
    runSync(model_.refresh());
    EXPECT_FALSE(model_.usage().at(QStringLiteral("web")).cpuPercent);
    // An unchanged counter is a real measurement of no CPU use: the figure is present and equals
    // 0.0, unlike the missing value in the step before.
    sample("5");
    runSync(model_.refresh());
    EXPECT_EQ(model_.usage().at(QStringLiteral("web")).cpuPercent, 0.0);
}

TEST_F(ContainerManagerModelTest, PollingRunsOnlyWhileVisibleAndTheImagesSectionRefreshes) {
    model_.setVisible(true);
    // Three status checks show that the loop repeats; one or two could come from a single pass and
    // its repeat.
    ASSERT_TRUE(testing::waitUntil([&] { return count(QStringLiteral("system status")) >= 3; }));
    model_.setVisible(false);
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.busy().size() && model_.listState() != ContainerListState::loading; }));
    QTest::qWait(200);  // let a pass that had begun finish
    // Taken only after the wait, since hiding the page stops further polls but a pass already
    // begun may still add its own status check.
    const int afterHiding = count(QStringLiteral("system status"));
    QTest::qWait(300);  // six poll intervals
    EXPECT_EQ(count(QStringLiteral("system status")), afterHiding);

    // The page is hidden by now, so the one extra image read can only come from choosing the
    // images section. Going back to containers must not add another.
    const int images = count(QStringLiteral("image list"));
    model_.setSection(ContainerSection::images);
    ASSERT_TRUE(testing::waitUntil([&] { return count(QStringLiteral("image list")) == images + 1; }));
    model_.setSection(ContainerSection::containers);
    QTest::qWait(200);
    EXPECT_EQ(count(QStringLiteral("image list")), images + 1);
}

// Walks through the actions one after the other on a single model and compares the complete list
// of commands at the end, so an extra, missing or reordered command fails the test.
TEST_F(ContainerManagerModelTest, EveryActionRunsTheToolsOwnCommandLine) {
    runSync(model_.refresh());
    model_.startContainer(container(QStringLiteral("old")));
    settle();
    model_.stop(container(QStringLiteral("web")));
    settle();
    ContainerConfirmation remove;
    remove.kind = ContainerConfirmation::Kind::deleteContainer;
    // The listing file does not change when the script is told to stop, so `web` still counts as
    // running here. That is why its deletion carries `--force`, while the stopped `old` below is
    // deleted without it.
    remove.container = container(QStringLiteral("web"));
    model_.confirm(remove);
    settle();
    remove.container = container(QStringLiteral("old"));
    model_.confirm(remove);
    settle();
    ContainerConfirmation prune;
    prune.kind = ContainerConfirmation::Kind::pruneContainers;
    model_.confirm(prune);
    settle();
    // Deleting an image takes two steps: the request only stores a question, and the command runs
    // once that question is passed to confirm().
    model_.requestDeleteImage(QStringLiteral("alpine"));
    model_.confirm(*model_.confirmation());
    settle();
    // The surrounding spaces and the line break are dropped: " alpine:3 \n" reaches the tool as
    // `alpine:3`.
    model_.setPullReference(QStringLiteral(" alpine:3 \n"));
    model_.pullImage();
    settle();
    // The message is compared with its `%@` still in place and the reference as a separate value,
    // so the two are joined only later. The entry field is empty again after a successful pull.
    EXPECT_EQ(model_.notice(), (ContainerNotice{"Pulled %@.", "alpine:3", false, false}));
    EXPECT_TRUE(model_.pullReference().isEmpty());
    ContainerRunDraft draft;
    draft.image = QStringLiteral("alpine");
    draft.environment = QStringLiteral("A=1");
    // The command is split as a shell would split it: the quoted part stays one argument, giving
    // `sh`, `-c` and `sleep 1`.
    draft.command = QStringLiteral("sh -c 'sleep 1'");
    // The script copies this file over its listing when it handles `run`, so the new container
    // appears only after the run. It has to be listed by the refresh in settle(), because the
    // notice that it started is withdrawn once the container is missing.
    write(QStringLiteral("list-after-run"), QByteArray(kListing).replace(
        "[", R"([{"configuration": {"id": "started-box", "image": {"reference": "alpine"}}, "status": "running"},)"));
    model_.submitRun(draft);
    settle();
    EXPECT_EQ(model_.notice(), (ContainerNotice{"Started %@.", "started-box", false, false, "started-box"}));
    EXPECT_FALSE(model_.runDraft());
    // Once the container is gone from the list, the notice that it started goes with it.
    write(QStringLiteral("list"), kListing);
    runSync(model_.refresh());
    EXPECT_FALSE(model_.notice());
    // The tool is given no restart command; a restart is recorded as two calls, a stop followed by
    // a start.
    model_.restart(QStringLiteral("web"));
    settle();
    model_.requestStopSystem();
    ASSERT_TRUE(model_.confirmation());
    // The question counts running containers only: `web` is running and `old` is stopped, so the
    // count is 1.
    EXPECT_EQ(model_.confirmation()->count, 1);
    model_.confirm(*model_.confirmation());
    settle();
    model_.openLogs(QStringLiteral("web"));
    // The script prints nothing for `logs` and exits at once, so even a following log ends by
    // itself and can be waited for.
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.logs()->running(); }));
    model_.closeLogs();

    const std::vector<QStringList> expected{
        {"start", "old"},
        {"stop", "web"},
        {"delete", "--force", "web"},
        {"delete", "old"},
        {"prune"},
        {"image", "delete", "alpine"},
        {"image", "pull", "--progress", "plain", "alpine:3"},
        {"run", "--detach", "--env", "A=1", "--progress", "plain", "alpine", "sh", "-c", "sleep 1"},
        {"stop", "web"},
        {"start", "web"},
        {"system", "stop"},
        {"logs", "--follow", "-n", "500", "web"},
    };
    EXPECT_EQ(calls(), expected);
}

// Three refreshes are asked for while the first is still waiting for its command. The two late
// ones share a single further pass, which gives two status checks, not three, and still lets both
// callers see data read after they asked.
TEST_F(ContainerManagerModelTest, OverlappingRefreshesCostOneMorePass) {
    bool first = false;
    bool second = false;
    bool third = false;
    launch(model_.refresh(), {});
    // Sets its flag when a launched task ends, with or without an exception. The tests below rely
    // on the flags set inside the coroutines instead, which are reached only if the awaited
    // refresh returns normally.
    auto done = [](bool& flag) { return [&flag](std::exception_ptr) { flag = true; }; };
    // The lambda captures nothing and takes its state as parameters on purpose: the closure is a
    // temporary that is gone after this statement, while parameters live in the coroutine frame
    // until it ends.
    launch([](ContainerManagerModel& model, bool& a, bool& b) -> QCoro::Task<> {
        QCoro::Task<> one = model.refresh();
        co_await one;
        a = true;
        (void)b;
    }(model_, first, second),
           done(third));
    launch([](ContainerManagerModel& model, bool& b) -> QCoro::Task<> {
        QCoro::Task<> two = model.refresh();
        co_await two;
        b = true;
    }(model_, second),
           done(third));
    ASSERT_TRUE(testing::waitUntil([&] { return first && second; }));
    EXPECT_EQ(count(QStringLiteral("system status")), 2);
}

// A refresh asked for while one runs waits for that one; when the model goes first, the wait ends
// with it instead of holding its coroutine (and whatever awaits it) for good.
TEST_F(ContainerManagerModelTest, ARefreshWaitingForTheOneInFlightEndsWhenTheModelGoes) {
    // Uses its own model, not the fixture's, because the test has to destroy it while refreshes
    // are suspended.
    auto model = std::make_unique<ContainerManagerModel>(
        std::make_shared<ContainerProcessRunner>(registry_),
        [this]() -> std::shared_ptr<ContainerTool> { return makeContainerCommandTool(path_); },
        std::chrono::seconds(60));
    // Taken as a baseline because other launched tasks may be running already; the end of the test
    // looks for a return to this number, not to zero.
    const int before = launchedTasksRunning();
    launch(model->refresh(), {});
    bool waitEnded = false;
    launch([](ContainerManagerModel& going, bool& ended) -> QCoro::Task<> {
        QCoro::Task<> waiting = going.refresh();
        co_await waiting;
        ended = true;
    }(*model, waitEnded),
           [](std::exception_ptr) {});
    // Confirms that the second refresh really is suspended; otherwise destroying the model would
    // prove nothing.
    ASSERT_FALSE(waitEnded);
    model.reset();
    EXPECT_TRUE(testing::waitUntil([&] { return launchedTasksRunning() == before; }))
        << launchedTasksRunning() - before << " refreshes still suspended";
    // The flag is set after the co_await, so the wait must have returned normally; an exception or
    // a destroyed frame would leave it false.
    EXPECT_TRUE(waitEnded);
}

// A single failed check may be a passing hiccup, so the state and lists are kept and only a notice
// appears. The second failure in a row marks the system stopped, empties the lists and puts the
// list state back to loading.
TEST_F(ContainerManagerModelTest, OneFailedStatusCheckWarnsAndTwoStopTheSystem) {
    runSync(model_.refresh());
    write(QStringLiteral("status-fails"), "");
    runSync(model_.refresh());
    EXPECT_EQ(model_.system(), ContainerSystemState::running);
    EXPECT_EQ(model_.containers().size(), 2u);
    ASSERT_TRUE(model_.notice());
    EXPECT_EQ(model_.notice()->message, QStringLiteral("Could not check the container system."));
    // The script prints "Error: apiserver is not running"; the leading "Error: " is removed before
    // the text is shown.
    EXPECT_EQ(model_.notice()->detail, QStringLiteral("apiserver is not running"));
    EXPECT_TRUE(model_.notice()->fromPolling);
    runSync(model_.refresh());
    EXPECT_EQ(model_.system(), ContainerSystemState::stopped);
    EXPECT_TRUE(model_.containers().empty());
    EXPECT_EQ(model_.listState(), ContainerListState::loading);
}

// A missing tool is a state of its own and not a failure, so no notice is raised and the lists
// stay as if nothing had been read.
TEST_F(ContainerManagerModelTest, NoToolMeansNotInstalledWithoutANotice) {
    installed_ = false;
    runSync(model_.refresh());
    EXPECT_EQ(model_.system(), ContainerSystemState::notInstalled);
    EXPECT_FALSE(model_.notice());
    EXPECT_EQ(model_.listState(), ContainerListState::loading);
}

// Dismissal is remembered for the failure, so a poll that fails in the same way does not bring the
// notice back every few seconds. A pass without failure clears that memory, and the next failure
// is shown again.
TEST_F(ContainerManagerModelTest, ADismissedPollingFailureStaysAwayUntilOneCleanPass) {
    runSync(model_.refresh());
    // The script still exits with 0, so this is a failure to parse the answer and not a failed
    // command. The output itself becomes the detail.
    write(QStringLiteral("list"), "<html>not json</html>");
    runSync(model_.refresh());
    ASSERT_TRUE(model_.notice());
    EXPECT_EQ(model_.notice()->message, QStringLiteral("Could not read the container list."));
    EXPECT_EQ(model_.notice()->detail, QStringLiteral("<html>not json</html>"));
    EXPECT_EQ(model_.listState(), ContainerListState::stale);
    EXPECT_EQ(model_.containers().size(), 2u);  // the last list stays shown
    model_.dismissNotice();
    runSync(model_.refresh());
    EXPECT_FALSE(model_.notice());
    write(QStringLiteral("list"), kListing);
    runSync(model_.refresh());
    write(QStringLiteral("list"), "<html>not json</html>");
    runSync(model_.refresh());
    EXPECT_TRUE(model_.notice());
}

// With `vanish` present the script empties its listing when told to stop, as happens with a
// container that removes itself. The restart has to look at the list between its two steps:
// `start` would otherwise be sent for a container that no longer exists.
TEST_F(ContainerManagerModelTest, ARestartOfAContainerThatDeletedItselfDoesNotStartIt) {
    runSync(model_.refresh());
    write(QStringLiteral("vanish"), "");
    model_.restart(QStringLiteral("web"));
    settle();
    ASSERT_TRUE(model_.notice());
    EXPECT_EQ(model_.notice()->message, QStringLiteral("Could not restart the container."));
    EXPECT_TRUE(model_.notice()->detail->startsWith(QStringLiteral("It was deleted when it stopped")));
    EXPECT_EQ(calls(), (std::vector<QStringList>{{"stop", "web"}}));
}

// An id that begins with a dash would be read by the tool as an option: `start --all` is not a
// request for a container named `--all`. Such operands are refused with a notice and no command
// runs.
TEST_F(ContainerManagerModelTest, OptionLikeIdsAreRefusedBeforeAnyCommand) {
    runSync(model_.refresh());
    ContainerSummary sneaky;
    sneaky.id = QStringLiteral("--all");
    model_.startContainer(sneaky);
    model_.restart(sneaky.id);
    // The request still opens its question for such a name; the refusal comes with confirm(),
    // which is why the confirmation can be dereferenced here.
    model_.requestDeleteImage(QStringLiteral("-f"));
    model_.confirm(*model_.confirmation());
    settle();
    EXPECT_TRUE(calls().empty());
    ASSERT_TRUE(model_.notice());
}

// Checks happen before a command is built. A run draft reports its problem through runIssue(), a
// pull through an error notice.
TEST_F(ContainerManagerModelTest, InvalidRunDraftsAndPullsRunNothing) {
    runSync(model_.refresh());
    model_.beginRun(QStringLiteral("alpine"));
    ContainerRunDraft draft = *model_.runDraft();
    // `web` is already the id of a listed container, so the refresh at the start is needed for the
    // duplicate to be noticed.
    draft.name = QStringLiteral("web");
    model_.submitRun(draft);
    EXPECT_EQ(model_.runIssue(), (ContainerRunDraft::Issue{ContainerRunDraft::Issue::Kind::duplicateName, "web"}));
    // Image repository names must be lower case, so `Alpine` is not a valid reference. pullImage()
    // is called all the same, to show that it checks for itself and does not depend on canPull()
    // having been asked.
    model_.setPullReference(QStringLiteral("Alpine"));
    EXPECT_FALSE(model_.canPull());
    model_.pullImage();
    EXPECT_TRUE(model_.notice()->isError);
    model_.cancelRun();
    EXPECT_FALSE(model_.runDraft());
    EXPECT_TRUE(calls().empty());
}

// The search text is trimmed and compared without regard to case, so "  NGINX " finds
// `nginx:latest` both as an image and as the image of `web`.
TEST_F(ContainerManagerModelTest, SearchMatchesIdImageAndPortsInAnyCase) {
    runSync(model_.refresh());
    model_.setSearch(QStringLiteral("  NGINX "));
    ASSERT_EQ(model_.filteredContainers().size(), 1u);
    EXPECT_EQ(model_.filteredContainers()[0].id, QStringLiteral("web"));
    EXPECT_EQ(model_.filteredImages().size(), 1u);
    // Inside single quotes a shell has no escape, so the quote is closed, an escaped one added and
    // the quoting reopened: it's becomes 'it'\''s'.
    EXPECT_EQ(model_.terminalCommand(QStringLiteral("it's")), path_ + QStringLiteral(" exec -it 'it'\\''s' sh"));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The polls, the service start and the boot log: the remaining command lines of the tool.
TEST_F(ContainerManagerModelTest, PollsServiceStartAndBootLogRunTheToolsOwnCommandLines) {
    runSync(model_.refresh());
    std::vector<QStringList> polls = calls(true);
    // Sorted because the test is about which four reads one pass makes and their arguments, not
    // the order in which they are started.
    std::sort(polls.begin(), polls.end());
    EXPECT_EQ(polls, (std::vector<QStringList>{{"image", "list", "--format", "json"},
                                               {"list", "--all", "--format", "json"},
                                               {"stats", "--no-stream", "--format", "json"},
                                               {"system", "status", "--format", "json"}}));

    // Two failed checks are needed to reach the stopped state from which the service is started.
    write(QStringLiteral("status-fails"), "");
    runSync(model_.refresh());
    runSync(model_.refresh());
    ASSERT_EQ(model_.system(), ContainerSystemState::stopped);
    // The script does nothing for `system start`, so the status answer has to be restored by hand
    // before the start; otherwise the checks would keep failing.
    QFile::remove(dir_.filePath(QStringLiteral("status-fails")));
    model_.startSystem();
    settle();
    EXPECT_EQ(model_.system(), ContainerSystemState::running);

    model_.openLogs(QStringLiteral("web"));
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.logs()->running(); }));
    model_.logs()->setBoot(true);
    // Waits for the new command to be recorded before waiting for its end, since running() alone
    // cannot tell a finished boot log from the earlier log that had already ended.
    ASSERT_TRUE(testing::waitUntil([&] { return count(QStringLiteral("logs --boot")) == 1; }));
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.logs()->running(); }));
    model_.closeLogs();
    EXPECT_EQ(calls(), (std::vector<QStringList>{{"system", "start", "--enable-kernel-install"},
                                                 {"logs", "--follow", "-n", "500", "web"},
                                                 {"logs", "--boot", "--follow", "-n", "500", "web"}}));
}

// Podman through a stand-in that records its arguments and answers with output recorded from
// podman 4.3: every operation's translated command line, "--" before every operand, and the
// environment in a file of the owner's only, gone once the run has ended.
const char* const kPodmanStandIn = R"(#!/bin/sh
d=$(dirname "$0")
for a in "$@"; do printf '%s\037' "$a"; done >> "$d/calls"
echo >> "$d/calls"
prev=
for a in "$@"; do
    if [ "$prev" = --env-file ]; then stat -c %a "$a" > "$d/env-mode"; cat "$a" > "$d/env-content"; echo "$a" > "$d/env-path"; fi
    prev=$a
done
case "$1" in
info) cat "$d/podman-info.json";;
ps) cat "$d/podman-ps.json";;
images) cat "$d/podman-images.json";;
stats) printf 't1\t1000\t2048\t4096\t3\n';;
run) echo 0123456789abcdef;;
esac
exit 0
)";

// Fixture for podman, with the same model behind a different tool. It has no switch files; the
// script's answers stay the same for the whole test.
class PodmanCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString tool = dir_.filePath(QStringLiteral("podman"));
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kPodmanStandIn);
        // Closed before use: buffered text must reach the disk, and Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* name : {"podman-info.json", "podman-ps.json", "podman-images.json"}) {
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(BRIMVALE_CONTAINERS_TESTDATA "/") + QString::fromUtf8(name),
                            dir_.filePath(QString::fromUtf8(name))));
        }
    }

    // Podman's polls are recognised by their first argument alone, because each of them is a
    // command of its own and none shares its first word with an action in this test.
    std::vector<QStringList> calls() const {
        QFile file(dir_.filePath(QStringLiteral("calls")));
        std::vector<QStringList> result;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                QStringList arguments = line.split(QChar(0x1f));
                arguments.removeLast();
                static const QStringList polls{"info", "ps", "images", "stats"};
                if (!polls.contains(arguments.value(0))) {
                    result.push_back(arguments);
                }
            }
        }
        return result;
    }

    // A missing file gives an empty string, so a value the script did not record fails its
    // comparison. Trimming removes the line break that `echo` adds.
    QString read(const char* name) const {
        QFile file(dir_.filePath(QString::fromUtf8(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // Does not look at the system state, because this fixture starts and stops no service.
    void settle() {
        ASSERT_TRUE(testing::waitUntil(
            [&] { return model_.busy().empty() && !model_.pull() && !model_.isRunning(); }));
        runSync(model_.refresh());
    }

    const ContainerSummary& container(const QString& id) {
        for (const auto& c : model_.containers()) {
            if (c.id == id) {
                return c;
            }
        }
        throw std::runtime_error("no container");
    }

    QTemporaryDir dir_;
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    ContainerManagerModel model_{std::make_shared<ContainerProcessRunner>(registry_),
                                 [this] { return makePodmanTool(dir_.filePath(QStringLiteral("podman"))); },
                                 std::chrono::milliseconds(50)};
};

// Runs the actions in a fixed order, since the run command is later picked out by its position in
// the recorded list.
TEST_F(PodmanCommandLineTest, EveryOperationRunsItsPodmanCommandLine) {
    runSync(model_.refresh());
    ASSERT_EQ(model_.system(), ContainerSystemState::running);
    ASSERT_EQ(model_.containers().size(), 2u);
    EXPECT_FALSE(model_.usage().empty());

    model_.stop(container(QStringLiteral("t1")));
    settle();
    model_.startContainer(container(QStringLiteral("ecstatic_lewin")));
    settle();
    ContainerConfirmation remove;
    remove.kind = ContainerConfirmation::Kind::deleteContainer;
    // The recorded `ps` answer does not change after the stop, so `t1` is listed as before and its
    // removal is forced, while `ecstatic_lewin` is removed without `-f`.
    remove.container = container(QStringLiteral("t1"));
    model_.confirm(remove);
    settle();
    remove.container = container(QStringLiteral("ecstatic_lewin"));
    model_.confirm(remove);
    settle();
    ContainerConfirmation prune;
    prune.kind = ContainerConfirmation::Kind::pruneContainers;
    model_.confirm(prune);
    settle();
    model_.requestDeleteImage(QStringLiteral("localhost/bb:1"));
    ASSERT_TRUE(model_.confirmation());
    model_.confirm(*model_.confirmation());
    settle();
    model_.setPullReference(QStringLiteral("alpine:3"));
    model_.pullImage();
    settle();

    ContainerRunDraft draft;
    draft.image = QStringLiteral("alpine:3");
    draft.name = QStringLiteral("web");
    draft.ports = QStringLiteral("8080:80");
    // The value holds a space and there are two variables, which shows that each line is one
    // variable and that values are written to the file without quoting.
    draft.environment = QStringLiteral("TOKEN=s3cret value\nMODE=test");
    draft.removeWhenStopped = true;
    draft.command = QStringLiteral("sh -c 'echo hi'");
    model_.submitRun(draft);
    settle();
    model_.openLogs(QStringLiteral("t1"));
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.logs()->running(); }));
    model_.closeLogs();

    const QString envFile = read("env-path");
    ASSERT_FALSE(envFile.isEmpty());
    // Seven calls come before the run (stop, start, two removals, prune, image removal and pull),
    // so it has index 7. The size check turns a missing call into a failed comparison instead of
    // an access past the end.
    const QStringList run = calls().size() > 7 ? calls()[7] : QStringList();
    // The path differs from run to run, so it is taken from the recorded arguments and checked
    // only by its ending. Without `--cidfile`, indexOf() gives -1 and the value becomes argument
    // 0, `run`, which fails that check.
    const QString idFile = run.value(run.indexOf(QStringLiteral("--cidfile")) + 1);
    EXPECT_TRUE(idFile.endsWith(QStringLiteral("/container-id"))) << idFile.toStdString();
    const std::vector<QStringList> expected{
        {"stop", "--", "t1"},
        {"start", "--", "ecstatic_lewin"},
        {"rm", "-f", "--", "t1"},
        {"rm", "--", "ecstatic_lewin"},
        {"container", "prune", "-f"},
        {"rmi", "--", "localhost/bb:1"},
        {"pull", "--", "alpine:3"},
        {"run", "--detach", "--name", "web", "--publish", "8080:80", "--rm", "--env-file", envFile, "--cidfile",
         idFile, "--", "alpine:3", "sh", "-c", "echo hi"},
        {"logs", "--follow", "--tail", "500", "--", "t1"},
    };
    EXPECT_EQ(calls(), expected);
    // Mode and content were recorded by the script during the run, because the file is gone
    // afterwards. The values themselves do not appear among the arguments, only the path of the
    // file.
    EXPECT_EQ(read("env-mode"), QStringLiteral("600"));
    EXPECT_EQ(read("env-content"), QStringLiteral("TOKEN=s3cret value\nMODE=test"));
    EXPECT_FALSE(QFile::exists(envFile)) << "the environment file outlived the run";
}

}  // namespace
}  // namespace brimvale
