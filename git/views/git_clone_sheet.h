#pragma once

#include "git/workspace/git_workspace_model.h"

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace brimvale {

class GitAuthenticationPrompt;
class GitFolderChooser;
class GitFolderPicker;

// The sheet that clones a repository into a new folder inside a chosen parent folder, on the
// computer the workspace works on. The URL is checked while typed; the folder's name comes from
// the URL on the computer that runs git. A credential prompt the clone raises shows over the
// sheet. While cloning or choosing a folder the form is disabled and the sheet stays.
class GitCloneSheet : public QDialog {
    Q_OBJECT

public:
    GitCloneSheet(GitWorkspaceModel& model, std::shared_ptr<GitFolderChooser> chooser, const QLocale& locale,
                  QWidget* parent);
    ~GitCloneSheet() override;

    // The message under the URL field: the address check's refusal, or the missing name; none
    // when the address can be cloned.
    static std::optional<QString> validationMessage(const QString& url);

    bool cloning() const { return cloning_; }
    QString parentPath() const { return parentPath_; }
    GitAuthenticationPrompt* authenticationPrompt() const { return prompt_; }
    // The remote folder picker while it is open.
    GitFolderPicker* folderPicker() const;
    void reject() override;

private:
    QString lookup(const char* key) const;
    QString targetDescription() const;
    void update();
    void chooseParentFolder();
    void clone();

    GitWorkspaceModel& model_;
    std::shared_ptr<GitFolderChooser> chooser_;
    QLocale locale_;
    QString parentPath_;
    bool cloning_ = false;
    bool choosingLocalFolder_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QWidget* form_ = nullptr;
    QLabel* target_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLabel* validation_ = nullptr;
    QLabel* parentLabel_ = nullptr;
    QPushButton* choose_ = nullptr;
    QScrollArea* errorArea_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* progress_ = nullptr;
    QPushButton* clone_ = nullptr;
    GitAuthenticationPrompt* prompt_ = nullptr;
    QPointer<GitFolderPicker> folderPicker_;
};

}  // namespace brimvale
