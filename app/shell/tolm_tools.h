#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

namespace brimvale {

enum class CanvasToolKind;

// What the main window's content asks of tools that live for the whole process when files
// arrive from outside, a page becomes visible or a page asks for something beyond itself. The
// application hands in SharedTolmTools; tests hand in a recorder.
class TolmTools {
public:
    virtual ~TolmTools() = default;

    // Queues a note file on the signed-in account's note editor and asks a ready, authorised page
    // to take it. Without a signed-in account the file is dropped.
    virtual void queueNoteFile(const QUrl& file) = 0;
    // Queues a file on the web tool page of `kind`, making the page when there is none, and asks
    // a loaded page to take it.
    virtual void queueCanvasFile(CanvasToolKind kind, const QUrl& file) = 0;
    // Opens the files in PDF editor windows; called after the handler that collected them.
    virtual void openPDFFiles(const QList<QUrl>& files) = 0;
    // The tasks page became visible or hidden: the store's live stream follows it, and it is
    // refreshed when it becomes visible.
    virtual void setTasksPageVisible(bool visible) = 0;
    // Task changes not yet uploaded.
    virtual int pendingTaskChanges() const = 0;
    // Opens a terminal in the folder when the terminal workspace has an owner; false otherwise.
    virtual bool openInTerminal(const QString& folder) = 0;
    // Opens the permission guide for full disk access.
    virtual void requestDiskAccess() = 0;
    // The terminal page, or nothing where there is no terminal to show.
    virtual QWidget* makeTerminalPage(QWidget* /*parent*/) { return nullptr; }
    // The notes page, or nothing where there are no notes to show.
    virtual QWidget* makeNotesPage(QWidget* /*parent*/) { return nullptr; }
    // The tasks page over the application's store, or nothing where there is none to show.
    virtual QWidget* makeTasksPage(QWidget* /*parent*/) { return nullptr; }
    // The PDF tool's landing page, or nothing where there are no editor windows to open.
    virtual QWidget* makePDFPage(QWidget* /*parent*/) { return nullptr; }
    // The page of a web tool, over its host that lives for the process; nothing where there is
    // none to show.
    virtual QWidget* makeCanvasPage(CanvasToolKind /*kind*/, QWidget* /*parent*/) { return nullptr; }
};

// The process-wide tools: the local notes, the web tool pages, the PDF editors, the tasks store
// and the terminal workspace. The permission guide is not part of this build yet; asking for
// disk access does nothing.
class SharedTolmTools : public TolmTools {
public:
    void queueNoteFile(const QUrl& file) override;
    void queueCanvasFile(CanvasToolKind kind, const QUrl& file) override;
    void openPDFFiles(const QList<QUrl>& files) override;
    void setTasksPageVisible(bool visible) override;
    int pendingTaskChanges() const override;
    bool openInTerminal(const QString& folder) override;
    void requestDiskAccess() override;
    QWidget* makeTerminalPage(QWidget* parent) override;
    QWidget* makeNotesPage(QWidget* parent) override;
    QWidget* makeTasksPage(QWidget* parent) override;
    QWidget* makePDFPage(QWidget* parent) override;
    QWidget* makeCanvasPage(CanvasToolKind kind, QWidget* parent) override;
};

}  // namespace brimvale
