#pragma once

#include "pdf/editor/window/pdf_file_order_sheet.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace brimvale {

class TolmButton;

// The dashed card of the PDF page that takes dropped files; its outline takes the accent colour
// while a drag carrying files is over it.
class PDFDropArea : public QWidget {
    Q_OBJECT

public:
    explicit PDFDropArea(QWidget* parent = nullptr);

    bool targeted() const { return targeted_; }

Q_SIGNALS:
    // The local files of a drop, in drag order; the receiver says whether it took them.
    void dropped(const QStringList& paths, bool* handled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool targeted_ = false;
};

// The PDF tool's landing page in the utilities area: opens a chosen or dropped PDF in an editor
// window and merges several PDFs, put in order in the file-order sheet, into a new document that
// opens in a window of its own. It holds no document. Main thread.
class PDFWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit PDFWorkspaceView(QWidget* parent = nullptr);

    PDFDropArea& dropArea() const { return *dropArea_; }
    // The files of the last choice or drop for a merge.
    const QStringList& filesToMerge() const { return filesToMerge_; }
    // The file-order sheet while it is shown.
    PDFFileOrderSheet* mergeSheet() const { return sheet_; }

    // "Open PDF…" and "Merge PDFs…".
    void openChosenFile();
    void chooseFilesToMerge();
    // A drop of local files, in drag order: one opens, several go to the sheet; none is refused.
    bool dropFiles(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openFile(const QString& path);
    void presentMergeSheet();
    void retranslate();
    void recolor();

    QStringList filesToMerge_;
    QPointer<PDFFileOrderSheet> sheet_;
    PDFDropArea* dropArea_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* dropTitle_ = nullptr;
    TolmButton* openButton_ = nullptr;
    TolmButton* mergeButton_ = nullptr;
};

}  // namespace brimvale
