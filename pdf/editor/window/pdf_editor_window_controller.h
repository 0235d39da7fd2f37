#pragma once

#include "pdf/editor/pdf_text_run_editing.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class PDFEditorModel;
class PDFEditorView;
class PDFEditorWindowController;

// An editor window: closing asks its controller first.
class PDFEditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PDFEditorWindow(PDFEditorWindowController& controller);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<PDFEditorWindowController> controller_;
};

// One editor window and its model, and the operations over all of them: open a file (one window
// per file), open a built model, review unsaved changes before quitting, and the file panels.
// The list of open controllers owns each controller; a controller owns its window and model, and
// goes when its window closes. Main thread.
class PDFEditorWindowController : public QObject {
    Q_OBJECT

public:
    enum class CloseAnswer { save, cancel, discard };

    // What asks the user; replaced by tests. Each runs modally.
    struct Dialogs {
        std::function<CloseAnswer(QWidget* window, const QString& displayName)> askToSave;
        std::function<std::optional<QString>(QWidget* window, const QString& suggestedName)> chooseSavePath;
        std::function<QStringList(QWidget* window, bool multiple)> chooseFiles;
        std::function<void(QWidget* window, const QString& message)> showError;
        // Whether to change a signed document, which invalidates its signatures when saved.
        std::function<bool(QWidget* window)> confirmSignedChange;
    };
    static Dialogs& dialogs();

    ~PDFEditorWindowController() override;

    // Brings forward the window that shows the file, or reads it and opens a new one. Throws the
    // read error or the model's opening errors; no window is made then.
    static void open(const QString& path);
    static PDFEditorWindowController& open(std::unique_ptr<PDFEditorModel> model);
    // Opens each file in turn; the failures are shown afterwards, one alert after the other.
    static void open(const QStringList& paths);
    // Asks about every editor with unsaved changes, in the order they were opened: false when the
    // user cancels or a save fails. Closes nothing.
    static bool canTerminate();
    static const std::vector<PDFEditorWindowController*>& openControllers();
    // What Ctrl+Q in an editor window does: the application's own quit, which asks about unsaved
    // work first. The application hands it in; without one, Ctrl+Q closes the window.
    static void setQuitRequest(std::function<void()> request);
    // The folder "PDF" in the utilities' storage folder, made when missing.
    static QString defaultFolder();

    PDFEditorModel& model() const { return *model_; }
    PDFEditorWindow& window() const { return *window_; }
    PDFEditorView& view() const { return *view_; }

    // Save to the document's file, or, for Save As and a document without one, to a chosen place.
    bool save(bool saveAs);
    bool confirmClose();

private:
    explicit PDFEditorWindowController(std::unique_ptr<PDFEditorModel> model);
    void updateWindow();
    void placeWindow();
    void closed();
    void installShortcuts();

    friend class PDFEditorWindow;

    std::unique_ptr<PDFEditorModel> model_;
    // Until the text engine is connected, the edit tool finds no editable text.
    std::unique_ptr<PDFTextRunEditing> textRuns_;
    std::unique_ptr<PDFEditorWindow> window_;
    PDFEditorView* view_ = nullptr;
};

}  // namespace brimvale
