#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace brimvale {

// What the shell asks of the PDF editor windows.
class PDFEditorWindows : public QObject {
    Q_OBJECT

public:
    static PDFEditorWindows& shared();

    using QObject::QObject;

    // Opens each file in an editor window, or brings forward the window that already shows it;
    // failures are shown afterwards.
    virtual void open(const QList<QUrl>& files) = 0;
    // Asks about each editor with unsaved changes, in window order; false when the user cancels
    // or a save fails.
    virtual bool canTerminate() = 0;
};

// The application's editor windows (pdf/editor/window).
class EditorPDFEditorWindows : public PDFEditorWindows {
    Q_OBJECT

public:
    using PDFEditorWindows::PDFEditorWindows;

    void open(const QList<QUrl>& files) override;
    bool canTerminate() override;
};

}  // namespace brimvale
