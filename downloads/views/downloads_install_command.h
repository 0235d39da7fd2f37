#pragma once

#include "downloads/model/download_item.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace brimvale {

class TasksIconButton;

// The shell command that installs a missing helper tool, as selectable text, with a button that
// copies it. The command is the same in every language.
class DownloadsInstallCommand : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsInstallCommand(DownloadHelperTool tool, QWidget* parent = nullptr);

    static QString command(DownloadHelperTool tool);

    DownloadHelperTool tool() const { return tool_; }
    // Replaces the clipboard's content with the command alone.
    void copy() const;

    QLabel* commandLabel() const { return text_; }
    TasksIconButton* copyButton() const { return copy_; }

private:
    DownloadHelperTool tool_;
    QLabel* text_;
    TasksIconButton* copy_;
};

}  // namespace brimvale
