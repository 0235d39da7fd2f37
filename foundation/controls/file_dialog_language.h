#pragma once

#include <QObject>

class QFileDialog;
class QModelIndex;

namespace brimvale {

// The file list of Qt's own file dialog in the app language. Qt writes a file's size and date of
// change in the desktop's locale, and a folder's kind from a table its Chinese translation lacks,
// so the Chinese app listed "Folder" and English dates cut short in a narrow column ("28 Dec…").
// Every file dialog the application shows gets a list that writes those cells in the app
// language, and a date column as wide as its dates, its choosers named for a screen reader
// (nameFileDialogChoosers), and its files kept as they are: no Delete, Rename or drop of the
// dialog changes them (keepFilesAsTheyAre). It watches the application's events from the
// moment it is made. Main thread.
class FileDialogLanguage : public QObject {
    Q_OBJECT

public:
    explicit FileDialogLanguage(QObject* parent = nullptr);

    // Gives `dialog`'s lists the app language's cells (a model over its own, which the dialog
    // takes as its proxy model); once per dialog, and not for one that has a proxy model already.
    static void apply(QFileDialog& dialog);
    // The app language's text of a cell of that model: a size, a kind or a date of change.
    static QString cellText(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
