#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>

namespace brimvale {

// A file panel that takes files and folders together. Qt's own dialog in ExistingFiles mode
// treats a chosen folder as a place to go into; here accepting takes whatever is selected,
// folders included, and double-clicking a folder still opens it.
class FilesAndFoldersDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit FilesAndFoldersDialog(QWidget* parent = nullptr);

    void accept() override;

Q_SIGNALS:
    // The chosen items, in the order they were selected.
    void chosen(const QList<QUrl>& urls);
};

}  // namespace brimvale
