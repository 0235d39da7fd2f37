#pragma once

#include "archives/mac_archive_workspace_model.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class MacTasksButton;
class MacTasksIconButton;

// The compress-and-extract page: one scrolling column in which files, folders and archives are
// dropped or chosen, the job's options set, the job started and cancelled, its progress followed
// and its outcomes acted on. Everything but drop resolution, the two file panels and the busy
// rule belongs to the model, which the app shell owns and hands in.
class MacArchiveWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit MacArchiveWorkspaceView(MacArchiveWorkspaceModel* model, QWidget* parent = nullptr);

    bool isBusy() const;
    // Hands the dropped file URLs to the model; false (nothing changes) while busy or when no
    // item is a local file.
    bool handleDrop(const QList<QUrl>& urls);
    // The inputs panel and the destination panel; both modeless.
    void chooseInputs();
    void chooseDestination();

    bool isTargeted() const { return targeted_; }

private:
    void build();
    void refresh();
    void rebuildInputs();
    void rebuildOutcomes();
    void setTargeted(bool targeted);

    QPointer<MacArchiveWorkspaceModel> model_;
    bool targeted_ = false;
    bool resolvingDrop_ = false;

    QWidget* dropArea_ = nullptr;
    QWidget* tallDrop_ = nullptr;
    QWidget* compactDrop_ = nullptr;
    QLabel* compactPrompt_ = nullptr;
    MacTasksButton* chooseTall_ = nullptr;
    MacTasksButton* chooseCompact_ = nullptr;
    QWidget* formatsSummary_ = nullptr;
    QWidget* inputsBlock_ = nullptr;
    QLabel* inputsTitle_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QVBoxLayout* inputRows_ = nullptr;
    QWidget* optionsBlock_ = nullptr;
    QWidget* chooseOptions_ = nullptr;
    QWidget* compressOptions_ = nullptr;
    QButtonGroup* formatGroup_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLabel* extensionLabel_ = nullptr;
    QWidget* extractOptions_ = nullptr;
    QComboBox* encodingPicker_ = nullptr;
    QWidget* encodingRow_ = nullptr;
    QPushButton* switchButton_ = nullptr;
    QLabel* destinationTitle_ = nullptr;
    QLabel* destinationPath_ = nullptr;
    MacTasksIconButton* defaultDestination_ = nullptr;
    MacTasksButton* startButton_ = nullptr;
    QBoxLayout* destinationHost_ = nullptr;
    QWidget* destinationRow_ = nullptr;
    QWidget* progressBlock_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    QLabel* progressItem_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QWidget* resultsBlock_ = nullptr;
    QVBoxLayout* resultRows_ = nullptr;
};

}  // namespace brimvale
