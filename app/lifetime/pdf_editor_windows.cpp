/*
 * Carries the shell's open and quit requests to static functions of PDFEditorWindowController,
 * keeping no state of its own.
 */
#include "app/lifetime/pdf_editor_windows.h"

#include "app/lifetime/shared_instance.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"

#include <QStringList>

namespace brimvale {

PDFEditorWindows& PDFEditorWindows::shared() {
    static PDFEditorWindows* const instance = makeSharedInstance<EditorPDFEditorWindows>();
    return *instance;
}

void EditorPDFEditorWindows::open(const QList<QUrl>& files) {
    QStringList paths;
    for (const QUrl& file : files) {
        // Order and count are kept; a URL that is not a local file becomes an empty path.
        paths.append(file.toLocalFile());
    }
    PDFEditorWindowController::open(paths);
}

bool EditorPDFEditorWindows::canTerminate() {
    return PDFEditorWindowController::canTerminate();
}

}  // namespace brimvale
