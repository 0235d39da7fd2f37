#include "app/lifetime/canvas_tools.h"
#include "app/lifetime/pdf_editor_windows.h"
#include "app/lifetime/terminal_workspace.h"
#include "app/permissions/permission_guide.h"
#include "app/shell/tolm_tools.h"
#include "canvas/canvas_tool_view.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/launch.h"
#include "core/logging.h"
#include "notes/host/local_notes.h"
#include "notes/host/note_view.h"
#include "pdf/editor/window/pdf_workspace_view.h"
#include "tasks/board/tasks_workspace_view.h"
#include "tasks/store/tasks_store.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcMainWindow, "brimvale.MainWindow")
}  // namespace

namespace brimvale {

void SharedTolmTools::queueNoteFile(const QUrl& file) {
    NoteHost* editor = LocalNotes::shared().currentEditor();
    if (editor == nullptr) {
        return;
    }
    editor->openExternalFile(file.adjusted(QUrl::NormalizePathSegments).toLocalFile());
}

QWidget* SharedTolmTools::makeNotesPage(QWidget* parent) {
    return new NoteView(LocalNotes::shared(), parent);
}

void SharedTolmTools::queueCanvasFile(CanvasToolKind kind, const QUrl& file) {
    auto& host = CanvasTools::shared().host(kind);
    host.addPendingExternalFile(file.adjusted(QUrl::NormalizePathSegments));
    host.takePendingExternalFiles();
    // The document handed over takes the keyboard, as one opened from the page's library does:
    // once its page is shown and its window in front, after this turn of the loop; the page puts
    // the caret in its text.
    QTimer::singleShot(0, &host, [&host] { host.takeKeyboard(); });
}

void SharedTolmTools::openPDFFiles(const QList<QUrl>& files) {
    PDFEditorWindows::shared().open(files);
}

void SharedTolmTools::setTasksPageVisible(bool visible) {
    auto& store = TasksStore::shared();
    store.setVisible(visible);
    store.updateEventStream();
    if (visible) {
        // Failures show in the store's own state; anything escaping is only logged.
        launch(store.refresh(),
               [](std::exception_ptr) { qCWarning(lcMainWindow) << "tasks refresh failed"; });
    }
}

int SharedTolmTools::pendingTaskChanges() const {
    return TasksStore::shared().pendingChangeCount();
}

QWidget* SharedTolmTools::makeTerminalPage(QWidget* parent) {
    return TerminalWorkspace::shared().makePage(parent);
}

QWidget* SharedTolmTools::makeTasksPage(QWidget* parent) {
    return new TasksWorkspaceView(TasksStore::shared(), parent);
}

QWidget* SharedTolmTools::makeCanvasPage(CanvasToolKind kind, QWidget* parent) {
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(kind));
    return host == nullptr ? nullptr : new CanvasToolView(*host, parent);
}

QWidget* SharedTolmTools::makePDFPage(QWidget* parent) {
    return new PDFWorkspaceView(parent);
}

bool SharedTolmTools::openInTerminal(const QString& folder) {
    auto& terminal = TerminalWorkspace::shared();
    if (!terminal.ownerID()) {
        return false;
    }
    terminal.openFolder(folder);
    return true;
}

void SharedTolmTools::requestDiskAccess() {
    // The guide says what file access means on this desktop (nothing needs granting).
    PermissionGuide::shared().open(Permission::disk);
}

}  // namespace brimvale
