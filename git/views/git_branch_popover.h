#pragma once

#include "git/workspace/git_workspace_model.h"
#include "link/wire/git_values.h"

#include <QFrame>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class GitWorktreeManager;

// The branch button's popover: the local branches, origin's branches and the worktrees on a
// detached HEAD of the repository the workspace targets, with a search, "Fetch origin" and
// "New branch". It changes nothing itself: switching, deleting, the review and the prompt go to
// the workspace page through its actions, which close the popover first. Every click in it also
// asks for a refresh, and it follows the model's snapshot while open.
class GitBranchPopover : public QFrame {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> newBranch;
        // Switch to a local branch or check out one of origin's.
        std::function<void(const GitBranch&)> select;
        // A delete after a plain confirmation (without reviewed deletion).
        std::function<void(const GitBranch&)> remove;
        // The deletion review of these targets.
        std::function<void(std::vector<GitDeleteTarget>)> review;
        std::function<void()> refresh;
    };

    GitBranchPopover(GitWorkspaceModel& model, Actions actions, const QLocale& locale, QWidget* parent);

    // Opens below `anchor`'s bottom-left corner (in global coordinates), kept on its screen.
    void popup(const QPoint& anchor);
    QString search() const;
    // The worktree manager shown in place of the list ("Batch delete"), or null.
    GitWorktreeManager* worktreeManager() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString lookup(const char* key) const;
    QString targetDescription() const;
    void rebuild();
    QWidget* sectionTitle(const QString& symbol, const QString& text);
    QLabel* caption(const QString& text, QWidget* parent = nullptr);
    QWidget* branchRow(const GitBranch& branch);
    QWidget* worktreeRow(const GitWorktree& worktree);
    void showWorktreeManager(bool shown);
    // Where the keyboard is in the list: the name of the row it is in (none outside the rows) and
    // of its control.
    struct ListPlace {
        QString row;
        QString control;
    };
    ListPlace placeOf(const QWidget* control) const;
    // Gives the keyboard back to the place kept as the rows were made anew or the list turned
    // off, once the list is on.
    void keepKeyboardInTheList();

    GitWorkspaceModel& model_;
    Actions actions_;
    QLocale locale_;

    QPushButton* newBranchButton_ = nullptr;
    QPushButton* batchDeleteButton_ = nullptr;
    QVBoxLayout* outer_ = nullptr;
    GitWorktreeManager* manager_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QLabel* targetLabel_ = nullptr;
    QLabel* targetIcon_ = nullptr;
    QLabel* footer_ = nullptr;
    QWidget* listView_ = nullptr;
    std::optional<ListPlace> keyboardPlace_;
};

}  // namespace brimvale
