#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace brimvale {

class PDFEditorModel;
class PDFPageGrid;
class PDFPageView;
class PDFTextRunEditing;
class PDFToolLayer;
class PDFToolStrip;

// The whole content of an editor window: the toolbar row (open, zoom, modes, save, document
// actions), the reader and the status bar with page navigation and a hint. It keeps no document
// state: everything comes from the model, and changes go through the model's operations, the
// window's save action and its file operations. Main thread; owned by its window.
class PDFEditorView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        // Save (false) and Save As (true).
        std::function<void(bool saveAs)> save;
        // Asks for one PDF and opens it in a window of its own; throws the opening errors.
        std::function<void()> open;
        // Asks where to save a copy, with a suggested name; none when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName)> chooseSavePath;
        // The file panel with several PDFs allowed; empty when cancelled.
        std::function<QStringList()> chooseFiles;
    };

    // `textRuns` is how the edit tool reaches a page's original text and outlives the view; without
    // it the view finds no editable text.
    PDFEditorView(PDFEditorModel& model, Actions actions, QWidget* parent = nullptr,
                  PDFTextRunEditing* textRuns = nullptr);
    ~PDFEditorView() override;

    PDFPageView& pageView() const { return *pageView_; }
    PDFPageGrid& pageGrid() const { return *pageGrid_; }
    PDFToolStrip& toolStrip() const { return *toolStrip_; }
    PDFToolLayer& toolLayer() const { return *toolLayer_; }
    // Opens the signature sheet with the current signature's strokes.
    void presentSignatureSheet();
    // The zoom menu's label: "Fit Width" or the zoom in whole percent.
    static QString zoomLabel(std::optional<double> zoom);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeToolbar();
    QWidget* makeStatusBar();
    void refresh();
    void retranslate();
    void showError();
    void presentCompressionSheet();
    QString hint() const;

    PDFEditorModel& model_;
    Actions actions_;
    PDFPageView* pageView_ = nullptr;
    PDFPageGrid* pageGrid_ = nullptr;
    PDFToolStrip* toolStrip_ = nullptr;
    PDFToolLayer* toolLayer_ = nullptr;
    std::unique_ptr<PDFTextRunEditing> ownTextRuns_;
    QStackedWidget* documentArea_ = nullptr;
    QToolButton* openButton_ = nullptr;
    QToolButton* pagesButton_ = nullptr;
    QToolButton* zoomButton_ = nullptr;
    std::vector<QPushButton*> modeButtons_;
    QToolButton* compressButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QToolButton* actionsButton_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* fitWidthAction_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    QPointer<QMessageBox> alert_;
};

}  // namespace brimvale
