#pragma once

#include "app/shell/tolm_tools.h"

namespace brimvale {

// Tools that take nothing: for a window made without the application's lifetime objects.
class NullTolmTools : public TolmTools {
public:
    void queueNoteFile(const QUrl&) override {}
    void queueCanvasFile(CanvasToolKind, const QUrl&) override {}
    void openPDFFiles(const QList<QUrl>&) override {}
    void setTasksPageVisible(bool) override {}
    int pendingTaskChanges() const override { return 0; }
    bool openInTerminal(const QString&) override { return false; }
    void requestDiskAccess() override {}
};

}  // namespace brimvale
