/*
 * Runs the workspace model's user operations from request to visible result, over real Git
 * repositories in a sandbox and against a peer that answers from a table, and checks how failures
 * are worded. Most tests call perform() through runSync() and read the model straight after, which
 * works because the operation's task covers the refresh that follows. The peer replies through the
 * event loop, except for ops a test holds back so that it can change the repository or computer
 * before answering. Two tests need no model object and check the translation of failures and
 * previews alone.
 */
#include "git/workspace/git_workspace_model.h"

#include "core/data_folder.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "foundation/localization/localized_string.h"
#include "git/client/git_remote_client.h"
#include "git/model/git_preview_words.h"
#include "git/service/git_failure.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/workspace/git_workspace_remote.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;
using Operation = GitWorkspaceModel::Operation;

// A peer that answers every request at once from a table the test fills.
class AnsweringGitPeer : public GitWorkspaceRemote {
public:
    AnsweringGitPeer() {
        // The request is recorded before the check for held ops, so a test finds a held request in
        // `sent` too and can answer it through the client.
        client.attach([this](const GitWire& wire) {
            sent.push_back(wire);
            if (held.count(wire.op) != 0) {
                return;
            }
            // The reply starts as a plain result without an error. A request that the test's table
            // does not mention therefore counts as answered, just with nothing in it.
            GitWire reply = GitWire::resultFor(wire);
            if (answer) {
                answer(wire, reply);
            }
            // Queued, so that the reply arrives from the event loop after the send has returned,
            // not from inside it. The reply is copied into the call, as the local one is gone by
            // then.
            QMetaObject::invokeMethod(this, [this, reply] { client.receive(reply); }, Qt::QueuedConnection);
        });
    }

    bool connected() const override { return true; }
    bool supportsGit() const override { return true; }
    bool supportsGitClone() const override { return clone; }
    bool supportsGitFiles() const override { return true; }
    bool supportsGitReviewedDelete() const override { return true; }
    bool supportsGitDiscard() const override { return true; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client; }

    // The one capability that a test can take away; the others are fixed to true.
    bool clone = true;
    // Requests of these ops stay unanswered until the test answers them.
    std::set<QString> held;
    // Gets the request and the prepared reply, and fills in what the test needs. It may be left
    // empty.
    std::function<void(const GitWire& request, GitWire& reply)> answer;
    std::vector<GitWire> sent;
    GitRemoteClient client;
};

// Sets `done` when the operation has ended, whatever its result. The model and the flag are
// references, so the caller must keep both alive until then.
QCoro::Task<> performThenMark(GitWorkspaceModel& model, Operation operation, bool& done) {
    QCoro::Task<bool> running = model.perform(std::move(operation));
    co_await std::move(running);
    done = true;
}

// The tests wait for `out` before they end.
QCoro::Task<> reviewInto(GitWorkspaceModel& model, GitDeleteTarget target,
                         std::optional<std::optional<std::vector<GitDeleteReport>>>& out) {
    std::vector<GitDeleteTarget> targets{std::move(target)};
    QCoro::Task<std::optional<std::vector<GitDeleteReport>>> review = model.inspectDelete(std::move(targets));
    // The outer value says that the review ended, the inner one whether it brought reports. A
    // dropped review can so be told from one that is still running.
    out = co_await std::move(review);
}

// Asks for README within `scope` and sets `out` once the request has ended: to the conflict's
// message, or to an empty string when the file request succeeded. Another kind of failure leaves
// `out` unset, so the waiting test fails instead of taking it for a conflict.
QCoro::Task<> readFileInto(GitWorkspaceModel& model, QString scope, std::optional<QString>& out) {
    GitWire read = GitWire::make(QStringLiteral("readFile"));
    read.path = QStringLiteral("README");
    QCoro::Task<GitWire> pending = model.sendFileRequest(std::move(read), std::move(scope));
    QString failure;
    try {
        co_await std::move(pending);
    } catch (const GitFileConflict& conflict) {
        failure = conflict.message();
    }
    out = failure;
}

// The peer is there for the tests that pass it to their model. The others pass nullptr and so have
// a model without any remote computer.
class GitWorkspaceOperationsTest : public ::testing::Test {
protected:
    GitWorkspaceOperationsTest() {
        GitRepositoryService::Options options;
        // Folders added by a test are listed in the sandbox and not in the user's own repository
        // list.
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
    }

    // Runs the event loop until the operation and its follow-up have ended, so the caller needs no
    // wait before it checks the model. A queued reply of the peer is delivered in the same loop.
    bool perform(GitWorkspaceModel& model, Operation operation) { return runSync(model.perform(std::move(operation))); }
    // Sets the op alone; the other arguments stay unset until the test fills in those its
    // operation takes.
    static Operation op(const char* name) { return Operation{QLatin1String(name)}; }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    AnsweringGitPeer peer;
};

// The application's own data folder, and a repository inside it, is refused as a repository of
// this computer with a sentence that says why, and nothing is added.
TEST_F(GitWorkspaceOperationsTest, TheAppsOwnDataFolderIsRefusedAsARepository) {
    // Must come before dataFolder() is asked, so that the folder created below belongs to the
    // temporary home and not to the real one.
    const testing::TemporaryHome home;
    const QString own = dataFolder();
    const QString inside = own + QStringLiteral("/repository");
    QDir().mkpath(inside);
    // Makes the inner folder a proper repository, so the refusal can only come from where it lies
    // and not from a lack of Git data.
    sandbox.git(inside, {QStringLiteral("init"), QStringLiteral("-q")});
    GitWorkspaceModel model(nullptr, *service);
    for (const QString& folder : {own, inside}) {
        SCOPED_TRACE(folder.toStdString());
        Operation add = op("add");
        add.path = folder;
        EXPECT_FALSE(perform(model, add));
        EXPECT_EQ(model.error().value_or(QString()).toStdString(),
                  "This folder holds Brimvale's own data, which is kept apart from your files. Choose another folder.");
        // Checked after each folder, so a first refusal that still added something would show at
        // once.
        EXPECT_TRUE(model.repositories().empty());
    }
}

// One repository goes through a whole working day: added, changed, committed, published and
// finally diverged from its origin. The steps build on each other, so most are ASSERTs that end
// the test at the first failure.
TEST_F(GitWorkspaceOperationsTest, StageCommitPublishAndADivergedPullOnThisComputer) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitWorkspaceModel model(nullptr, *service);
    Operation add = op("add");
    add.path = work;
    ASSERT_TRUE(perform(model, add)) << model.error().value_or(QString()).toStdString();
    ASSERT_TRUE(model.repository());
    EXPECT_EQ(model.repository()->path, QDir(work).canonicalPath()) << "the added repository is selected";

    GitSandbox::writeFile(work + QStringLiteral("/new.txt"), "new\n");
    // The file was written behind the model's back, so it is unknown to the snapshot until a
    // refresh.
    runSync(model.refresh());
    Operation stage = op("stage");
    stage.files = std::vector<QString>{QStringLiteral("new.txt")};
    ASSERT_TRUE(perform(model, stage));
    ASSERT_EQ(model.snapshot()->changes.size(), 1u);
    // A file new to Git shows as A on the index side once it is staged.
    EXPECT_EQ(model.snapshot()->changes[0].index, QStringLiteral("A"));

    // The commit takes its text from the model's message, since an Operation has no field for it.
    // After a successful commit the message is cleared, so the same text is not offered for the
    // next one.
    model.setMessage(QStringLiteral("Add new.txt"));
    ASSERT_TRUE(perform(model, op("commit"))) << model.error().value_or(QString()).toStdString();
    EXPECT_EQ(model.message(), QString());
    EXPECT_TRUE(model.snapshot()->changes.empty());
    // Git itself is asked for the last subject, so the check does not rest on the model's own
    // view.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("Add new.txt"));

    // A new branch is published by its first push; the history tab follows the operation.
    Operation create = op("create");
    // Creating the branch also switches to it, which is why the push below names no branch and
    // still publishes topic.
    create.branch = QStringLiteral("topic");
    ASSERT_TRUE(perform(model, create));
    model.setTab(QStringLiteral("history"));
    ASSERT_TRUE(perform(model, op("push"))) << model.error().value_or(QString()).toStdString();
    // The exit code is 0 only if origin can resolve topic, so this shows that the push reached it.
    EXPECT_EQ(sandbox.tryGit(sandbox.originPath(), {QStringLiteral("rev-parse"), QStringLiteral("topic")}).exitCode, 0);
    EXPECT_FALSE(model.history().empty());

    // Origin's topic moves on while this one does too: the fast-forward pull fails.
    const QString other = sandbox.cloneWithOrigin(QStringLiteral("other"));
    // The second clone is made after the push, so topic is known there and the switch sets up a
    // local branch that follows it. The plain push further down depends on that.
    sandbox.git(other, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("topic")});
    GitSandbox::writeFile(other + QStringLiteral("/theirs"), "t\n");
    sandbox.git(other, {QStringLiteral("add"), QStringLiteral("theirs")});
    sandbox.git(other, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("Theirs")});
    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("-q")});
    // Now each side has one commit that the other lacks, both on the same parent. Neither branch
    // contains the other, so no fast-forward is possible.
    GitSandbox::writeFile(work + QStringLiteral("/ours"), "o\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("ours")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("Ours")});
    EXPECT_FALSE(perform(model, op("pull")));
    EXPECT_TRUE(model.error().has_value());
    // A failed operation must give up the busy state too, or every later one would be refused.
    EXPECT_FALSE(model.busy());

    // A second operation while one runs is refused at once.
    bool fetched = false;
    // The call returns when the fetch first has to wait, with the busy state already set. That
    // makes the overlap with the push below certain, without any timing.
    launch(performThenMark(model, op("fetch"), fetched), [](std::exception_ptr) {});
    EXPECT_TRUE(model.busy());
    EXPECT_FALSE(perform(model, op("push")));
    // The fetch and what follows it (history, refresh) end before the service goes.
    EXPECT_TRUE(waitUntil([&] { return fetched; }, std::chrono::seconds(60)));
}

// The service's own refusals (a path it will not touch, a folder gone, a review overtaken, a list
// cut at its limit) are found in the tables line by line; a path on the next line passes as sent.
TEST(GitWorkspaceFailureWords, TheServicesOwnRefusalsReadInChinese) {
    // The language is named here rather than taken from the system, so the result is the same on
    // any machine.
    const auto chinese = [](const QString& line) {
        return localizedStringForLocale(line, QLocale(QStringLiteral("zh-Hans")));
    };
    const struct {
        const char* english;
        QString chinese;
    } cases[] = {
        {"Choose a path inside the selected repository.", QStringLiteral("请选择所选仓库内的路径。")},
        {"The repository folder is no longer available.", QStringLiteral("仓库文件夹已不可用。")},
        {"Git metadata cannot be opened.", QStringLiteral("无法打开 Git 元数据。")},
        {"The file or folder path changed. Refresh the directory and try again.",
         QStringLiteral("文件或文件夹的路径已改变。请刷新目录后重试。")},
        {"Only regular files without links can be opened.", QStringLiteral("只能打开不含链接的普通文件。")},
        {"The worktree changed after the review. Review the deletion again.",
         QStringLiteral("工作树在检查后有了变化。请重新检查要删除的内容。")},
        {"This folder contains another worktree or the shared Git directory.",
         QStringLiteral("此文件夹中包含另一个工作树或共享的 Git 目录。")},
        {"Showing the first 250 files and branches. Use an external Git tool for larger repositories.",
         QStringLiteral("仅显示前 250 个文件和分支。更大的仓库请使用外部 Git 工具。")},
    };
    for (const auto& c : cases) {
        // A path follows each sentence on a line of its own. It holds a space and Chinese
        // characters, and must come back exactly as it went in while the sentence before it is
        // translated.
        EXPECT_EQ(GitWorkspaceModel::localizedMessage(
                      QString::fromUtf8(c.english) + QStringLiteral("\n/w/a 文件"), chinese),
                  c.chinese + QStringLiteral("\n/w/a 文件"))
            << c.english;
    }
}

// A preview's words of the service's (a file that is not text, a preview cut at its limit) read in
// Chinese; the file's own lines, even one that reads as such words, pass as they are.
TEST(GitWorkspaceFailureWords, APreviewsOwnWordsReadInChineseAndTheFilesLinesStay) {
    const auto chinese = [](const QString& line) {
        return localizedStringForLocale(line, QLocale(QStringLiteral("zh-Hans")));
    };
    // The first preview consists of the service's words alone and is translated whole. In the
    // second only the last line is, as that is where a cut is marked. The third has the same words
    // on its first line with text after them, so they belong to the file and stay. The fourth is a
    // line that reads like a refusal but is not among a preview's own words, so it stays as well.
    const struct {
        QString preview;
        QString shown;
    } cases[] = {
        {QStringLiteral("This is a binary file. A text preview is unavailable."),
         QStringLiteral("这是二进制文件，无法预览文本。")},
        {QStringLiteral("line one\nline two\n…Preview truncated"),
         QStringLiteral("line one\nline two\n…预览已截断")},
        {QStringLiteral("…Preview truncated\nthe file goes on"),
         QStringLiteral("…Preview truncated\nthe file goes on")},
        {QStringLiteral("Invalid request."), QStringLiteral("Invalid request.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gitShownPreview(c.preview, chinese), c.shown) << c.preview.toStdString();
    }
}

TEST_F(GitWorkspaceOperationsTest, FailuresAreTranslatedLineByLineAndDataLinesStay) {
    // Knows a single sentence and returns any other line as it is, so a changed line in the result
    // can only be that sentence.
    const auto translate = [](const QString& line) {
        return line == QLatin1String("The worktree changed after the review. Review the deletion again.")
                   ? QStringLiteral("(translated)")
                   : line;
    };
    // Two entries: the first keeps its path and has its second line translated, the second is the
    // single line "topic". A blank line joins them, which gives "/w/a", "(translated)", an empty
    // line and "topic".
    EXPECT_EQ(GitWorkspaceModel::failureText({QStringLiteral("/w/a\nThe worktree changed after the review. Review the deletion again."),
                                              QStringLiteral("topic")},
                                             translate),
              QStringLiteral("/w/a\n(translated)\n\ntopic"));
    // Unlike failureText(), this looks up the first line as well, so here the sentence comes first
    // and the path after it.
    EXPECT_EQ(GitWorkspaceModel::localizedMessage(
                  QStringLiteral("The worktree changed after the review. Review the deletion again.\n/w/a"), translate),
              QStringLiteral("(translated)\n/w/a"));
    // A line that names something is looked up by its format, the name kept.
    const auto byFormat = [](const QString& line) {
        // Answers only a text that still holds the placeholder, so the test fails if the sentence
        // is looked up with the path already in it.
        return line.contains(QLatin1String("%1")) ? QStringLiteral("«%1»") : line;
    };
    // The path is taken out, the format is looked up and gives «%1», and the path is put back to
    // make «/w/b 文件». The next line names nothing and is looked up by itself, unchanged here.
    EXPECT_EQ(GitWorkspaceModel::localizedMessage(
                  QStringLiteral("Cloned to /w/b 文件, but could not save the repository list. Use Add folder to add "
                                 "it.\nThe disk is full."),
                  byFormat),
              QStringLiteral("«/w/b 文件»\nThe disk is full."));

    // Two repositories are listed so that the test can later move to the second. The status gives
    // the head that a discard is compared with, and the deletion reports failures without setting
    // an error, which is a reply that is applied and still not a success.
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op == QLatin1String("list")) {
            reply.repositories = std::vector<GitRepository>{GitRepository{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("/a")},
                                                            GitRepository{QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("/b")}};
        } else if (request.op == QLatin1String("status")) {
            GitSnapshot snapshot;
            snapshot.branch = QStringLiteral("main");
            snapshot.worktreeHead = QStringLiteral("refs/heads/main");
            reply.snapshot = snapshot;
        } else if (request.op == QLatin1String("deleteSelected")) {
            reply.failures = std::vector<QString>{
                QStringLiteral("/w/a\nThe worktree changed after the review. Review the deletion again."),
                QStringLiteral("Cancel\nThe worktree changed after the review. Review the deletion again.")};
        }
    };
    GitWorkspaceModel model(&peer, *service, false, QString());
    // Run to its end, which is possible because this peer answers by itself while the loop runs.
    runSync(model.setRemote(true));
    ASSERT_TRUE(model.snapshot());
    Operation remove = op("deleteSelected");
    // One empty target is enough, since the peer replies with its fixed failures and does not look
    // at it.
    remove.targets = std::vector<GitDeleteTarget>{GitDeleteTarget{}};
    remove.force = true;
    EXPECT_FALSE(perform(model, remove)) << "applied, but it listed failures";
    // Worded as it is shown, so a live switch of language re-words it; what failed (here a
    // branch whose name is also a word the app translates) stays as sent.
    const auto otherLanguage = [](const QString& line) {
        if (line == QLatin1String("The worktree changed after the review. Review the deletion again.")) {
            return QStringLiteral("(other language)");
        }
        return line == QLatin1String("Cancel") ? QStringLiteral("(a word)") : line;
    };
    // Both calls word the same stored failures, with no request between them. The second
    // translator would turn "Cancel" into "(a word)", so finding "Cancel" in its result shows that
    // an entry's first line is not looked up.
    EXPECT_EQ(model.errorText(translate), QStringLiteral("/w/a\n(translated)\n\nCancel\n(translated)"));
    EXPECT_EQ(model.errorText(otherLanguage),
              QStringLiteral("/w/a\n(other language)\n\nCancel\n(other language)"));
    // This reads the last request sent, so it holds only while no request without the flag follows
    // the deletion.
    EXPECT_EQ(peer.sent.back().force, true);

    // A discard confirmed before the user chose another repository is not sent.
    const QString confirmedScope = model.scopeKey();
    runSync(model.select(model.repositories()[1]));
    // Counted after the selection and its refresh have ended, so a difference below can only come
    // from a discard.
    const std::size_t before = peer.sent.size();
    // The head is the right one here and the scope is old, which alone must stop the request.
    runSync(model.discard(QStringLiteral("file"), QStringLiteral("refs/heads/main"), confirmedScope));
    EXPECT_EQ(peer.sent.size(), before);
    // Now the other way round: the scope is current, but the confirmed head is not the
    // refs/heads/main of the snapshot.
    runSync(model.discard(QStringLiteral("file"), QStringLiteral("refs/heads/other"), model.scopeKey()));
    EXPECT_EQ(peer.sent.size(), before) << "the working tree moved since the confirmation";
    runSync(model.discard(QStringLiteral("file"), QStringLiteral("refs/heads/main"), model.scopeKey()));
    // Read by position and not as the last request, because a refresh may follow the discard.
    EXPECT_EQ(peer.sent.at(before).op, QStringLiteral("discard"));
    EXPECT_EQ(peer.sent.at(before).worktreeHead, QStringLiteral("refs/heads/main"));

    // Taken away after the model was made, so the model has to ask for the capability when the
    // operation starts. The operation has no address to clone from either, and the error shows
    // that the capability is checked first.
    peer.clone = false;
    EXPECT_FALSE(perform(model, op("clone")));
    EXPECT_EQ(model.error(), QStringLiteral("Update Brimvale on the remote computer to clone repositories."));
}

// Reviews and then deletes two real worktrees. One has a commit and a file found nowhere else, the
// other is identical to the branch it started from.
TEST_F(GitWorkspaceOperationsTest, TheReviewedDeletionOverRealWorktrees) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString dirty = sandbox.root() + QStringLiteral("/dirty");
    const QString clean = sandbox.root() + QStringLiteral("/clean");
    // Creates the branch and its worktree in one step, starting at the current commit of `work`.
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"),
                       QStringLiteral("dirty-branch"), dirty});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"),
                       QStringLiteral("clean-branch"), clean});
    GitSandbox::writeFile(dirty + QStringLiteral("/work.txt"), "w\n");
    sandbox.git(dirty, {QStringLiteral("add"), QStringLiteral("work.txt")});
    sandbox.git(dirty, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("Unpublished")});
    // Left untracked on purpose: the commit above is what the branch would lose, this file is what
    // the folder would lose, and the report lists them separately.
    GitSandbox::writeFile(dirty + QStringLiteral("/scratch.txt"), "s\n");

    GitWorkspaceModel model(nullptr, *service);
    Operation add = op("add");
    add.path = work;
    ASSERT_TRUE(perform(model, add));
    const auto target = [&](const QString& path, const QString& branch) {
        GitDeleteTarget t;
        t.path = path;
        t.branch = branch;
        // The head is read from the worktree itself, so the target names the commit that is
        // checked out at the time of the review.
        t.head = sandbox.git(path, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
        t.deleteBranch = true;
        return t;
    };
    // The order matters, as reports are matched to targets by position: 0 is the dirty worktree
    // and 1 the clean one.
    const std::vector<GitDeleteTarget> targets{target(dirty, QStringLiteral("dirty-branch")),
                                               target(clean, QStringLiteral("clean-branch"))};
    const auto reports = runSync(model.inspectDelete(targets));
    ASSERT_TRUE(reports) << model.error().value_or(QString()).toStdString();
    EXPECT_EQ((*reports)[0].files, std::vector<QString>{QStringLiteral("?? scratch.txt")});
    // One commit, "Unpublished", exists on this branch alone. The clean branch has none of its own
    // and so gives 0.
    EXPECT_EQ((*reports)[0].onlyHere, 1);
    ASSERT_EQ((*reports)[0].commits.value_or(std::vector<QString>{}).size(), 1u);
    // Only the end of the entry is compared, as the text before the subject is not fixed by this
    // test.
    EXPECT_TRUE((*reports)[0].commits->front().endsWith(QStringLiteral(" Unpublished")));
    EXPECT_EQ((*reports)[1].onlyHere, 0);

    GitSandbox::writeFile(dirty + QStringLiteral("/scratch.txt"), "edited after the review\n");
    // Both targets go out together. The changed one is refused and makes the result false, yet the
    // other is still deleted, as the listing below shows.
    EXPECT_FALSE(runSync(model.deleteSelected({{targets[0], (*reports)[0]}, {targets[1], (*reports)[1]}})));
    EXPECT_EQ(model.error(), dirty + QStringLiteral("\nThe worktree changed after the review. Review the deletion again."));
    EXPECT_TRUE(QFileInfo::exists(dirty + QStringLiteral("/work.txt")));
    const QString listing = sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("list")});
    EXPECT_FALSE(listing.contains(clean)) << "the clean, merged worktree is gone";
    EXPECT_TRUE(listing.contains(dirty));
}

// Follows replies that come too late or do not fit: too few reports, blocked targets, a review
// overtaken by another repository and a file read overtaken by another computer.
TEST_F(GitWorkspaceOperationsTest, ReviewRepliesAndFileRequestsAreBoundToTheirScope) {
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op == QLatin1String("list")) {
            reply.repositories = std::vector<GitRepository>{GitRepository{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("/a")},
                                                            GitRepository{QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("/b")}};
        } else if (request.op == QLatin1String("status")) {
            GitSnapshot snapshot;
            snapshot.branch = QStringLiteral("main");
            reply.snapshot = snapshot;
        } else if (request.op == QLatin1String("inspectDelete")) {
            // Two targets get one report. The subtraction needs at least one target, which holds
            // because an empty selection is not sent.
            reply.deleteReports = std::vector<GitDeleteReport>(request.targets->size() - 1);  // one short
        }
    };
    GitWorkspaceModel model(&peer, *service);
    runSync(model.setRemote(true));
    ASSERT_TRUE(model.repository());

    std::size_t sent = peer.sent.size();
    // Nothing to review gives an empty list and not a missing one, so it does not look like a
    // failed review.
    EXPECT_EQ(runSync(model.inspectDelete({})), std::vector<GitDeleteReport>{});
    EXPECT_EQ(peer.sent.size(), sent) << "an empty selection sends nothing";

    GitDeleteTarget target;
    target.branch = QStringLiteral("topic");
    target.head = QStringLiteral("abc");
    // The same target twice makes two targets for one report. Reports are matched by position, so
    // a short list cannot be used and the whole review is refused.
    EXPECT_FALSE(runSync(model.inspectDelete({target, target})));
    EXPECT_EQ(model.error(), GitWorkspaceModel::kUpdateForReview) << "fewer reports than targets";

    GitDeleteReport blocked;
    blocked.blocked = QStringLiteral("The worktree is locked.");
    sent = peer.sent.size();
    // False although nothing went wrong on the peer: with the blocked target left out, no target
    // remains.
    EXPECT_FALSE(runSync(model.deleteSelected({{target, blocked}})));
    EXPECT_EQ(peer.sent.size(), sent) << "every report blocked: nothing to send";
    GitDeleteReport losing;
    losing.onlyHere = 3;
    losing.state = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The blocked target is dropped and the other is sent with what its review found, so `lost`
    // becomes 3 and `state` is copied from the report.
    runSync(model.deleteSelected({{target, blocked}, {target, losing}}));
    ASSERT_EQ(peer.sent.at(sent).op, QStringLiteral("deleteSelected"));
    ASSERT_EQ(peer.sent.at(sent).targets->size(), 1u);
    EXPECT_EQ(peer.sent.at(sent).targets->front().lost, 3);
    EXPECT_EQ(peer.sent.at(sent).targets->front().state, losing.state);

    // A review outstanding while the user picks another repository comes back as nothing.
    peer.held = {QStringLiteral("inspectDelete"), QStringLiteral("readFile")};
    std::optional<std::optional<std::vector<GitDeleteReport>>> review;
    launch(reviewInto(model, target, review), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return peer.sent.back().op == QLatin1String("inspectDelete"); }));
    // Copied now, because the selection below sends more requests and the last entry will be
    // another one.
    const GitWire heldReview = peer.sent.back();
    runSync(model.select(model.repositories()[1]));
    GitWire answer = GitWire::resultFor(heldReview);
    // One report for one target, so the count fits and the changed repository is the only reason
    // left to drop the reply.
    answer.deleteReports = std::vector<GitDeleteReport>(1);
    peer.client.receive(answer);
    ASSERT_TRUE(waitUntil([&] { return review.has_value(); }));
    EXPECT_FALSE(*review);
    // A review dropped for a changed scope is silent: the user has moved on, and the repository
    // now shown has no error of its own.
    EXPECT_FALSE(model.error());

    // A file request started before the scope changed fails as a conflict, even when answered.
    std::optional<QString> fileFailure;
    // The scope is taken as it is now, before the switch, and travels with the request.
    launch(readFileInto(model, model.scopeKey(), fileFailure), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return peer.sent.back().op == QLatin1String("readFile"); }));
    const GitWire heldRead = peer.sent.back();
    runSync(model.setRemote(false, true));
    // The reply is a plain success, so the conflict can only come from the model comparing the
    // scope again after it arrived.
    peer.client.receive(GitWire::resultFor(heldRead));
    ASSERT_TRUE(waitUntil([&] { return fileFailure.has_value(); }));
    // An empty string here would mean that the late reply had been accepted.
    EXPECT_EQ(fileFailure, GitFileConflict().message());
}

}  // namespace
}  // namespace brimvale
