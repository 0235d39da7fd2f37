#include "git/views/git_workspace_view.h"

#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/views/git_change_list_pane.h"
#include "git/views/git_diff_view.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_history_rules.h"
#include "git/views/git_history_view.h"
#include "git/views/git_scope_card.h"
#include "git/views/git_toolbar_button.h"
#include "git/workspace/git_workspace_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

// Answers the folder dialog with the folder the test chose, and counts the questions.
class AnsweringFolderChooser : public GitFolderChooser {
public:
    void chooseFolder(QWidget*, const QString& prompt, const QString&,
                      std::function<void(std::optional<QString>)> done) override {
        prompts.push_back(prompt);
        done(answer);
    }
    std::optional<QString> answer;
    std::vector<QString> prompts;
};

class GitWorkspaceViewTest : public ::testing::Test {
protected:
    GitWorkspaceViewTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("desk"));
        chooser = std::make_shared<AnsweringFolderChooser>();
        GitWorkspaceView::Options viewOptions;
        viewOptions.folderChooser = chooser;
        viewOptions.hostName = QStringLiteral("desk");
        viewOptions.openTerminal = [this](const GitRepository& repository) { terminalOpened.push_back(repository.path); };
        view = std::make_unique<GitWorkspaceView>(*model, nullptr, viewOptions);
        view->resize(1000, 760);
    }

    ~GitWorkspaceViewTest() override {
        view.reset();
        // The service's last requests (and what their replies start) finish before it goes.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(waitUntil([this] { return !model->busy() && service->requestsInFlight() == 0; }));
            QCoreApplication::processEvents();
        }
        model.reset();
    }

    void show() {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The shown one: rows left from an earlier state linger hidden until they are deleted.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        for (T* widget : view->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    bool idle() const { return !model->busy(); }

    QWidget* row(const QString& name) const { return find(name); }

    bool hasChange(const QString& path, const char* index, const char* worktree) const {
        if (!model->snapshot()) {
            return false;
        }
        for (const GitChange& change : model->snapshot()->changes) {
            if (change.path == path && change.index == QLatin1String(index) && change.worktree == QLatin1String(worktree)) {
                return true;
            }
        }
        return false;
    }

    void addRepository(const QString& path) {
        chooser->answer = path;
        auto* add = find<QPushButton>(QStringLiteral("gitAddFolder"));
        ASSERT_TRUE(waitUntil([&] { return idle() && add->isEnabled(); }));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitAddFolder")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return model->repository() && QDir(model->repository()->path) == QDir(path) && model->snapshot() && idle();
        }))
            << model->error().value_or(QString()).toStdString();
    }

    QMessageBox* waitForConfirmation(const QString& name) {
        QMessageBox* box = nullptr;
        waitUntil([&] {
            box = view->findChild<QMessageBox*>(name);
            return box && box->isVisible();
        });
        return box;
    }

    QMenu* openBranchMenu() {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("gitBranchPicker")), Qt::LeftButton);
        QMenu* menu = nullptr;
        waitUntil([&] {
            menu = view->findChild<QMenu*>(QStringLiteral("gitBranchMenu"));
            return menu && menu->isVisible();
        });
        return menu;
    }

    static QAction* action(QMenu* menu, const QString& name) {
        QAction* found = menu->findChild<QAction*>(name);
        if (!found) {
            for (QMenu* sub : menu->findChildren<QMenu*>()) {
                if ((found = sub->findChild<QAction*>(name))) {
                    break;
                }
            }
        }
        return found;
    }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitWorkspaceModel> model;
    std::shared_ptr<AnsweringFolderChooser> chooser;
    std::vector<QString> terminalOpened;
    std::unique_ptr<GitWorkspaceView> view;
};

TEST_F(GitWorkspaceViewTest, WithoutARepositoryTheEmptyStateNamesThisComputer) {
    show();
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("gitActionBar"))->isVisible());
    bool named = false;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        named = named || (label->isVisible() && label->text().contains(QStringLiteral("This computer \u00b7 desk")) &&
                          label->text().startsWith(QStringLiteral("Choose an existing repository folder")));
    }
    EXPECT_TRUE(named);
    auto* remote = find<GitScopeCard>(QStringLiteral("gitRemoteScope"));
    EXPECT_FALSE(remote->isEnabled());
    EXPECT_EQ(remote->title(), QStringLiteral("Remote computer \u00b7 Not connected"));
    EXPECT_EQ(remote->detail(), QStringLiteral("Connect to a computer to view its repositories"));
    EXPECT_TRUE(find<GitScopeCard>(QStringLiteral("gitLocalScope"))->selected());
    EXPECT_FALSE(view->openRepositoryAction()) << "no repository to open in the terminal";
    EXPECT_FALSE(view->findChild<QToolButton*>(QStringLiteral("gitRepositoryPicker"))->isEnabled()) << "an empty list";
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-workspace-empty"));

    // A cancelled folder dialog adds nothing.
    chooser->answer.reset();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitAddFolder")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !chooser->prompts.empty(); }));
    EXPECT_EQ(chooser->prompts.front(), QStringLiteral("Add repository"));
    EXPECT_TRUE(model->repositories().empty());
}

TEST_F(GitWorkspaceViewTest, StageReadTheDiffCommitPublishAndPull) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/notes.txt"), "first line\nsecond line\n");
    show();
    addRepository(work);
    EXPECT_EQ(find<QToolButton>(QStringLiteral("gitRepositoryPicker"))->text(), QStringLiteral("work"));
    ASSERT_TRUE(view->openRepositoryAction());
    view->openRepositoryAction()();
    EXPECT_EQ(terminalOpened, std::vector<QString>{QDir(work).canonicalPath()});

    // Stage the untracked file with its row's button.
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("gitUnstagedRow:notes.txt")) != nullptr; }));
    QTest::mouseClick(row(QStringLiteral("gitUnstagedRow:notes.txt"))->findChild<QToolButton*>(QStringLiteral("gitStageFile")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("notes.txt"), "A", " ") && idle(); }));
    auto* commit = find<QPushButton>(QStringLiteral("gitCommit"));
    EXPECT_EQ(commit->text(), QStringLiteral("Commit \u00b7 1 files"));
    EXPECT_FALSE(commit->isEnabled()) << "no message yet";

    // Its staged diff shows in the preview, the added lines on green.
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("gitStagedRow:notes.txt")) != nullptr; }));
    QTest::mouseClick(row(QStringLiteral("gitStagedRow:notes.txt"))->findChild<QPushButton*>(QStringLiteral("gitOpenChange")),
                      Qt::LeftButton);
    auto* diff = view->findChild<GitDiffView*>();
    ASSERT_TRUE(waitUntil([&] { return diff->text().contains(QStringLiteral("+second line")); })) << diff->text().toStdString();
    EXPECT_TRUE(model->selectedStaged());
    EXPECT_EQ(find<QLabel>(QStringLiteral("gitPreviewTitle"))->text(), QStringLiteral("notes.txt"));
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("git-workspace-staged-diff"));

    auto* message = find<QPlainTextEdit>(QStringLiteral("gitCommitMessage"));
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("Add notes"));
    ASSERT_TRUE(commit->isEnabled());
    QTest::mouseClick(commit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && model->snapshot() && model->snapshot()->changes.empty(); }));
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("Add notes"));
    EXPECT_TRUE(message->toPlainText().isEmpty()) << "the message went with the commit";

    // A new branch from the action bar, then its first push publishes it.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitNewBranch")), Qt::LeftButton);
    QDialog* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        prompt = view->findChild<QDialog*>(QStringLiteral("gitBranchPrompt"));
        return prompt && prompt->isVisible();
    }));
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("gitBranchName")), QStringLiteral("topic"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("gitCreateBranch")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && model->snapshot() && model->snapshot()->branch == QLatin1String("topic"); }));
    auto* push = find<GitToolbarButton>(QStringLiteral("gitPush"));
    ASSERT_TRUE(waitUntil([&] { return push->text() == QLatin1String("Publish branch"); }));
    EXPECT_TRUE(push->isEnabled());
    EXPECT_FALSE(push->badge()) << "an unpublished branch shows no count";
    QTest::mouseClick(push, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && push->text() == QLatin1String("Push"); }))
        << model->error().value_or(QString()).toStdString();
    EXPECT_EQ(sandbox.tryGit(sandbox.originPath(), {QStringLiteral("rev-parse"), QStringLiteral("topic")}).exitCode, 0);

    // Someone else moves topic on; after a fetch the pull is offered with its count and runs.
    const QString other = sandbox.cloneWithOrigin(QStringLiteral("other"));
    sandbox.git(other, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("topic")});
    GitSandbox::writeFile(other + QStringLiteral("/theirs.txt"), "theirs\n");
    sandbox.git(other, {QStringLiteral("add"), QStringLiteral("theirs.txt")});
    sandbox.git(other, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Theirs")});
    sandbox.git(other, {QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("topic")});
    QTest::mouseClick(find<QPushButton>(QStringLiteral("gitFetch")), Qt::LeftButton);
    auto* pull = find<GitToolbarButton>(QStringLiteral("gitPull"));
    ASSERT_TRUE(waitUntil([&] { return idle() && pull->isEnabled() && pull->badge() == 1; }));
    EXPECT_FALSE(push->isEnabled()) << "behind: nothing to push";
    QTest::mouseClick(pull, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && QFile::exists(work + QStringLiteral("/theirs.txt")); }))
        << model->error().value_or(QString()).toStdString();
    EXPECT_FALSE(model->error());
}

TEST_F(GitWorkspaceViewTest, SwitchAndDeleteBranchesFromTheBranchMenu) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("spare")});
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("other")});
    show();
    addRepository(work);

    QMenu* menu = openBranchMenu();
    ASSERT_TRUE(menu);
    QAction* other = action(menu, QStringLiteral("gitBranch:local:other"));
    ASSERT_TRUE(other);
    other->trigger();
    ASSERT_TRUE(waitUntil([&] { return idle() && model->snapshot()->branch == QLatin1String("other"); }));
    EXPECT_EQ(sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("--show-current")}), QStringLiteral("other"));

    menu = openBranchMenu();
    ASSERT_TRUE(menu);
    QAction* remove = action(menu, QStringLiteral("gitDelete:spare"));
    ASSERT_TRUE(remove);
    remove->trigger();
    QMessageBox* box = waitForConfirmation(QStringLiteral("gitDeleteConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Delete local branch?"));
    const QStringList lines = box->informativeText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("This computer \u00b7 desk"));
    EXPECT_EQ(lines[2], QStringLiteral("spare"));
    testing::keepScreenshot(box->grab().toImage(), QStringLiteral("git-workspace-delete-branch"));
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("gitConfirmDelete")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return idle() && sandbox.tryGit(work, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("spare")}).exitCode != 0;
    }));
    EXPECT_FALSE(view->deleting());
}

TEST_F(GitWorkspaceViewTest, DiscardRunsOnlyAfterTheConfirmation) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/README"), "changed\n");
    show();
    addRepository(work);
    ASSERT_TRUE(waitUntil([&] { return hasChange(QStringLiteral("README"), " ", "M"); }));

    // Cancelled: the edit stays.
    auto* discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
    ASSERT_TRUE(waitUntil([&] {
        discardAll = find<QPushButton>(QStringLiteral("gitDiscardAll"));
        return discardAll && discardAll->isEnabled();
    }));
    QTest::mouseClick(discardAll, Qt::LeftButton);
    QMessageBox* box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Discard all unstaged changes?"));
    EXPECT_TRUE(box->informativeText().startsWith(QDir(work).canonicalPath() + QStringLiteral("\n\n")));
    ASSERT_TRUE(view->discarding());
    EXPECT_FALSE(view->discarding()->path);
    box->reject();
    ASSERT_TRUE(waitUntil([&] { return !view->discarding(); }));
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/README")), QByteArray("changed\n"));

    // One file, confirmed: the committed text is back.
    view->requestDiscard(QStringLiteral("README"));
    box = waitForConfirmation(QStringLiteral("gitDiscardConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Discard unstaged changes?"));
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("gitConfirmDiscard")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return idle() && GitSandbox::readFile(work + QStringLiteral("/README")) == "hello\n"; }));
}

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
    QAction* choice = nullptr;
    for (QAction* entry : menu->actions()) {
        choice = entry->text().startsWith(QStringLiteral("second")) ? entry : choice;
    }
    ASSERT_TRUE(choice);
    choice->trigger();
    ASSERT_TRUE(waitUntil([&] { return model->repository() && model->repository()->name == QLatin1String("second"); }));
    ASSERT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
    EXPECT_FALSE(view->discarding());
    EXPECT_EQ(GitSandbox::readFile(first + QStringLiteral("/README")), QByteArray("changed\n"));
}

// The history of a merge shows its two lanes in their colours: the checked-out branch's and the
// merged branch's.
TEST_F(GitWorkspaceViewTest, TheHistoryGraphOfAMergeShowsTwoLanes) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("side")});
    GitSandbox::writeFile(work + QStringLiteral("/side.txt"), "side\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("side.txt")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Side work")});
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});
    GitSandbox::writeFile(work + QStringLiteral("/main.txt"), "main\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("main.txt")});
    sandbox.git(work, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Main work")});
    sandbox.git(work, {QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("--no-ff"), QStringLiteral("-m"),
                       QStringLiteral("Merge side"), QStringLiteral("side")});
    show();
    addRepository(work);
    auto* tabs = find<QTabBar>(QStringLiteral("gitWorkspaceTab"));
    tabs->setCurrentIndex(1);
    auto* history = view->findChild<GitHistoryView*>();
    ASSERT_TRUE(waitUntil([&] { return history->isVisible() && history->commits().size() >= 4 && idle(); }));
    ASSERT_TRUE(history->graphShown());
    EXPECT_EQ(history->commits().front().subject, QStringLiteral("Merge side"));
    ASSERT_TRUE(history->displayedSelection());
    EXPECT_EQ(history->displayedSelection()->subject, QStringLiteral("Merge side")) << "the HEAD commit is shown first";

    const QImage shot = view->grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("git-workspace-history-merge"));
    const QImage list = history->list()->viewport()->grab().toImage();
    // The graph's cell starts 16 points in: lane 0 at 16 + 12, lane 1 at 16 + 40, below the summary.
    const auto laneHas = [&](int x, const QColor& color) {
        for (int y = 40; y < list.height(); ++y) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor pixel = list.pixelColor(x + dx, y);
                if (std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40 &&
                    std::abs(pixel.blue() - color.blue()) < 40) {
                    return true;
                }
            }
        }
        return false;
    };
    const GitGraph graph = layoutCommitGraph(history->commits());
    ASSERT_GE(graph.laneCount, 2);
    EXPECT_TRUE(laneHas(16 + static_cast<int>(graphLaneX(0)), graphLaneColor(graph.rows[0].color))) << "the first lane";
    std::int64_t secondColor = -1;
    for (const GitGraphRow& row : graph.rows) {
        if (row.column == 1) {
            secondColor = row.color;
        }
    }
    ASSERT_GE(secondColor, 0);
    EXPECT_NE(graphLaneColor(secondColor), graphLaneColor(graph.rows[0].color)) << "two lanes, two colours";
    EXPECT_TRUE(laneHas(16 + static_cast<int>(graphLaneX(1)), graphLaneColor(secondColor))) << "the merged branch's lane";
}

}  // namespace
}  // namespace brimvale
