#pragma once

#include "files/window/file_side.h"

#include <QDialog>
#include <QSet>
#include <QString>

class QLabel;
class QPushButton;

namespace brimvale {

class FileBrowserPane;
class FileTransferModel;

// The sheet in which the user picks the folder transfers go to, on one side. It drives that
// side's own browser, so the window's pane follows; "Use this folder" leaves the side there, any
// other way of closing lists the folder shown when the sheet opened again.
class FileDestinationPicker : public QDialog {
    Q_OBJECT

public:
    FileDestinationPicker(FileTransferModel& model, FileSide side, QWidget* parent = nullptr);

    QString currentPath() const;
    bool isLoading() const;
    const QString& original() const { return original_; }

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void browse(const QString& path);
    void refresh();
    void retranslate();

    FileTransferModel& model_;
    FileSide side_;
    QString original_;
    bool confirmed_ = false;
    FileBrowserPane* pane_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* use_ = nullptr;
};

}  // namespace brimvale
