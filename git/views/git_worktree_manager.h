#pragma once

#include "git/workspace/git_workspace_model.h"
#include "link/wire/git_values.h"

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class GitDeleteReviewView;

// How much disk the selected repository takes, by worktree, and the deletion of any number of
// worktrees and local branches in one step. The ticked rows go to the embedded deletion review
// when the computer that holds the repository reviews deletions, else to a plain confirmation
// that sends one request per row the older peer understands. It keeps only view state; a change
// of the workspace's scope closes it.
class GitWorktreeManager : public QWidget {
    Q_OBJECT

public:
    enum class Mode { list, confirmation, review };

    // `onDone` runs for "Done" when given (the branch popover's way back); otherwise "Done" and a
    // change of scope run `dismiss`.
    GitWorktreeManager(GitWorkspaceModel& model, std::function<void()> onDone, std::function<void()> dismiss,
                       const QLocale& locale, QWidget* parent = nullptr);
    ~GitWorktreeManager() override;

    Mode mode() const;
    const std::vector<GitDeleteTarget>& selected() const { return selected_; }
    bool includeBranches() const { return includeBranches_; }
    GitDeleteReviewView* review() const { return review_; }

    void toggle(const GitDeleteTarget& target);
    void toggleAll(bool allSelected);
    void beginDeletion();
    void confirmDeletion(std::vector<GitDeleteTarget> targets);
    void finish();

private:
    QString lookup(const char* key) const;
    void modelChanged();
    void setMode(std::optional<std::vector<GitDeleteTarget>> confirmation,
                 std::optional<std::vector<GitDeleteTarget>> reviewing);
    void rebuild();
    QWidget* buildList();
    QWidget* buildConfirmation();
    QWidget* worktreeRow(const GitWorktree& worktree, const QString& sizeText, bool selectable);
    QWidget* branchRow(const GitBranch& branch);
    QWidget* sectionTitle(const QString& text);
    void updateHeader();

    GitWorkspaceModel& model_;
    std::function<void()> onDone_;
    std::function<void()> dismiss_;
    QLocale locale_;
    std::vector<GitDeleteTarget> selected_;
    bool includeBranches_ = false;
    std::optional<std::vector<GitDeleteTarget>> confirmation_;
    std::optional<std::vector<GitDeleteTarget>> reviewing_;
    std::vector<GitDeleteTarget> deletable_;
    QString scope_;
    bool dismissed_ = false;

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* done_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QPointer<QWidget> body_;
    QPointer<GitDeleteReviewView> review_;
    QScrollArea* errorArea_ = nullptr;
    QLabel* error_ = nullptr;
};

// The manager as the workspace page's window-modal sheet.
class GitWorktreeManagerSheet : public QDialog {
    Q_OBJECT

public:
    GitWorktreeManagerSheet(GitWorkspaceModel& model, const QLocale& locale, QWidget* parent);
    GitWorktreeManager* manager() const { return manager_; }
    void reject() override;

private:
    GitWorktreeManager* manager_ = nullptr;
};

}  // namespace brimvale
