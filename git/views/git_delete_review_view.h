#pragma once

#include "core/cancellation_token.h"
#include "git/views/git_delete_review_rules.h"
#include "git/workspace/git_workspace_model.h"

#include <QDialog>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// One target of a deletion review and what deleting it would remove, line by line.
class GitDeleteReportRow : public QWidget {
    Q_OBJECT

public:
    GitDeleteReportRow(const GitDeleteTarget& target, const GitDeleteReport& report, const QLocale& locale,
                       QWidget* parent = nullptr);
};

// The last step before worktrees and local branches go: it asks the computer that holds the
// repository what each target would lose, shows one row per target and deletes, on confirmation,
// every target whose report does not block it, carrying the reviewed state. A change of the
// workspace's scope or repository cancels it; a delete never runs for another scope than the one
// reviewed. Embedded, it leaves the title and the error line to its host.
class GitDeleteReviewView : public QWidget {
    Q_OBJECT

public:
    GitDeleteReviewView(GitWorkspaceModel& model, std::vector<GitDeleteTarget> targets, bool embedded,
                        std::function<void()> onCancel, std::function<void()> onDone, const QLocale& locale,
                        QWidget* parent = nullptr);
    ~GitDeleteReviewView() override;

    bool loading() const { return loading_; }
    bool deleting() const { return deleting_; }
    const std::optional<std::vector<GitDeleteReport>>& reports() const { return reports_; }
    // Cancel, unless a delete runs.
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString lookup(const char* key) const;
    void inspect();
    void confirm();
    void update();
    void fillRows();

    GitWorkspaceModel& model_;
    std::vector<GitDeleteTarget> targets_;
    bool embedded_;
    std::function<void()> onCancel_;
    std::function<void()> onDone_;
    QLocale locale_;
    std::optional<std::vector<GitDeleteReport>> reports_;
    bool loading_ = true;
    bool deleting_ = false;
    bool started_ = false;
    bool closed_ = false;
    QString context_;
    QString watchedScope_;
    CancellationSource inspection_;

    QWidget* progress_ = nullptr;
    QScrollArea* list_ = nullptr;
    QLabel* note_ = nullptr;
    QScrollArea* errorArea_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

// The review as a window-modal sheet of the workspace page; Escape cancels it unless it deletes.
class GitDeleteReviewSheet : public QDialog {
    Q_OBJECT

public:
    GitDeleteReviewSheet(GitWorkspaceModel& model, std::vector<GitDeleteTarget> targets, std::function<void()> onDone,
                         const QLocale& locale, QWidget* parent);
    GitDeleteReviewView* review() const { return review_; }
    void reject() override;

private:
    GitDeleteReviewView* review_ = nullptr;
};

}  // namespace brimvale
