#pragma once

#include "archives/archive_workspace_model.h"
#include "platform/files/item_revealer.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class TasksButton;
class TasksElidedLabel;
class TasksIconButton;

// The compress-and-extract page: one scrolling column in which files, folders and archives are
// dropped or chosen, the job's options set, the job started and cancelled, its progress followed
// and its outcomes acted on. Everything but drop resolution, the two file panels and the busy
// rule belongs to the model, which the app shell owns and hands in.
class ArchiveWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit ArchiveWorkspaceView(ArchiveWorkspaceModel* model, QWidget* parent = nullptr);

    bool isBusy() const;
    // Hands the dropped file URLs to the model; false (nothing changes) while busy or when no
    // item is a local file.
    bool handleDrop(const QList<QUrl>& urls);
    // The inputs panel and the destination panel; both modeless.
    void chooseInputs();
    void chooseDestination();

    bool isTargeted() const { return targeted_; }
    // What "Show in Finder" asks to show the result; the desktop's file manager unless replaced.
    void setItemRevealer(std::shared_ptr<ItemRevealer> revealer);

    // Each of the two rows that give way to a column when the page is too narrow for them.
    bool compactDropStacked() const;
    bool destinationStacked() const;
    // The symbol shown by each input row and each outcome row, in order.
    QStringList inputSymbols() const;
    QStringList outcomeSymbols() const;
    // The input kinds' symbols: "folder", "doc" or "doc.zipper".
    static QString inputSymbol(const ArchiveInput& input);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void refresh();
    void rebuildInputs();
    void rebuildOutcomes();
    void setTargeted(bool targeted);
    void arrangeForWidth();
    int columnWidth() const;

    QPointer<ArchiveWorkspaceModel> model_;
    std::shared_ptr<ItemRevealer> revealer_;
    bool targeted_ = false;
    bool resolvingDrop_ = false;

    QWidget* dropArea_ = nullptr;
    QWidget* tallDrop_ = nullptr;
    QWidget* compactDrop_ = nullptr;
    QLabel* compactPrompt_ = nullptr;
    QWidget* compactPromptRow_ = nullptr;
    QBoxLayout* compactLayout_ = nullptr;
    TasksButton* chooseTall_ = nullptr;
    TasksButton* chooseCompact_ = nullptr;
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
    TasksElidedLabel* destinationPath_ = nullptr;
    QWidget* destinationGroup_ = nullptr;
    QBoxLayout* destinationLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TasksIconButton* defaultDestination_ = nullptr;
    TasksButton* startButton_ = nullptr;
    QBoxLayout* destinationHost_ = nullptr;
    QWidget* destinationRow_ = nullptr;
    QWidget* progressBlock_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    TasksElidedLabel* progressItem_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QWidget* resultsBlock_ = nullptr;
    QVBoxLayout* resultRows_ = nullptr;
};

}  // namespace brimvale
