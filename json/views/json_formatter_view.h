#pragma once

#include "json/model/json_formatter_model.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QSplitter;

namespace brimvale {

class JSONCardFrame;
class JSONColoredLabel;
class JSONEditorActions;
class JSONHeaderActions;
class JSONOutputControls;
class JSONOutputPane;
class JSONSourceEditor;
class JSONStatusLine;
class TasksElidedLabel;

// The JSON formatter page: a header with the title and the input actions, the workspace with the
// source editor and the output pane side by side (stacked below 720 points), and the status line.
// Files dropped anywhere on the page are read into the editor. Everything it does goes to its
// model; it parses and formats nothing itself.
class JSONFormatterView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideWidth = 720;

    explicit JSONFormatterView(JSONFormatterModel* model, QWidget* parent = nullptr);

    JSONFormatterModel* model() const { return model_; }
    JSONEditorActions* actions() const { return actions_; }
    JSONSourceEditor* editor() const { return editor_; }
    JSONOutputPane* outputPane() const { return output_; }
    JSONStatusLine* statusLine() const { return status_; }
    JSONHeaderActions* headerActions() const { return headerActions_; }
    JSONOutputControls* outputControls() const { return controls_; }
    QSplitter* workspaceSplit() const { return split_; }
    JSONCardFrame* workspace() const { return workspace_; }
    bool isNarrowHeader() const { return narrowHeader_; }
    bool dropTargeted() const { return dropTargeted_; }

    // The file panels, replaceable by tests: they receive the chosen path.
    std::function<std::optional<QString>()> chooseFileToOpen;
    std::function<std::optional<QString>(const QString& suggestedName)> chooseFileToSave;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void updateEditor();
    void arrange();
    void validatingChanged();
    void setDropTargeted(bool targeted);
    void openFile();
    void saveFile();

    JSONFormatterModel* model_;
    JSONEditorActions* actions_;
    QBoxLayout* header_;
    QWidget* titleBlock_;
    JSONHeaderActions* headerActions_;
    JSONCardFrame* workspace_;
    QSplitter* split_;
    QWidget* inputPane_;
    QWidget* outputPaneColumn_;
    JSONSourceEditor* editor_;
    JSONColoredLabel* editorPlaceholder_;
    TasksElidedLabel* fileName_;
    QWidget* loadingIndicator_;
    JSONOutputControls* controls_;
    JSONOutputPane* output_;
    QWidget* outputTopRule_;
    JSONStatusLine* status_;
    QTimer progressDelay_;
    bool narrowHeader_ = false;
    bool dropTargeted_ = false;
};

}  // namespace brimvale
