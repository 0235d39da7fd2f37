/*
 * Drives a real Git workspace page over temporary repositories and checks both what the page shows
 * and what git finds on disk afterwards. The fixture joins a repository service, a workspace model
 * without a remote client and the view. Tests act through clicks, keys or direct model operations,
 * then wait, because operations finish through the event loop and widgets follow later. Widgets
 * are mostly found by object name, so those names and the visible words are a contract between the
 * page and these tests. The app language sits in the shared user defaults, outside the objects
 * made for each test.
 */
#include "git/views/git_workspace_view.h"

#include "core/path_bytes.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_service_release.h"
#include "git/testing/git_test_repositories.h"
#include "git/testing/git_view_probes.h"
#include "git/views/git_branch_popover.h"
#include "git/views/git_branch_prompt.h"
#include "git/views/git_change_list_pane.h"
#include "git/views/git_clone_sheet.h"
#include "git/views/git_delete_review_view.h"
#include "git/views/git_diff_view.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_files_view.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_history_rules.h"
#include "git/views/git_history_view.h"
#include "git/views/git_recovered_drafts_panel.h"
#include "git/views/git_scope_card.h"
#include "git/views/git_sync_strip.h"
#include "git/views/git_toolbar_button.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/pointer_moves.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {
namespace {

using git_testing::changedLinesInView;
using git_testing::GitSandbox;
using testing::waitUntil;

// Answers the folder dialog with the folder the test chose, and counts the questions.
class AnsweringFolderChooser : public GitFolderChooser {
public:
    // Answers before it returns, so the page gets its folder inside the click that asked for it.
    // The prompt is recorded first; once a test sees a recorded prompt from the event loop, the
    // answer has been delivered as well. The parent widget and the third argument are ignored.
    void chooseFolder(QWidget*, const QString& prompt, const QString&,
                      std::function<void(std::optional<QString>)> done) override {
        prompts.push_back(prompt);
        done(answer);
    }
    // The folder handed to the page; std::nullopt plays a cancelled dialog. The value stays for
    // later questions, so it has to be set before each click that should give another folder.
    std::optional<QString> answer;
    // Prompts in the order asked. A list that is no longer empty is the sign that the click
    // reached the chooser, which a cancelled dialog would otherwise leave no trace of.
    std::vector<QString> prompts;
};

// Holds one service, one model and one view for each test. The view is built but not shown, so a
// test can write files, set the language or make branches before the page appears. GoogleTest
// makes a new fixture object for each test, so the repositories one test adds are not in the next
// one's model.
class GitWorkspaceViewTest : public ::testing::Test {
protected:
    // Builds from the bottom up: the service, the model that is given the service, then the view,
    // which keeps a reference to the model. Nothing is added to the repository list here, so the
    // page starts in its empty state.
    GitWorkspaceViewTest() {
        GitRepositoryService::Options options;
        // The list of added repositories is written under the sandbox's root. The empty-state test
        // depends on this, as it expects a model without repositories.
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        // Git run by the service gets the sandbox's environment. This is why the .gitconfig that
        // some tests write in the sandbox's home decides whether a commit made through the page
        // has an author.
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        // Without a remote client the workspace stays on this computer, and the view below gets
        // none either. The remote card is then expected to be disabled and to read "Not
        // connected".
        model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("desk"));
        chooser = std::make_shared<AnsweringFolderChooser>();
        GitWorkspaceView::Options viewOptions;
        viewOptions.folderChooser = chooser;
        viewOptions.hostName = QStringLiteral("desk");
        // Stands in for the terminal by noting the folder's path. It has to be set, since a view
        // without this callback offers no "Open in Terminal" action at all.
        viewOptions.openTerminal = [this](const GitRepository& repository) {
            terminalOpened.push_back(repository.path);
        };
        view = std::make_unique<GitWorkspaceView>(*model, nullptr, viewOptions);
        // The usual size for these tests. Tests about short pages resize the view themselves, and
        // the transfer test comes back to this size between its checks.
        view->resize(1000, 760);
    }

    // Takes things down in the reverse order of use. The view goes first, so its refresh timer
    // cannot start new reads while the last ones finish; the model follows once nothing is in
    // flight, and the service goes last.
    ~GitWorkspaceViewTest() override {
        view.reset();
        // The service's last requests (and what their replies start) finish before it goes.
        for (int pass = 0; pass < 3; ++pass) {
            // One idle moment is not enough, since delivering a reply can start a further request;
            // so the wait and the event pass are repeated. EXPECT fits here because GoogleTest's
            // ASSERT macros return from the function and cannot be used in a destructor, and a
            // timeout is reported while the teardown goes on.
            EXPECT_TRUE(waitUntil([this] { return !model->busy() && service->requestsInFlight() == 0; }));
            QCoreApplication::processEvents();
        }
        model.reset();
        git_testing::releaseWhenIdle(service);
    }

    // Waits for the window to be exposed, since visibility checks, clicks and grabs in the tests
    // depend on a window that is really up. A failed ASSERT here ends this helper and not the
    // calling test, which goes on with the failure recorded.
    void show() {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testing::kWindowSystemPatienceMs));
    }

    // Hidden once the X server has unmapped it: a show before the unmap has come back can have its
    // expose taken back by that late unmap, and the window never counts as exposed again.
    void hide() {
        view->hide();
        // A view that has no native window yet counts as hidden, so the null handle is tested
        // before the exposure is asked for.
        ASSERT_TRUE(waitUntil(
            [this] { return view->windowHandle() == nullptr || !view->windowHandle()->isExposed(); },
            std::chrono::milliseconds(testing::kWindowSystemPatienceMs)));
    }

    // The shown one: rows left from an earlier state linger hidden until they are deleted.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        // A null result is an answer too: several tests use it to say that something is not shown.
        // Qt calls a widget visible when it and its parents are shown, even if it is scrolled out
        // of sight, so before show() this finds nothing. To reach a hidden widget, tests ask the
        // view's findChild instead.
        for (T* widget : view->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Covers the model's operations and not the widgets that follow them. Right after a click it
    // may still be true because the work has not begun, so waits join it with the result they
    // expect, such as a new branch name or an error.
    bool idle() const { return !model->busy(); }

    // The app's language, as the account page sets it, told to the page.
    void useLanguage(const QString& language) {
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
        // Storing the language does not tell an open page about it; the event does. sendEvent
        // delivers before it returns, so callers may read the page's new words on the next line
        // without a wait.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(view.get(), &change);
    }

    QWidget* row(const QString& name) const { return find(name); }

    // The "Discard" a row shows while it is hovered.
    static QWidget* shownDiscard(QWidget* row) {
        // The button can exist in a row while it is hidden, so its presence alone says nothing
        // about hovering. The row must not be null. A null result means the row offers no
        // "Discard" now, which the hover wait uses as its condition.
        for (QWidget* discard : row->findChildren<QWidget*>(QStringLiteral("gitDiscardFile"))) {
            if (discard->isVisible()) {
                return discard;
            }
        }
        return nullptr;
    }

    // Compares the two status columns git gives each path: the index first, then the working tree.
    // A new staged file is "A" and " ", an unstaged edit " " and "M", and the same edit once
    // staged "M" and " ". Both must match, so a file with staged and unstaged edits fits none of
    // these. Before the first snapshot the answer is false, which lets waits call it at once.
    bool hasChange(const QString& path, const char* index, const char* worktree) const {
        if (!model->snapshot()) {
            return false;
        }
        for (const GitChange& change : model->snapshot()->changes) {
            if (change.path == path && change.index == QLatin1String(index) &&
                change.worktree == QLatin1String(worktree)) {
                return true;
            }
        }
        return false;
    }

    // Adds a folder the way a user does, and returns once it is the selected repository with a
    // snapshot read. The page must be shown, because the button is looked up among visible
    // widgets. Whichever repository is added last is the selected one, and tests with two
    // repositories use that order.
    void addRepository(const QString& path) {
        chooser->answer = path;
        auto* add = find<QPushButton>(QStringLiteral("gitAddFolder"));
        ASSERT_TRUE(waitUntil([&] { return idle() && add->isEnabled(); }));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitAddFolder")), Qt::LeftButton);
        // The paths are compared as directories and not as text, since the model may hold the
        // canonical spelling of the path given. The snapshot belongs to the condition because
        // callers read changes and branches straight afterwards.
        ASSERT_TRUE(waitUntil([&] {
            return model->repository() && QDir(model->repository()->path) == QDir(path) &&
                   model->snapshot() && idle();
        })) << model->error().value_or(QString()).toStdString();
    }

    // The box is made after the click that asks for it, so it is looked up again on each pass. A
    // null result means no box of that name turned up in time, and callers assert on it before
    // they touch the box.
    QMessageBox* waitForConfirmation(const QString& name) {
        QMessageBox* box = nullptr;
        waitUntil([&] {
            box = view->findChild<QMessageBox*>(name);
            return box && box->isVisible();
        });
        return box;
    }

    // The picker is clicked once the model is idle, so the popover does not open in the middle of
    // an operation. EXPECT is used because an ASSERT cannot leave a function that returns a value;
    // callers assert on the pointer instead.
    GitBranchPopover* openBranchPopover() {
        EXPECT_TRUE(waitUntil([&] { return idle(); }));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitBranchPicker")), Qt::LeftButton);
        waitUntil([&] { return view->branchPopover() && view->branchPopover()->isVisible(); });
        return view->branchPopover();
    }

    // Rows are named by kind and branch, such as "gitPopoverBranch:local:main" or
    // "gitPopoverBranch:remote:origin/main". A row that the search hides and a row that does not
    // exist both give null, so the search test need not know which of the two the popover does.
    static QWidget* popoverRow(GitBranchPopover* popover, const QString& name) {
        for (QWidget* row : popover->findChildren<QWidget*>(name)) {
            if (row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    }

    // A sheet on screen is not enough: the review first reads the state of its targets, and titles
    // and lists are checked after loading has ended. The confirm button is a separate matter, and
    // tests wait for it to become enabled before they click.
    GitDeleteReviewView* waitForReview() {
        GitDeleteReviewView* review = nullptr;
        waitUntil([&] {
            review = view->reviewSheet() ? view->reviewSheet()->review() : nullptr;
            return review && review->isVisible() && !review->loading();
        });
        return review;
    }

    // Members are destroyed in the reverse of this order, so the sandbox outlives the service and
    // model that work in its folders. A new member that uses the sandbox or the service belongs
    // below them.
    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitWorkspaceModel> model;
    std::shared_ptr<AnsweringFolderChooser> chooser;
    // Paths in the order the page asked for a terminal, filled by the callback set in the
    // constructor.
    std::vector<QString> terminalOpened;
    std::unique_ptr<GitWorkspaceView> view;
};

TEST_F(GitWorkspaceViewTest, WithoutARepositoryTheEmptyStateNamesThisComputer) {
    show();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    // Asked of the view directly, because the find() helper skips hidden widgets and would give
    // null for the very bar whose hidden state is checked. The repository picker below is looked
    // up the same way.
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("gitActionBar"))->isVisible());
    // The computer is named in the sentence's own words, not with the scope card's title.
    bool named = false;
    // Goes through the labels by text, so the sentence has to be on screen word for word with the
    // computer's name inside it. One visible label that matches is enough.
    for (QLabel* label : view->findChildren<QLabel*>()) {
        named = named ||
                (label->isVisible() &&
                 label->text() == QStringLiteral("Choose a repository folder on this computer (desk), or "
                                                 "clone one there from a Git URL, to manage branches and "
                                                 "commits."));
    }
    EXPECT_TRUE(named);
    auto* remote = find<GitScopeCard>(QStringLiteral("gitRemoteScope"));
    EXPECT_FALSE(remote->isEnabled());
    EXPECT_EQ(remote->title(), QStringLiteral("Remote computer \u00b7 Not connected"));
    EXPECT_EQ(remote->detail(), QStringLiteral("Connect to a computer to view its repositories"));
    EXPECT_TRUE(find<GitScopeCard>(QStringLiteral("gitLocalScope"))->selected());
    // The action is a std::function, and an empty one converts to false. Menus can therefore test
    // it without calling it.
    EXPECT_FALSE(view->openRepositoryAction()) << "no repository to open in the terminal";
    EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("gitRepositoryPicker"))->isEnabled())
        << "an empty list";
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-workspace-empty"));

    // A cancelled folder dialog adds nothing.
    chooser->answer.reset();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitAddFolder")), Qt::LeftButton);
    // The chooser answers inside the same call that records the prompt. When the prompt is seen
    // here, the page has already been told of the cancellation, and the empty list below is the
    // result and not an early look.
    ASSERT_TRUE(waitUntil([&] { return !chooser->prompts.empty(); }));
    EXPECT_EQ(chooser->prompts.front(), QStringLiteral("Add repository"));
    EXPECT_TRUE(model->repositories().empty());
}

// In Chinese the empty state names the computer in Chinese too, not by the model's English key.
TEST_F(GitWorkspaceViewTest, TheEmptyStateNamesThisComputerInTheAppsLanguage) {
    // The language changes after the view was built and before it is shown. The page must
    // therefore re-word what its constructor already laid out while it is still hidden.
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), QStringLiteral("zh-Hans"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(view.get(), &change);
    show();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    const QString computer =
        localizedStringForLocale(QStringLiteral("This computer"), QLocale(QStringLiteral("zh-Hans")));
    // Guards the checks below. If the lookup gave back its English key, one check would ask for
    // the words that the other forbids, and the failure would say nothing about the page.
    ASSERT_NE(computer, QStringLiteral("This computer"));
    // The visible texts that name the host are copied out, so the language setting can be removed
    // before they are judged. They also serve as the failure message.
    QStringList shown;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(QStringLiteral("desk"))) {
            shown << label->text();
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& text) {
        return text.contains(computer) && text.contains(QStringLiteral("desk"));
    })) << shown.join(u" | ").toStdString();
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.contains(QStringLiteral("This computer"));
    })) << shown.join(u" | ").toStdString();
}

// Follows one file and one branch from an untracked file to a finished pull. Each step starts from
// what the one before left: the commit needs the staged file, publishing needs the new branch, and
// the pull needs the branch to be on the origin. A step cannot be moved or dropped without
// changing those after it.
TEST_F(GitWorkspaceViewTest, StageReadTheDiffCommitPublishAndPull) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/notes.txt"), "first line\nsecond line\n");
    show();
    addRepository(work);
    EXPECT_EQ(find<QToolButton>(QStringLiteral("gitRepositoryPicker"))->text(), QStringLiteral("work"));
    ASSERT_TRUE(view->openRepositoryAction());
    // The first call returns the action and the second pair of parentheses runs it. The callback
    // notes the path at once, so no wait is needed before the comparison with the folder's
    // canonical path.
    view->openRepositoryAction()();
    EXPECT_EQ(terminalOpened, std::vector<QString>{QDir(work).canonicalPath()});

    // Stage the untracked file with its row's button.
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("gitUnstagedRow:notes.txt")) != nullptr; }));
    QTest::mouseClick(row(QStringLiteral("gitUnstagedRow:notes.txt"))
                          ->findChild<QToolButton*>(QStringLiteral("gitStageFile")),
                      Qt::LeftButton);
    // "A" with a blank means that the file is new in the index and the working tree holds nothing
    // beyond it. Waiting for idle as well keeps the next click from falling into the staging
    // operation.
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("notes.txt"), "A", " ") && idle(); }));
    // This pointer and the message field's below are kept over staging, diff and commit. The page
    // has to update these widgets in place, while the rows of the lists may be made anew and are
    // looked up each time.
    auto* commit = find<QPushButton>(QStringLiteral("gitCommit"));
    EXPECT_EQ(commit->text(), QStringLiteral("Commit \u00b7 1 file"));
    EXPECT_FALSE(commit->isEnabled()) << "no message yet";

    // Its staged diff shows in the preview, the added lines on green.
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("gitStagedRow:notes.txt")) != nullptr; }));
    QTest::mouseClick(row(QStringLiteral("gitStagedRow:notes.txt"))
                          ->findChild<QPushButton*>(QStringLiteral("gitOpenChange")),
                      Qt::LeftButton);
    auto* diff = view->findChild<GitDiffView*>();
    ASSERT_TRUE(waitUntil([&] { return diff->text().contains(QStringLiteral("+second line")); }))
        << diff->text().toStdString();
    // One path can have two diffs, the staged and the unstaged one. The diff's text alone would
    // not tell which was opened, so the model's own choice is checked too.
    EXPECT_TRUE(model->selectedStaged());
    EXPECT_EQ(find<QLabel>(QStringLiteral("gitPreviewTitle"))->text(), QStringLiteral("notes.txt"));
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-workspace-staged-diff"));

    auto* message = find<QPlainTextEdit>(QStringLiteral("gitCommitMessage"));
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("Add notes"));
    ASSERT_TRUE(commit->isEnabled());
    QTest::mouseClick(commit, Qt::LeftButton);
    // The empty change list comes from a snapshot read after the commit, so this waits for the
    // page's picture to catch up and not just for git to finish.
    ASSERT_TRUE(waitUntil([&] { return idle() && model->snapshot() && model->snapshot()->changes.empty(); }));
    // Asks git itself for the subject of the newest commit, so the test does not rest on the
    // model's own report of success.
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("Add notes"));
    EXPECT_TRUE(message->toPlainText().isEmpty()) << "the message went with the commit";

    // A new branch from the action bar, then its first push publishes it.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitNewBranch")), Qt::LeftButton);
    // The prompt opens after the click through the event loop and so is looked up until it is
    // visible.
    QDialog* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        prompt = view->findChild<QDialog*>(QStringLiteral("gitBranchPrompt"));
        return prompt && prompt->isVisible();
    }));
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("gitBranchName")), QStringLiteral("topic"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("gitCreateBranch")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return idle() && model->snapshot() && model->snapshot()->branch == QLatin1String("topic"); }));
    auto* push = find<GitToolbarButton>(QStringLiteral("gitPush"));
    // A branch without a counterpart on the origin turns the push button into "Publish branch".
    // After the first push the same button must read "Push", so its text serves as the sign that
    // publishing worked.
    ASSERT_TRUE(waitUntil([&] { return push->text() == QLatin1String("Publish branch"); }));
    EXPECT_TRUE(push->isEnabled());
    EXPECT_FALSE(push->badge()) << "an unpublished branch shows no count";
    QTest::mouseClick(push, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && push->text() == QLatin1String("Push"); }))
        << model->error().value_or(QString()).toStdString();
    // Looks for the branch in the origin repository itself. The local clone could show a published
    // state without the branch having arrived there. tryGit is used because the exit code is the
    // answer: 0 means that the name resolves.
    EXPECT_EQ(
        sandbox.tryGit(sandbox.originPath(), {QStringLiteral("rev-parse"), QStringLiteral("topic")}).exitCode,
        0);

    // Someone else moves topic on; after a fetch the pull is offered with its count and runs.
    const QString other = sandbox.cloneWithOrigin(QStringLiteral("other"));
    // The new clone has no local topic yet; git switch makes one that follows origin/topic, which
    // exists because of the publish above. One commit pushed from here leaves the first clone
    // exactly one behind.
    sandbox.git(other, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("topic")});
    GitSandbox::writeFile(other + QStringLiteral("/theirs.txt"), "theirs\n");
    sandbox.git(other, {QStringLiteral("add"), QStringLiteral("theirs.txt")});
    sandbox.git(other, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Theirs")});
    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"),
                        QStringLiteral("topic")});
    // The first clone knows nothing of the other's push until it fetches, so the pull count cannot
    // appear before this click.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitFetch")), Qt::LeftButton);
    auto* pull = find<GitToolbarButton>(QStringLiteral("gitPull"));
    // The badge counts the commits to pull: the single commit "Theirs" gives 1. Idle and enabled
    // are asked for together because the buttons also change while the fetch runs.
    ASSERT_TRUE(waitUntil([&] { return idle() && pull->isEnabled() && pull->badge() == 1; }));
    EXPECT_FALSE(push->isEnabled()) << "behind: nothing to push";
    QTest::mouseClick(pull, Qt::LeftButton);
    // The file in the working folder shows that the pull brought the files along and did not stop
    // at updating what git knows of the remote.
    ASSERT_TRUE(waitUntil([&] { return idle() && QFile::exists(work + QStringLiteral("/theirs.txt")); }))
        << model->error().value_or(QString()).toStdString();
    EXPECT_FALSE(model->error());
}

// Works through the popover with real branches. "spare" is made from the current commit and gets
// none of its own, so its work is already part of main; that is why the review at the end offers a
// plain "Delete" and not "Delete anyway".
TEST_F(GitWorkspaceViewTest, CreateSwitchAndDeleteBranchesFromThePopover) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("spare")});
    show();
    addRepository(work);

    // New branch from the popover: the prompt creates it and switches to it.
    GitBranchPopover* popover = openBranchPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popoverRow(popover, QStringLiteral("gitPopoverBranch:local:main")));
    EXPECT_TRUE(popoverRow(popover, QStringLiteral("gitPopoverBranch:remote:origin/main")));
    EXPECT_EQ(popover->findChild<QLabel*>(QStringLiteral("gitBranchPopoverTarget"))->text(),
              QStringLiteral("Target: This computer \u00b7 desk \u00b7 work"));
    testing::keepScreenshot(popover->grab().toImage(), QStringLiteral("git-branch-popover"));
    QTest::mouseClick(popover->findChild<QPushButton*>(QStringLiteral("gitBranchPopoverNewBranch")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->branchPopover(); })) << "the popover closes before the prompt";
    GitBranchPrompt* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        prompt = view->findChild<GitBranchPrompt*>(QStringLiteral("gitBranchPrompt"));
        return prompt && prompt->isVisible();
    }));
    auto* create = prompt->findChild<QPushButton*>(QStringLiteral("gitCreateBranch"));
    EXPECT_FALSE(create->isEnabled()) << "no name yet";
    // A name git refuses leaves the sheet open with the reason, and the button usable again.
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("gitBranchName")),
                     QStringLiteral("bad name"));
    QTest::mouseClick(create, Qt::LeftButton);
    // The space makes the name one that git refuses. The wait includes the button because it has
    // to come back after the failed attempt; otherwise the user could not try a second name in the
    // same sheet.
    ASSERT_TRUE(waitUntil([&] { return idle() && model->error() && create->isEnabled(); }));
    auto* error = prompt->findChild<QLabel*>(QStringLiteral("gitBranchPromptError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(error->text().isEmpty());
    testing::keepScreenshot(prompt->grab().toImage(), QStringLiteral("git-branch-prompt-error"));
    // Tracks the prompt's lifetime. After a successful create the prompt is deleted and this
    // pointer turns null, which the wait below uses as its sign. The raw pointers into the prompt
    // must not be used past that point.
    QPointer<GitBranchPrompt> open = prompt;
    auto* name = prompt->findChild<QLineEdit*>(QStringLiteral("gitBranchName"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("topic"));
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return idle() && model->snapshot()->branch == QLatin1String("topic") && !open; }));

    // Switch back to main from its row.
    popover = openBranchPopover();
    ASSERT_TRUE(popover);
    QWidget* mainRow = popoverRow(popover, QStringLiteral("gitPopoverBranch:local:main"));
    ASSERT_TRUE(mainRow);
    // The switch button lives in the row, and the row of the branch already checked out has none.
    // After the prompt that branch is topic, so main's row has the button and topic's does not.
    auto* switchButton = mainRow->findChild<QPushButton*>(QStringLiteral("gitPopoverSwitch"));
    EXPECT_EQ(switchButton->toolTip(), QStringLiteral("Switch branch"));
    EXPECT_FALSE(popoverRow(popover, QStringLiteral("gitPopoverBranch:local:topic"))
                     ->findChild<QPushButton*>(QStringLiteral("gitPopoverSwitch")))
        << "the current branch has no switch button";
    QTest::mouseClick(switchButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && model->snapshot()->branch == QLatin1String("main"); }));
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("--show-current")}),
              QStringLiteral("main"));

    // The search keeps only matching names, ignoring case.
    popover = openBranchPopover();
    ASSERT_TRUE(popover);
    // "SPA" matches "spare" without regard to case, and neither "main" nor "topic". With
    // origin/main filtered out as well, the remote part of the list is empty and its hint label
    // must show.
    QTest::keyClicks(popover->findChild<QLineEdit*>(QStringLiteral("gitBranchSearch")),
                     QStringLiteral("SPA"));
    EXPECT_TRUE(popoverRow(popover, QStringLiteral("gitPopoverBranch:local:spare")));
    EXPECT_FALSE(popoverRow(popover, QStringLiteral("gitPopoverBranch:local:main")));
    EXPECT_TRUE(popover->findChild<QLabel*>(QStringLiteral("gitNoOriginBranches"))->isVisible());

    // Delete: this computer reviews first; the merged branch goes.
    QWidget* spareRow = popoverRow(popover, QStringLiteral("gitPopoverBranch:local:spare"));
    auto* trash = spareRow->findChild<QToolButton*>(QStringLiteral("gitPopoverTrash"));
    EXPECT_EQ(trash->toolTip(), QStringLiteral("Delete local branch"));
    QTest::mouseClick(trash, Qt::LeftButton);
    // The delete button in the row removes nothing itself. It opens the review, and the branch
    // goes after the review's own confirm button is pressed.
    GitDeleteReviewView* review = waitForReview();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->findChild<QLabel*>(QStringLiteral("gitDeleteReviewTitle"))->text(),
              QStringLiteral("Delete local branch?"));
    auto* confirm = review->findChild<QPushButton*>(QStringLiteral("gitDeleteReviewConfirm"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete"));
    testing::keepScreenshot(view->reviewSheet()->grab().toImage(),
                            QStringLiteral("git-delete-review-branch"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Waits for three things: the operation to end, the sheet to close and the name to stop
    // resolving. With --verify, git exits with a code other than 0 for a name it does not know, so
    // that is the proof the branch is gone.
    ASSERT_TRUE(waitUntil([&] {
        return idle() && !view->reviewSheet() &&
               sandbox.tryGit(work, {QStringLiteral("rev-parse"), QStringLiteral("--verify"),
                                     QStringLiteral("spare")})
                       .exitCode != 0;
    })) << model->error().value_or(QString()).toStdString();
}

// The popover's rows are made anew for each snapshot the page reads, and its list is off while an
// operation runs: the keyboard on a row's button stays on that row's button, else the next key
// (Space on the delete button) was lost.
TEST_F(GitWorkspaceViewTest, TheBranchPopoverKeepsTheKeyboardOnItsRowAsTheRowsAreMadeAnew) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("spare")});
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("zeta")});
    show();
    view->activateWindow();
    // Qt reports a focus widget for the active window, so the keyboard checks below would read
    // null in a window that is merely shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    addRepository(work);
    QPointer<GitBranchPopover> popover = openBranchPopover();
    ASSERT_TRUE(popover);
    // Open, with the keyboard in its search field.
    ASSERT_TRUE(waitUntil([&] {
        return QApplication::focusWidget() != nullptr &&
               QApplication::focusWidget()->objectName() == u"gitBranchSearch";
    }));
    // Looks the button up anew on each call, as the old one dies with its row. While the rows are
    // being replaced there may be none, and the null result lets a wait simply try again.
    const auto trashOf = [&](const QString& branch) -> QWidget* {
        QWidget* row = popoverRow(popover, QStringLiteral("gitPopoverBranch:local:") + branch);
        return row != nullptr ? row->findChild<QToolButton*>(QStringLiteral("gitPopoverTrash")) : nullptr;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Two ways to make the rows go: a new snapshot whose branches differ, and an operation during
    // which the list is disabled. The second is harder on the keyboard, since Qt moves focus away
    // from a widget that becomes disabled.
    const Case cases[] = {
        {"a branch added outside, read again",
         [&] {
             // The branch is made by git directly, so the page learns of it from the refresh and
             // from nothing it did itself. runSync returns when the refresh has finished.
             sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("another")});
             runSync(model->refresh());
         }},
        {"Fetch origin, which turns the list off while it runs",
         [&] {
             // click() presses the button without the mouse, and so without moving the keyboard
             // focus onto it. A simulated mouse click could take the focus from the row and defeat
             // the check.
             auto* fetch = popover->findChild<QPushButton*>(QStringLiteral("gitFetchOrigin"));
             ASSERT_TRUE(fetch);
             fetch->click();
         }},
    };
    for (const Case& c : cases) {
        // The second of the three rows, so that a keyboard sent to the first row or the first
        // control shows.
        QPointer<QWidget> trash = trashOf(QStringLiteral("zeta"));
        ASSERT_TRUE(trash) << c.what;
        trash->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == trash; })) << c.what;
        c.change();
        // The tracked pointer turning null proves that the old button was deleted. Without this, a
        // page that kept its rows as they were would pass the focus check below without having
        // restored anything.
        ASSERT_TRUE(waitUntil([&] { return idle() && trash == nullptr; })) << c.what << ": no row was made anew";
        ASSERT_TRUE(popover) << c.what;
        EXPECT_TRUE(waitUntil([&] { return trashOf(QStringLiteral("zeta")) != nullptr &&
                                           QApplication::focusWidget() == trashOf(QStringLiteral("zeta")); }))
            << c.what << ": the keyboard is on "
            << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString()
                                                       : std::string("nothing"));
    }
    // Space there asks about that branch, as it did before the rows were made anew.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The popover closes when a row's delete button is pressed, so its closing shows that the key
    // reached the button.
    EXPECT_TRUE(waitUntil([&] { return !view->branchPopover(); })) << "the delete button was not pressed";
}

// Compares two worktrees. "dirty" holds one commit that is on no other branch and one file that is
// not committed; "clean" sits on the same commit as main with nothing added. The first must warn
// and be refused once it changes, the second must go completely.
TEST_F(GitWorkspaceViewTest, TheReviewOfRealWorktreesGuardsTheirWork) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    const QString dirty = sandbox.root() + QStringLiteral("/dirty");
    const QString clean = sandbox.root() + QStringLiteral("/clean");
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
                       QStringLiteral("-b"), QStringLiteral("feature"), dirty});
    GitSandbox::writeFile(dirty + QStringLiteral("/feature.txt"), "feature\n");
    sandbox.git(dirty, {QStringLiteral("add"), QStringLiteral("feature.txt")});
    sandbox.git(dirty, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Feature work")});
    GitSandbox::writeFile(dirty + QStringLiteral("/scratch.txt"), "not committed\n");
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
                       QStringLiteral("-b"), QStringLiteral("done"), clean});
    show();
    addRepository(work);
    // Three branches have a worktree here: main in the cloned folder, feature in "dirty" and done
    // in "clean". Waiting for all three makes sure that the snapshot has read the worktrees before
    // the popover builds its rows from it.
    ASSERT_TRUE(waitUntil([&] {
        if (!model->snapshot()) {
            return false;
        }
        int withWorktree = 0;
        for (const GitBranch& branch : model->snapshot()->branches) {
            withWorktree += branch.worktreePath ? 1 : 0;
        }
        return withWorktree >= 3;
    }));

    // The dirty worktree: its uncommitted file and the commit only it holds are listed.
    GitBranchPopover* popover = openBranchPopover();
    ASSERT_TRUE(popover);
    QWidget* featureRow = popoverRow(popover, QStringLiteral("gitPopoverBranch:local:feature"));
    ASSERT_TRUE(featureRow);
    // Git does not check a branch out in two worktrees at once, so the button is there but
    // disabled. The branch that is current has no button at all.
    EXPECT_FALSE(featureRow->findChild<QPushButton*>(QStringLiteral("gitPopoverSwitch"))->isEnabled())
        << "checked out in another worktree";
    auto* trash = featureRow->findChild<QToolButton*>(QStringLiteral("gitPopoverTrash"));
    EXPECT_EQ(trash->toolTip(), QStringLiteral("Delete worktree and local branch"));
    QTest::mouseClick(trash, Qt::LeftButton);
    GitDeleteReviewView* review = waitForReview();
    ASSERT_TRUE(review);
    // One row was clicked, so there is one report. The count is asserted before the lists are
    // read, since a failed review would leave nothing to look at; the model's error then explains
    // why.
    ASSERT_TRUE(review->reports() && review->reports()->size() == 1u)
        << model->error().value_or(QString()).toStdString();
    EXPECT_EQ(review->findChild<QLabel*>(QStringLiteral("gitDeleteReviewTitle"))->text(),
              QStringLiteral("Delete worktree and branch?"));
    QStringList shown;
    // Text and tooltip are both collected, so an entry counts as listed wherever the review puts
    // its full wording.
    for (QLabel* label : review->findChildren<QLabel*>()) {
        shown << label->text() << label->toolTip();
    }
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("scratch.txt")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("Feature work")));
    // The count is 1 because scratch.txt is the single uncommitted item. feature.txt was committed
    // on the branch and is listed through its commit, "Feature work", instead.
    EXPECT_TRUE(shown.contains(QStringLiteral("1 uncommitted or untracked item will be deleted.")));
    auto* confirm = review->findChild<QPushButton*>(QStringLiteral("gitDeleteReviewConfirm"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete anyway"));
    testing::keepScreenshot(view->reviewSheet()->grab().toImage(),
                            QStringLiteral("git-delete-review-dirty-worktree"));

    // An edit after the review: the computer refuses the delete, as it no longer matches.
    GitSandbox::writeFile(dirty + QStringLiteral("/later.txt"), "written after the review\n");
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The sheet closes on a refusal as it does on success, so its closing proves nothing about the
    // delete. The error on the page and the files still on disk show which of the two happened.
    ASSERT_TRUE(waitUntil([&] { return idle() && !view->reviewSheet(); }));
    EXPECT_TRUE(model->error()) << "the refusal shows on the page";
    EXPECT_TRUE(QFile::exists(dirty + QStringLiteral("/later.txt")));
    EXPECT_TRUE(QFile::exists(dirty + QStringLiteral("/scratch.txt")));

    // The clean, merged worktree goes, with its branch.
    popover = openBranchPopover();
    ASSERT_TRUE(popover);
    QWidget* doneRow = popoverRow(popover, QStringLiteral("gitPopoverBranch:local:done"));
    ASSERT_TRUE(doneRow);
    QTest::mouseClick(doneRow->findChild<QToolButton*>(QStringLiteral("gitPopoverTrash")), Qt::LeftButton);
    review = waitForReview();
    ASSERT_TRUE(review);
    confirm = review->findChild<QPushButton*>(QStringLiteral("gitDeleteReviewConfirm"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Waits for the folder itself to go. The checks below then ask for git's record of the
    // worktree and for the branch, since each of the three could be left behind on its own.
    ASSERT_TRUE(waitUntil([&] { return idle() && !view->reviewSheet() && !QDir(clean).exists(); }))
        << model->error().value_or(QString()).toStdString();
    EXPECT_FALSE(sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("list")}).contains(clean));
    EXPECT_NE(
        sandbox
            .tryGit(work, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("done")})
            .exitCode,
        0);
}

// Adds "second" before "first", so that "first" is the repository selected when the review opens.
// Choosing the other one must close the sheet with the branch still in place.
TEST_F(GitWorkspaceViewTest, ChoosingAnotherRepositoryCancelsTheReview) {
    const QString first = sandbox.cloneWithOrigin(QStringLiteral("first"));
    const QString second = sandbox.cloneWithOrigin(QStringLiteral("second"));
    sandbox.git(first, {QStringLiteral("branch"), QStringLiteral("spare")});
    show();
    addRepository(second);
    addRepository(first);
    // A target with just a branch name, which asks for the review of a local branch. It goes to
    // the view directly and skips the popover, as the subject here is what closes the sheet.
    GitDeleteTarget target;
    target.branch = QStringLiteral("spare");
    view->requestReview({target});
    ASSERT_TRUE(waitForReview());
    QPointer<GitDeleteReviewSheet> sheet = view->reviewSheet();
    QMenu* menu = view->findChild<QToolButton*>(QStringLiteral("gitRepositoryPicker"))->menu();
    // The picker's menu gets its entries as it is about to open. Emitting that signal fills it the
    // same way without putting a popup on the screen; the entry is then triggered as a choice
    // would be.
    Q_EMIT menu->aboutToShow();
    for (QAction* entry : menu->actions()) {
        if (entry->text().startsWith(QStringLiteral("second"))) {
            entry->trigger();
        }
    }
    ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    // Exit code 0 means that the name still resolves, so closing the sheet was taken as a cancel
    // and not as a confirmation.
    EXPECT_EQ(
        sandbox
            .tryGit(first, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("spare")})
            .exitCode,
        0);
}

// Goes through both answers. The whole-tree question is cancelled first, which leaves the edit in
// place for the single-file question that is then confirmed.
TEST_F(GitWorkspaceViewTest, DiscardRunsOnlyAfterTheConfirmation) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");
    show();
    addRepository(work);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M"); }));

    // Cancelled: the edit stays.
    auto* discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
    // The button is looked up on each pass, so the wait ends with the one shown and enabled at
    // that moment and the click below lands on it.
    ASSERT_TRUE(waitUntil([&] {
        discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
        return discardAll && discardAll->isEnabled();
    }));
    QTest::mouseClick(discardAll, Qt::LeftButton);
    QMessageBox* box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Discard all unstaged changes?"));
    // The question names the folder it would act on before anything else, in its canonical form
    // and set apart by an empty line.
    EXPECT_TRUE(box->informativeText().startsWith(QDir(work).canonicalPath() + QStringLiteral("\n\n")));
    ASSERT_TRUE(view->discarding());
    // A request without a path means every unstaged change; one with a path means that file alone.
    // The request is present for as long as its question is open.
    EXPECT_FALSE(view->discarding()->path);
    // reject() ends the box as Escape does. The pending request has to go with it, so nothing is
    // left that a later action could carry out.
    box->reject();
    ASSERT_TRUE(waitUntil([&] { return !view->discarding(); }));
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/README")), QByteArray("changed\n"));

    // One file, confirmed: the committed text is back.
    view->requestDiscard(QStringLiteral("README"));
    box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Discard unstaged changes?"));
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("gitConfirmDiscard")), Qt::LeftButton);
    // "hello" is the README's committed text, so reading it back shows that the edit was replaced
    // by what git holds and that the file was not removed.
    ASSERT_TRUE(waitUntil(
        [&] { return idle() && GitSandbox::readFile(work + QStringLiteral("/README")) == "hello\n"; }));
}

// The discard and delete questions' title bars name their actions in a few words, in the app's
// language; they showed the program's name there, then the question, cut by the title bar.
TEST_F(GitWorkspaceViewTest, TheDiscardAndDeleteQuestionsAreTitledInTheAppsLanguage) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");
    show();
    addRepository(work);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M"); }));
    // A branch made up for the question; the test creates none of that name. The question needs a
    // name to ask about, and it is rejected each time, so no delete is tried.
    GitBranch spare;
    spare.name = QStringLiteral("spare");
    // Each pair holds the title at index 0 and the question at index 1. The English titles end up
    // different from the questions on purpose of the check: a title bar that repeated the question
    // would fail.
    const struct {
        const char* language;
        // Each question's title, then the question itself, which stays the box's text.
        const char* all[2];
        const char* one[2];
        const char* branch[2];
    } cases[] = {
        {"en",
         {"Discard All Changes", "Discard all unstaged changes?"},
         {"Discard Changes", "Discard unstaged changes?"},
         {"Delete Branch", "Delete local branch?"}},
        {"zh-Hans",
         {"放弃所有更改", "要放弃所有未暂存的更改吗？"},
         {"放弃更改", "要放弃未暂存的更改吗？"},
         {"删除分支", "要删除本地分支吗？"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(QString::fromLatin1(c.language));
        // Pairs the way to raise a question with the words it must show. The array members turn
        // into pointers to their first entry, which stay valid because the cases outlive the loop.
        const std::pair<std::function<void()>, const char* const*> questions[] = {
            {[&] {
                 auto* discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
                 ASSERT_TRUE(waitUntil([&] {
                     discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
                     return discardAll && discardAll->isEnabled();
                 }));
                 QTest::mouseClick(discardAll, Qt::LeftButton);
             },
             c.all},
            {[&] { view->requestDiscard(QStringLiteral("README")); }, c.one},
            {[&] { view->requestDelete(spare); }, c.branch},
        };
        for (const auto& [ask, words] : questions) {
            const char* title = words[0];
            ask();
            // Read from the view's single pending confirmation and not by object name, so one loop
            // serves the discard and the delete questions alike.
            QMessageBox* box = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                box = view->confirmation();
                return box != nullptr && box->isVisible();
            })) << title;
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8(title));
            EXPECT_EQ(box->text(), QString::fromUtf8(words[1]));
            // The box may be deleted or merely hidden after it is rejected, and the tracked
            // pointer covers both. The next question is asked once this one is gone, so the wait
            // above cannot pick up the old box.
            const QPointer<QMessageBox> open(box);
            box->reject();
            ASSERT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); })) << title;
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
    // Six questions were raised and rejected by now, three in each language, and the edit must
    // have outlived them all.
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/README")), QByteArray("changed\n"));
}

// Return as a discard's question opens, and Return again on the page: the question opens on
// Cancel, so the edit and the untracked file stay (they were discarded and deleted when it opened
// on its destructive answer).
TEST_F(GitWorkspaceViewTest, ReturnAsADiscardsQuestionOpensDiscardsNothing) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");
    GitSandbox::writeFile(work + QStringLiteral("/scratch.txt"), "draft\n");
    show();
    view->activateWindow();
    // The keyboard goes to the active window, and the checks below ask Qt which widget has it.
    // Without an active window there would be none to press Return on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    addRepository(work);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M") && idle(); }));
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    // The first case covers the whole tree, the other two one file each. The untracked file
    // matters on its own: git holds no copy of it, so a discard there would delete its one
    // version.
    const Case cases[] = {
        {"Discard all",
         [&] {
             auto* discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
             ASSERT_TRUE(waitUntil([&] {
                 discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
                 return discardAll != nullptr && discardAll->isEnabled();
             }));
             discardAll->click();
         }},
        {"a file's Discard", [&] { view->requestDiscard(QStringLiteral("README")); }},
        {"the untracked file's Discard", [&] { view->requestDiscard(QStringLiteral("scratch.txt")); }},
    };
    // Each question ends in a cancel that changes no file, so the three cases can share one
    // repository. The file checks at the end of each round are also what makes the next round
    // valid.
    for (const Case& c : cases) {
        c.ask();
        QPointer<QMessageBox> box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
        ASSERT_TRUE(box) << c.what;
        // Waits until the focus is on the box or something inside it. Return sent earlier would go
        // to the page and prove nothing about the button the question opens on.
        ASSERT_TRUE(waitUntil([&] {
            return box != nullptr && box->isAncestorOf(QApplication::focusWidget());
        })) << c.what
            << ": the question did not take the keyboard";
        QWidget* opensOn = QApplication::focusWidget();
        ASSERT_NE(opensOn, nullptr) << c.what;
        EXPECT_NE(opensOn->objectName(), QStringLiteral("gitConfirmDiscard")) << c.what;
        // The key goes to whichever widget has the focus, as it would for a user. The box must
        // then close: a focus resting on something that ignores Return would also leave the files
        // alone, but without answering the question.
        QTest::keyClick(opensOn, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return box == nullptr || !box->isVisible(); }))
            << c.what << ": Return on " << opensOn->metaObject()->className() << " "
            << opensOn->objectName().toStdString() << " did not answer it";
        ASSERT_TRUE(waitUntil([&] { return !view->discarding() && idle(); })) << c.what;
        EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/README")), QByteArray("changed\n")) << c.what;
        EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/scratch.txt"))) << c.what;
    }
}

// Tab on the Changes tab follows the reading order, also after the lists were made anew (a file
// staged): the lists' headers and rows, then the preview, then the message and Commit. The rows
// made anew went to the end of the window's Tab order, after Commit.
TEST_F(GitWorkspaceViewTest, TabOnTheChangesTabReadsTheListsThenThePreviewThenTheCommit) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");
    GitSandbox::writeFile(work + QStringLiteral("/notes.txt"), "new\n");
    show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    addRepository(work);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M") && idle(); }));
    // The names Tab reaches from the Changes tab's bar up to Commit.
    const auto tabRound = [&] {
        std::vector<QString> names;
        QTabBar* bar = nullptr;
        for (QTabBar* shown : view->findChildren<QTabBar*>()) {
            if (shown->isVisible()) {
                bar = shown;
            }
        }
        if (bar == nullptr) {
            return names;
        }
        bar->setFocus(Qt::TabFocusReason);
        for (int stop = 0; stop < 40 && QApplication::focusWidget() != nullptr; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == nullptr || now == bar || !view->isAncestorOf(now)) {
                break;
            }
            names.push_back(now->objectName());
            if (now->objectName() == u"gitCommit") {
                break;
            }
        }
        return names;
    };
    // Gives the first position of a name, or the size of the list when it is missing. In a list of
    // 6 names a missing one gives 6, which is larger than each real position.
    const auto at = [](const std::vector<QString>& names, const QString& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    struct Case {
        const char* what;
        const char* listButton;
    };
    // The second case builds on the first: it stages both files, so the rows are made anew and
    // "Unstage all" takes the place of "Stage all" as the list's button to look for.
    const Case cases[] = {{"as the repository opens", "gitStageAll"}, {"after Stage all", "gitUnstageAll"}};
    for (const Case& c : cases) {
        if (QString::fromLatin1(c.listButton) == u"gitUnstageAll") {
            auto* stageAll = find<QPushButton>(QStringLiteral("gitStageAll"));
            ASSERT_NE(stageAll, nullptr);
            stageAll->click();
            ASSERT_TRUE(waitUntil([&] {
                return idle() && hasChange(QStringLiteral("README"), "M", " ") &&
                       find<QPushButton>(QStringLiteral("gitUnstageAll")) != nullptr &&
                       find<QPushButton>(QStringLiteral("gitUnstageAll"))->isEnabled();
            }));
        }
        const std::vector<QString> names = tabRound();
        // The names in the order Tab reached them, used just for the failure messages; a wrong
        // order is hard to understand without the whole trail.
        QString trail;
        for (const QString& name : names) {
            trail += u' ' + name;
        }
        const auto commit = at(names, QStringLiteral("gitCommit"));
        const auto message = at(names, QStringLiteral("gitCommitMessage"));
        const auto listButton = at(names, QString::fromLatin1(c.listButton));
        const auto row = at(names, QStringLiteral("gitOpenChange"));
        const auto preview = at(names, QStringLiteral("gitDiff"));
        // Presence is asserted before order. A missing row would get the position past the end,
        // say 6 in a list of 6, and the comparison below would then count the button at 2 as
        // correctly placed before it.
        ASSERT_LT(listButton, static_cast<std::ptrdiff_t>(names.size()))
            << c.what << ":" << trail.toStdString();
        ASSERT_LT(row, static_cast<std::ptrdiff_t>(names.size())) << c.what << ":" << trail.toStdString();
        EXPECT_LT(listButton, row) << c.what << ":" << trail.toStdString();
        EXPECT_LT(row, message) << c.what << ":" << trail.toStdString();
        EXPECT_LT(message, commit) << c.what << ":" << trail.toStdString();
        // The diff is compared when Tab stops on it and left out when it does not. If it is
        // reached, it must come between the rows and the message.
        if (preview < static_cast<std::ptrdiff_t>(names.size())) {
            EXPECT_LT(row, preview) << c.what << ":" << trail.toStdString();
            EXPECT_LT(preview, message) << c.what << ":" << trail.toStdString();
        }
    }
}

// The same repository switch as in the review test, here with the discard question open. The
// question is bound to the first repository, so it must close, drop its request and leave the
// first repository's edit alone.
TEST_F(GitWorkspaceViewTest, AConfirmationClosesWhenTheRepositoryChanges) {
    const QString first = sandbox.cloneWithOrigin(QStringLiteral("first"));
    const QString second = sandbox.cloneWithOrigin(QStringLiteral("second"));
    GitSandbox::writeFile(first + QStringLiteral("/README"), "changed\n");
    show();
    addRepository(second);
    addRepository(first);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M") && idle(); }));
    view->requestDiscard(std::nullopt);
    QPointer<QMessageBox> box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
    ASSERT_TRUE(box);
    // The repository menu, filled as it opens.
    QMenu* menu = view->findChild<QToolButton*>(QStringLiteral("gitRepositoryPicker"))->menu();
    Q_EMIT menu->aboutToShow();
    // The entry is chosen in the loop and triggered after it, because triggering switches the
    // repository while the menu's entries would still be in use by the loop.
    QAction* choice = nullptr;
    for (QAction* entry : menu->actions()) {
        choice = entry->text().startsWith(QStringLiteral("second")) ? entry : choice;
    }
    ASSERT_TRUE(choice);
    choice->trigger();
    ASSERT_TRUE(waitUntil(
        [&] { return model->repository() && model->repository()->name == QLatin1String("second"); }));
    ASSERT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
    EXPECT_FALSE(view->discarding());
    EXPECT_EQ(GitSandbox::readFile(first + QStringLiteral("/README")), QByteArray("changed\n"));
}

// Checks each toolbar button that has room for its label at three window widths. The branch name
// with a slash gives the branch button a longer label than main would.
TEST_F(GitWorkspaceViewTest, ActionBarLabelsAreWholeWhereverTheyHaveTheirWidth) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"),
                       QStringLiteral("audit/topic")});
    show();
    addRepository(work);
    for (const int width : {1000, 1270, 1600}) {
        view->window()->resize(width, 760);
        ASSERT_TRUE(waitUntil([&] { return idle() && view->window()->width() == width; }));
        QCoreApplication::processEvents();
        int checked = 0;
        for (GitToolbarButton* button : view->findChildren<GitToolbarButton*>()) {
            // A button narrower than its size hint may shorten its label, and one that is hidden
            // or has no text shows none, so these are passed over. The rest must show their text
            // whole.
            if (!button->isVisible() || button->text().isEmpty() ||
                button->width() < button->sizeHint().width()) {
                continue;
            }
            ++checked;
            EXPECT_EQ(button->shownLabel(), button->text()) << width;
        }
        // Passing over buttons could leave nothing to check. Requiring three of them keeps the
        // test from passing on a bar whose labels were all squeezed.
        EXPECT_GE(checked, 3) << width;
        testing::keepScreenshot(view->grab().toImage(),
                                QStringLiteral("git-workspace-action-bar-%1").arg(width));
    }
}

TEST_F(GitWorkspaceViewTest, AHistoryNotLoadedYetReadsAsLoadingNeverAsEmpty) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    show();
    addRepository(work);
    auto* history = view->findChild<GitHistoryView*>();
    // Index 1 is the History tab; index 0 holds the changes. The switch goes through the tab bar,
    // so the page starts the history's first read itself.
    find<QTabBar>(QStringLiteral("gitWorkspaceTab"))->setCurrentIndex(1);
    QStringList shown;
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    // Polls by hand and does not use waitUntil, since the titles shown along the way are the
    // subject. Each new one is noted until the commits arrive or the minute is over, and event
    // passes of at most 2 milliseconds leave little time between two looks.
    while (history->commits().empty() && !deadline.hasExpired()) {
        auto* title = history->findChild<QLabel*>(QStringLiteral("gitHistoryEmptyTitle"));
        if (title->isVisible() && !shown.contains(title->text())) {
            shown << title->text();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // The loop also ends when time runs out. This tells the two endings apart, so a history that
    // failed to load does not pass merely because it showed no false title.
    ASSERT_FALSE(history->commits().empty());
    EXPECT_FALSE(shown.contains(QStringLiteral("No commits yet")))
        << shown.join(QStringLiteral(" | ")).toStdString();
}

// The history of a merge shows its two lanes in their colours: the checked-out branch's and the
// merged branch's.
TEST_F(GitWorkspaceViewTest, TheHistoryGraphOfAMergeShowsTwoLanes) {
    // Builds a history that really forks: one commit on side, one on main, then a merge of the
    // two. --no-ff makes git write a merge commit in any case, and the commit on main alone keeps
    // both sides apart.
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(
        work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("side")});
    GitSandbox::writeFile(work + QStringLiteral("/side.txt"), "side\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("side.txt")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Side work")});
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});
    GitSandbox::writeFile(work + QStringLiteral("/main.txt"), "main\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("main.txt")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Main work")});
    sandbox.git(work, {QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("--no-ff"),
                       QStringLiteral("-m"), QStringLiteral("Merge side"), QStringLiteral("side")});
    show();
    addRepository(work);
    auto* tabs = find<QTabBar>(QStringLiteral("gitWorkspaceTab"));
    tabs->setCurrentIndex(1);
    auto* history = view->findChild<GitHistoryView*>();
    // Four commits at least: the one the clone starts with, "Side work", "Main work" and "Merge
    // side". Fewer would mean that the list is still being read.
    ASSERT_TRUE(waitUntil([&] { return history->isVisible() && history->commits().size() >= 4 && idle(); }));
    ASSERT_TRUE(history->graphShown());
    EXPECT_EQ(history->commits().front().subject, QStringLiteral("Merge side"));
    ASSERT_TRUE(history->displayedSelection());
    EXPECT_EQ(history->displayedSelection()->subject, QStringLiteral("Merge side"))
        << "the HEAD commit is shown first";

    const QImage shot = view->grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("git-workspace-history-merge"));
    // The picture is taken of the list's viewport alone, so the coordinates below count from the
    // list's own corner and do not depend on where the list sits on the page.
    const QImage list = history->list()->viewport()->grab().toImage();
    // The graph's cell starts 16 points in: lane 0 at 16 + 12, lane 1 at 16 + 40, below the summary.
    const auto laneHas = [&](int x, const QColor& color) {
        // Searches three pixel columns around x, downwards from 40, for one pixel near the colour.
        // Each channel may be off by up to 39, so 200 accepts 161 to 239 and softened edges of a
        // line still count. One match is enough.
        for (int y = 40; y < list.height(); ++y) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor pixel = list.pixelColor(x + dx, y);
                if (std::abs(pixel.red() - color.red()) < 40 &&
                    std::abs(pixel.green() - color.green()) < 40 &&
                    std::abs(pixel.blue() - color.blue()) < 40) {
                    return true;
                }
            }
        }
        return false;
    };
    // Lays out the same commits again to learn which colour belongs to which lane, so no colour
    // values are written into the test.
    const GitGraph graph = layoutCommitGraph(history->commits());
    ASSERT_GE(graph.laneCount, 2);
    EXPECT_TRUE(laneHas(16 + static_cast<int>(graphLaneX(0)), graphLaneColor(graph.rows[0].color)))
        << "the first lane";
    // -1 means that no row stands in the second column. Otherwise this ends as the colour of the
    // last such row, which is where the commit from side is drawn.
    std::int64_t secondColor = -1;
    for (const GitGraphRow& row : graph.rows) {
        if (row.column == 1) {
            secondColor = row.color;
        }
    }
    ASSERT_GE(secondColor, 0);
    // Checked before the second search, since with equal colours finding the second lane's colour
    // would not show that a lane of its own was drawn.
    EXPECT_NE(graphLaneColor(secondColor), graphLaneColor(graph.rows[0].color)) << "two lanes, two colours";
    EXPECT_TRUE(laneHas(16 + static_cast<int>(graphLaneX(1)), graphLaneColor(secondColor)))
        << "the merged branch's lane";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Takes one editor through three ways of leaving a changed file: staying on it, letting the draft
// go, and a reset that keeps the draft. The order matters, because the first leaves a.txt dirty
// for the second, and the second opens b.txt for the third.
TEST_F(GitWorkspaceViewTest, TheFilesTabHoldsADirtyDraftBehindThePromptAndKeepsItWhenReset) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "alpha\n");
    GitSandbox::writeFile(work + QStringLiteral("/b.txt"), "beta\n");
    show();
    addRepository(work);
    model->setTab(QStringLiteral("files"));
    GitFilesView* files = view->filesView();
    ASSERT_TRUE(files != nullptr && files->isVisible());
    GitFileEditorModel& editor = model->fileEditor();
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(QStringLiteral("a.txt")) != nullptr; }));
    files->activate(files->itemFor(QStringLiteral("a.txt")));
    // A document that is loaded but not yet editable would not take the keys, so both are waited
    // for before typing.
    ASSERT_TRUE(waitUntil([&] { return editor.document() && editor.editable(); }));
    files->surface()->setFocus();
    // The file ends in a line break, so the end is the start of a new line: "alpha", a break, then
    // "more". The draft is compared with exactly that below.
    files->surface()->moveCursor(QTextCursor::End);
    QTest::keyClicks(files->surface(), "more");
    ASSERT_TRUE(editor.dirty());

    // Another file clicked waits behind the prompt; "Keep Editing" stays on the draft.
    ASSERT_TRUE(waitUntil([&] { return idle() && !editor.leaving(); }));
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // the viewport's coordinates, so the centre can be used as it is. A real click also moves the
    // tree's highlight, which is checked further down.
    QTest::mouseClick(files->tree()->viewport(), Qt::LeftButton, {},
                      files->tree()->visualItemRect(files->itemFor(QStringLiteral("b.txt"))).center());
    ASSERT_TRUE(waitUntil([&] { return editor.leavePrompt(); }));
    QMessageBox* prompt = waitForConfirmation(QStringLiteral("gitLeavePrompt"));
    ASSERT_NE(prompt, nullptr);
    // It names the file it keeps, since the click was on another.
    EXPECT_EQ(prompt->text(), QStringLiteral("“a.txt” has unsaved changes."));
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Unsaved Changes"));
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-files-leave-prompt"));
    QAbstractButton* keep = nullptr;
    QAbstractButton* discard = nullptr;
    // The buttons are told apart by their labels, as their order in the box depends on the
    // platform's style.
    for (QAbstractButton* button : prompt->buttons()) {
        if (button->text() == QLatin1String("Keep Editing")) {
            keep = button;
        } else if (button->text() == QLatin1String("Discard Draft")) {
            discard = button;
        }
    }
    ASSERT_TRUE(keep && discard);
    keep->click();
    ASSERT_TRUE(waitUntil([&] { return !editor.leavePrompt(); }));
    EXPECT_EQ(editor.document()->path, QStringLiteral("a.txt"));
    EXPECT_EQ(editor.draft(), QStringLiteral("alpha\nmore"));
    // The tree's highlight is back on the file still open, not on the one clicked.
    EXPECT_EQ(files->tree()->currentItem(), files->itemFor(QStringLiteral("a.txt")));

    // "Discard Draft" lets the next file in.
    files->activate(files->itemFor(QStringLiteral("b.txt")));
    prompt = waitForConfirmation(QStringLiteral("gitLeavePrompt"));
    ASSERT_NE(prompt, nullptr);
    for (QAbstractButton* button : prompt->buttons()) {
        if (button->text() == QLatin1String("Discard Draft")) {
            button->click();
        }
    }
    ASSERT_TRUE(waitUntil([&] {
        // The document's path alone could change while the editor is still finishing the move, so
        // the wait also asks that it is no longer leaving. The next step types into the file.
        return editor.document() && editor.document()->path == QStringLiteral("b.txt") && !editor.leaving();
    }));
    // "Discard Draft" must drop the typed text and not save it on the way out; the file on disk
    // still has its one line.
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/a.txt")), QByteArray("alpha\n"));

    // A reset for a lost connection keeps the dirty draft in the tab's list.
    ASSERT_TRUE(waitUntil([&] { return editor.editable(); }));
    files->surface()->setFocus();
    QTest::keyClicks(files->surface(), "x");
    ASSERT_TRUE(editor.dirty());
    // Stands in for the lost connection without needing a remote computer. The dirty text of b.txt
    // must turn up as a kept draft whose title names the file.
    editor.reset(true);
    QWidget* kept = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        kept = find(QStringLiteral("gitRecoveredDraft"));
        return kept != nullptr;
    }));
    bool titled = false;
    for (QLabel* label : kept->findChildren<QLabel*>()) {
        titled =
            titled || label->text() == QStringLiteral("Remote connection ended. Draft for b.txt retained.");
    }
    EXPECT_TRUE(titled);
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-files-recovered-draft"));
}

// "Clone repository" selects another repository in the end, so the sheet waits for the open
// file: a draft raises the unsaved-changes prompt first, "Keep Editing" leaves the sheet closed,
// and only once the draft is let go does the sheet open, with the page's error cleared.
TEST_F(GitWorkspaceViewTest, TheCloneSheetWaitsForTheOpenFileToLetGo) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "alpha\n");
    show();
    addRepository(work);
    model->setTab(QStringLiteral("files"));
    GitFilesView* files = view->filesView();
    GitFileEditorModel& editor = model->fileEditor();
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(QStringLiteral("a.txt")) != nullptr; }));
    files->activate(files->itemFor(QStringLiteral("a.txt")));
    ASSERT_TRUE(waitUntil([&] { return editor.document() && editor.editable(); }));
    files->surface()->setFocus();
    files->surface()->moveCursor(QTextCursor::End);
    QTest::keyClicks(files->surface(), "draft");
    ASSERT_TRUE(editor.dirty());
    // The prompt is raised by leaving the file, so an earlier leave that is still running has to
    // end first; otherwise the click could be held back for another reason.
    ASSERT_TRUE(waitUntil([&] { return idle() && !editor.leaving(); }));

    auto* clone = view->findChild<QPushButton*>(QStringLiteral("gitCloneRepository"));
    // Presses the button with this label in the unsaved-changes prompt. It returns right after the
    // click, because the prompt and its buttons may go away with the answer, and fails the test
    // when no button has the label.
    const auto answer = [&](const char* choice) {
        QMessageBox* prompt = waitForConfirmation(QStringLiteral("gitLeavePrompt"));
        ASSERT_NE(prompt, nullptr);
        for (QAbstractButton* button : prompt->buttons()) {
            if (button->text() == QLatin1String(choice)) {
                button->click();
                return;
            }
        }
        FAIL() << choice;
    };
    clone->click();
    // Checked without a wait: the click reaches the editor before click() returns, so the prompt
    // is already pending and the sheet must not be there yet.
    EXPECT_TRUE(editor.leavePrompt());
    EXPECT_EQ(view->cloneSheet(), nullptr) << "the sheet waits for the open file";
    answer("Keep Editing");
    ASSERT_TRUE(waitUntil([&] { return !editor.leavePrompt(); }));
    // Gives a sheet that was queued in spite of the answer its chance to open, so that the null
    // check below is not just too early.
    QApplication::processEvents();
    EXPECT_EQ(view->cloneSheet(), nullptr);
    EXPECT_EQ(editor.draft(), QStringLiteral("alpha\ndraft"));

    clone->click();
    answer("Discard Draft");
    // With the draft gone the leave goes through and the sheet follows from the event loop, so its
    // arrival is waited for. The draft was dropped and not written, as the file's content shows
    // below.
    ASSERT_TRUE(waitUntil([&] { return view->cloneSheet() != nullptr && view->cloneSheet()->isVisible(); }));
    EXPECT_FALSE(model->error().has_value());
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
    view->cloneSheet()->reject();
    ASSERT_TRUE(waitUntil([&] { return view->cloneSheet() == nullptr; }));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// A fetch nothing answers and a push the remote refuses: a sentence of ours in the page's
// language, git's own lines below it as the detail, and ours re-worded by a live switch.
// The Git page's own area in the main window at 880 by 620.
constexpr QSize kSmallestPageForTransfers(650, 563);

// Runs two failures in two languages, each in a clone of its own named transfer-1 to transfer-4.
// The first line of the banner must be the app's sentence and the second the start of git's own
// output.
TEST_F(GitWorkspaceViewTest, FailedTransfersSayWhatHappenedInOurWordsAboveGitsLines) {
    // The sentence is the English text, which is also the key for its translation. gitSays is the
    // start of git's first line, which stays the same in both languages. arrange prepares the
    // clone before the page is given it.
    struct Case {
        const char* what;
        const char* button;
        const char* sentence;
        const char* gitSays;
        std::function<void(const QString& work)> arrange;
    };
    const Case cases[] = {
        {"fetch from an address nothing answers", "gitFetch",
         "Could not reach the remote repository. Check your network connection and the remote’s address, "
         "then "
         "try again.",
         "fatal: unable to access 'http://127.0.0.1:9/x.git/'",
         [&](const QString& work) {
             // The address is on this computer and nothing answers there, so the failure comes
             // from the refused connection and needs no outside network.
             sandbox.git(work, {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                                QStringLiteral("http://127.0.0.1:9/x.git")});
         }},
        {"push behind the remote", "gitPush",
         "The remote branch has commits this branch does not have. Pull first, then push again.", "To ",
         [&](const QString& work) {
             // Another clone pushes first, then this one commits on the old base, so the two
             // histories part and the remote refuses the push. This clone has not fetched since,
             // so the page does not know it is behind and still offers Push. The file is named
             // after the clone, which gives the second language's round something new to commit to
             // the origin.
             const QString name = QFileInfo(work).fileName();
             const QString other = sandbox.cloneWithOrigin(name + QStringLiteral("-other"));
             GitSandbox::writeFile(other + QLatin1Char('/') + name, "theirs\n");
             sandbox.git(other, {QStringLiteral("add"), name});
             sandbox.git(other, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Theirs")});
             sandbox.git(other, {QStringLiteral("push"), QStringLiteral("-q")});
             GitSandbox::writeFile(work + QStringLiteral("/mine.txt"), "mine\n");
             sandbox.git(work, {QStringLiteral("add"), QStringLiteral("mine.txt")});
             sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Mine")});
         }},
    };
    show();
    int made = 0;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(language.toStdString() + ": " + c.what);
            useLanguage(language);
            const QString work =
                sandbox.cloneWithOrigin(QStringLiteral("transfer-") + QString::number(++made));
            c.arrange(work);
            addRepository(work);
            auto* button = find<QPushButton>(QString::fromLatin1(c.button));
            ASSERT_TRUE(waitUntil([&] { return idle() && button->isEnabled(); }));
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return idle() && model->error().has_value(); }));
            // Splits the banner at its line breaks: index 0 is the app's sentence, the lines after
            // it are git's. At least two lines are required before either is read.
            const QStringList lines =
                find<QLabel>(QStringLiteral("gitError"))->text().split(QLatin1Char('\n'));
            ASSERT_GE(lines.size(), 2) << lines.join('|').toStdString();
            EXPECT_EQ(lines[0], localizedStringForLocale(QString::fromUtf8(c.sentence), QLocale(language)));
            // The expected text comes from the same lookup the page may use, and a missing
            // translation could give back the English key on both sides. This catches that case
            // for the second language.
            if (language != QLatin1String("en")) {
                EXPECT_NE(lines[0], QString::fromUtf8(c.sentence)) << "left in English";
            }
            EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.gitSays))) << lines.join('|').toStdString();
            // The page's room in the window at 880 by 620 and at 1024 by 700: ours in view above
            // git's lines, from the first line of the error's area.
            for (const QSize page : {kSmallestPageForTransfers, QSize(794, 643)}) {
                // The same error is shown again at both sizes; no new operation runs between them,
                // so what is tested is how the page lays itself out.
                view->resize(page);
                QApplication::processEvents();
                auto* area = find<QScrollArea>(QStringLiteral("gitErrorArea"));
                ASSERT_NE(area, nullptr);
                // The banner gives way on a short page: the Changes list keeps both its headings.
                EXPECT_TRUE(waitUntil([&] {
                    // The visible region leaves out what parents or scrolling cut off. A heading
                    // counts as in view when that region is as high as the heading itself, so a
                    // half-hidden one does not pass.
                    auto* unstaged = find<QWidget>(QStringLiteral("gitUnstagedTitle"));
                    return unstaged != nullptr && unstaged->isVisible() &&
                           !unstaged->visibleRegion().isEmpty() &&
                           unstaged->visibleRegion().boundingRect().height() == unstaged->height();
                })) << "only the staged list is in view";
                // An untouched scroll position of 0 means that the banner starts at its first
                // line, which is the app's sentence.
                EXPECT_EQ(area->verticalScrollBar()->value(), 0);
                // Laid out at the new size through posted events, which a loaded machine takes a
                // while to reach.
                EXPECT_TRUE(waitUntil([&] {
                    // Moves the banner's rectangle into the view's coordinates and asks that all
                    // of it lies on the page, so a banner pushed past the lower edge fails.
                    return view->rect().contains(QRect(area->mapTo(view.get(), QPoint()), area->size()));
                }));
                testing::keepScreenshot(
                    view->grab().toImage(),
                    QStringLiteral("git-transfer-failed-%1-%2-%3").arg(made).arg(language).arg(page.width()));
            }
            view->resize(1000, 760);
            const QString other =
                language == QLatin1String("en") ? QStringLiteral("zh-Hans") : QStringLiteral("en");
            useLanguage(other);
            // No operation has run since the failure, so the first line can be in the other
            // language only if the shown error was worded again and not kept as finished text.
            EXPECT_EQ(find<QLabel>(QStringLiteral("gitError"))->text().section(QLatin1Char('\n'), 0, 0),
                      localizedStringForLocale(QString::fromUtf8(c.sentence), QLocale(other)));
            useLanguage(language);
            // Read, the banner is put away with its close button, and the lists get the room.
            view->resize(kSmallestPageForTransfers);
            auto* close = find<QToolButton>(QStringLiteral("gitErrorClose"));
            ASSERT_NE(close, nullptr);
            ASSERT_TRUE(waitUntil([&] { return close->isVisible(); })) << "the banner has no close";
            EXPECT_EQ(close->accessibleName(),
                      localizedStringForLocale(QStringLiteral("Close"), QLocale(language)));
            QTest::mouseClick(close, Qt::LeftButton);
            // Closing clears the error in the model and does not merely hide the banner, so a
            // later update of the page cannot bring the old failure back.
            EXPECT_FALSE(model->error().has_value());
            EXPECT_TRUE(
                waitUntil([&] { return find<QWidget>(QStringLiteral("gitErrorRow")) == nullptr; }));
        }
    }
}

// The Git page's own area in the main window at its smallest, 880 by 620: beside the sidebar and
// below the menu bar and the page's title.
constexpr QSize kSmallestPage(650, 563);

TEST_F(GitWorkspaceViewTest, EdgeStatesReadPlainlyOnTheSmallestPageInBothLanguages) {
    // Puts one page through its awkward states in a fixed order, once in each language. Folder
    // names carry the language, so the second round works on fresh ones. Errors are mostly cleared
    // between steps, as a left-over one would satisfy the next wait for an error at once.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        SCOPED_TRACE(language.toStdString());
        const QLocale locale(language);
        const auto text = [&](const char* key) {
            return localizedStringForLocale(QString::fromUtf8(key), locale);
        };
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(view.get(), &change);
        view->resize(kSmallestPage);
        const QString work = sandbox.cloneWithOrigin(QStringLiteral("work-") + language);
        show();
        view->resize(kSmallestPage);

        // A folder that is no repository is refused in the page's language, git's line below.
        const QString plain = sandbox.home() + QStringLiteral("/Plain folder 文件-") + language;
        ASSERT_TRUE(QDir().mkpath(plain));
        chooser->answer = plain;
        ASSERT_TRUE(waitUntil([&] { return idle() && find<QPushButton>(QStringLiteral("gitAddFolder"))->isEnabled(); }));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitAddFolder")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return idle() && model->error().has_value(); }));
        const QStringList refusal = find<QLabel>(QStringLiteral("gitError"))->text().split(QLatin1Char('\n'));
        // Exactly two lines: the app's sentence and git's. A refusal that passed on more of git's
        // output would fail here.
        ASSERT_EQ(refusal.size(), 2) << refusal.join('|').toStdString();
        EXPECT_EQ(refusal[0], text("This folder is not a Git repository. Choose a folder that holds one, or run "
                                   "“git init” in it in a terminal."));
        EXPECT_TRUE(refusal[1].startsWith(QLatin1String("fatal: not a git repository"))) << refusal[1].toStdString();
        // Switched live to the other language, the refusal shown reads in it.
        const QString other = language == QLatin1String("en") ? QStringLiteral("zh-Hans") : QStringLiteral("en");
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), other);
        QCoreApplication::sendEvent(view.get(), &change);
        // The event is sent directly and handled before this line, so the banner can be read
        // without waiting. The same refusal is shown; the folder was not tried again.
        EXPECT_EQ(find<QLabel>(QStringLiteral("gitError"))->text().section(QLatin1Char('\n'), 0, 0),
                  localizedStringForLocale(QStringLiteral("This folder is not a Git repository. Choose a folder that "
                                                          "holds one, or run “git init” in it in a terminal."),
                                           QLocale(other)));
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
        QCoreApplication::sendEvent(view.get(), &change);
        model->clearError();
        addRepository(work);

        // One staged file reads in the singular.
        GitSandbox::writeFile(work + QStringLiteral("/new.txt"), "x\n");
        // The operation goes to the model directly, as the button for it is tested elsewhere.
        // runSync returns its success, so a false result stops the round before the label is read.
        GitWorkspaceModel::Operation stage{QStringLiteral("stage")};
        stage.files = std::vector<QString>{QStringLiteral("new.txt")};
        ASSERT_TRUE(runSync(model->perform(stage)));
        auto* commit = find<QPushButton>(QStringLiteral("gitCommit"));
        EXPECT_EQ(commit->text(), language == QLatin1String("en") ? QStringLiteral("Commit \u00b7 1 file")
                                                                  : QStringLiteral("提交 \u00b7 1 个文件"));

        // The service's own refusals read in the page's language too.
        GitWorkspaceModel::Operation badName{QStringLiteral("create")};
        // A name that starts with a dash would look like an option on a git command line. The
        // service refuses it in one sentence of its own, so the whole banner is compared and no
        // line of git's follows.
        badName.branch = QStringLiteral("-y");
        EXPECT_FALSE(runSync(model->perform(badName)));
        ASSERT_TRUE(waitUntil([&] { return idle() && model->error().has_value(); }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("gitError"))->text(),
                  language == QLatin1String("en") ? QStringLiteral("Invalid branch name.") : QStringLiteral("分支名称无效。"));
        model->clearError();
        // One that names what it refused keeps the name in the sentence of the page's language.
        const QString inner = work + QStringLiteral("/inner");
        ASSERT_TRUE(QDir().mkpath(inner));
        // Makes a repository inside the repository. Git's status reports such a folder as a single
        // entry with a slash at its end, which is why "inner/" is the name that gets staged below.
        sandbox.tryGit(inner, {QStringLiteral("init"), QStringLiteral("-q")});
        GitSandbox::writeFile(inner + QStringLiteral("/a.txt"), "x\n");
        // Reads the status again so the model knows of the new folder before it is asked to stage
        // it.
        ASSERT_TRUE(runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("status")})));
        GitWorkspaceModel::Operation nested{QStringLiteral("stage")};
        nested.files = std::vector<QString>{QStringLiteral("inner/")};
        EXPECT_FALSE(runSync(model->perform(nested)));
        ASSERT_TRUE(waitUntil([&] { return idle() && model->error().has_value(); }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("gitError"))->text(),
                  language == QLatin1String("en")
                      ? QStringLiteral("The folder \"inner\" is a Git repository of its own and was not staged. Add "
                                       "it as a submodule with an external Git tool, or move it out.")
                      : QStringLiteral("文件夹“inner”本身是一个 Git 仓库，未被暂存。请用外部 Git 工具将它添加为子模块，或将它移出。"));
        model->clearError();
        // Removed so that the steps below see the one staged file again and the next checks are
        // not about the inner folder.
        ASSERT_TRUE(QDir(inner).removeRecursively());

        // Without a name git's dozen lines become one sentence, and the banner keeps its bounds.
        GitSandbox::writeFile(sandbox.home() + QStringLiteral("/.gitconfig"),
                              "[init]\n\tdefaultBranch = main\n[user]\n\tuseConfigOnly = true\n");
        // With user.useConfigOnly set and no name given, git refuses to commit where it would
        // otherwise make up an author from the system's names. The message is set first so that
        // the missing author is the reason for the refusal, and new.txt stays staged.
        model->setMessage(QStringLiteral("Needs a name"));
        EXPECT_FALSE(runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("commit")})));
        ASSERT_TRUE(waitUntil([&] { return idle() && find(QStringLiteral("gitErrorArea")); }));
        // The change list shows its file beside the refusal at once, not only after another pass
        // of the event loop (a picture taken before then showed the pane blank).
        EXPECT_NE(find(QStringLiteral("gitStagedTitle")), nullptr) << "the change list is blank";
        EXPECT_NE(find(QStringLiteral("gitStagedRow:new.txt")), nullptr) << "the staged file is not listed";
        auto* banner = find<QLabel>(QStringLiteral("gitError"));
        EXPECT_EQ(banner->text(),
                  text("Git needs your name and email address to commit: set them with “git config "
                       "--global user.name” and “git config --global user.email” in a terminal "
                       "(without --global for this repository alone)."));
        EXPECT_LE(find(QStringLiteral("gitErrorArea"))->height(), 120);
        // The commit field keeps at least a line, the banner its sentence without empty space.
        auto* message = find(QStringLiteral("gitCommitMessage"));
        // Room for one line of text and a small edge. On the smallest page the field may shrink,
        // though not so far that typing in it becomes blind.
        EXPECT_GE(message->height(), message->fontMetrics().height() + 4);
        // heightForWidth is the height the wrapped sentence needs at its present width. The area
        // may be 2 pixels higher than that, so a short sentence does not hold space the lists
        // could use.
        EXPECT_LE(find(QStringLiteral("gitErrorArea"))->height(),
                  banner->heightForWidth(banner->width()) + 2);
        EXPECT_GE(find(QStringLiteral("gitChangeLists"))->height(), 80);
        testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-no-identity-") + language);
        // Puts the author back, together with the permission for git's file transport. The fetch
        // below and the whole second round use this configuration again.
        GitSandbox::writeFile(sandbox.home() + QStringLiteral("/.gitconfig"),
                              "[user]\n\tname = Test Author\n\temail = author@example.invalid\n"
                              "[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n");

        // The New branch sheet opens clean: the refusal shown before is not its own error.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitNewBranch")), Qt::LeftButton);
        GitBranchPrompt* prompt = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            prompt = view->findChild<GitBranchPrompt*>(QStringLiteral("gitBranchPrompt"));
            return prompt && prompt->isVisible();
        }));
        EXPECT_FALSE(prompt->findChild<QLabel*>(QStringLiteral("gitBranchPromptError"))->isVisible());
        prompt->reject();
        // Waits for the sheet to be deleted and not just hidden, so that the second round's lookup
        // by name cannot find this one.
        ASSERT_TRUE(
            waitUntil([&] { return !view->findChild<GitBranchPrompt*>(QStringLiteral("gitBranchPrompt")); }));

        // The fetch time is to the minute.
        ASSERT_TRUE(runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("fetch")})));
        auto* strip = find<GitSyncStrip>(QStringLiteral("gitSyncStatus"));
        // The pattern is for a time with seconds: "9:41:07" matches and fails the test, while
        // "9:41" does not.
        EXPECT_FALSE(strip->text().detail.contains(QRegularExpression(QStringLiteral("\\d:\\d\\d:\\d\\d"))))
            << strip->text().detail.toStdString();

        // A folder that is gone: said so, what cannot run is off, and locating it takes the new place.
        const QString moved = work + QStringLiteral("-moved");
        ASSERT_TRUE(QDir().rename(work, moved));
        // The result is not looked at, since the folder has just been moved away and the refresh
        // has nothing to read. What counts is the state the page shows for it, and that is waited
        // for next.
        runSync(model->refresh());
        ASSERT_TRUE(waitUntil([&] { return idle() && find(QStringLiteral("gitLocateRepositoryFolder")); }));
        EXPECT_EQ(
            find<QLabel>(QStringLiteral("gitError"))->text(),
            text("This repository’s folder is missing. Remove it from the list, or locate the folder if it "
                 "moved."));
        // Each of these would need the folder. They stay visible and are merely disabled, as the
        // lookup goes through visible widgets.
        for (const char* name : {"gitPull", "gitPush", "gitFetch", "gitNewBranch", "gitCommit"}) {
            EXPECT_FALSE(find<QPushButton>(QLatin1String(name))->isEnabled()) << name;
        }
        EXPECT_EQ(strip->text().title, text("Sync status unavailable"));
        EXPECT_EQ(find<QPushButton>(QStringLiteral("gitLocateRepositoryFolder"))->text(),
                  text("Locate Folder…"));
        testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-missing-folder-") + language);
        chooser->answer = moved;
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitLocateRepositoryFolder")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return idle() && model->repository() && QDir(model->repository()->path) == QDir(moved) &&
                   !model->error();
        })) << model->error().value_or(QString()).toStdString();
        // The moved folder has to take the place of the old entry. If it were added as another
        // repository, the old path would still be counted here.
        EXPECT_EQ(std::count_if(model->repositories().begin(), model->repositories().end(),
                                [&](const GitRepository& entry) { return QDir(entry.path) == QDir(work); }),
                  0);
        // The next round sets the language and shows the same view again, so this one must be
        // fully off the screen first.
        hide();
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The Git page's own area in the main window at 1024 by 700.
constexpr QSize kRoomyPage(794, 643);

// The page as it shows once its layouts have caught up with the last change.
QImage settledPicture(QWidget& page) {
    // One layout pass can ask for another, for example when a label wraps and its parent has to
    // grow. Delivering the pending layout requests three times lets such chains run out before the
    // picture is taken. Some callers want just this settling and drop the picture.
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return page.grab().toImage();
}

// A repository without an origin offers no fetch, and one whose folder went away shows nothing
// it knew of the folder: no change count, no clean tree, no project total. On the page at both
// window sizes, in both languages.
TEST_F(GitWorkspaceViewTest, WithoutAnOriginOrAFolderThePageOffersAndShowsOnlyWhatHolds) {
    // Numbers the clones alone-1 to alone-4, one for each pair of language and page size, so a
    // folder renamed in one round is not met again in the next.
    int round = 0;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize page : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(page.width()));
            const QLocale locale(language);
            const auto text = [&](const char* key) {
                return localizedStringForLocale(QString::fromUtf8(key), locale);
            };
            const QString suffix = QStringLiteral("%1-%2").arg(language).arg(page.width());
            useLanguage(language);
            show();
            // Held at the room the main window gives the page, which a page cannot grow past: a
            // window of its own grew taller than asked once the repository showed, and its cut
            // sentence read whole.
            view->setFixedSize(page);
            ASSERT_TRUE(testing::resizeShownWindow(*view, page));
            const QString work = sandbox.cloneWithOrigin(QStringLiteral("alone-%1").arg(++round));
            // Removing the remote also removes git's remote-tracking branches, so the popover has
            // no origin branches to list and has to say why.
            sandbox.git(work, {QStringLiteral("remote"), QStringLiteral("remove"), QStringLiteral("origin")});
            addRepository(work);

            // No origin: the strip says so, and neither fetch button offers what cannot run.
            auto* strip = find<GitSyncStrip>(QStringLiteral("gitSyncStatus"));
            ASSERT_TRUE(waitUntil([&] { return strip->text().title == text("No origin remote"); }))
                << strip->text().title.toStdString();
            EXPECT_EQ(strip->text().detail, QString()) << "asks for a fetch that cannot run";
            auto* fetch = find<QPushButton>(QStringLiteral("gitFetch"));
            EXPECT_FALSE(fetch->isEnabled());
            EXPECT_EQ(fetch->toolTip(), text("No origin remote"));
            ASSERT_TRUE(waitUntil([&] {
                return find<QLabel>(QStringLiteral("gitPreviewTitle")) &&
                       view->findChild<GitDiffView*>()->text() ==
                           text("Working tree clean. No uncommitted changes.");
            }));
            // Shown here on purpose of the later check: the total has to be there while the folder
            // exists, so that its absence after the folder went means something.
            EXPECT_NE(find(QStringLiteral("gitProjectStorage")), nullptr) << "the project total shows";
            testing::keepScreenshot(settledPicture(*view), QStringLiteral("git-no-origin-") + suffix);
            GitBranchPopover* popover = openBranchPopover();
            ASSERT_TRUE(popover);
            auto* fetchOrigin = popover->findChild<QPushButton*>(QStringLiteral("gitFetchOrigin"));
            ASSERT_NE(fetchOrigin, nullptr);
            EXPECT_FALSE(fetchOrigin->isEnabled());
            EXPECT_EQ(popover->findChild<QLabel*>(QStringLiteral("gitNoOriginBranches"))->text(),
                      text("No origin remote"))
                << "the hint asks for a fetch that cannot run";
            // The popover closes before the folder is moved, so the steps below look at the page
            // alone.
            popover->close();
            ASSERT_TRUE(waitUntil([&] { return !view->branchPopover(); }));

            // The folder goes: what the page knew of it goes too.
            ASSERT_TRUE(QDir().rename(work, work + QStringLiteral("-gone")));
            // The refresh meets a folder that does not exist. The button for locating it is the
            // sign that the page has taken this in.
            runSync(model->refresh());
            ASSERT_TRUE(
                waitUntil([&] { return idle() && find(QStringLiteral("gitLocateRepositoryFolder")); }));
            EXPECT_EQ(
                find<QLabel>(QStringLiteral("gitError"))->text(),
                text("This repository’s folder is missing. Remove it from the list, or locate the folder "
                     "if it moved."));
            auto* diff = view->findChild<GitDiffView*>();
            EXPECT_FALSE(diff->text().contains(text("Working tree clean. No uncommitted changes.")))
                << diff->text().toStdString();
            EXPECT_EQ(find(QStringLiteral("gitProjectStorage")), nullptr)
                << "a total of a folder that is gone";
            auto* tabs = find<QTabBar>(QStringLiteral("gitWorkspaceTab"));
            // The tab's label is built from the translated pattern and a count of 0, as the page
            // may no longer repeat a number it read before the folder went.
            EXPECT_EQ(tabs->tabText(0),
                      formatLocalized(text("Changes %lld"), {LocalizedArgument(qint64(0))}));
            EXPECT_FALSE(find<QPushButton>(QStringLiteral("gitFetch"))->isEnabled());
            EXPECT_EQ(strip->text().title, text("Sync status unavailable"));
            EXPECT_EQ(strip->text().detail, QString()) << "asks for a fetch that cannot run";
            // The target names the computer and the host and then stops. With a branch known, more
            // would follow after a separator; a separator left hanging at the end would fail this
            // comparison.
            EXPECT_EQ(
                find<QLabel>(QStringLiteral("gitCommitTarget"))->text(),
                formatLocalized(text("Target: %@"),
                                {LocalizedArgument(text("This computer") + QStringLiteral(" \u00b7 desk"))}))
                << "no branch, no separator after the computer";
            testing::keepScreenshot(settledPicture(*view), QStringLiteral("git-folder-gone-") + suffix);

            // The Files tab says why it lists nothing, in the app's language and whole.
            model->setTab(QStringLiteral("files"));
            QLabel* filesError = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                filesError = find<QLabel>(QStringLiteral("gitFilesError"));
                return filesError != nullptr && filesError->isVisible();
            }));
            EXPECT_EQ(
                filesError->text(),
                text("This repository’s folder is missing. Remove it from the list, or locate the folder "
                     "if it moved."));
            // Called for the settling alone, so the heights below are read after the wrapped
            // sentence has found its place.
            settledPicture(*view);
            // The size was fixed for this: if the page grew to fit the sentence, the checks below
            // would pass at a size the main window does not give.
            ASSERT_EQ(view->size(), page);
            // Three checks for three ways to lose words: the label is lower than its wrapped text
            // needs, a parent clips it, or it runs past the right edge of its column. Passing one
            // does not rule out the others.
            EXPECT_GE(filesError->height(), filesError->heightForWidth(filesError->width()))
                << "the sentence is cut";
            EXPECT_EQ(filesError->visibleRegion().boundingRect(), filesError->rect())
                << "the sentence is cut by what holds it";
            EXPECT_GE(filesError->parentWidget()->width(), filesError->geometry().right())
                << "the sentence runs past its column";
            EXPECT_EQ(view->findChild<GitFilesView*>()->tree()->topLevelItemCount(), 0)
                << "the tree lists the files of a folder that is gone";
            EXPECT_TRUE(find<QPushButton>(QStringLiteral("gitFilesTryAgain"))->isVisible());
            testing::keepScreenshot(settledPicture(*view), QStringLiteral("git-folder-gone-files-") + suffix);
            // Back to the Changes tab, where the next round looks for the preview's title and the
            // strip among visible widgets.
            model->setTab(QStringLiteral("changes"));

            // It comes back: so does what the page shows of it.
            ASSERT_TRUE(QDir().rename(work + QStringLiteral("-gone"), work));
            runSync(model->refresh());
            // The total comes back with the folder, and the missing-folder buttons go. Both are
            // waited for, since they follow from one refresh but from different parts of the page.
            ASSERT_TRUE(waitUntil([&] {
                return idle() && !find(QStringLiteral("gitLocateRepositoryFolder")) &&
                       find(QStringLiteral("gitProjectStorage")) != nullptr;
            }));
            EXPECT_FALSE(model->error());
            // Takes the repository out of the page's list while its folder is there again, so the
            // next round begins without it.
            GitWorkspaceModel::Operation remove{QStringLiteral("remove")};
            ASSERT_TRUE(runSync(model->perform(remove)));
            hide();
            // setFixedSize sets both the smallest and the largest size. Both are undone here, with
            // QWIDGETSIZE_MAX as Qt's value for no upper limit, so the view can be resized freely
            // again.
            view->setMinimumSize(0, 0);
            view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// The scope cards say which computer whole on the smallest page and a roomier one, in both
// languages: a title or detail wider than its card wraps, and the card grows to hold it.
TEST_F(GitWorkspaceViewTest, TheScopeCardsShowTheirWholeWordsInBothLanguages) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize page : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(page.width()));
            useLanguage(language);
            show();
            // Fixing the size keeps the cards from making the window larger. Long words then have
            // to be solved by wrapping, which is what is being tested.
            view->setFixedSize(page);
            ASSERT_TRUE(testing::resizeShownWindow(*view, page));
            QApplication::processEvents();
            auto* local = find<GitScopeCard>(QStringLiteral("gitLocalScope"));
            auto* remote = find<GitScopeCard>(QStringLiteral("gitRemoteScope"));
            ASSERT_NE(local, nullptr);
            ASSERT_NE(remote, nullptr);
            for (GitScopeCard* card : {local, remote}) {
                // Two separate checks: the card itself reports whether it cuts a word, and its
                // height must be at least what its text needs at the width it was given.
                EXPECT_FALSE(card->cutsText())
                    << card->title().toStdString() << " / " << card->detail().toStdString() << " at "
                    << card->width() << " x " << card->height();
                EXPECT_GE(card->height(), card->heightForWidth(card->width()));
            }
            EXPECT_EQ(local->width(), remote->width()) << "the two cards share the row";
            testing::keepScreenshot(view->grab().toImage(),
                                    QStringLiteral("git-scope-cards-%1-%2").arg(language).arg(page.width()));
            hide();
            view->setMinimumSize(0, 0);
            view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// The empty page names the computer in the sentence's own words in both languages, at both
// window sizes, and the whole sentence shows.
TEST_F(GitWorkspaceViewTest, TheEmptyPageNamesTheComputerInItsSentenceInBothLanguages) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize page : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(page.width()));
            useLanguage(language);
            show();
            ASSERT_TRUE(testing::resizeShownWindow(*view, page));
            ASSERT_TRUE(waitUntil([&] { return idle(); }));
            // Puts the host name into the translated sentence in place of "%@", so the same
            // comparison works for both languages whatever the order of their words.
            const QString expected = formatLocalized(
                localizedStringForLocale(
                    QStringLiteral("Choose a repository folder on this computer (%@), or clone "
                                   "one there from a Git URL, to manage branches and commits."),
                    QLocale(language)),
                {LocalizedArgument(QStringLiteral("desk"))});
            QLabel* shown = nullptr;
            for (QLabel* label : view->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == expected) {
                    shown = label;
                }
            }
            ASSERT_NE(shown, nullptr) << expected.toStdString();
            settledPicture(*view);
            // A visible label with the right text can still be cut at the bottom. The wrapped
            // text's needed height at the present width tells whether all its lines have room.
            EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "the sentence is cut";
            testing::keepScreenshot(settledPicture(*view),
                                    QStringLiteral("git-empty-%1-%2").arg(language).arg(page.width()));
            hide();
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// A file name that is not UTF-8 (Latin-1 "caf\xE9.txt", beside a UTF-8 "café.txt") reads the same
// wherever the page names it: the change row, the preview's title, the Files tree and its
// tooltip, the editor's title and the separate window's title.
TEST_F(GitWorkspaceViewTest, ANameThatIsNotUtf8ReadsTheSameInChangesFilesAndTheEditor) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    // The folder's path as the bytes the system uses, so that the raw file name can be joined to
    // it without passing through QString.
    const QByteArray folder = QFile::encodeName(work);
    for (const QByteArray& name : {QByteArray("caf\xe9.txt"), QByteArray("caf\xc3\xa9.txt")}) {
        // Uses the system's open because the first name cannot be written through a Qt string: its
        // byte E9 on its own is not valid UTF-8. The second name has the bytes C3 A9, which are
        // the UTF-8 form of the same letter, so the folder holds two files that look alike.
        const int fd =
            ::open((folder + "/" + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "text\n", 5), 5);
        ::close(fd);
    }
    // Two forms of one name. This is the text the app uses for the path and under which rows and
    // tree entries are looked up; the next line is what a person reads, with the odd byte written
    // out as a backslash, x and E9.
    const QString latin = pathFromBytes("caf\xe9.txt");
    const QString shown = QStringLiteral("caf\\xE9.txt");
    show();
    addRepository(work);

    // Changes: the row and, once picked, the preview's title.
    QWidget* changeRow = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (changeRow = row(QStringLiteral("gitUnstagedRow:") + latin)) != nullptr; }));
    auto* open = changeRow->findChild<QPushButton*>(QStringLiteral("gitOpenChange"));
    EXPECT_EQ(open->accessibleName(), shown);
    EXPECT_EQ(open->toolTip(), shown);
    QTest::mouseClick(open, Qt::LeftButton);
    // The model keeps the path in its inner form while the labels show the readable one. If the
    // readable form were used as the path, the file could not be found on disk.
    ASSERT_TRUE(waitUntil([&] { return model->selectedPath() == latin && idle(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("gitPreviewTitle"))->text(), shown);
    EXPECT_NE(row(QStringLiteral("gitUnstagedRow:caf\u00e9.txt")), nullptr)
        << "the UTF-8 name is its own file";

    // Files: the tree's entry and tooltip, the editor's title, the separate window's title.
    model->setTab(QStringLiteral("files"));
    GitFilesView* files = view->filesView();
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(latin) != nullptr; }));
    QTreeWidgetItem* entry = files->itemFor(latin);
    EXPECT_EQ(entry->text(0), shown);
    EXPECT_EQ(entry->toolTip(0), shown);
    ASSERT_NE(files->itemFor(QStringLiteral("caf\u00e9.txt")), nullptr);
    EXPECT_EQ(files->itemFor(QStringLiteral("caf\u00e9.txt"))->text(0), QStringLiteral("caf\u00e9.txt"));
    files->activate(entry);
    GitFileEditorModel& editor = model->fileEditor();
    ASSERT_TRUE(waitUntil(
        [&] { return editor.document() && editor.document()->path == latin && editor.editable(); }));
    ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("gitFileName")) != nullptr; }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("gitFileName"))->text(), shown);
    // The location line ends with the file's name after a slash set between spaces, so the end
    // alone is compared and the part before it may vary with the repository.
    EXPECT_TRUE(
        find<QLabel>(QStringLiteral("gitFileLocation"))->text().endsWith(QStringLiteral(" / ") + shown))
        << find<QLabel>(QStringLiteral("gitFileLocation"))->text().toStdString();
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-files-latin-name"));
    editor.popOut();
    QWidget* window = nullptr;
    // The separate window is a top-level widget and so is looked for among the application's
    // windows and not among the view's children.
    ASSERT_TRUE(waitUntil([&] {
        window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("gitFileEditorWindow") && top->isVisible()) {
                window = top;
            }
        }
        return window != nullptr;
    }));
    EXPECT_TRUE(window->windowTitle().startsWith(shown + QStringLiteral(" \u2014 ")))
        << window->windowTitle().toStdString();
    // Ends the separate window before the fixture takes the page down.
    editor.returnToWorkspace(false);
    // The temporary folder's clean-up reads names as UTF-8 and would leave this one behind.
    ::unlink((folder + "/caf\xe9.txt").constData());
}

// On the page at its smallest and at 1024 x 700, in both languages, with and without a refusal's
// banner, a change picked in the list shows its changed lines (the commit area gives way first), and its row,
// with "Discard" beside it under the pointer, names it whole.
TEST_F(GitWorkspaceViewTest, AChangePickedOnAShortPageShowsItsLinesAndItsWholeName) {
    // Eight rounds: two languages, two sizes, with and without the banner. Each has its own clone,
    // notes-1 to notes-8, because a round leaves changed files behind.
    int round = 0;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize page : {kSmallestPage, kRoomyPage}) {
            for (const bool refused : {false, true}) {
                SCOPED_TRACE(language.toStdString() + " " + std::to_string(page.width()) +
                             (refused ? " with a banner" : ""));
                useLanguage(language);
                show();
                ASSERT_TRUE(testing::resizeShownWindow(*view, page));
                const QString work = sandbox.cloneWithOrigin(QStringLiteral("notes-%1").arg(++round));
                QByteArray lines;
                for (int line = 1; line <= 12; ++line) {
                    lines += "Line " + QByteArray::number(line) + " of the readme\n";
                }
                GitSandbox::writeFile(work + QStringLiteral("/README.md"), lines);
                sandbox.git(work, {QStringLiteral("add"), QStringLiteral("README.md")});
                sandbox.git(work,
                            {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Readme")});
                GitSandbox::writeFile(
                    work + QStringLiteral("/README.md"),
                    QByteArray(lines).replace("Line 9 ", "Ninth ").replace("Line 10 ", "Tenth "));
                GitSandbox::writeFile(work + QStringLiteral("/todo.txt"), "write the index\n");
                // A name too long for one line in the list. It has both a slash and several
                // dashes, which are the places where it may be broken.
                GitSandbox::writeFile(
                    work + QStringLiteral("/guides/installing-on-a-fresh-debian-machine.md"), "x\n");
                addRepository(work);
                if (refused) {
                    GitWorkspaceModel::Operation stage{QStringLiteral("stage")};
                    stage.files = std::vector<QString>{QStringLiteral("todo.txt")};
                    ASSERT_TRUE(runSync(model->perform(stage)));
                    GitSandbox::writeFile(sandbox.home() + QStringLiteral("/.gitconfig"),
                                          "[init]\n\tdefaultBranch = main\n[user]\n\tuseConfigOnly = true\n");
                    model->setMessage(QStringLiteral("Needs a name"));
                    EXPECT_FALSE(
                        runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("commit")})));
                    ASSERT_TRUE(waitUntil([&] { return idle() && find(QStringLiteral("gitErrorArea")); }));
                }

                QWidget* readme = nullptr;
                ASSERT_TRUE(
                    waitUntil([&] { return (readme = row(QStringLiteral("gitUnstagedRow:README.md"))); }));
                auto* open = readme->findChild<GitChangePathButton*>(QStringLiteral("gitOpenChange"));
                QTest::mouseClick(open, Qt::LeftButton);
                auto* diff = view->findChild<GitDiffView*>();
                // The added line is what marks the right diff as loaded; "+Ninth of" occurs in no
                // other file's preview.
                ASSERT_TRUE(
                    waitUntil([&] { return diff->text().contains(QStringLiteral("+Ninth of")) && idle(); }));
                // Under the pointer, the row offers "Discard" beside the name. The row is
                // scrolled to, as a user would, and entered from elsewhere; each move waits for
                // the X server's pointer to be there and for Qt's enter. A refresh makes the rows
                // anew when the files change, and the row made then is entered again.
                auto* pane = view->findChild<GitChangeListPane*>();
                // The row the pointer last entered. As a tracked pointer it turns null when that
                // row is deleted, so a new row that happens to get the same address is not taken
                // for one already entered.
                QPointer<QWidget> entered;
                ASSERT_TRUE(waitUntil(
                    [&] {
                        readme = row(QStringLiteral("gitUnstagedRow:README.md"));
                        if (readme == nullptr) {
                            return false;
                        }
                        if (entered != readme) {
                            pane->ensureWidgetVisible(readme);
                            // The pointer first goes to the page's corner, so that moving onto the
                            // row makes a real enter. The row is looked up again in between,
                            // because a refresh may have replaced it; in that case the pass gives
                            // up and the next one starts over.
                            if (!testing::movePointerOnto(*view, QPoint(2, 2)) ||
                                row(QStringLiteral("gitUnstagedRow:README.md")) != readme ||
                                !testing::movePointerOnto(*readme)) {
                                return false;
                            }
                            entered = readme;
                        }
                        return shownDiscard(readme) != nullptr;
                    },
                    std::chrono::seconds(30)))
                    << "no Discard under the pointer; hovered "
                    << pane->hoveredUnstagedPath().value_or(QStringLiteral("none")).toStdString()
                    << ", offered " << pane->state().fileDiscardOffered << ", under "
                    << (QApplication::widgetAt(QCursor::pos())
                            ? QApplication::widgetAt(QCursor::pos())->objectName().toStdString()
                            : std::string("nothing"));
                settledPicture(*view);
                const QImage picture = settledPicture(*view);
                // The rows may have been made anew while the page settled, so the row and its name
                // button are taken again before they are measured.
                readme = row(QStringLiteral("gitUnstagedRow:README.md"));
                ASSERT_NE(shownDiscard(readme), nullptr);
                open = readme->findChild<GitChangePathButton*>();
                // A name too long for one line takes two, broken after a separator, the second cut
                // in its middle so the end still shows, and its row is as tall as both.
                auto* guide =
                    row(QStringLiteral("gitUnstagedRow:guides/installing-on-a-fresh-debian-machine.md"))
                        ->findChild<GitChangePathButton*>();
                ASSERT_EQ(guide->shownLines().size(), 2) << guide->shownLines().join(u'|').toStdString();
                // The last character of the first line must be a slash or a dash, so the name is
                // broken after a separator and not inside a word.
                EXPECT_TRUE(QStringLiteral("/-").contains(guide->shownLines().front().back()))
                    << guide->shownLines().join(u'|').toStdString();
                EXPECT_TRUE(guide->shownLines().back().endsWith(QStringLiteral(".md")))
                    << guide->shownLines().join(u'|').toStdString();
                // Two lines of text and the row's padding. A row that kept the height of one line
                // would fail although its button reports two.
                EXPECT_GE(guide->height(), 2 * guide->fontMetrics().lineSpacing() + 16);
                EXPECT_EQ(open->shownLines(), QStringList{QStringLiteral("README.md")})
                    << open->shownLines().join(u'|').toStdString() << " in a list "
                    << view->findChild<GitChangeListPane*>()->width() << " wide";
                // git's three lines of context come before the change and alone would fill the
                // smallest view: the changed lines themselves are shown.
                EXPECT_GE(changedLinesInView(*diff), 3) << diff->height() << " high";
                EXPECT_GE(find(QStringLiteral("gitCommitMessage"))->height(),
                          find(QStringLiteral("gitCommitMessage"))->fontMetrics().height() + 4);
                testing::keepScreenshot(picture, QStringLiteral("git-change-preview-%1-%2%3")
                                                     .arg(language)
                                                     .arg(page.width())
                                                     .arg(refused ? QStringLiteral("-banner") : QString()));
                // Puts the author back for the next round, whose setup commits the readme with
                // git. Without it that commit would be refused as the one above was.
                GitSandbox::writeFile(
                    sandbox.home() + QStringLiteral("/.gitconfig"),
                    "[user]\n\tname = Test Author\n\temail = author@example.invalid\n"
                    "[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n");
                ASSERT_TRUE(runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("remove")})));
                hide();
            }
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// A file edited in the Files tab and left unsaved while its repository's folder is renamed away
// is kept as an "Unsaved changes" row. On the page's room at 880 x 620 and 1024 x 700, in both
// languages, the rows are 48 points high in a panel of at most three that scrolls past them;
// neither the rows' words nor the missing-folder sentence and its "Try Again" are squeezed; an
// existing row follows a live change of language.
TEST_F(GitWorkspaceViewTest, KeptDraftsScrollInTheirOwnPanelAndFollowTheLanguage) {
    // Sixteen repositories are added and read here; on a loaded machine git's listing and the
    // file's read take more than the usual ten seconds.
    constexpr auto kGitsTurn = std::chrono::seconds(60);
    // Numbers the repositories over all rounds, from kept-1 to kept-16, as each draft needs a
    // folder of its own that is renamed away.
    int round = 0;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize page : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(page.width()));
            const QString other = language == u"en" ? QStringLiteral("zh-Hans") : QStringLiteral("en");
            const auto text = [](const QString& in, const char* key) {
                return localizedStringForLocale(QString::fromUtf8(key), QLocale(in));
            };
            useLanguage(language);
            show();
            view->setFixedSize(page);
            ASSERT_TRUE(testing::resizeShownWindow(*view, page));
            GitFileEditorModel& editor = model->fileEditor();
            auto* panel = view->findChild<GitRecoveredDraftsPanel*>();
            ASSERT_NE(panel, nullptr);
            // The panel exists from the start and must take no room while it is empty. This also
            // shows that the round before left no drafts behind.
            EXPECT_FALSE(panel->isVisible()) << "a panel without drafts";
            // Each pass adds one more kept draft: a new repository, a file typed into and not
            // saved, and then the folder gone. Checking after each one covers a panel with one,
            // two and three rows and one that has to scroll.
            for (int kept = 1; kept <= 4; ++kept) {
                SCOPED_TRACE(kept);
                const QString work = sandbox.cloneWithOrigin(QStringLiteral("kept-%1").arg(++round));
                GitSandbox::writeFile(work + QStringLiteral("/notes.txt"), "first line\n");
                addRepository(work);
                model->setTab(QStringLiteral("files"));
                GitFilesView* files = view->filesView();
                ASSERT_TRUE(
                    waitUntil([&] { return files->itemFor(QStringLiteral("notes.txt")) != nullptr; }, kGitsTurn));
                files->activate(files->itemFor(QStringLiteral("notes.txt")));
                ASSERT_TRUE(waitUntil([&] { return editor.document() && editor.editable(); }, kGitsTurn));
                files->surface()->setFocus();
                files->surface()->moveCursor(QTextCursor::End);
                QTest::keyClicks(files->surface(), QStringLiteral("typed %1").arg(kept));
                ASSERT_TRUE(editor.dirty());

                // The folder goes while the editor still has unsaved text. The refresh then makes
                // the page let go of the file, and the draft has nowhere to be saved, so it must
                // turn up in the panel.
                ASSERT_TRUE(QDir().rename(work, work + QStringLiteral("-gone")));
                runSync(model->refresh());
                ASSERT_TRUE(waitUntil([&] {
                    return idle() && static_cast<int>(editor.recoveredDrafts().size()) == kept &&
                           find<QLabel>(QStringLiteral("gitFilesError")) &&
                           find<QLabel>(QStringLiteral("gitFilesError"))->isVisible();
                })) << "the draft was not kept";
                settledPicture(*view);
                ASSERT_EQ(view->size(), page);

                // The panel grows with its rows up to three. At 48 points a row, one draft gives
                // 48, three give 144, and a fourth still gives 144 and starts the scroll bar.
                EXPECT_EQ(panel->height(), GitRecoveredDraftsPanel::kRowHeight * std::min(kept, 3));
                EXPECT_EQ(panel->verticalScrollBar()->maximum() > 0, kept > 3) << "scrolls past three rows";
                const QList<QWidget*> rows =
                    panel->findChildren<QWidget*>(QStringLiteral("gitRecoveredDraft"));
                ASSERT_EQ(rows.size(), kept);
                for (QWidget* row : rows) {
                    EXPECT_EQ(row->height(), GitRecoveredDraftsPanel::kRowHeight);
                    auto* title = row->findChild<QLabel*>(QStringLiteral("gitRecoveredDraftTitle"));
                    EXPECT_EQ(title->text(), text(language, "Unsaved changes")) << "the row's words are cut";
                    for (QLabel* label : row->findChildren<QLabel*>()) {
                        EXPECT_GE(label->height(), label->fontMetrics().height())
                            << label->text().toStdString();
                    }
                    // A button can be squeezed in its width or height, or be whole and still stick
                    // out of the row. The size hint covers the first two and the comparison with
                    // the row's rectangle the last.
                    for (QPushButton* button : row->findChildren<QPushButton*>()) {
                        EXPECT_GE(button->width(), button->sizeHint().width())
                            << button->text().toStdString();
                        EXPECT_GE(button->height(), button->sizeHint().height())
                            << button->text().toStdString();
                        EXPECT_TRUE(row->rect().contains(button->geometry())) << button->text().toStdString();
                    }
                }
                // What stands below keeps its room, a scroll away where the page is short.
                auto* sentence = find<QLabel>(QStringLiteral("gitFilesError"));
                auto* again = find<QPushButton>(QStringLiteral("gitFilesTryAgain"));
                auto* scroller = find<QScrollArea>(QStringLiteral("gitFilesScroller"));
                EXPECT_GE(sentence->height(), sentence->heightForWidth(sentence->width()))
                    << "the sentence is cut";
                EXPECT_TRUE(again->isVisible());
                EXPECT_GE(again->height(), again->sizeHint().height()) << "Try Again is squeezed";
                QTreeWidget* tree = view->filesView()->tree();
                // The column under the panel must get at least its own minimum, however many rows
                // stand above it; on a short page the surrounding area scrolls to make up for it.
                EXPECT_GE(view->filesView()->height(), view->filesView()->minimumSizeHint().height())
                    << "the file column has less room than it needs";
                EXPECT_GE(tree->height(), tree->fontMetrics().height() + 2 * tree->frameWidth())
                    << "the tree is squeezed";
                // The button is scrolled into view first, since a widget outside the scroll area's
                // window has an empty visible region. After that, any part that is missing was cut
                // by a parent.
                scroller->ensureWidgetVisible(again, 0, 0);
                settledPicture(*view);
                EXPECT_EQ(sentence->visibleRegion().boundingRect(), sentence->rect())
                    << "the sentence is cut by what holds it";
                EXPECT_EQ(again->visibleRegion().boundingRect(), again->rect())
                    << "Try Again is cut by what holds it";
                EXPECT_EQ(panel->verticalScrollBar()->isVisible(), kept > 3);
                testing::keepScreenshot(
                    settledPicture(*view),
                    QStringLiteral("git-kept-drafts-%1-%2-%3").arg(language).arg(page.width()).arg(kept));
            }

            // A live change of language: the rows already there read in the new one.
            useLanguage(other);
            // The rows now showing were made before the switch, so these checks fail if the new
            // language reaches just the rows made later.
            settledPicture(*view);
            for (QWidget* row : panel->findChildren<QWidget*>(QStringLiteral("gitRecoveredDraft"))) {
                EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("gitRecoveredDraftTitle"))->text(),
                          text(other, "Unsaved changes"));
                QStringList buttons;
                for (QPushButton* button : row->findChildren<QPushButton*>()) {
                    buttons << button->text();
                }
                // The order is part of the check: "Copy Draft" first, "Discard Draft" second. The
                // loop below takes the last button of a row as the one that discards.
                EXPECT_EQ(buttons, (QStringList{text(other, "Copy Draft"), text(other, "Discard Draft")}));
            }
            testing::keepScreenshot(
                settledPicture(*view),
                QStringLiteral("git-kept-drafts-switched-to-%1-%2").arg(other).arg(page.width()));

            // "Discard Draft" empties the panel row by row.
            while (!editor.recoveredDrafts().empty()) {
                // The count is taken before the click and compared after it, so each click has to
                // remove exactly one draft. The first row is looked up again on each pass because
                // its predecessor is gone.
                const std::size_t before = editor.recoveredDrafts().size();
                auto* discard = panel->findChildren<QWidget*>(QStringLiteral("gitRecoveredDraft"))
                                    .front()
                                    ->findChildren<QPushButton*>()
                                    .back();
                QTest::mouseClick(discard, Qt::LeftButton);
                ASSERT_TRUE(waitUntil([&] { return editor.recoveredDrafts().size() == before - 1; }));
            }
            // An empty panel must hide itself, which is also the state that the next round checks
            // at its start.
            ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
            hide();
            view->setMinimumSize(0, 0);
            view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// At the window's smallest size, in both languages, the header's hint is a sentence read whole (on
// two lines where the row is short), while a repository's path stays on one line with both ends.
TEST_F(GitWorkspaceViewTest, TheHeadersHintIsWholeAtTheSmallestWindowInBothLanguages) {
    AppLanguageModel language;
    // Sets the language back to English when the test ends in whatever way, a failed assertion
    // included. It is declared after the language model and so runs while that still exists.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    show();
    // Held over both halves and all switches of language: the same label shows the hint without a
    // repository and the path with one.
    auto* line = find<QLabel>(QStringLiteral("gitRepositoryPath"));
    // The round without a repository has to come first, since the page is not emptied again
    // afterwards.
    for (const bool withRepository : {false, true}) {
        if (withRepository) {
            addRepository(work);
        }
        for (const auto chosen : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            language.setLanguage(chosen);
            // The page at 880×620, beside the window's sidebar.
            view->window()->resize(650, 563);
            const QString name =
                QStringLiteral("git-header-%1-%2")
                    .arg(withRepository ? QStringLiteral("path") : QStringLiteral("hint"))
                    .arg(chosen == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh"));
            SCOPED_TRACE(name.toStdString());
            // Looked up after the switch, so that it is in the language just chosen. The wait
            // below then ends when the page has followed.
            const QString hint =
                localizedStringForAppLanguage(QStringLiteral("Add a folder or clone a repository"));
            // The tooltip holds the whole path or hint even where the label shortens it, so it
            // tells reliably what the line stands for now. Together with the width it shows that
            // both the switch and the resize have been taken in.
            ASSERT_TRUE(waitUntil([&] {
                return idle() && view->window()->width() == 650 &&
                       line->toolTip() == (withRepository ? model->repository()->path : hint);
            }));
            QCoreApplication::processEvents();
            testing::keepScreenshot(view->grab().toImage(), name);
            if (withRepository) {
                EXPECT_TRUE(line->text().endsWith(QStringLiteral("/work"))) << line->text().toStdString();
                // The path's text as shown must fit the label's width on one line, and the check
                // above asks that the folder's own name at its end is kept. A shortened path
                // passes if it gives way before that end.
                EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
            } else {
                EXPECT_EQ(line->text(), hint);
                // The hint is treated differently from a path: it is a sentence, so it is not
                // shortened but may wrap, and the label must then be high enough for its lines.
                EXPECT_TRUE(line->wordWrap());
                EXPECT_LE(line->heightForWidth(line->width()), line->height()) << "the hint's lines are cut";
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
