/*
 * Drives GitRepositoryService from request to reply on real repositories in a sandbox, then checks
 * the reply, the list file and what git itself reports afterwards. The fixture gives each test its
 * own service, whose list file and git environment belong to the sandbox, with helpers that build
 * a request, wait for it and unpack the reply. Tests prepare or disturb a repository directly
 * through sandbox.git, behind the service's back. A request sent with a scope stands for one from
 * a connected computer, and one without a scope for the local user's.
 */
#include "git/service/git_repository_service.h"

#include "core/error.h"
#include "core/path_bytes.h"
#include "core/run_sync.h"
#include "git/testing/git_test_repositories.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace brimvale {
namespace {

using git_testing::GitSandbox;

class GitServiceTest : public ::testing::Test {
protected:
    GitServiceTest() {
        GitRepositoryService::Options options;
        // No list file is written here, so a test starts from the state in which none exists.
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
    }

    GitWire call(GitWire request, GitRequestScopePtr scope = {}, GitAuthenticate authenticate = {}) {
        // Waits for the whole task, including its last hop back to the main thread, so tests can
        // read as plain sequences of steps.
        return runSync(service->request(std::move(request), std::move(scope), std::move(authenticate)));
    }

    // Leaves repositoryID absent, not empty, when no id is given, as for "list" and "add".
    GitWire op(const char* name, const QString& repositoryID = {}) {
        GitWire request = GitWire::make(QLatin1String(name));
        if (!repositoryID.isEmpty()) {
            request.repositoryID = repositoryID;
        }
        return request;
    }

    // Adds `folder` and returns the new entry's id.
    QString add(const QString& folder) {
        GitWire request = op("add");
        request.path = folder;
        const GitWire reply = call(request);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one. On failure the caller goes on with an empty id.
        EXPECT_FALSE(reply.error) << reply.error->toStdString();
        return reply.repositoryID.value_or(QString());
    }

    GitSnapshot status(const QString& id) {
        const GitWire reply = call(op("status", id));
        EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
        // After a failed request the test goes on with an empty snapshot; the failure has been
        // recorded above.
        return reply.snapshot.value_or(GitSnapshot{});
    }

    QString registry() const { return sandbox.root() + QStringLiteral("/data/git-repositories.json"); }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
};

// The result points into the snapshot that was passed in and is valid only as long as that lives
// and its changes stay as they are. Null means that the path is not listed.
const GitChange* findChange(const GitSnapshot& snapshot, const QString& path) {
    const auto found = std::find_if(snapshot.changes.begin(), snapshot.changes.end(),
                                    [&](const GitChange& c) { return c.path == path; });
    return found == snapshot.changes.end() ? nullptr : &*found;
}

TEST_F(GitServiceTest, TheListStartsEmptyAndAddingFromASubfolderListsTheTopLevelOnce) {
    const GitWire empty = call(op("list"));
    ASSERT_TRUE(empty.repositories);
    EXPECT_TRUE(empty.repositories->empty());
    // Reading an absent list gives an empty one and does not create the file.
    EXPECT_FALSE(QFile::exists(registry()));

    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    QDir().mkpath(work + QStringLiteral("/sub/dir"));
    // The folder given is two levels below the top of the repository; the entry must be for the
    // top.
    const QString id = add(work + QStringLiteral("/sub/dir"));
    const QByteArray written = GitSandbox::readFile(registry());
    // The file is a JSON array, and the id is the first key of an entry.
    EXPECT_TRUE(written.startsWith("[{\"id\":")) << written.constData();

    const GitWire again = call([&] {
        GitWire request = op("add");
        request.path = work;
        return request;
    }());
    // Both folders lead to the same top level, so the second "add" finds the first entry and
    // returns its id instead of making another.
    EXPECT_EQ(again.repositoryID, id);
    ASSERT_EQ(again.repositories->size(), 1u);
    // The list keeps the resolved path, which can differ from the one given when a folder on the
    // way is a link.
    EXPECT_EQ(again.repositories->front().path, QDir(work).canonicalPath());
    EXPECT_EQ(again.repositories->front().name, QStringLiteral("work"));

    const GitWire removed = call(op("remove", id));
    EXPECT_TRUE(removed.repositories->empty());
}

TEST_F(GitServiceTest, RequestsAreRefusedBeforeGitRunsWithTheirOwnSentences) {
    const QString id = add(sandbox.cloneWithOrigin(QStringLiteral("work")));
    GitWire longID = op("list");
    // Ids of 65 and 64 characters stand on either side of the limit: the first is refused, the
    // second answered normally.
    longID.requestID = QString(65, QLatin1Char('A'));
    GitWire exactID = op("list");
    exactID.requestID = QString(64, QLatin1Char('A'));
    GitWire dashBranch = op("create", id);
    // A name with a leading dash would look like an option on git's command line.
    dashBranch.branch = QStringLiteral("-f");
    GitWire badCommit = op("commit", id);
    // Only white space, so there is no message although the text is not empty.
    badCommit.text = QStringLiteral(" \n ");
    GitWire tooManyFiles = op("stage", id);
    tooManyFiles.files = std::vector<QString>(501, QStringLiteral("README"));
    GitWire unknownFile = op("stage", id);
    // README exists and is tracked but has no changes, so it is not in the status and cannot be
    // staged.
    unknownFile.files = std::vector<QString>{QStringLiteral("README")};
    GitWire noAddPath = op("add");

    // Pairs a request with its expected error, nullopt meaning success. The unknown operation
    // appears twice to fix the order of the checks: with an unknown repository the missing entry
    // is reported, and only with a known one the operation itself.
    const std::vector<std::pair<GitWire, std::optional<QString>>> cases = {
        {longID, QStringLiteral("Invalid request.")},
        {exactID, std::nullopt},
        {op("status", QStringLiteral("missing")),
         QStringLiteral("This repository is no longer in the list. Add its folder again.")},
        {op("frobnicate", QStringLiteral("missing")),
         QStringLiteral("This repository is no longer in the list. Add its folder again.")},
        {op("frobnicate", id),
         QStringLiteral("Unsupported Git operation. Update Brimvale on both computers.")},
        {dashBranch, QStringLiteral("Invalid branch name.")},
        {badCommit, QStringLiteral("Enter a commit message (up to 16 KB).")},
        {tooManyFiles, QStringLiteral("The file status changed. Refresh and try again.")},
        {unknownFile, QStringLiteral("The file status changed. Refresh and try again.")},
        {noAddPath, QStringLiteral("Choose a repository folder.")},
        {op("diff", id), QStringLiteral("The file status changed. Refresh the repository.")},
    };
    for (const auto& [request, error] : cases) {
        const GitWire reply = call(request);
        EXPECT_EQ(reply.op, QStringLiteral("result"));
        EXPECT_EQ(reply.requestID, request.requestID);
        EXPECT_EQ(reply.error, error) << request.op.toStdString();
        if (error) {
            // Comparing the encoded forms also catches a stray field, which a look at the error
            // alone would miss.
            EXPECT_EQ(encodeGitWire(reply), encodeGitWire(GitWire::failureFor(request.requestID, *error)))
                << "only op, id and error";
        }
    }
    // Asks git directly whether a branch "-f" came into being. for-each-ref prints nothing when no
    // ref matches.
    EXPECT_TRUE(sandbox
                    .git(sandbox.root() + QStringLiteral("/work"),
                         {QStringLiteral("for-each-ref"), QStringLiteral("refs/heads/-f")})
                    .isEmpty());
}

TEST_F(GitServiceTest, ADamagedListFailsEveryRequestAndIsNeverRewritten) {
    // Valid JSON of the right outline, but with a number where the id should be text.
    GitSandbox::writeFile(registry(), "[{\"id\":1}]");
    for (const char* name : {"list", "add", "remove", "status"}) {
        GitWire request = op(name, QStringLiteral("x"));
        // Path and id are set for all four operations, so that none is refused for a missing field
        // before the list is read.
        request.path = sandbox.root();
        const GitWire reply = call(request);
        ASSERT_TRUE(reply.error) << name;
        EXPECT_TRUE(reply.error->contains(QStringLiteral("id"))) << reply.error->toStdString();
    }
    // "add" and "remove" normally write the list. Here the bytes must stay as they were, so that
    // the damaged file can still be repaired by hand.
    EXPECT_EQ(GitSandbox::readFile(registry()), "[{\"id\":1}]");
    // This call has no reply to put an error in, so the same damage comes out as an exception.
    EXPECT_THROW(runSync(service->repositories()), Error);
}

TEST_F(GitServiceTest, StagingCommittingAndPublishingFollowGit) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // Git reads *, [x] and ? as wildcards in a path argument; here they are plain characters of a
    // single file name.
    const QString globName = QStringLiteral("star*[x]?.txt");
    GitSandbox::writeFile(work + QLatin1Char('/') + globName, "literal\n");
    GitSandbox::writeFile(work + QStringLiteral("/starA.txt"), "not matched by the pattern\n");
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");

    GitSnapshot snapshot = status(id);
    EXPECT_EQ(snapshot.branch, QStringLiteral("main"));
    EXPECT_EQ(snapshot.worktreeHead, QStringLiteral("refs/heads/main"));
    // The two new files and the edited README: untracked files count as unstaged too.
    EXPECT_EQ(snapshot.unstagedCount, 3);
    EXPECT_EQ(snapshot.sync->status, QStringLiteral("ready"));
    EXPECT_EQ(snapshot.sync->upstream, QStringLiteral("origin/main"));

    GitWire stage = op("stage", id);
    stage.files = std::vector<QString>{globName, QStringLiteral("README")};
    // value() throws when the reply holds no snapshot, so a failed request ends the test here
    // instead of letting it go on with old data.
    snapshot = call(stage).snapshot.value();
    EXPECT_EQ(findChange(snapshot, globName)->index, QStringLiteral("A"));
    EXPECT_EQ(findChange(snapshot, QStringLiteral("starA.txt"))->index, QStringLiteral("?"))
        << "staged literally";

    GitWire unstage = op("unstage", id);
    unstage.files = std::vector<QString>{QStringLiteral("README")};
    snapshot = call(unstage).snapshot.value();
    // The README is still listed, now with a blank index column: unstaging resets the index and
    // leaves the edit in the working tree.
    EXPECT_EQ(findChange(snapshot, QStringLiteral("README"))->index, QStringLiteral(" "));

    GitWire diff = op("diff", id);
    diff.path = QStringLiteral("README");
    // Without "staged" the comparison is between working tree and index, where the edit now lies.
    EXPECT_TRUE(call(diff).text->contains(QStringLiteral("+changed")));
    diff.staged = true;
    // The text is there but empty, which is different from an absent text or an error: nothing is
    // staged for this file.
    EXPECT_EQ(call(diff).text, QString());

    GitWire commit = op("commit", id);
    commit.text = QStringLiteral("\nAdd a file\n\n");
    ASSERT_FALSE(call(commit).error);
    // The format %s prints only the subject, so the blank lines around the message must not have
    // displaced it.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("Add a file"));

    GitWire create = op("create", id);
    create.branch = QStringLiteral("feature");
    snapshot = call(create).snapshot.value();
    EXPECT_EQ(snapshot.branch, QStringLiteral("feature"));
    EXPECT_EQ(snapshot.sync->status, QStringLiteral("noUpstream"));
    // The branch exists only locally: it has no upstream, and origin has no copy of it.
    EXPECT_TRUE(snapshot.needsPublish());

    snapshot = call(op("push", id)).snapshot.value();
    EXPECT_EQ(snapshot.sync->status, QStringLiteral("ready")) << "a first push publishes";
    // Confirms in git's own configuration that the push also set the upstream. Sending the commits
    // alone would not make this name resolve.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("--abbrev-ref"),
                                 QStringLiteral("feature@{upstream}")}),
              QStringLiteral("origin/feature"));

    GitWire switchBack = op("switch", id);
    switchBack.branch = QStringLiteral("main");
    EXPECT_EQ(call(switchBack).snapshot->branch, QStringLiteral("main"));
    GitWire again = switchBack;
    // Takes a new id from a throwaway request, so that the two switches do not share one.
    again.requestID = GitWire::make(QStringLiteral("x")).requestID;
    // The branch asked for is already checked out, which is refused and not treated as a success
    // without effect.
    EXPECT_EQ(call(again).error, QStringLiteral("This operation is unavailable for the current branch."));
}

TEST_F(GitServiceTest, ADivergedPullFailsWithoutAMergeAndFetchPrunes) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    // A second clone of the same origin plays the other person, whose pushes the first clone
    // learns of only by fetching.
    const QString other = sandbox.cloneWithOrigin(QStringLiteral("other"));
    const QString id = add(work);
    GitSandbox::writeFile(other + QStringLiteral("/theirs"), "x\n");
    sandbox.git(other, {QStringLiteral("add"), QStringLiteral("theirs")});
    sandbox.git(other, {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("Theirs")});
    // Pushes main and, from the same commit, creates a branch "gone" on origin for the checkout
    // further down.
    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("origin"), QStringLiteral("main"),
                        QStringLiteral("main:gone")});
    GitSandbox::writeFile(work + QStringLiteral("/ours"), "y\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("ours")});
    // Now each side has one commit that the other lacks, so main cannot be fast-forwarded.
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("Ours")});
    const QString before = sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});

    const GitWire pulled = call(op("pull", id));
    ASSERT_TRUE(pulled.error);
    // The wording depends on the git in use, so either phrase is accepted.
    EXPECT_TRUE(pulled.error->contains(QStringLiteral("fast-forward")) ||
                pulled.error->contains(QStringLiteral("Not possible")))
        << pulled.error->toStdString();
    // The same commit as before: the failed pull left neither a merge nor a rebase behind.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")}), before);

    GitSnapshot snapshot = call(op("fetch", id)).snapshot.value();
    // One commit ahead is "Ours", one behind is "Theirs".
    EXPECT_EQ(snapshot.sync->ahead, 1);
    EXPECT_EQ(snapshot.sync->behind, 1);
    EXPECT_TRUE(snapshot.sync->fetchedAt.has_value());
    GitWire checkout = op("checkout", id);
    checkout.branch = QStringLiteral("origin/gone");
    snapshot = call(checkout).snapshot.value();
    // Checking out a remote branch gives a local branch of the short name that follows it, not a
    // detached HEAD.
    EXPECT_EQ(snapshot.branch, QStringLiteral("gone"));

    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("origin"), QStringLiteral("--delete"),
                        QStringLiteral("gone")});
    snapshot = call(op("fetch", id)).snapshot.value();
    // The local branch still names origin/gone as its upstream, but pruning has removed that ref.
    // This differs from "noUpstream", where none is configured.
    EXPECT_EQ(snapshot.sync->status, QStringLiteral("missingUpstream"));
    EXPECT_TRUE(std::none_of(snapshot.branches.begin(), snapshot.branches.end(),
                             [](const GitBranch& b) { return b.name == QStringLiteral("origin/gone"); }));

    // A local branch without upstream is not taken for origin's.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("main")});
    // Sets up a clash of names: a local "gone" that follows nothing, and an origin/gone that the
    // push and the fetch below bring back. Taking one for the other could put the user on
    // unrelated commits.
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("--unset-upstream"), QStringLiteral("gone")});
    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("origin"), QStringLiteral("main:gone")});
    call(op("fetch", id));
    GitWire again = op("checkout", id);
    again.branch = QStringLiteral("origin/gone");
    EXPECT_EQ(call(again).error,
              QStringLiteral("A local branch with this name has no upstream. Set its upstream first."));
    GitWire remove = op("delete", id);
    remove.branch = QStringLiteral("gone");
    // "gone" holds "Theirs", which main lacks, and it no longer has an upstream to be compared
    // with, so git will not delete it.
    EXPECT_TRUE(call(remove).error.value_or(QString()).contains(QStringLiteral("not fully merged")))
        << "git's own refusal is the reply";
}

TEST_F(GitServiceTest, SnapshotsCutAt250WithTheNoticeAndCountEveryUnstagedChange) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    for (int i = 0; i < 250; ++i) {
        // The number is padded to three digits, f000 to f249, so that order by name is also order
        // by number.
        GitSandbox::writeFile(work + QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0')), "x");
    }
    GitSnapshot snapshot = status(id);
    // Exactly 250 changes fit, and nothing is cut, so there is no notice yet.
    EXPECT_EQ(snapshot.changes.size(), 250u);
    EXPECT_FALSE(snapshot.notice);
    // Sorts after f249 and is therefore the one entry that falls off the end.
    GitSandbox::writeFile(work + QStringLiteral("/zz-last"), "x");
    snapshot = status(id);
    EXPECT_EQ(snapshot.changes.size(), 250u);
    // Counted before the cut: 251 changes although 250 are listed.
    EXPECT_EQ(snapshot.unstagedCount, 251);
    EXPECT_EQ(
        snapshot.notice,
        QStringLiteral(
            "Showing the first 250 files and branches. Use an external Git tool for larger repositories."));
    GitWire diff = op("diff", id);
    diff.path = QStringLiteral("zz-last");
    // The file exists and has changed, but it lies beyond the cut, and a preview is refused for a
    // path the snapshot does not list.
    EXPECT_EQ(call(diff).error, QStringLiteral("The file status changed. Refresh the repository."));
}

TEST_F(GitServiceTest, UntrackedPreviewsAreCutAndNeverFollowALinkOutOfTheRepository) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // Two sizes on either side of the limit. At 24,000 bytes the mark is added below the text; at
    // 23,999 the text stands alone.
    GitSandbox::writeFile(work + QStringLiteral("/exact"), QByteArray(24'000, 'a'));
    GitSandbox::writeFile(work + QStringLiteral("/short"), QByteArray(23'999, 'a'));
    // The NUL byte is what makes this file binary. The length is given because the literal would
    // otherwise end at that byte.
    GitSandbox::writeFile(work + QStringLiteral("/binary"), QByteArray("a\0b", 3));
    GitSandbox::writeFile(sandbox.root() + QStringLiteral("/secret"), "outside\n");
    // The link itself lies inside the repository and is listed as untracked; only its target is
    // outside. A preview that simply opened the path would show the outside file.
    QFile::link(sandbox.root() + QStringLiteral("/secret"), work + QStringLiteral("/link"));
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("exact"),
         QString(24'000, QLatin1Char('a')) + QStringLiteral("\n\u2026Preview truncated")},
        {QStringLiteral("short"), QString(23'999, QLatin1Char('a'))},
        {QStringLiteral("binary"), QStringLiteral("This is a binary file. A text preview is unavailable.")},
    };
    for (const auto& [path, text] : cases) {
        GitWire diff = op("diff", id);
        diff.path = path;
        EXPECT_EQ(call(diff).text, text) << path.toStdString();
    }
    GitWire link = op("diff", id);
    link.path = QStringLiteral("link");
    EXPECT_EQ(call(link).error, QStringLiteral("Cannot preview a symbolic link outside the repository."));
}

TEST_F(GitServiceTest, HistoryInListAndGraphModes) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // An empty commit is enough to put main one ahead of origin/main, which the graph below relies
    // on.
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
                       QStringLiteral("Local")});

    const GitWire plain = call(op("history", id));
    ASSERT_EQ(plain.commits->size(), 2u);
    // Parents belong to the graph only. Here they are absent, whereas a root commit in the graph
    // has an empty list.
    EXPECT_FALSE(plain.commits->front().parents);
    // Builds a reply that carries only the text, to show that the commits can be read from it
    // alone when the separate list is missing.
    EXPECT_EQ(git_wire::historyCommits(GitWire{.op = {}, .requestID = {}, .text = plain.text}).size(), 2u);

    GitWire graph = op("history", id);
    graph.graph = true;
    graph.allBranches = false;
    const GitWire reply = call(graph);
    EXPECT_EQ(reply.graph, true);
    ASSERT_TRUE(reply.snapshot);
    ASSERT_EQ(reply.commits->size(), 2u);
    const GitCommit& head = reply.commits->at(0);
    EXPECT_EQ(head.isHead, true);
    // "Local" is not on origin/main yet, so a push would send it.
    EXPECT_EQ(head.syncState, QStringLiteral("outgoing"));
    EXPECT_EQ(head.refs, std::vector<QString>{QStringLiteral("main")});
    const GitCommit& first = reply.commits->at(1);
    // This commit is on both sides and so is neither outgoing nor incoming.
    EXPECT_FALSE(first.syncState);
    EXPECT_EQ(first.refs, std::vector<QString>{QStringLiteral("origin/main")}) << "origin/HEAD is left out";
    EXPECT_TRUE(first.parents->empty());

    const QString fresh = sandbox.root() + QStringLiteral("/fresh");
    // A repository without a commit: HEAD names a branch that does not exist yet.
    sandbox.git(sandbox.root(), {QStringLiteral("init"), fresh});
    const QString freshID = add(fresh);
    const GitWire none = call(op("history", freshID));
    // Git's own log fails on a branch without commits; the reply is an empty history and no error.
    EXPECT_TRUE(none.commits->empty());
    EXPECT_EQ(none.text, QString());
    EXPECT_FALSE(none.snapshot);
    EXPECT_EQ(status(freshID).sync->status, QStringLiteral("unborn"));
    // The name comes from the symbolic HEAD, which is set before the branch has its first commit.
    EXPECT_EQ(status(freshID).branch, QStringLiteral("main"));
}

TEST_F(GitServiceTest, AnEndedSessionIsAnsweredWithoutRunningGit) {
    const QString id = add(sandbox.cloneWithOrigin(QStringLiteral("work")));
    auto scope = GitRequestScope::make();
    scope->end();
    // A second end must have no further effect.
    scope->end();
    EXPECT_EQ(call(op("status", id), scope).error,
              QStringLiteral("The remote session ended. Reconnect and refresh."));
    // This lookup takes no scope, so the ended session does not stop it.
    EXPECT_EQ(runSync(service->currentBranch(sandbox.root() + QStringLiteral("/work"))),
              QStringLiteral("main"));
    // The root holds repositories but is none itself, which gives no branch and no exception.
    EXPECT_EQ(runSync(service->currentBranch(sandbox.root())), std::nullopt);
}

TEST_F(GitServiceTest, OnceNoRequestIsInFlightTheServiceMayGoBeforeTheReplyReachesMain) {
    const QString id = add(sandbox.cloneWithOrigin(QStringLiteral("work")));
    // Called from the main thread, so the reply has to come back there at the end.
    QCoro::Task<GitWire> pending = service->request(op("status", id));
    // One pass hands the request to the queue; after that this thread runs no events, so the hop
    // back to main stays posted while the count is watched.
    QCoreApplication::processEvents();
    // If the queue got stuck, the test would fail after a minute instead of hanging.
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    while (service->requestsInFlight() != 0 && !deadline.hasExpired()) {
        QThread::usleep(500);
    }
    ASSERT_EQ(service->requestsInFlight(), 0) << "the queue's part ended without the main thread";
    // The coroutine is still waiting for its hop, with the reply kept in its own frame. If it used
    // the service once more after the count fell to 0, it would now reach a destroyed object.
    service.reset();
    // Runs events again, so the posted hop is delivered and the task can finish.
    const GitWire reply = runSync(std::move(pending));
    EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
    EXPECT_TRUE(reply.snapshot);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST_F(GitServiceTest, APeersRequestRunsNoProgramTheRepositoryConfigures) {
    // The local round comes first as the control: it shows that the three programs do run in this
    // setup. Without it, an empty folder in the peer's round would prove nothing.
    for (const bool peer : {false, true}) {
        const QString name = peer ? QStringLiteral("peer") : QStringLiteral("local");
        const QString work = sandbox.cloneWithOrigin(name);
        const QString marks = sandbox.root() + QStringLiteral("/marks-") + name;
        QDir().mkpath(marks);
        // The path is placed between single quotes in shell scripts, so it must not contain one
        // itself.
        const QByteArray quoted = QFile::encodeName(marks);
        GitSandbox::writeFile(work + QStringLiteral("/.git/hooks/pre-commit"),
                              "#!/bin/sh\ntouch '" + quoted + "/hook'\n");
        // Git passes over a hook that is not executable, and the local round would then find no
        // mark.
        QFile::setPermissions(work + QStringLiteral("/.git/hooks/pre-commit"),
                              QFile::ReadOwner | QFile::ExeOwner);
        // Leaves its mark and fails; git then looks for changed files itself, so the status is
        // still complete.
        GitSandbox::writeFile(marks + QStringLiteral("/fsmonitor"),
                              "#!/bin/sh\ntouch '" + quoted + "/fsmonitor-ran'\nexit 1\n");
        QFile::setPermissions(marks + QStringLiteral("/fsmonitor"), QFile::ReadOwner | QFile::ExeOwner);
        sandbox.git(work, {QStringLiteral("config"), QStringLiteral("core.fsmonitor"),
                           marks + QStringLiteral("/fsmonitor")});
        // A clean filter must write the content back out. Without "cat" the staged file would be
        // empty.
        sandbox.git(work, {QStringLiteral("config"), QStringLiteral("filter.mark.clean"),
                           QStringLiteral("touch '") + marks + QStringLiteral("/filter'; cat")});
        // With "required" git treats a missing or failing filter as an error. For a peer it is
        // therefore not enough to take the command away: staging must still succeed.
        sandbox.git(
            work, {QStringLiteral("config"), QStringLiteral("filter.mark.required"), QStringLiteral("true")});
        // Binds the filter to *.txt, so staging a.txt below sets it off.
        GitSandbox::writeFile(work + QStringLiteral("/.gitattributes"), "*.txt filter=mark\n");
        GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "text\n");
        const QString id = add(work);

        // The scope is the only difference between the two rounds' requests.
        const GitRequestScopePtr scope = peer ? GitRequestScope::make() : nullptr;
        ASSERT_FALSE(call(op("status", id), scope).error);
        GitWire stage = op("stage", id);
        stage.files = std::vector<QString>{QStringLiteral("a.txt"), QStringLiteral(".gitattributes")};
        const GitWire staged = call(stage, scope);
        ASSERT_FALSE(staged.error) << staged.error->toStdString();
        GitWire commit = op("commit", id);
        commit.text = QStringLiteral("Marked");
        ASSERT_FALSE(call(commit, scope).error);

        // The names are listed one by one because the fsmonitor script lies in the same folder and
        // is not a mark. Sorting by name makes the comparison below independent of the file
        // system.
        const QStringList left = QDir(marks).entryList(
            {QStringLiteral("hook"), QStringLiteral("filter"), QStringLiteral("fsmonitor-ran")}, QDir::Files,
            QDir::Name);
        if (peer) {
            EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        } else {
            EXPECT_EQ(left, (QStringList{QStringLiteral("filter"), QStringLiteral("fsmonitor-ran"),
                                         QStringLiteral("hook")}));
        }
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// A commit object with a signature header: enough for git to call the verifying program.
QString writeSignedCommit(const GitSandbox& sandbox, const QString& work) {
    // The new commit reuses the tree of HEAD, so moving the branch to it leaves index and working
    // tree without changes.
    const QString tree = sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD^{tree}")});
    const QString parent = sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
    // The signature sits in a header whose further lines begin with a space; an empty line ends
    // the headers, and "Signed" is the message.
    const QByteArray object =
        "tree " + tree.toUtf8() + "\nparent " + parent.toUtf8() +
        "\nauthor A <a@example.invalid> 1700000000 +0000\n"
        "committer A <a@example.invalid> 1700000000 +0000\n"
        "gpgsig -----BEGIN PGP SIGNATURE-----\n \n abc\n -----END PGP SIGNATURE-----\n\nSigned\n";
    // Stores the text unchanged as a commit object and prints its id. "git commit" could not write
    // this signature without running a signing program.
    const GitSandbox::Run written =
        sandbox.tryGit(work,
                       {QStringLiteral("hash-object"), QStringLiteral("-t"), QStringLiteral("commit"),
                        QStringLiteral("-w"), QStringLiteral("--stdin")},
                       object);
    const QString commit = QString::fromUtf8(written.out).trimmed();
    sandbox.git(work, {QStringLiteral("update-ref"), QStringLiteral("refs/heads/main"), commit});
    return commit;
}

// Uses a script in place of the signing program that leaves a marker file when it runs. Each case
// goes through once as a local request, which must leave the marker, and once as a peer's, which
// must not.
TEST_F(GitServiceTest, APeersRequestRunsNoSigningOrVerifyingProgram) {
    struct Case {
        const char* name;
        QStringList settings;  // key, value, key, value...
        // True for the history cases: a signature is only verified if the commit shown has one.
        bool signedHead = false;
        std::function<GitWire(const QString& id)> request;
    };
    const auto commit = [&](const QString& id) {
        GitWire request = op("commit", id);
        request.text = QStringLiteral("Signed?");
        return request;
    };
    const auto history = [&](bool graph) {
        // Takes graph by value, since the returned function is called long after the call that
        // made it has ended.
        return [this, graph](const QString& id) {
            GitWire request = op("history", id);
            request.graph = graph;
            return request;
        };
    };
    // The first two cases have a commit signed, in OpenPGP and in SSH format; the other two have
    // the log check signatures, as a list and as a graph.
    const std::vector<Case> cases = {
        {"gpg", {QStringLiteral("commit.gpgSign"), QStringLiteral("true")}, false, commit},
        {"ssh",
         {QStringLiteral("commit.gpgSign"), QStringLiteral("true"), QStringLiteral("gpg.format"),
          QStringLiteral("ssh"), QStringLiteral("user.signingKey"), QStringLiteral("key::ssh-ed25519 AAAA")},
         false,
         commit},
        {"log", {QStringLiteral("log.showSignature"), QStringLiteral("true")}, true, history(false)},
        {"graph", {QStringLiteral("log.showSignature"), QStringLiteral("true")}, true, history(true)},
    };
    for (const Case& c : cases) {
        for (const bool peer : {false, true}) {
            const QString name =
                QLatin1String(c.name) + (peer ? QStringLiteral("-peer") : QStringLiteral("-local"));
            SCOPED_TRACE(name.toStdString());
            const QString work = sandbox.cloneWithOrigin(name);
            const QString marker = sandbox.root() + QStringLiteral("/ran-") + name;
            const QString program = sandbox.root() + QStringLiteral("/program-") + name;
            // The program fails on purpose. A local commit then fails as well, so the local round
            // looks only at the marker and not at the reply.
            GitSandbox::writeFile(program, "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\nexit 1\n");
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
            // Which key git reads depends on the signature format. With all of them set to the
            // same script, the marker appears whichever one is used.
            for (const char* key : {"gpg.program", "gpg.openpgp.program", "gpg.ssh.program"}) {
                sandbox.git(work, {QStringLiteral("config"), QLatin1String(key), program});
            }
            // Walks the list in steps of two, a key and its value.
            for (qsizetype i = 0; i + 1 < c.settings.size(); i += 2) {
                sandbox.git(work, {QStringLiteral("config"), c.settings[i], c.settings[i + 1]});
            }
            if (c.signedHead) {
                writeSignedCommit(sandbox, work);
            }
            GitSandbox::writeFile(work + QStringLiteral("/staged.txt"), "to commit\n");
            // Gives the commit cases something to record; the history cases are not affected by
            // it.
            sandbox.git(work, {QStringLiteral("add"), QStringLiteral("staged.txt")});
            const QString id = add(work);
            const GitWire reply = call(c.request(id), peer ? GitRequestScope::make() : nullptr);
            if (peer) {
                // Keeping the program from running is only half of it: the peer's commit must go
                // through unsigned, and its history must be shown.
                EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
                EXPECT_FALSE(QFile::exists(marker)) << "the repository's program ran for a peer";
            } else {
                EXPECT_TRUE(QFile::exists(marker)) << "the case reaches the program when the user asks";
            }
        }
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

QStringList localBranchNames(const GitSnapshot& snapshot) {
    QStringList names;
    for (const GitBranch& branch : snapshot.branches) {
        if (!branch.remote) {
            names << branch.name;
        }
    }
    return names;
}

TEST_F(GitServiceTest, LeavingADetachedHeadNeverDropsItsCommitsSilently) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("other")});
    // HEAD now points straight at a commit, so the commits made next belong to no branch.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("--detach"), QStringLiteral("--quiet")});
    // Two commits that only HEAD can reach, which is the number the refusal must give.
    for (const char* message : {"Loose one", "Loose two"}) {
        sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
                           QLatin1String(message)});
    }
    const QString loose = sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});

    GitWire switching = op("switch", id);
    switching.branch = QStringLiteral("other");
    GitWire checkout = op("checkout", id);
    checkout.branch = QStringLiteral("origin/main");
    // Both ways of leaving are tried from the same state, which works because a refusal changes
    // nothing.
    for (const GitWire& request : {switching, checkout}) {
        EXPECT_EQ(call(request).error,
                  QStringLiteral("Switching would leave 2 commits of the detached HEAD on no branch. "
                                 "Use New branch first to keep them on a branch."))
            << request.op.toStdString();
        // HEAD has not moved, so the loose commits are still reachable.
        EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")}), loose);
        EXPECT_EQ(status(id).branch, QStringLiteral("Detached HEAD"));
    }

    GitWire keep = op("create", id);
    keep.branch = QStringLiteral("kept");
    // Creating a branch is allowed while detached. It starts at the last loose commit and so holds
    // both.
    EXPECT_EQ(call(keep).snapshot->branch, QStringLiteral("kept"));
    switching.requestID = GitWire::make(QStringLiteral("x")).requestID;
    // The same switch that was refused before now goes through, because "kept" holds the commits.
    EXPECT_EQ(call(switching).snapshot->branch, QStringLiteral("other"));
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("kept")}), loose);

    // A detached HEAD that a branch still holds is left without a question.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("--detach"), QStringLiteral("--quiet"),
                       QStringLiteral("kept")});
    switching.requestID = GitWire::make(QStringLiteral("x")).requestID;
    EXPECT_EQ(call(switching).snapshot->branch, QStringLiteral("other"));
}

TEST_F(GitServiceTest, ANewBranchStartsWhereHeadIsWhileABranchIsNamedHead) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // Written with update-ref, since "git branch" does not accept HEAD as a name.
    sandbox.git(work,
                {QStringLiteral("update-ref"), QStringLiteral("refs/heads/HEAD"), QStringLiteral("HEAD")});
    // Moves main one commit past the branch named HEAD. While both stood on the same commit, a
    // mix-up between them would go unnoticed.
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
                       QStringLiteral("Past the branch named HEAD")});
    // The full ref name leaves no room for doubt between branch, tag and HEAD.
    const QString onMain =
        sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("refs/heads/main")});
    GitWire fromBranch = op("create", id);
    fromBranch.branch = QStringLiteral("from-main");
    const GitWire created = call(fromBranch);
    ASSERT_FALSE(created.error) << created.error->toStdString();
    EXPECT_EQ(created.snapshot->branch, QStringLiteral("from-main"));
    // A start at the branch named HEAD would give the commit before this one.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("refs/heads/from-main")}),
              onMain);

    // Detached, the advice of the refusal to switch can be followed: New branch keeps the commit.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("--detach"), QStringLiteral("--quiet")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
                       QStringLiteral("Loose")});
    const QString loose =
        sandbox.git(work, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%H")});
    GitWire keep = op("create", id);
    keep.branch = QStringLiteral("kept");
    const GitWire kept = call(keep);
    ASSERT_FALSE(kept.error) << kept.error->toStdString();
    EXPECT_EQ(kept.snapshot->branch, QStringLiteral("kept"));
    // Here too the new branch must hold the loose commit, not the older one of the branch called
    // HEAD.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("refs/heads/kept")}), loose);
}

TEST_F(GitServiceTest, ACommitWithoutANameSaysWhatToSetInOneSentence) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // Replaces the sandbox's settings with some that lack a name and an address. useConfigOnly
    // keeps git from making them up from the account and host name, which would let the commit
    // succeed on some machines.
    GitSandbox::writeFile(sandbox.home() + QStringLiteral("/.gitconfig"),
                          "[init]\n\tdefaultBranch = main\n[user]\n\tuseConfigOnly = true\n");
    GitSandbox::writeFile(work + QStringLiteral("/new.txt"), "x\n");
    GitWire stage = op("stage", id);
    stage.files = std::vector<QString>{QStringLiteral("new.txt")};
    // Staging needs no identity, so only the commit can fail.
    ASSERT_FALSE(call(stage).error);
    GitWire commit = op("commit", id);
    commit.text = QStringLiteral("Without a name");
    const GitWire reply = call(commit);
    ASSERT_TRUE(reply.error);
    // Compares the whole text, so git's own longer advice must not be attached to it.
    EXPECT_EQ(*reply.error,
              QStringLiteral("Git needs your name and email address to commit: set them with “git "
                             "config --global user.name” and “git config --global user.email” in a "
                             "terminal (without --global for this repository alone)."));
}

TEST_F(GitServiceTest, AFolderThatIsNoRepositoryIsRefusedInOurSentenceWithGitsTextBelow) {
    // The space and the characters beyond ASCII check that the path reaches git in one piece.
    const QString plain = sandbox.home() + QStringLiteral("/Plain folder 文件");
    ASSERT_TRUE(QDir().mkpath(plain));
    GitWire request = op("add");
    request.path = plain;
    const GitWire reply = call(request);
    ASSERT_TRUE(reply.error);
    const QStringList lines = reply.error->split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << reply.error->toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("This folder is not a Git repository. Choose a folder that holds one, "
                                       "or run “git init” in it in a terminal."));
    // Only the beginning is compared, as git may add more after it.
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("fatal: not a git repository"))) << lines[1].toStdString();
    EXPECT_TRUE(call(op("list")).repositories.value_or(std::vector<GitRepository>{}).empty());
}

TEST_F(GitServiceTest, ARepositoryWhoseFolderIsGoneSaysSoForEveryRequest) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    ASSERT_TRUE(QDir(work).removeRecursively());
    // Local and network operations alike: the missing folder has to be noticed before the
    // operation's own work begins.
    for (const char* name : {"status", "pull", "push", "fetch", "history"}) {
        EXPECT_EQ(call(op(name, id)).error,
                  QStringLiteral(
                      "This repository’s folder is missing. Remove it from the list, or locate the folder "
                      "if it moved."))
            << name;
    }
    // Removing an entry changes only the list, so it must not depend on the folder. Otherwise the
    // advice above could not be followed.
    EXPECT_FALSE(call(op("remove", id)).error) << "the entry can still go";
}

TEST_F(GitServiceTest, ALockedWorktreeCarriesItsReason) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    const QString other = sandbox.root() + QStringLiteral("/other");
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
                       QStringLiteral("-b"), QStringLiteral("side"), other});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("lock"), QStringLiteral("--reason"),
                       QStringLiteral("on the backup disk"), other});
    const GitSnapshot snapshot = status(id);
    ASSERT_TRUE(snapshot.storage);
    const auto locked = std::find_if(snapshot.storage->worktrees.begin(), snapshot.storage->worktrees.end(),
                                     [](const GitWorktree& worktree) { return worktree.locked; });
    // Stops the test before the iterator is used, should no locked worktree be found.
    ASSERT_NE(locked, snapshot.storage->worktrees.end());
    EXPECT_EQ(locked->lockReason, QStringLiteral("on the backup disk"));
    // And across the wire to a peer.
    EXPECT_EQ(nlohmann::json(*locked).get<GitWorktree>().lockReason, QStringLiteral("on the backup disk"));
}

TEST_F(GitServiceTest, EveryLocalBranchIsListedSwitchedToAndDeletedWhateverItsName) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    for (const char* name : {"-x", "HEAD", "--force"}) {
        // update-ref takes names that "git branch" refuses, which is how such branches can exist
        // at all. They all point at main's commit.
        sandbox.git(work, {QStringLiteral("update-ref"), QStringLiteral("refs/heads/") + QLatin1String(name),
                           QStringLiteral("HEAD")});
    }
    QStringList listed = localBranchNames(status(id));
    // Sorted by character code: the second dash comes before "x", and capitals before small
    // letters.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("--force"), QStringLiteral("-x"), QStringLiteral("HEAD"),
                                   QStringLiteral("main")}));

    for (const char* name : {"-x", "HEAD", "--force"}) {
        SCOPED_TRACE(name);
        GitWire switching = op("switch", id);
        switching.branch = QLatin1String(name);
        const GitWire switched = call(switching);
        ASSERT_FALSE(switched.error) << switched.error->toStdString();
        // The full ref tells the branch named HEAD apart from a detached HEAD.
        EXPECT_EQ(switched.snapshot->worktreeHead, QStringLiteral("refs/heads/") + QLatin1String(name));
        EXPECT_EQ(switched.snapshot->branch, QLatin1String(name));
        GitWire back = op("switch", id);
        back.branch = QStringLiteral("main");
        // Git does not delete the branch that is checked out, so the test leaves it first.
        ASSERT_FALSE(call(back).error);
        GitWire deleting = op("delete", id);
        deleting.branch = QLatin1String(name);
        const GitWire deleted = call(deleting);
        // The branch has no commits of its own, so git finds it merged, and only its name could
        // stand in the way.
        ASSERT_FALSE(deleted.error) << deleted.error->toStdString();
        EXPECT_FALSE(localBranchNames(*deleted.snapshot).contains(QLatin1String(name)));
    }
    // Main alone is left: a name such as "--force" was taken as a branch and not as an option for
    // some other deletion.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname)"),
                                 QStringLiteral("refs/heads")}),
              QStringLiteral("refs/heads/main"));

    GitWire create = op("create", id);
    create.branch = QStringLiteral("-y");
    EXPECT_EQ(call(create).error, QStringLiteral("Invalid branch name."))
        << "new names keep git branch's rules";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST_F(GitServiceTest, StagingARepositoryInsideTheTreeIsRefusedAndNamesIt) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    const QString nested = work + QStringLiteral("/vendor/lib");
    // The inner repository lies inside the outer one's folder but is unknown to it, neither a
    // submodule nor ignored.
    sandbox.git(sandbox.root(), {QStringLiteral("init"), QStringLiteral("--quiet"), nested});
    GitSandbox::writeFile(nested + QStringLiteral("/code.c"), "int x;\n");
    sandbox.git(nested, {QStringLiteral("add"), QStringLiteral("code.c")});
    // With a commit of its own, the folder is something that a plain "git add" would record as a
    // gitlink, a bare reference to that commit.
    sandbox.git(nested, {QStringLiteral("commit"), QStringLiteral("--quiet"), QStringLiteral("-m"),
                         QStringLiteral("Inner")});
    GitSandbox::writeFile(work + QStringLiteral("/plain.txt"), "plain\n");
    // Git lists the inner repository as one entry with a slash at the end and does not look
    // inside. The pointer leads into a temporary snapshot, so it is only tested and not kept.
    ASSERT_TRUE(findChange(status(id), QStringLiteral("vendor/lib/")));

    GitWire stage = op("stage", id);
    // The ordinary file comes first, so a check made file by file while staging would already have
    // added it.
    stage.files = std::vector<QString>{QStringLiteral("plain.txt"), QStringLiteral("vendor/lib/")};
    EXPECT_EQ(call(stage).error,
              QStringLiteral("The folder \"vendor/lib\" is a Git repository of its own and was not staged. "
                             "Add it as a submodule with an external Git tool, or move it out."));
    // The index lists only what the clone came with.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("ls-files")}), QStringLiteral("README"))
        << "nothing of the request was staged, and no gitlink";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Creates a file under exactly the bytes given. A name built as a QString would be encoded on the
// way and could not hold a lone 0xE9.
void writeByName(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Ends only this helper, not the test that called it; the test still counts as failed.
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, content.constData(), static_cast<std::size_t>(content.size())), content.size());
    ::close(fd);
}

TEST_F(GitServiceTest, ANameThatIsNotUtf8IsStagedPreviewedAndShownAsItsOwnFile) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString id = add(work);
    // Two files that both read "café.txt": the first spells the é as the single Latin-1 byte E9,
    // the second as the two UTF-8 bytes C3 A9. Their contents differ, so a preview shows which one
    // was opened.
    writeByName(QFile::encodeName(work) + "/caf\xe9.txt", "latin\n");
    writeByName(QFile::encodeName(work) + "/caf\xc3\xa9.txt", "utf-8\n");
    // Turns the raw bytes into the form in which the service names such a path, so that it can be
    // compared and sent back.
    const QString latin = pathFromBytes("caf\xe9.txt");
    const QString utf8 = QStringLiteral("caf\u00e9.txt");

    GitSnapshot snapshot = status(id);
    ASSERT_TRUE(findChange(snapshot, latin));
    ASSERT_TRUE(findChange(snapshot, utf8));
    // Shown to people, the stray byte is written out, which keeps the two names apart.
    EXPECT_EQ(visiblePath(latin), QStringLiteral("caf\\xE9.txt"));

    GitWire preview = op("diff", id);
    preview.path = latin;
    EXPECT_EQ(call(preview).text, QStringLiteral("latin\n"));

    GitWire stage = op("stage", id);
    stage.files = std::vector<QString>{latin};
    snapshot = call(stage).snapshot.value();
    EXPECT_EQ(findChange(snapshot, latin)->index, QStringLiteral("A"));
    EXPECT_EQ(findChange(snapshot, utf8)->index, QStringLiteral("?")) << "only the file asked for";
    // With -z git prints names without quoting, each ended by NUL: README and its NUL make 7
    // bytes, the second name and its NUL 9, together 16.
    EXPECT_EQ(sandbox.tryGit(work, {QStringLiteral("ls-files"), QStringLiteral("-z")}).out,
              QByteArray("README\0caf\xe9.txt\0", 16));

    // The staged form is a diff against the last commit, so the line now carries a plus sign,
    // unlike the plain preview above.
    preview.staged = true;
    EXPECT_TRUE(call(preview).text->contains(QStringLiteral("+latin"))) << call(preview).text->toStdString();

    GitWire unstage = op("unstage", id);
    unstage.files = std::vector<QString>{latin};
    snapshot = call(unstage).snapshot.value();
    // The file is new, so taking it out of the index makes it untracked again.
    EXPECT_EQ(findChange(snapshot, latin)->index, QStringLiteral("?"));
}

}  // namespace
}  // namespace brimvale
