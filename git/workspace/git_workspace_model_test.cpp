/*
 * Exercises GitWorkspaceModel against two backends: a real GitRepositoryService over sandbox
 * repositories, and a scripted peer that stores requests and stays silent until the test replies.
 * A remote test starts a task without blocking, picks requests up by their position in the sent
 * list, answers them in a chosen order and waits for the model's state to settle. Because requests
 * are addressed by position, one request more or fewer from the model shifts the numbering. The
 * last test leaves the workspace model out and drives a GitAuthenticationModel directly.
 */
#include "git/workspace/git_workspace_model.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/workspace/git_authentication_model.h"
#include "git/workspace/git_workspace_remote.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

// A remote computer whose Git service the test plays by hand: every request the model sends is
// kept, and the test answers with receive().
class ScriptedGitPeer : public GitWorkspaceRemote {
public:
    ScriptedGitPeer() {
        // Requests are recorded and nothing else happens, so a model task that sent one stays
        // suspended until the test calls answer().
        client.attach([this](const GitWire& wire) { sent.push_back(wire); });
    }

    bool connected() const override { return isConnected; }
    bool supportsGit() const override { return git_; }
    bool supportsGitClone() const override { return git_; }
    bool supportsGitFiles() const override { return git_; }
    bool supportsGitReviewedDelete() const override { return git_; }
    bool supportsGitDiscard() const override { return git_; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client; }

    // The flag changes before the signal, so a slot that runs inside the emit and asks connected()
    // already gets false.
    void disconnect() {
        isConnected = false;
        Q_EMIT availabilityChanged();
    }
    // Waits for the request number `index` (counting from 0) and answers it.
    GitWire awaitRequest(std::size_t index) {
        // A non-fatal check, because gtest's ASSERT macros need a function returning void. After a
        // timeout the empty wire below is returned instead of reading past the end of `sent`.
        EXPECT_TRUE(waitUntil([&] { return sent.size() > index; })) << "request " << index << " never came";
        return sent.size() > index ? sent[index] : GitWire{};
    }
    // The reply is built from the request it answers, not from the latest one, which lets a test
    // answer out of order, as the diff test does with its second diff before its first.
    void answer(const GitWire& request, const std::function<void(GitWire&)>& fill) {
        GitWire reply = GitWire::resultFor(request);
        fill(reply);
        client.receive(reply);
    }

    bool isConnected = true;
    bool git_ = true;
    GitRemoteClient client;
    std::vector<GitWire> sent;
};

// The id fills the first two fields and ends the path, so repo("a") lies at /remote/a. That folder
// need not exist, since only the scripted peer hears of it.
GitRepository repo(const char* id) {
    return GitRepository{QLatin1String(id), QLatin1String(id), QStringLiteral("/remote/") + QLatin1String(id)};
}

// The working tree's identity follows the branch: "main" gives refs/heads/main. Without `changes`
// the snapshot describes a clean tree.
GitSnapshot snapshotOn(const char* branch, std::vector<GitChange> changes = {}) {
    GitSnapshot snapshot;
    snapshot.branch = QLatin1String(branch);
    snapshot.worktreeHead = QStringLiteral("refs/heads/") + QLatin1String(branch);
    snapshot.changes = std::move(changes);
    return snapshot;
}

// A fresh sandbox, service and peer for each test. The models are locals of the test bodies, so
// they are destroyed before the service and the peer they refer to.
class GitWorkspaceModelTest : public ::testing::Test {
protected:
    GitWorkspaceModelTest() {
        GitRepositoryService::Options options;
        // The repository list is kept under the sandbox, apart from the one the user's own app
        // would use.
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
    }

    // Starts `task` and lets it run until it waits for the peer.
    void start(QCoro::Task<> task) { launch(std::move(task), [](std::exception_ptr) {}); }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    ScriptedGitPeer peer;
};

// The repository is registered with the service before the model exists, so the first load has one
// entry to find. The peer is passed in but unused, since the model starts on this computer.
TEST_F(GitWorkspaceModelTest, ThisComputersRepositoryIsListedRefreshedAndPreviewed) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitWire add = GitWire::make(QStringLiteral("add"));
    add.path = work;
    ASSERT_FALSE(runSync(service->request(add)).error);
    GitWorkspaceModel model(&peer, *service, false, QStringLiteral("desk"));
    EXPECT_EQ(model.scopeTitle(), QStringLiteral("This computer \u00b7 desk"));
    EXPECT_EQ(model.diff(), GitWorkspaceModel::kSelectFile);

    // The load also selects the repository and refreshes it before the task ends, which is why the
    // snapshot can be read straight after.
    runSync(model.loadRepositories());
    ASSERT_EQ(model.repositories().size(), 1u);
    ASSERT_TRUE(model.repository());
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(model.snapshot()->branch, QStringLiteral("main"));
    // With no file selected, the placeholder depends on the snapshot: a clean tree says so, and
    // one changed file brings back the request to select a file.
    EXPECT_EQ(model.diff(), GitWorkspaceModel::kWorkingTreeClean);
    EXPECT_FALSE(model.busy());

    GitSandbox::writeFile(work + QStringLiteral("/README"), "hello\nchanged\n");
    runSync(model.refresh());
    ASSERT_EQ(model.snapshot()->changes.size(), 1u);
    EXPECT_EQ(model.diff(), GitWorkspaceModel::kSelectFile);
    // False asks for the unstaged side, where the edit is, as README was written but not added.
    runSync(model.select(QStringLiteral("README"), false));
    EXPECT_EQ(model.selectedPath(), QStringLiteral("README"));
    EXPECT_TRUE(model.diff().contains(QStringLiteral("+changed"))) << model.diff().toStdString();

    // The change staged: the shown working-tree side is gone, so the preview resets.
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("README")});
    // README is still listed as a change here, but on the staged side. Keeping the preview takes
    // the path and the side together.
    runSync(model.refresh());
    EXPECT_FALSE(model.selectedPath());
    EXPECT_EQ(model.diff(), GitWorkspaceModel::kSelectFile);

    // Another branch checked out outside: the working tree changed identity.
    bool treeChanged = false;
    // Connected only now, so a signal from the first load cannot set the flag.
    QObject::connect(&model, &GitWorkspaceModel::worktreeChanged, [&] { treeChanged = true; });
    // The new branch starts at the same commit, so it is the branch and not the commit that gives
    // the tree a new identity.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("other")});
    runSync(model.refresh());
    EXPECT_TRUE(treeChanged);
    EXPECT_EQ(model.snapshot()->branch, QStringLiteral("other"));
}

// The requests are numbered: list 0, status of a 1, status of b 2, and two more statuses of a, 3
// and 4.
TEST_F(GitWorkspaceModelTest, StaleStatusRepliesAreDroppedAndTheLoopRunsAgain) {
    GitWorkspaceModel model(&peer, *service);
    // Started rather than run to its end: the task waits for a reply that this same thread gives
    // further down, so runSync() here would never return.
    start(model.setRemote(true));
    EXPECT_EQ(model.scopeTitle(), QStringLiteral("Remote computer \u00b7 Studio"));
    const GitWire list = peer.awaitRequest(0);
    EXPECT_EQ(list.op, QStringLiteral("list"));
    peer.answer(list, [](GitWire& reply) { reply.repositories = std::vector<GitRepository>{repo("a"), repo("b")}; });
    const GitWire statusA = peer.awaitRequest(1);
    EXPECT_EQ(statusA.op, QStringLiteral("status"));
    EXPECT_EQ(statusA.repositoryID, QStringLiteral("a"));

    model.setMessage(QStringLiteral("draft for a"));
    // The draft of a is put away and b has none, so the message is empty. No second status goes
    // out yet, because the refresh loop is still waiting for a's.
    start(model.select(repo("b")));
    EXPECT_EQ(model.message(), QString());
    // Three more asks while the loop waits make one more pass.
    start(model.refresh());
    start(model.refresh());
    start(model.refresh());
    peer.answer(statusA, [](GitWire& reply) { reply.snapshot = snapshotOn("from-a"); });
    const GitWire statusB = peer.awaitRequest(2);
    EXPECT_EQ(statusB.repositoryID, QStringLiteral("b"));
    // The request for b is sent after the loop has dealt with a's reply, so an empty snapshot at
    // this point means the reply was dropped, not that it is still on its way.
    EXPECT_FALSE(model.snapshot()) << "a's reply was not applied to b";
    peer.answer(statusB, [](GitWire& reply) { reply.snapshot = snapshotOn("from-b"); });
    ASSERT_TRUE(waitUntil([&] { return model.snapshot().has_value(); }));
    EXPECT_EQ(model.snapshot()->branch, QStringLiteral("from-b"));
    // The selection of b and the three refreshes were four asks during one wait. They became one
    // pass, so the count is 2 and not 5, with three requests sent: the list and two statuses.
    EXPECT_TRUE(waitUntil([&] { return peer.sent.size() == 3u && model.refreshPasses() == 2; }));

    start(model.select(repo("a")));
    EXPECT_EQ(model.message(), QStringLiteral("draft for a")) << "the draft came back with its repository";
    peer.answer(peer.awaitRequest(3), [](GitWire& reply) { reply.error = QStringLiteral("Refresh failed.\nline two"); });
    ASSERT_TRUE(waitUntil([&] { return model.error().has_value(); }));
    EXPECT_EQ(model.error(), QStringLiteral("Refresh failed.\nline two"));
    start(model.refresh());
    peer.answer(peer.awaitRequest(4), [](GitWire& reply) { reply.snapshot = snapshotOn("from-a"); });
    EXPECT_TRUE(waitUntil([&] { return !model.error().has_value(); })) << "a later refresh clears its own error";
}

TEST_F(GitWorkspaceModelTest, ADiffShowsOnlyTheLastSelectionAndAnEmptyOneSaysWhy) {
    GitWorkspaceModel model(&peer, *service);
    start(model.setRemote(true));
    peer.answer(peer.awaitRequest(0), [](GitWire& reply) { reply.repositories = std::vector<GitRepository>{repo("a")}; });
    // Blank and then M, as in Git's short status: nothing staged, modified in the working tree.
    // Both files therefore have the unstaged side selected below.
    const std::vector<GitChange> changes{GitChange{QStringLiteral("one"), std::nullopt, QStringLiteral(" "), QStringLiteral("M")},
                                         GitChange{QStringLiteral("two"), std::nullopt, QStringLiteral(" "), QStringLiteral("M")}};
    peer.answer(peer.awaitRequest(1), [&](GitWire& reply) { reply.snapshot = snapshotOn("main", changes); });
    ASSERT_TRUE(waitUntil([&] { return model.snapshot().has_value(); }));

    start(model.select(QStringLiteral("one"), false));
    EXPECT_EQ(model.diff(), GitWorkspaceModel::kLoadingChanges);
    start(model.select(QStringLiteral("two"), false));
    // Each selection also asks for a refresh; answer the diffs and statuses in the order sent.
    std::vector<GitWire> diffs;
    // Numbers 0 and 1 were the list and the first status.
    std::size_t next = 2;
    // How the statuses fall between the diffs depends on how refreshes are merged, so the loop
    // sorts by op instead of by number. The statuses repeat the same changes, as a snapshot
    // without the selected file would reset the preview.
    while (diffs.size() < 2) {
        const GitWire request = peer.awaitRequest(next++);
        if (request.op == QLatin1String("diff")) {
            diffs.push_back(request);
        } else {
            peer.answer(request, [&](GitWire& reply) { reply.snapshot = snapshotOn("main", changes); });
        }
    }
    // The newer selection is answered first and with an empty text, then the older one with a real
    // text. If the late reply were applied, the diff would read "+one".
    peer.answer(diffs[1], [](GitWire& reply) { reply.text = QString(); });
    peer.answer(diffs[0], [](GitWire& reply) { reply.text = QStringLiteral("+one"); });
    EXPECT_TRUE(waitUntil([&] { return model.diff() == GitWorkspaceModel::kNoTextDiff; }));
    EXPECT_EQ(model.selectedPath(), QStringLiteral("two"));
}

TEST_F(GitWorkspaceModelTest, ALostRemoteSwitchesToThisComputerAndKeepsTheDraft) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitWire add = GitWire::make(QStringLiteral("add"));
    add.path = work;
    ASSERT_FALSE(runSync(service->request(add)).error);
    GitWorkspaceModel model(&peer, *service);
    start(model.setRemote(true));
    peer.answer(peer.awaitRequest(0), [](GitWire& reply) { reply.repositories = std::vector<GitRepository>{repo("a")}; });
    peer.answer(peer.awaitRequest(1), [](GitWire& reply) { reply.snapshot = snapshotOn("main"); });
    ASSERT_TRUE(waitUntil([&] { return model.snapshot().has_value(); }));
    model.setMessage(QStringLiteral("remote draft"));

    // Each reset is kept in order, since the test judges the first one, raised for the lost
    // connection, and leaves later ones open.
    std::vector<bool> editorResets;
    QObject::connect(&model, &GitWorkspaceModel::fileEditorResetRequested,
                     [&](bool disconnected) { editorResets.push_back(disconnected); });
    peer.disconnect();
    // A send on a lost connection has to fail by itself; if it waited for a reply, runSync() would
    // not return.
    EXPECT_THROW(runSync(model.send(GitWire::make(QStringLiteral("list")))), Error);
    // The test never asks for this switch: the model makes it after the availability signal. Both
    // conditions are awaited because leaving the remote does not yet mean that the local list is
    // loaded.
    ASSERT_TRUE(waitUntil([&] { return !model.remote() && model.repository().has_value(); }));
    ASSERT_FALSE(editorResets.empty());
    EXPECT_TRUE(editorResets.front()) << "the editor keeps its draft as left on a disconnected computer";
    EXPECT_EQ(model.repository()->path, QDir(work).canonicalPath());
    EXPECT_TRUE(waitUntil([&] { return model.snapshot().has_value() && !model.busy(); }));

    // Back on the remote computer, its repository's message is there again.
    peer.isConnected = true;
    // The peer came back without a signal, so it is this call that returns to the remote computer.
    start(model.setRemote(true));
    // Number 2, because the list and one status went out before the connection was lost and the
    // failed send was not recorded by the peer.
    peer.answer(peer.awaitRequest(2), [](GitWire& reply) { reply.repositories = std::vector<GitRepository>{repo("a")}; });
    ASSERT_TRUE(waitUntil([&] { return model.repository().has_value() && model.remote(); }));
    EXPECT_EQ(model.message(), QStringLiteral("remote draft"));
}

TEST_F(GitWorkspaceModelTest, ACredentialPromptWaitsForItsAnswerOrItsCancellation) {
    GitAuthenticationModel prompts;
    GitWire first = GitWire::make(QLatin1String(git_wire::kAuthPrompt));
    first.promptID = QStringLiteral("p1");
    // The outer optional says whether ask() has returned, the inner one holds the answer or
    // nothing when there was none.
    std::optional<std::optional<QString>> answered;
    // The lambda takes its data as parameters and captures nothing: the lambda object is gone
    // after this statement, while its coroutine is still suspended and would read captures from
    // it.
    start([](GitAuthenticationModel& model, GitWire prompt, std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
        out = co_await model.ask(std::move(prompt));
    }(prompts, first, answered));
    EXPECT_TRUE(prompts.pending());
    EXPECT_EQ(runSync(prompts.ask(first)), std::nullopt) << "a second prompt is refused while one is shown";
    // An answer that names another prompt is ignored, so a late reply cannot close the prompt now
    // shown.
    prompts.finish(QStringLiteral("ignored"), QStringLiteral("other"));
    EXPECT_TRUE(prompts.pending());
    prompts.finish(QStringLiteral("s3cret"), QStringLiteral("p1"));
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_EQ(*answered, QStringLiteral("s3cret"));
    EXPECT_FALSE(prompts.pending());

    CancellationSource cancel;
    std::optional<std::optional<QString>> withdrawn;
    start([](GitAuthenticationModel& model, GitWire prompt, CancellationToken token,
             std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
        out = co_await model.ask(std::move(prompt), token);
    }(prompts, first, cancel.token(), withdrawn));
    EXPECT_TRUE(prompts.pending());
    // Cancelling ends the wait with no answer, which is the outer value set and the inner one
    // empty, and frees the model for another prompt.
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return withdrawn.has_value(); }));
    EXPECT_EQ(*withdrawn, std::nullopt);
    EXPECT_FALSE(prompts.pending());
}

}  // namespace
}  // namespace brimvale
