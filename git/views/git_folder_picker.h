#pragma once

#include "git/workspace/git_workspace_model.h"
#include "link/wire/git_values.h"

#include <QDialog>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// A window-modal sheet that picks a folder on the computer the Git workspace works on, one folder
// at a time: open a subfolder, go up, go home or type a path. Every listing is the Git service's
// "browse" through the workspace model; the sheet never reads a file system itself. With a select
// callback it hands the host's resolved path to it ("choose"); without one it adds the folder as a
// repository ("add"). The workspace switching to this computer closes it.
class GitFolderPicker : public QDialog {
    Q_OBJECT

public:
    GitFolderPicker(GitWorkspaceModel& model, QString initialPath, std::function<void(QString)> selectFolder,
                    const QLocale& locale, QWidget* parent);
    ~GitFolderPicker() override;

    const QString& path() const { return path_; }
    const QString& parentPath() const { return parent_; }
    const std::vector<GitFolder>& folders() const { return folders_; }
    const std::optional<QString>& error() const { return error_; }
    bool loading() const { return busy_; }
    bool interactive() const;

    // Lists `path` as typed; true when the host answered with a listing.
    QCoro::Task<bool> load(QString path);
    // The primary button.
    QCoro::Task<> choose();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString lookup(const char* key) const;
    void start(QString path);
    void update();
    void fillFolders();

    GitWorkspaceModel& model_;
    QString initialPath_;
    std::function<void(QString)> selectFolder_;
    QLocale locale_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QString path_ = QStringLiteral("~");
    QString parent_ = QStringLiteral("~");
    std::vector<GitFolder> folders_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool choosing_ = false;
    bool started_ = false;
    bool wasRemote_ = false;

    QLabel* target_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* home_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QScrollArea* list_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* modelMessage_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

}  // namespace brimvale
