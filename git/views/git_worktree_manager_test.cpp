/*
 * Checks the worktree manager's rules as plain functions on a hand-built snapshot, then drives its
 * widget against real repositories in a sandbox, against a fake peer without reviewed deletion,
 * and inside the branch popover. The widget tests share a fixture that owns the service, the peer
 * and the model slot; each test creates its own model, finds visible widgets by object name,
 * clicks them and waits for the model to settle before it checks. The fake peer answers from the
 * same mixed snapshot as the rule tests, so both speak of the same paths and branches.
 */
#include "git/views/git_worktree_manager.h"

#include "core/run_sync.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/views/git_branch_popover.h"
#include "git/views/git_delete_review_view.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_workspace_view.h"
#include "git/views/git_worktree_manager_rules.h"
#include "git/workspace/git_workspace_remote.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

// Fixed so that the expected English texts and number formats do not depend on the locale of the
// machine running the tests.
const QLocale kManagerLocale(QLocale::English, QLocale::UnitedStates);

// The head is derived from the path, for example "h-/r/feature", so each path gets its own head
// and a target built from one entry cannot equal that of another.
GitWorktree worktree(const char* path, std::optional<QString> branch, bool main = false, bool current = false,
                     bool locked = false, bool prunable = false) {
    GitWorktree entry;
    entry.path = QString::fromUtf8(path);
    entry.branch = std::move(branch);
    entry.head = QStringLiteral("h-") + entry.path;
    entry.main = main;
    entry.current = current;
    entry.locked = locked;
    entry.prunable = prunable;
    return entry;
}

// The tip follows from the name, as "tip-spare" for "spare", which gives branch targets a head
// that a test can change to imitate a moved branch.
GitBranch branch(const char* name, bool current = false, bool remote = false) {
    GitBranch entry;
    entry.name = QString::fromUtf8(name);
    entry.current = current;
    entry.remote = remote;
    entry.tip = QStringLiteral("tip-") + entry.name;
    return entry;
}

// A repository of every kind of worktree and branch the manager tells apart.
GitSnapshot mixedSnapshot() {
    GitSnapshot snapshot;
    snapshot.branch = QStringLiteral("main");
    // "main" is current, "feature" belongs to a worktree and "origin/main" is remote, which leaves
    // "spare" and "old" as the free local branches. "old" has to stay last, because the older-peer
    // test removes it with pop_back.
    snapshot.branches = {branch("main", true), branch("feature"), branch("spare"),
                         branch("origin/main", false, true), branch("old")};
    GitStorage storage;
    storage.totalBytes = 12'345'678;
    storage.worktrees = {worktree("/r/main", QStringLiteral("main"), true, true),
                         worktree("/r/feature", QStringLiteral("feature")),
                         worktree("/r/detached", std::nullopt),
                         worktree("/r/locked", QStringLiteral("locked"), false, false, true),
                         worktree("/r/gone", QStringLiteral("gone"), false, false, false, true)};
    // Index 1 is /r/feature, the only worktree given a size here.
    storage.worktrees[1].bytes = 2'000'000;
    snapshot.storage = storage;
    return snapshot;
}

// Renders a target as "path|branch" with "-" for a missing part, so a lone branch reads "-|spare"
// and a worktree whose branch goes too reads "/r/feature|feature|+branch". The head is not shown,
// so differences in it need a check of their own.
QStringList describe(const std::vector<GitDeleteTarget>& targets) {
    QStringList out;
    for (const GitDeleteTarget& target : targets) {
        out << target.path.value_or(QStringLiteral("-")) + QLatin1Char('|') +
                   target.branch.value_or(QStringLiteral("-")) +
                   (target.deleteBranch ? QStringLiteral("|+branch") : QString());
    }
    return out;
}

TEST(GitWorktreeManagerRules, WhichRowsCanBeTicked) {
    const std::optional<GitSnapshot> snapshot = mixedSnapshot();
    // Main, current and locked never; one git no longer finds only with a review; without a
    // review a worktree needs its branch, since the older request removes both.
    EXPECT_EQ(describe(gitDeletableTargets(snapshot, true)),
              (QStringList{"/r/feature|feature", "/r/detached|-", "/r/gone|gone", "-|spare", "-|old"}));
    EXPECT_EQ(describe(gitDeletableTargets(snapshot, false)),
              (QStringList{"/r/feature|feature", "-|spare", "-|old"}));
    QStringList local;
    for (const GitBranch& entry : gitManagerLocalBranches(snapshot)) {
        local << entry.name;
    }
    EXPECT_EQ(local, (QStringList{"spare", "old"})) << "not the current one, origin's or a worktree's";
    // A missing snapshot and a snapshot without a storage record are two separate ways to have no
    // worktrees. Both must give an empty list and not read an empty optional.
    EXPECT_TRUE(gitDeletableTargets(std::nullopt, true).empty());
    GitSnapshot bare = *snapshot;
    bare.storage.reset();
    EXPECT_TRUE(gitManagerWorktrees(bare).empty());
}

TEST(GitWorktreeManagerRules, BadgesAndSizes) {
    struct Case {
        GitWorktree entry;
        const char* badges;
    };
    const Case cases[] = {
        {worktree("/a", QStringLiteral("a"), true, true), "Main worktree \u00b7 Current worktree"},
        {worktree("/b", QStringLiteral("b")), ""},
        {worktree("/c", QStringLiteral("c"), false, false, true), "Locked"},
        {worktree("/d", QStringLiteral("d"), false, false, true, true), "Locked \u00b7 Unavailable"},
        {[] {
             // The worktree helper takes no lock reason, so this case sets one on a local copy
             // before handing it over.
             GitWorktree locked = worktree("/e", QStringLiteral("e"), false, false, true);
             locked.lockReason = QStringLiteral("on the backup disk");
             return locked;
         }(),
         "Locked: on the backup disk"},
    };
    for (const Case& c : cases) {
        // The path is printed on failure because it is what tells the cases of this loop apart.
        EXPECT_EQ(gitWorktreeBadges(c.entry, kManagerLocale), QString::fromUtf8(c.badges))
            << c.entry.path.toStdString();
    }
    EXPECT_EQ(gitStorageSizeText(std::nullopt, true, kManagerLocale), QStringLiteral("Calculating\u2026"));
    EXPECT_EQ(gitStorageSizeText(std::nullopt, false, kManagerLocale), QStringLiteral("Unavailable"));
    // The flag is true although a size is given, which shows that the size wins. The expected text
    // comes from the same formatter, so this checks the choice of text and not the number format.
    EXPECT_EQ(gitStorageSizeText(2'000'000, true, kManagerLocale),
              formatStorageSize(2'000'000, kManagerLocale.name()));
}

TEST(GitWorktreeManagerRules, DeletionCarriesTheBranchOptionAndMapsForOlderPeers) {
    // With a review the list is 0 /r/feature, 1 /r/detached, 2 /r/gone, 3 spare and 4 old. The
    // indexes below rely on this order.
    const std::vector<GitDeleteTarget> deletable = gitDeletableTargets(mixedSnapshot(), true);
    // Ticked out of order, plus one that vanished: list order, and the vanished one is dropped.
    GitDeleteTarget vanished;
    vanished.branch = QStringLiteral("vanished");
    const std::vector<GitDeleteTarget> selected{deletable[3], deletable[0], deletable[1], vanished};
    EXPECT_EQ(describe(gitDeletionTargets(deletable, selected, false)),
              (QStringList{"/r/feature|feature", "/r/detached|-", "-|spare"}));
    EXPECT_EQ(describe(gitDeletionTargets(deletable, selected, true)),
              (QStringList{"/r/feature|feature|+branch", "/r/detached|-", "-|spare"}))
        << "only a target with a folder and a branch takes the option";
    // The kept ticks stay in the order they were made, so "spare" comes first here, while the
    // deletion targets above follow the list.
    EXPECT_EQ(describe(gitKeptSelection(selected, deletable)),
              (QStringList{"-|spare", "/r/feature|feature", "/r/detached|-"}));
    // Branch and path still agree with the listed target and only the head differs, so this fails
    // if targets are ever matched by name alone.
    GitDeleteTarget moved = deletable[3];
    moved.head = QStringLiteral("moved");
    EXPECT_TRUE(gitKeptSelection({moved}, deletable).empty())
        << "a branch whose tip moved leaves the selection";
    // Index 0 has both a folder and a branch. Index 1 lacks the branch and index 3 lacks the
    // folder, and two such halves must not add up to one match.
    EXPECT_TRUE(gitSelectionHasWorktreeBranch({deletable[0]}));
    EXPECT_FALSE(gitSelectionHasWorktreeBranch({deletable[1], deletable[3]}));

    // Three targets go in and two operations come out: the worktree with its branch, and the lone
    // branch.
    const auto operations = gitUnreviewedDeleteOperations(gitDeletionTargets(deletable, selected, true));
    QStringList sent;
    for (const GitWorkspaceModel::Operation& operation : operations) {
        sent << operation.op + QLatin1Char(' ') + operation.branch.value_or(QString()) + QLatin1Char(' ') +
                    operation.path.value_or(QString());
        EXPECT_FALSE(operation.force) << "never forced";
        EXPECT_FALSE(operation.targets);
    }
    EXPECT_EQ(sent, (QStringList{"deleteWorktree feature /r/feature", "delete spare "}))
        << "the detached worktree has no request an older peer understands";
    // With the option off, /r/feature keeps its branch, and the older request cannot express that,
    // so nothing is sent for it.
    EXPECT_TRUE(gitUnreviewedDeleteOperations(gitDeletionTargets(deletable, {deletable[0]}, false)).empty());
}

// A peer without reviewed deletion that answers from the test's snapshot.
class OlderGitPeer : public GitWorkspaceRemote {
public:
    OlderGitPeer() {
        client.attach([this](const GitWire& wire) {
            // Recorded before the answer is built, so a test can count a request while its reply
            // is still waiting in the event queue.
            sent.push_back(wire);
            GitWire reply = GitWire::resultFor(wire);
            // Two repositories are listed so that a test can switch between them. History and diff
            // get a bare result, and other requests, deletes included, get the current snapshot. A
            // delete therefore changes nothing unless the test edits the snapshot itself.
            if (wire.op == QLatin1String("list")) {
                reply.repositories = std::vector<GitRepository>{
                    GitRepository{QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/r/main")},
                    GitRepository{QStringLiteral("b"), QStringLiteral("beta"), QStringLiteral("/r/beta")}};
            } else if (wire.op != QLatin1String("history") && wire.op != QLatin1String("diff")) {
                reply.snapshot = snapshot;
            }
            // Queued so that the reply arrives on a later turn of the event loop, after the send
            // has returned, as it would over a real link. Tests must therefore let events run
            // before they see an answer. The reply is captured by copy, since the local one is
            // gone by then.
            QMetaObject::invokeMethod(
                this, [this, reply] { client.receive(reply); }, Qt::QueuedConnection);
        });
    }

    bool connected() const override { return true; }
    bool supportsGit() const override { return true; }
    bool supportsGitClone() const override { return true; }
    bool supportsGitFiles() const override { return true; }
    // This answer puts the manager on the older path: plain confirmation instead of a review, and
    // one request per row.
    bool supportsGitReviewedDelete() const override { return false; }
    bool supportsGitDiscard() const override { return true; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client; }

    // Lists the requests sent since index from, without "status" and "list", which refreshes may
    // add at times a test does not control. Take sent.size() before an action and pass it here to
    // see only what that action caused.
    std::vector<QString> ops(std::size_t from = 0) const {
        std::vector<QString> out;
        for (std::size_t index = from; index < sent.size(); ++index) {
            if (sent[index].op != QLatin1String("status") && sent[index].op != QLatin1String("list")) {
                out.push_back(sent[index].op);
            }
        }
        return out;
    }

    GitSnapshot snapshot = mixedSnapshot();
    std::vector<GitWire> sent;
    GitRemoteClient client;
};

class GitWorktreeManagerTest : public ::testing::Test {
protected:
    GitWorktreeManagerTest() {
        GitRepositoryService::Options options;
        // The registry file and the git environment both come from the sandbox, so a run neither
        // reads nor changes the repositories registered by the user.
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
    }

    // Lets running work finish while the members it uses still exist. One pass is not enough,
    // since handling events can start another request, so idling is checked three times with
    // events processed in between. A test that stopped before creating its model passes the model
    // part at once.
    ~GitWorktreeManagerTest() override {
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(
                waitUntil([this] { return (!model || !model->busy()) && service->requestsInFlight() == 0; }));
            QCoreApplication::processEvents();
        }
    }

    // Hidden widgets stay in the object tree and findChildren returns them too, so only a visible
    // match counts. Null means that no such widget is on screen, and the tests use that to check
    // for absence.
    template <typename T = QWidget>
    static T* shown(QWidget* root, const QString& name) {
        for (T* widget : root->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    static QAbstractButton* row(QWidget* root, const QString& name) {
        return shown<QAbstractButton>(root, name);
    }

    // Members are destroyed in reverse order, and the model must stay last: it goes first, before
    // the peer and the service it was built on. The sandbox folder outlives them all.
    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    OlderGitPeer peer;
    std::unique_ptr<GitWorkspaceModel> model;
};

// Answers at once that no folder was chosen, so no system dialog can open and hold up the test.
class NoFolders : public GitFolderChooser {
public:
    void chooseFolder(QWidget*, const QString&, const QString&,
                      std::function<void(std::optional<QString>)> done) override {
        done(std::nullopt);
    }
};

TEST_F(GitWorktreeManagerTest, RealWorktreesGoThroughTheEmbeddedReview) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString clean = sandbox.root() + QStringLiteral("/clean");
    const QString dirty = sandbox.root() + QStringLiteral("/dirty");
    // Each call creates a branch together with its worktree. With the "spare" branch added below,
    // the repository ends up with three worktrees and one free branch.
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
                       QStringLiteral("-b"), QStringLiteral("done"), clean});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
                       QStringLiteral("-b"), QStringLiteral("feature"), dirty});
    // The untracked file sets this worktree apart from the clean one. It is never sent for
    // deletion and has to survive the test.
    GitSandbox::writeFile(dirty + QStringLiteral("/scratch.txt"), "not committed\n");
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("spare")});

    // Without a remote the model works on the service directly, so the deletes below act on real
    // files.
    model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("desk"));
    GitWorkspaceView::Options options;
    options.folderChooser = std::make_shared<NoFolders>();
    options.hostName = QStringLiteral("desk");
    auto view = std::make_unique<GitWorkspaceView>(*model, nullptr, options);
    view->resize(1000, 760);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }));
    GitWorkspaceModel::Operation add{QStringLiteral("add")};
    add.path = work;
    ASSERT_TRUE(runSync(model->perform(add))) << model->error().value_or(QString()).toStdString();
    // The sizes are measured in the background; the button opens the manager once it shows.
    ASSERT_TRUE(waitUntil([&] {
        // Asks again on every poll, because the sizes come with a later snapshot than the one that
        // first lists the repository. The three worktrees are the main one, clean and dirty.
        view->requestRefresh();
        return model->snapshot() && model->snapshot()->storage && model->snapshot()->storage->totalBytes &&
               model->snapshot()->storage->worktrees.size() == 3u && !model->busy();
    }));
    auto* storage = shown<QPushButton>(view.get(), QStringLiteral("gitProjectStorage"));
    ASSERT_TRUE(storage);
    ASSERT_TRUE(waitUntil([&] { return storage->isEnabled(); }));
    QTest::mouseClick(storage, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->worktreeManager() && view->worktreeManager()->isVisible(); }));
    GitWorktreeManager* manager = view->worktreeManager()->manager();

    // Row names carry resolved paths, and the sandbox root may run through a symbolic link, so the
    // path is resolved before the lookup.
    const QString mainPath = QDir(work).canonicalPath();
    QAbstractButton* mainRow = row(manager, QStringLiteral("gitWorktreeRow:") + mainPath);
    ASSERT_TRUE(mainRow);
    EXPECT_FALSE(mainRow->isEnabled());
    EXPECT_EQ(shown<QLabel>(mainRow, QStringLiteral("gitWorktreeBadges"))->text(),
              QStringLiteral("Main worktree \u00b7 Current worktree"));
    QAbstractButton* cleanRow = row(manager, QStringLiteral("gitWorktreeRow:") + QDir(clean).canonicalPath());
    ASSERT_TRUE(cleanRow);
    EXPECT_TRUE(cleanRow->isEnabled());
    // No badge applies to this worktree, so the label must not be on screen at all, not even as an
    // empty one.
    EXPECT_FALSE(shown<QLabel>(cleanRow, QStringLiteral("gitWorktreeBadges")));
    ASSERT_TRUE(row(manager, QStringLiteral("gitBranchRow:spare")));
    EXPECT_FALSE(row(manager, QStringLiteral("gitBranchRow:done"))) << "shown in its worktree's row only";
    EXPECT_FALSE(row(manager, QStringLiteral("gitBranchRow:main")));

    // Select all ticks worktrees and branches alike; the count follows.
    QTest::mouseClick(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerSelectAll")),
                      Qt::LeftButton);
    // The three are the clean and dirty worktrees and "spare". The main worktree's row is disabled
    // and stays out of the count.
    EXPECT_EQ(manager->selected().size(), 3u);
    EXPECT_EQ(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDelete"))->text(),
              QStringLiteral("Delete selected (3)"));
    EXPECT_EQ(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerSelectAll"))->text(),
              QStringLiteral("Deselect all"));
    QTest::mouseClick(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerSelectAll")),
                      Qt::LeftButton);
    EXPECT_TRUE(manager->selected().empty());
    EXPECT_FALSE(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDelete"))->isEnabled());
    // The option is offered only while a ticked target has both a folder and a branch, so it
    // disappears with the last tick.
    EXPECT_FALSE(shown<QCheckBox>(manager, QStringLiteral("gitWorktreeManagerIncludeBranches")));

    // The clean worktree with its branch.
    QTest::mouseClick(row(manager, QStringLiteral("gitWorktreeRow:") + QDir(clean).canonicalPath()),
                      Qt::LeftButton);
    // Here the option can be set by the user. Against the older peer it is ticked and locked.
    auto* option = shown<QCheckBox>(manager, QStringLiteral("gitWorktreeManagerIncludeBranches"));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->text(), QStringLiteral("Also delete associated branches"));
    option->setChecked(true);
    testing::keepScreenshot(view->worktreeManager()->grab().toImage(),
                            QStringLiteral("git-worktree-manager"));
    QTest::mouseClick(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDelete")),
                      Qt::LeftButton);
    // The local service supports reviewed deletion, so the button leads to the review and not to
    // the plain confirmation.
    ASSERT_EQ(manager->mode(), GitWorktreeManager::Mode::review);
    EXPECT_EQ(shown<QLabel>(manager, QStringLiteral("gitWorktreeManagerTitle"))->text(),
              QStringLiteral("Delete selected items?"));
    EXPECT_FALSE(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDone")));
    GitDeleteReviewView* review = manager->review();
    // The reports arrive asynchronously, and the confirm button is waited for separately, since a
    // click on a disabled button does nothing.
    ASSERT_TRUE(waitUntil([&] { return review->reports().has_value(); }))
        << model->error().value_or(QString()).toStdString();
    auto* confirm = shown<QPushButton>(review, QStringLiteral("gitDeleteReviewConfirm"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    testing::keepScreenshot(view->worktreeManager()->grab().toImage(),
                            QStringLiteral("git-worktree-manager-review"));

    // Cancel keeps the ticks; the review again, then the delete.
    QTest::mouseClick(shown<QPushButton>(review, QStringLiteral("gitDeleteReviewCancel")), Qt::LeftButton);
    ASSERT_EQ(manager->mode(), GitWorktreeManager::Mode::list);
    EXPECT_EQ(manager->selected().size(), 1u);
    QTest::mouseClick(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDelete")),
                      Qt::LeftButton);
    // The review is fetched anew, since the earlier pointers belong to the review that was
    // cancelled.
    review = manager->review();
    ASSERT_TRUE(review);
    confirm = shown<QPushButton>(review, QStringLiteral("gitDeleteReviewConfirm"));
    ASSERT_TRUE(waitUntil([&] { return confirm && confirm->isEnabled(); }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Both conditions are needed: the list can be back while the model is still busy, and the
    // checks below read the final state.
    ASSERT_TRUE(waitUntil([&] {
        return manager->mode() == GitWorktreeManager::Mode::list && !model->busy();
    })) << model->error().value_or(QString()).toStdString();
    EXPECT_TRUE(manager->selected().empty()) << "a completed review empties the selection";
    EXPECT_FALSE(model->error()) << model->error().value_or(QString()).toStdString();
    // Git itself is asked, so the check does not rest on what the model believes was deleted.
    const QString listing = sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("list")});
    EXPECT_FALSE(listing.contains(clean)) << listing.toStdString();
    EXPECT_TRUE(listing.contains(dirty));
    // The lookup is meant to fail: rev-parse --verify exits with a non-zero code when the branch
    // no longer exists.
    EXPECT_NE(
        sandbox
            .tryGit(work, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("done")})
            .exitCode,
        0)
        << "its branch went with it";
    ASSERT_TRUE(waitUntil(
        [&] { return !row(manager, QStringLiteral("gitWorktreeRow:") + QDir(clean).canonicalPath()); }));

    // "Done" closes the sheet.
    QTest::mouseClick(shown<QPushButton>(manager, QStringLiteral("gitWorktreeManagerDone")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->worktreeManager(); }));
}

TEST_F(GitWorktreeManagerTest, AnOlderPeerGetsOneRequestPerRowAndAScopeChangeCloses) {
    model = std::make_unique<GitWorkspaceModel>(&peer, *service, false, QStringLiteral("desk"));
    runSync(model->setRemote(true));
    ASSERT_TRUE(waitUntil([&] { return model->snapshot() && !model->busy(); }));
    // Counts the calls that ask the owner to close the manager. It is declared before the manager,
    // whose callback holds a reference to it.
    int dismissed = 0;
    auto manager = std::make_unique<GitWorktreeManager>(
        *model, std::function<void()>{}, [&] { ++dismissed; }, kManagerLocale);
    manager->resize(580, 520);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));

    EXPECT_EQ(shown<QLabel>(manager.get(), QStringLiteral("gitWorktreeManagerTotal"))->text(),
              formatStorageSize(12'345'678, kManagerLocale.name()));
    EXPECT_FALSE(row(manager.get(), QStringLiteral("gitWorktreeRow:/r/detached"))->isEnabled())
        << "no request of an older peer removes a worktree without its branch";
    // Git no longer finds this folder, so without a review the row cannot be ticked, and its size
    // reads as unavailable.
    EXPECT_FALSE(row(manager.get(), QStringLiteral("gitWorktreeRow:/r/gone"))->isEnabled());
    EXPECT_EQ(shown<QLabel>(row(manager.get(), QStringLiteral("gitWorktreeRow:/r/gone")),
                            QStringLiteral("gitWorktreeSize"))
                  ->text(),
              QStringLiteral("Unavailable"));
    QTest::mouseClick(row(manager.get(), QStringLiteral("gitWorktreeRow:/r/feature")), Qt::LeftButton);
    QTest::mouseClick(row(manager.get(), QStringLiteral("gitBranchRow:old")), Qt::LeftButton);
    auto* option = shown<QCheckBox>(manager.get(), QStringLiteral("gitWorktreeManagerIncludeBranches"));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->text(), QStringLiteral("Also delete associated merged branches"));
    // The older request removes a worktree together with its branch, so the option is shown ticked
    // and cannot be changed.
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(option->isEnabled());
    testing::keepScreenshot(manager->grab().toImage(), QStringLiteral("git-worktree-manager-older-peer"));

    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerDelete")),
                      Qt::LeftButton);
    ASSERT_EQ(manager->mode(), GitWorktreeManager::Mode::confirmation);
    QStringList items;
    for (QLabel* label : manager->findChildren<QLabel*>(QStringLiteral("gitWorktreeConfirmItem"))) {
        if (label->isVisible()) {
            items << label->text();
        }
    }
    // Two targets give three entries: the worktree adds its folder and its branch, the lone branch
    // adds only its name.
    EXPECT_EQ(items, (QStringList{"/r/feature", "feature", "old"}));
    testing::keepScreenshot(manager->grab().toImage(), QStringLiteral("git-worktree-manager-confirmation"));
    // Back keeps the ticks.
    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerBack")),
                      Qt::LeftButton);
    ASSERT_EQ(manager->mode(), GitWorktreeManager::Mode::list);
    EXPECT_EQ(manager->selected().size(), 2u);

    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerDelete")),
                      Qt::LeftButton);
    // Taken just before the confirming click, so requests from loading the snapshot are not
    // counted as deletes.
    const std::size_t before = peer.sent.size();
    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerConfirm")),
                      Qt::LeftButton);
    EXPECT_EQ(manager->mode(), GitWorktreeManager::Mode::list) << "back in the list at once";
    ASSERT_TRUE(waitUntil([&] { return peer.ops(before).size() == 2u && !model->busy(); }));
    // The order is fixed as well: worktrees come before lone branches, just as in the list of
    // deletable targets.
    EXPECT_EQ(peer.ops(before),
              (std::vector<QString>{QStringLiteral("deleteWorktree"), QStringLiteral("delete")}));
    for (std::size_t index = before; index < peer.sent.size(); ++index) {
        const GitWire& wire = peer.sent[index];
        if (wire.op == QLatin1String("deleteWorktree")) {
            EXPECT_EQ(wire.path, QStringLiteral("/r/feature"));
            EXPECT_EQ(wire.branch, QStringLiteral("feature"));
        } else if (wire.op == QLatin1String("delete")) {
            EXPECT_EQ(wire.branch, QStringLiteral("old"));
            EXPECT_FALSE(wire.path);
        }
        EXPECT_FALSE(wire.force);
    }

    // The peer's next snapshot no longer holds "old": its tick goes, the other stays.
    peer.snapshot.branches.pop_back();
    // The peer still reports /r/feature unchanged although its delete was sent, so that target
    // still matches and stays ticked. Only "old" was taken out of the snapshot.
    runSync(model->refresh());
    ASSERT_TRUE(waitUntil([&] { return manager->selected().size() == 1u; }));
    EXPECT_EQ(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerDelete"))->text(),
              QStringLiteral("Delete selected (1)"));

    // A delete confirmed just before another repository is chosen sends nothing, and the switch closes.
    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerDelete")),
                      Qt::LeftButton);
    const std::size_t beforeSwitch = peer.sent.size();
    QTest::mouseClick(shown<QPushButton>(manager.get(), QStringLiteral("gitWorktreeManagerConfirm")),
                      Qt::LeftButton);
    // The switch follows the click with no wait between them, so it comes before the confirmed
    // delete has sent anything.
    runSync(model->select(model->repositories()[1]));
    EXPECT_EQ(dismissed, 1);
    // Gives a delete that is still queued the chance to run. Without these turns of the event loop
    // the empty list below would prove nothing.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.ops(beforeSwitch).empty());
}

TEST_F(GitWorktreeManagerTest, TheBranchPopoverShowsItInPlaceAndDoneReturns) {
    model = std::make_unique<GitWorkspaceModel>(&peer, *service, false, QStringLiteral("desk"));
    runSync(model->setRemote(true));
    ASSERT_TRUE(waitUntil([&] { return model->snapshot() && !model->busy(); }));
    QWidget host;
    host.resize(600, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    GitBranchPopover::Actions actions;
    auto* popover = new GitBranchPopover(*model, std::move(actions), kManagerLocale, &host);
    // The popover may be deleted when it closes, and the raw pointer would not show that. The
    // guarded pointer turns null and makes the closing step at the end conditional.
    QPointer<GitBranchPopover> alive(popover);
    popover->popup(host.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    auto* batch = shown<QPushButton>(popover, QStringLiteral("gitBranchBatchDelete"));
    ASSERT_TRUE(batch);
    QTest::mouseClick(batch, Qt::LeftButton);
    ASSERT_TRUE(popover->worktreeManager());
    // The manager takes over the popover's own window at a fixed size, and the branch search is
    // hidden meanwhile.
    EXPECT_EQ(popover->size(), QSize(530, 520));
    EXPECT_FALSE(shown<QWidget>(popover, QStringLiteral("gitBranchSearch")));
    testing::keepScreenshot(popover->grab().toImage(), QStringLiteral("git-branch-popover-batch-delete"));
    QTest::mouseClick(shown<QPushButton>(popover, QStringLiteral("gitWorktreeManagerDone")), Qt::LeftButton);
    EXPECT_FALSE(popover->worktreeManager());
    // The manager is gone right after the click, but the branch list may need further events
    // before it is visible again, so this part is waited for.
    ASSERT_TRUE(
        waitUntil([&] { return shown<QWidget>(popover, QStringLiteral("gitBranchSearch")) != nullptr; }));
    // The height must be given back too, or the branch list would keep the manager's 520 pixels.
    EXPECT_NE(popover->height(), 520);
    if (alive) {
        alive->close();
    }
}

}  // namespace
}  // namespace brimvale
