/*
 * Shows a document's pages as tiles whose row is the zero-based page index, and turns mouse, menu
 * and drop input into calls on the model. The model's signals lead back to reload() and
 * showSelection(), so the widget's own selection is a copy of the model's. Thumbnails go round a
 * loop: requestVisible() hands the renderer the undrawn rows near the viewport, and
 * takeThumbnail() receives the pictures and ticks them off in drawn_. Menu moves and drops meet in
 * dropPages(), which compares the identifier before the model is asked to move anything. Work that
 * needs tile positions is queued, to run after Qt has laid the tiles out.
 */
#include "pdf/editor/window/pdf_page_grid.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_page_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUuid>
#include <QWheelEvent>

#include <algorithm>

namespace brimvale {

PDFPageGrid::PDFPageGrid(PDFEditorModel& model, QWidget* parent) : QListWidget(parent), model_(model) {
    setObjectName(QStringLiteral("pdfPageGrid"));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(kThumbnailSize);
    setSpacing(12);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // showSelection() selects rows one by one; in single-selection mode each would deselect the
    // one before.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFrameShape(QFrame::NoFrame);
    // Static movement switches the viewport's drops off, so they are switched on again after it.
    // Calling setMovement() later would leave the grid refusing drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    dragID_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    connect(&model_, &PDFEditorModel::snapshotChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::showsPagesChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::selectionChanged, this, &PDFPageGrid::showSelection);
    renderer_ = new PDFThumbnailRenderer(
        {.pixels = kThumbnailPixels,
         .density = static_cast<double>(kThumbnailPixels.width()) / kThumbnailSize.width(),
         .ring = kSelectionRing,
         .highlight = palette().color(QPalette::Highlight)},
        this);
    connect(renderer_, &PDFThumbnailRenderer::drawn, this, &PDFPageGrid::takeThumbnail);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PDFPageGrid::requestVisible);
}

PDFPageGrid::~PDFPageGrid() = default;

// Runs when the bytes change and when the grid is shown or hidden. isSharedWith() compares
// buffers, not contents, so it is cheap for a large document. Holding shownBytes_ keeps the old
// buffer alive, so a new document cannot turn up at the same address and pass for the old one.
// Changes made while the grid is hidden wait for the next call with it shown.
void PDFPageGrid::reload() {
    // Thumbnails are drawn only while the grid is shown, once per document, and only for the
    // tiles on screen: the renderer draws them on its own thread as they come into view.
    if (!model_.showsPages() || shownBytes_.isSharedWith(model_.snapshot().data)) {
        showSelection();
        requestVisible();
        return;
    }
    shownBytes_ = model_.snapshot().data;
    renderer_->setDocument(shownBytes_);
    clear();
    const int pages = static_cast<int>(model_.document().pageCount);
    drawn_.assign(static_cast<std::size_t>(pages), false);
    // QIcon shares its data, so hundreds of tiles cost one blank picture.
    const QIcon blank(placeholder());
    for (int page = 0; page < pages; ++page) {
        // Passing the list as parent appends the item and gives the list ownership, so rows follow
        // page order and clear() deletes the items. Row 0 is labelled 1.
        auto* item = new QListWidgetItem(blank, QString::number(page + 1), this);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    showSelection();
    // After the layout of the new tiles, which Qt does on its next pass.
    QMetaObject::invokeMethod(this, &PDFPageGrid::openAtCurrentPage, Qt::QueuedConnection);
}

void PDFPageGrid::openAtCurrentPage() {
    // This call was queued, so the list may have changed since; item() gives null for a row that
    // does not exist.
    if (QListWidgetItem* current = item(model_.page())) {
        scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
    // Scrolling asks for tiles through the scroll bar's signal, but a bar already at the right
    // place sends none.
    requestVisible();
}

QPixmap PDFPageGrid::placeholder() const {
    // An empty box until the page is drawn: nothing that looks like a blank page.
    QPixmap empty(kThumbnailPixels);
    // A new pixmap's pixels are uninitialised until filled.
    empty.fill(Qt::transparent);
    empty.setDevicePixelRatio(static_cast<double>(kThumbnailPixels.width()) / kThumbnailSize.width());
    return empty;
}

// Rectangles are in viewport coordinates, so they move as the list scrolls. With a viewport 900
// high, a tile whose top is at 500 counts as shown, one at 1000 as ahead, and one at 1900 is left
// out.
std::vector<int> PDFPageGrid::visibleRows() const {
    std::vector<int> rows;
    const QRect shown = viewport()->rect();
    // The screen below the visible one too, so scrolling on finds its tiles drawn.
    const QRect wanted = shown.adjusted(0, 0, 0, shown.height());
    std::vector<int> ahead;
    for (int row = 0; row < count(); ++row) {
        const QRect place = visualItemRect(item(row));
        if (place.intersects(shown)) {
            rows.push_back(row);
        } else if (place.intersects(wanted)) {
            ahead.push_back(row);
        }
    }
    rows.insert(rows.end(), ahead.begin(), ahead.end());
    return rows;
}

// A row leaves this list when its picture arrives, not when it is asked for, so rows still being
// drawn are passed again on the next scroll.
void PDFPageGrid::requestVisible() {
    if (!isVisible() || count() == 0) {
        return;
    }
    std::vector<int> wanted;
    for (const int row : visibleRows()) {
        if (row < static_cast<int>(drawn_.size()) && !drawn_[static_cast<std::size_t>(row)]) {
            wanted.push_back(row);
        }
    }
    renderer_->want(std::move(wanted));
}

void PDFPageGrid::takeThumbnail(int page, const QImage& thumbnail, const QImage& ringed) {
    // The null check also covers a negative page, which keeps the index into drawn_ valid below.
    QListWidgetItem* tile = item(page);
    if (tile == nullptr || page >= static_cast<int>(drawn_.size())) {
        return;
    }
    // 390 / 195 = 2 pixels per point, so the pictures take up 195 by 201 points, the same as the
    // placeholder they replace.
    const double density = static_cast<double>(kThumbnailPixels.width()) / kThumbnailSize.width();
    QPixmap plain = QPixmap::fromImage(thumbnail);
    QPixmap selected = QPixmap::fromImage(ringed);
    plain.setDevicePixelRatio(density);
    selected.setDevicePixelRatio(density);
    // A selected page keeps its picture, ringed in the highlight colour: the style's own
    // selected look tints the whole thumbnail until the page can hardly be read.
    QIcon icon(plain);
    icon.addPixmap(selected, QIcon::Selected);
    tile->setIcon(icon);
    drawn_[static_cast<std::size_t>(page)] = true;
}

int PDFPageGrid::drawnCount() const {
    return static_cast<int>(std::count(drawn_.begin(), drawn_.end(), true));
}

void PDFPageGrid::showSelection() {
    // This holds back the widget's own signals while rows change. The scroll bar's signals still
    // pass, so the scroll below can request tiles.
    const QSignalBlocker blocker(this);
    for (int row = 0; row < count(); ++row) {
        item(row)->setSelected(model_.selected().contains(row));
    }
    if (QListWidgetItem* current = item(model_.page())) {
        scrollToItem(current);
    }
}

// The base class is not called, so the list's own click handling does not compete with the model's
// selection. Other buttons leave the selection alone, and pressedRow_ stays -1.
void PDFPageGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    pressedRow_ = -1;
    selectOnRelease_ = false;
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        pressedRow_ = index.row();
        pressPoint_ = event->position().toPoint();
        if (plain && model_.selected().contains(index.row())) {
            // A drag from a selected tile carries the whole selection.
            selectOnRelease_ = true;
        } else {
            model_.selectPage(index.row(), event->modifiers() & Qt::ShiftModifier,
                              event->modifiers() & Qt::ControlModifier);
        }
    }
    showSelection();
    event->accept();
}

void PDFPageGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressedRow_ < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
        event->accept();
        return;
    }
    // Cleared before exec(), which runs an event loop of its own: a release arriving later must
    // not reduce the dragged selection to one page.
    pressedRow_ = -1;
    selectOnRelease_ = false;
    auto* mime = new QMimeData;
    // The pages are not in the drag; on a drop the model moves whatever it has selected.
    mime->setText(dragID_);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (QListWidgetItem* dragged = currentItem()) {
        drag->setPixmap(dragged->icon().pixmap(iconSize() / 2));
    }
    drag->exec(Qt::MoveAction);
    event->accept();
}

void PDFPageGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (selectOnRelease_ && pressedRow_ >= 0) {
        model_.selectPage(pressedRow_, false, false);
    }
    pressedRow_ = -1;
    selectOnRelease_ = false;
    showSelection();
    event->accept();
}

std::optional<int> PDFPageGrid::destinationAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (index.isValid()) {
        return index.row();
    }
    // Without this, an empty list would go on to ask for row -1.
    if (count() == 0) {
        return 0;
    }
    // Below the last row: the end of the document.
    const QRect last = visualItemRect(item(count() - 1));
    if (point.y() > last.bottom()) {
        return count();
    }
    return std::nullopt;
}

// True means the model raised no error, not that the order changed.
bool PDFPageGrid::dropPages(const QStringList& texts, int destination) {
    if (model_.document().encrypted || !texts.contains(dragID_)) {
        return false;
    }
    // Exceptions must not escape into Qt's event handling. A cancellation ends quietly, while an
    // error's message goes to the model.
    try {
        model_.moveSelectedPages(destination);
    } catch (const CancellationError&) {
        return false;
    } catch (const Error& error) {
        model_.setError(error.message());
        return false;
    }
    return true;
}

void PDFPageGrid::moveEarlier(int page) {
    if (!model_.selected().contains(page)) {
        model_.selectPage(page, false, false);
    }
    // The selection is ordered, so its first element is the lowest page. Pages {1, 4} go before
    // page 0 and end up side by side.
    const int lowest = model_.selected().empty() ? 0 : *model_.selected().begin();
    dropPages({dragID_}, lowest - 1);
}

void PDFPageGrid::moveLater(int page) {
    if (!model_.selected().contains(page)) {
        model_.selectPage(page, false, false);
    }
    const int highest = model_.selected().empty() ? 0 : *model_.selected().rbegin();
    // Destinations are counted with the moving pages still in place, so highest + 1 is the gap
    // they already border. For page 2, destination 4 is past page 3, one step on.
    dropPages({dragID_}, highest + 2);
}

void PDFPageGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Text of any origin passes here; the identifier is compared on the drop.
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PDFPageGrid::dragMoveEvent(QDragMoveEvent* event) {
    // No highlight while hovering: the drop decides.
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PDFPageGrid::dropEvent(QDropEvent* event) {
    const std::optional<int> destination = destinationAt(event->position().toPoint());
    if (destination && dropPages({event->mimeData()->text()}, *destination)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PDFPageGrid::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    const int page = index.row();
    const bool encrypted = model_.document().encrypted;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pageMenu"));
    QAction* earlier =
        menu.addAction(Localizer::tr("Move Earlier"), this, [this, page] { moveEarlier(page); });
    earlier->setEnabled(page != 0 && !encrypted);
    QAction* later = menu.addAction(Localizer::tr("Move Later"), this, [this, page] { moveLater(page); });
    later->setEnabled(!encrypted && page + 1 < model_.document().pageCount);
    menu.exec(event->globalPos());
}

void PDFPageGrid::showEvent(QShowEvent* event) {
    // A grid shown again marks its drags anew.
    dragID_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QListWidget::showEvent(event);
    // Needed even when reload() kept its tiles, since it queues no scroll then.
    QMetaObject::invokeMethod(this, &PDFPageGrid::openAtCurrentPage, Qt::QueuedConnection);
}

void PDFPageGrid::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // A new width can change the tiles per row, so the request waits for the new layout.
    QMetaObject::invokeMethod(this, &PDFPageGrid::requestVisible, Qt::QueuedConnection);
}

void PDFPageGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        model_.selectPage(index.row(), false, false);
        model_.togglePageGrid();
    }
    event->accept();
}

// A notch moves as far as it does in the reader; the list's own step is a row of tiles per line,
// which makes a notch jump most of a screen. Touchpads' pixel deltas go as given.
void PDFPageGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() != Qt::NoModifier) {
        QListWidget::wheelEvent(event);
        return;
    }
    if (!event->pixelDelta().isNull()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - event->pixelDelta().y());
    } else {
        wheelRemainder_ += event->angleDelta().y();
        // Three turns of 50 add up to 50, 100 and 150: no notch, no notch, then one with 30 left
        // over. Division rounds towards zero, so turning the other way works alike.
        const int notches = wheelRemainder_ / 120;
        wheelRemainder_ -= notches * 120;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * PDFPageView::kWheelStep);
    }
    event->accept();
}

}  // namespace brimvale
