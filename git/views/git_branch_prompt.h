#pragma once

#include "git/workspace/git_workspace_model.h"

#include <QDialog>
#include <QLocale>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimvale {

// The sheet that names a new branch for the repository the workspace targets. It only collects
// the name (as typed, not trimmed) and awaits the page's submit, which creates the branch and
// closes the sheet on success; a refused name shows as the model's error and the sheet stays.
class GitBranchPrompt : public QDialog {
    Q_OBJECT

public:
    using Submit = std::function<QCoro::Task<>(QString name)>;

    GitBranchPrompt(GitWorkspaceModel& model, Submit submit, const QLocale& locale, QWidget* parent);

    bool submitting() const { return busy_; }

private:
    QString lookup(const char* key) const;
    void update();
    void create();

    GitWorkspaceModel& model_;
    Submit submit_;
    QLocale locale_;
    bool busy_ = false;
    bool submitted_ = false;
    QLabel* subtitle_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* create_ = nullptr;
};

}  // namespace brimvale
