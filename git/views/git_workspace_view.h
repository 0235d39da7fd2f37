#pragma once

#include "git/workspace/git_workspace_model.h"
#include "link/wire/git_values.h"

#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QBoxLayout;

class QScrollArea;

namespace brimvale {

class GitFilesView;
class GitPathLine;
class GitStorageButton;

class GitAuthenticationPrompt;
class GitBranchPopover;
class GitCloneSheet;
class GitFolderPicker;
class GitWorktreeManagerSheet;
class GitChangeListPane;
class GitDeleteReviewSheet;
class GitDiffView;
class GitFolderChooser;
class GitHistoryView;
class GitRecoveredDraftsPanel;
class GitScopeCard;
class GitSyncStrip;
class GitToolbarButton;
class GitWorkspaceRemote;

// The Git section of the main window: which computer's repositories are shown, the selected
// repository with its action bar, sync strip and tabs (changes, history, files), the error line
// and the notice. It owns no Git logic; every action goes to the workspace model. While shown it
// refreshes every 3 seconds, on a click anywhere in it and when the application becomes active.
// Every sheet, menu and confirmation closes when the scope or the repository changes.
class GitWorkspaceView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Opens a repository folder in the terminal; none hides "Open in Terminal".
        std::function<void(const GitRepository&)> openTerminal;
        // Asks for a folder to add; none uses the system's folder dialog.
        std::shared_ptr<GitFolderChooser> folderChooser;
        // This computer's name as the system gives it; empty shows "This computer".
        QString hostName;
    };

    // `client` may be absent (no remote client in this process).
    GitWorkspaceView(GitWorkspaceModel& model, GitWorkspaceRemote* client, Options options,
                     QWidget* parent = nullptr);
    ~GitWorkspaceView() override;

    // A discard the user asked for, waiting for the confirmation: bound to the scope and the
    // working tree's head of that moment.
    struct DiscardRequest {
        std::optional<QString> path;
        QString context;
        QString head;
    };

    // "Open in Terminal" for the window's menu: none while locked, on the remote scope, without a
    // repository or without a terminal.
    std::function<void()> openRepositoryAction() const;
    bool locked() const;

    // The pending confirmations (tests and the window's menus read them).
    const std::optional<DiscardRequest>& discarding() const { return discarding_; }
    const std::optional<GitBranch>& deleting() const { return deleting_; }
    QMessageBox* confirmation() const { return confirmation_; }

    // Raises the discard confirmation for one file or (no path) every unstaged change, when the
    // model can discard now.
    void requestDiscard(std::optional<QString> path);
    // Raises the delete confirmation for a branch (and its worktree).
    void requestDelete(const GitBranch& branch);
    // Opens the deletion review of these targets as a sheet.
    void requestReview(std::vector<GitDeleteTarget> targets);
    GitBranchPopover* branchPopover() const;
    GitDeleteReviewSheet* reviewSheet() const;
    GitWorktreeManagerSheet* worktreeManager() const;
    GitFolderPicker* folderPicker() const;
    GitCloneSheet* cloneSheet() const;
    GitAuthenticationPrompt* authenticationPrompt() const { return authenticationPrompt_; }
    GitFilesView* filesView() const { return filesView_; }
    QMessageBox* leavePrompt() const { return leavePrompt_; }
    // Opens the clone sheet when the computer the workspace works on can clone.
    void requestClone();
    // The worktree manager sheet (the project total button and the branch popover's "Batch delete").
    void showWorktreeManager();
    // Asks for a refresh without waiting for it.
    void requestRefresh();

Q_SIGNALS:
    // "Open in Terminal" became available or went away, or the view was shown or hidden.
    void openRepositoryActionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tighter spacing between the page's parts while the page is short, so that a repository
    // with its changes, the commit area and a failure's banner fit the smallest window.
    void arrangeForHeight();
    QString lookup(const char* key) const;
    // "This computer · desk" in the page's language (the model names it by its keys).
    QString scopeTitle() const;
    void buildFrame();
    // The keyboard into the repository just added.
    void focusOpenedRepository();
    QWidget* buildScopeSection();
    QWidget* buildHeader();
    QWidget* buildRepositoryArea();
    QWidget* buildChangesPage();
    QWidget* buildHistoryPage();
    QWidget* buildFilesPage();
    void updateFileEditor();
    void updateRecoveredDrafts();
    void showLeavePrompt();
    QWidget* buildEmptyState(QLabel*& title, QLabel*& description, const QString& symbol);
    void retranslate();
    void updateState();
    void updateScopeCards();
    void updateHeader();
    void fillRepositoryMenu();
    void updateActionBar();
    void updateTabs();
    void updateChanges();
    void updateHistory();
    void updateBanners();
    void resetTransientState();
    void closeConfirmation();

    // Runs `action` unless the workspace is busy; the place an unsaved-file guard holds it back.
    void requestLeave(std::function<QCoro::Task<>()> action);
    void run(QCoro::Task<> task);
    // One operation in a task of its own; `guarded` ones go through requestLeave first.
    void perform(GitWorkspaceModel::Operation operation, bool guarded);

    void selectScope(bool remote);
    void chooseRepository(const GitRepository& repository);
    void addRepositoryFolder();
    // The clone sheet, once the open file let go.
    void startClone();
    void chooseRepositoryFolder();
    void toggleBranchPopover();
    void showBranchPopover();
    void closeBranchPopover();
    void newBranchFlow();
    void askBranchName();
    // The selected repository's folder is gone (the service said so).
    bool folderMissing() const;
    void locateMissingFolder();
    void fitErrorArea();
    void confirmDelete();
    void confirmDiscard(const DiscardRequest& request);
    void showConfirmation(QMessageBox* box);

    GitWorkspaceModel& model_;
    QPointer<GitWorkspaceRemote> client_;
    Options options_;
    QLocale locale_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QTimer* refreshTimer_ = nullptr;
    std::optional<GitBranch> deleting_;
    std::optional<DiscardRequest> discarding_;
    QPointer<QMessageBox> confirmation_;
    QPointer<GitBranchPopover> branchPopover_;
    QPointer<QWidget> branchPrompt_;
    QPointer<GitDeleteReviewSheet> reviewSheet_;
    QPointer<GitCloneSheet> cloneSheet_;
    QPointer<GitWorktreeManagerSheet> worktreeManager_;
    QPointer<GitFolderPicker> folderPicker_;
    GitAuthenticationPrompt* authenticationPrompt_ = nullptr;
    QString shownScopeKey_;
    bool hadTerminalAction_ = false;

    // Scope section and header.
    GitScopeCard* localCard_ = nullptr;
    GitScopeCard* remoteCard_ = nullptr;
    QToolButton* repositoryPicker_ = nullptr;
    QMenu* repositoryMenu_ = nullptr;
    GitPathLine* pathLine_ = nullptr;
    GitStorageButton* storageButton_ = nullptr;
    QPushButton* addFolderButton_ = nullptr;
    QPushButton* cloneButton_ = nullptr;

    // Repository area.
    QWidget* repositoryArea_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    QWidget* actionBar_ = nullptr;
    QBoxLayout* scopeRow_ = nullptr;
    QBoxLayout* headerRow_ = nullptr;
    QLayout* actionFlow_ = nullptr;
    QBoxLayout* stripRow_ = nullptr;
    QBoxLayout* tabRow_ = nullptr;
    QBoxLayout* commitColumn_ = nullptr;
    bool compact_ = false;
    GitToolbarButton* branchButton_ = nullptr;
    GitToolbarButton* pullButton_ = nullptr;
    GitToolbarButton* pushButton_ = nullptr;
    GitToolbarButton* fetchButton_ = nullptr;
    GitToolbarButton* newBranchButton_ = nullptr;
    GitToolbarButton* terminalButton_ = nullptr;
    GitToolbarButton* removeButton_ = nullptr;
    GitToolbarButton* refreshButton_ = nullptr;
    GitSyncStrip* syncStrip_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QWidget* busyIndicator_ = nullptr;
    QLabel* busyLabel_ = nullptr;
    QStackedWidget* tabPages_ = nullptr;

    // Changes tab.
    GitChangeListPane* changeLists_ = nullptr;
    QLabel* previewTitle_ = nullptr;
    QPushButton* openInFilesButton_ = nullptr;
    GitDiffView* diffView_ = nullptr;
    QBoxLayout* previewHeader_ = nullptr;
    QLabel* commitTitle_ = nullptr;
    QBoxLayout* commitFieldRow_ = nullptr;
    QBoxLayout* commitRow_ = nullptr;
    QPlainTextEdit* messageField_ = nullptr;
    QLabel* commitTarget_ = nullptr;
    QPushButton* commitButton_ = nullptr;

    // History and files tabs.
    GitHistoryView* historyView_ = nullptr;
    bool historyShownBusy_ = false;
    bool historyShownFailed_ = false;
    QLabel* historyFooter_ = nullptr;
    QLabel* filesTitle_ = nullptr;
    QLabel* filesDescription_ = nullptr;
    QStackedWidget* filesPages_ = nullptr;
    GitFilesView* filesView_ = nullptr;
    GitRecoveredDraftsPanel* recoveredDrafts_ = nullptr;
    QPointer<QMessageBox> leavePrompt_;

    // Bottom lines. A long error scrolls inside a banner of bounded height.
    QScrollArea* errorArea_ = nullptr;
    QLabel* errorBanner_ = nullptr;
    QWidget* missingFolderActions_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QToolButton* errorClose_ = nullptr;
    QPushButton* removeMissingButton_ = nullptr;
    QPushButton* locateFolderButton_ = nullptr;
    QLabel* noticeLine_ = nullptr;
};

}  // namespace brimvale
