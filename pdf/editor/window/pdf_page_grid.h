#pragma once

#include <QBuffer>
#include <QListWidget>

class QPdfDocument;

namespace brimvale {

class PDFEditorModel;

// The pages of the document as thumbnails: a click selects (Shift extends, Ctrl toggles), a
// double click opens the page in the reader. The selection shown is always the model's. Main
// thread; owned by the editor view.
class PDFPageGrid : public QListWidget {
    Q_OBJECT

public:
    static constexpr QSize kThumbnailSize{130, 134};

    explicit PDFPageGrid(PDFEditorModel& model, QWidget* parent = nullptr);
    ~PDFPageGrid() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void reload();
    void showSelection();

    PDFEditorModel& model_;
    QPdfDocument* document_;
    QBuffer buffer_;
    QByteArray shownBytes_;
};

}  // namespace brimvale
