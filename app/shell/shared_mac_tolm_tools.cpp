/*
 * Passes the content's requests on to the application's shared tool objects, which are looked up
 * anew at each call. Files for the note editor and the canvas pages are queued on the native side
 * first, and a script call then tells a loaded page to fetch them.
 */
#include "app/lifetime/mac_canvas_tools.h"
#include "app/lifetime/mac_local_notes.h"
#include "app/lifetime/mac_terminal_workspace.h"
#include "app/lifetime/pdf_editor_window_controller.h"
#include "app/lifetime/tasks_store.h"
#include "app/shell/mac_tolm_tools.h"
#include "core/launch.h"
#include "core/logging.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMainWindow, "brimvale.MainWindow")
}  // namespace

namespace brimvale {

void SharedMacTolmTools::queueNoteFile(const QUrl& file) {
    auto* editor = MacLocalNotes::shared().currentEditor();
    if (editor == nullptr) {
        return;
    }
    // Queued before the readiness check, so a file that comes while the page is loading stays in
    // the editor's queue.
    editor->addPendingExternalFile(file.adjusted(QUrl::NormalizePathSegments));
    if (editor->ready() && editor->authorized()) {
        editor->evaluateScript(QStringLiteral("window.Note?.openExternal?.()"));
    }
}

void SharedMacTolmTools::queueCanvasFile(CanvasToolKind kind, const QUrl& file) {
    auto& host = MacCanvasTools::shared().host(kind);
    host.addPendingExternalFile(file.adjusted(QUrl::NormalizePathSegments));
    if (host.loaded()) {
        // The ?. chain makes this do nothing when the page has not defined the hook.
        host.evaluateScript(QStringLiteral("window.BV?.consumeExternalFiles?.()"));
    }
}

void SharedMacTolmTools::openPDFFiles(const QList<QUrl>& files) {
    PDFEditorWindowController::shared().openPDFFiles(files);
}

void SharedMacTolmTools::setTasksPageVisible(bool visible) {
    auto& store = TasksStore::shared();
    store.setVisible(visible);
    // Runs on showing and on hiding, whereas the refresh below starts only on showing.
    store.updateEventStream();
    if (visible) {
        // Failures show in the store's own state; anything escaping is only logged.
        launch(store.refresh(),
               [](std::exception_ptr) { qCWarning(lcMainWindow) << "tasks refresh failed"; });
    }
}

int SharedMacTolmTools::pendingTaskChanges() const {
    return TasksStore::shared().pendingChangeCount();
}

bool SharedMacTolmTools::openInTerminal(const QString& folder) {
    auto& terminal = MacTerminalWorkspace::shared();
    // Without an owner no folder is opened, and false keeps TolmModel from selecting the terminal
    // page.
    if (!terminal.ownerID()) {
        return false;
    }
    terminal.openFolder(folder);
    return true;
}

void SharedMacTolmTools::requestDiskAccess() {}

}  // namespace brimvale
