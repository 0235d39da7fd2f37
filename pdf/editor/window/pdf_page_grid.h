#pragma once

#include "pdf/editor/window/pdf_thumbnail_renderer.h"

#include <QListWidget>
#include <QStringList>

#include <optional>
#include <vector>

namespace brimvale {

class PDFEditorModel;

// The pages of the document as thumbnails: a click selects (Shift extends, Ctrl toggles), a
// double click opens the page in the reader, a drag moves the selected pages (or the dragged one
// alone when it was not selected) to where they are dropped, and the context menu moves them one
// step. Drags carry only this grid's random identifier, so text from elsewhere and pages of other
// windows are refused. The selection shown is always the model's. Main thread; owned by the
// editor view.
class PDFPageGrid : public QListWidget {
    Q_OBJECT

public:
    // The box a page's thumbnail is shown in, and the pixels it is rendered at: twice as many,
    // so that it stays sharp on screens of two device pixels per point.
    static constexpr QSize kThumbnailSize{195, 201};
    static constexpr QSize kThumbnailPixels{390, 402};
    // Width of the highlight ring drawn on a selected page's thumbnail, in points.
    static constexpr int kSelectionRing = 3;

    explicit PDFPageGrid(PDFEditorModel& model, QWidget* parent = nullptr);
    ~PDFPageGrid() override;

    // What drags started here carry; new each time the grid is shown.
    const QString& dragID() const { return dragID_; }
    // A drop of `texts` before page `destination` (the page count: the end); whether it was taken.
    bool dropPages(const QStringList& texts, int destination);
    // The context menu's moves of the selection (with page `page` selected first when it was not).
    void moveEarlier(int page);
    void moveLater(int page);
    // Tiles whose page is drawn; the others show an empty box until theirs comes.
    int drawnCount() const;
    // The rows on screen, then those of the screen below.
    std::vector<int> visibleRows() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void reload();
    QPixmap placeholder() const;
    // Asks the renderer for the tiles on screen not yet drawn.
    void requestVisible();
    // Scrolls the page being read into the middle, then asks for what is on screen.
    void openAtCurrentPage();
    void takeThumbnail(int page, const QImage& thumbnail, const QImage& ringed);
    void showSelection();
    // The page a drop at `point` goes before: the tile under it, the end below the last row,
    // none elsewhere.
    std::optional<int> destinationAt(const QPoint& point) const;

    PDFEditorModel& model_;
    PDFThumbnailRenderer* renderer_ = nullptr;
    QByteArray shownBytes_;
    std::vector<bool> drawn_;
    QString dragID_;
    QPoint pressPoint_;
    int pressedRow_ = -1;
    // A plain press on a selected tile selects it alone only when no drag follows.
    bool selectOnRelease_ = false;
    // Eighths of a degree turned but not yet scrolled, as high-resolution wheels send them.
    int wheelRemainder_ = 0;
};

}  // namespace brimvale
