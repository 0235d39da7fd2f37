#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace brimvale {

// The PDF editor windows.
class PDFEditorWindowController : public QObject {
    Q_OBJECT

public:
    static PDFEditorWindowController& shared();

    using QObject::QObject;

    // Opens each file in an editor window, or brings forward the window that already shows it.
    virtual void openPDFFiles(const QList<QUrl>& files) = 0;
    // Asks about each editor with unsaved changes, in window order; false when the user cancels
    // or a save fails.
    virtual bool reviewUnsavedChanges() = 0;
};

// The PDF editor's entry for files opened from outside.
inline void openPDFFiles(const QList<QUrl>& files) {
    PDFEditorWindowController::shared().openPDFFiles(files);
}

// No editors exist yet: files wait where they are queued, and nothing is ever unsaved.
class NullPDFEditorWindowController : public PDFEditorWindowController {
    Q_OBJECT

public:
    using PDFEditorWindowController::PDFEditorWindowController;

    void openPDFFiles(const QList<QUrl>& files) override { opened_.append(files); }
    bool reviewUnsavedChanges() override { return true; }
    const QList<QUrl>& openedFiles() const { return opened_; }

private:
    QList<QUrl> opened_;
};

}  // namespace brimvale
