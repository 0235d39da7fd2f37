#include "pdf/editor/window/pdf_page_grid.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QUuid>

#include <algorithm>

namespace brimvale {

PDFPageGrid::PDFPageGrid(PDFEditorModel& model, QWidget* parent)
    : QListWidget(parent), model_(model), shown_(new PDFShownDocument(this)) {
    setObjectName(QStringLiteral("pdfPageGrid"));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(kThumbnailSize);
    setSpacing(12);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    dragID_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    connect(&model_, &PDFEditorModel::snapshotChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::showsPagesChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::selectionChanged, this, &PDFPageGrid::showSelection);
}

PDFPageGrid::~PDFPageGrid() = default;

void PDFPageGrid::reload() {
    // Thumbnails are drawn only while the grid is shown, and once per document.
    if (!model_.showsPages() || shown_->shownBytes().isSharedWith(model_.snapshot().data)) {
        showSelection();
        return;
    }
    shown_->show(model_.snapshot().data);
    const QPdfDocument& document = shown_->document();
    clear();
    for (int page = 0; page < document.pageCount(); ++page) {
        // Drawn in the thumbnail's own pixels, then shown at half their number in points.
        const double density = static_cast<double>(kThumbnailPixels.width()) / kThumbnailSize.width();
        const QSize size =
            document.pagePointSize(page).scaled(QSizeF(kThumbnailPixels), Qt::KeepAspectRatio).toSize();
        const QRect place(QPoint((kThumbnailPixels.width() - size.width()) / 2,
                                 (kThumbnailPixels.height() - size.height()) / 2),
                          size);
        QPixmap thumbnail(kThumbnailPixels);
        thumbnail.fill(Qt::transparent);
        {
            QPainter painter(&thumbnail);
            painter.fillRect(place, Qt::white);
            painter.drawImage(place, shown_->render(page, size));
            QPen edge(QColor(0, 0, 0, 60), density);
            edge.setJoinStyle(Qt::MiterJoin);
            painter.setPen(edge);
            painter.drawRect(QRectF(place).adjusted(density / 2, density / 2, -density / 2, -density / 2));
        }
        // A selected page keeps its picture, ringed in the highlight colour: the style's own
        // selected look tints the whole thumbnail until the page can hardly be read.
        QPixmap ringed = thumbnail;
        {
            QPainter painter(&ringed);
            const double width = kSelectionRing * density;
            QPen ring(palette().color(QPalette::Highlight), width);
            ring.setJoinStyle(Qt::MiterJoin);
            painter.setPen(ring);
            painter.drawRect(QRectF(place).adjusted(width / 2, width / 2, -width / 2, -width / 2));
        }
        thumbnail.setDevicePixelRatio(density);
        ringed.setDevicePixelRatio(density);
        QIcon icon(thumbnail);
        icon.addPixmap(ringed, QIcon::Selected);
        auto* item = new QListWidgetItem(icon, QString::number(page + 1), this);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    showSelection();
}

void PDFPageGrid::showSelection() {
    const QSignalBlocker blocker(this);
    for (int row = 0; row < count(); ++row) {
        item(row)->setSelected(model_.selected().contains(row));
    }
    if (QListWidgetItem* current = item(model_.page())) {
        scrollToItem(current);
    }
}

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
    pressedRow_ = -1;
    selectOnRelease_ = false;
    auto* mime = new QMimeData;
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

bool PDFPageGrid::dropPages(const QStringList& texts, int destination) {
    if (model_.document().encrypted || !texts.contains(dragID_)) {
        return false;
    }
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
    const int lowest = model_.selected().empty() ? 0 : *model_.selected().begin();
    dropPages({dragID_}, lowest - 1);
}

void PDFPageGrid::moveLater(int page) {
    if (!model_.selected().contains(page)) {
        model_.selectPage(page, false, false);
    }
    const int highest = model_.selected().empty() ? 0 : *model_.selected().rbegin();
    dropPages({dragID_}, highest + 2);
}

void PDFPageGrid::dragEnterEvent(QDragEnterEvent* event) {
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
    QAction* earlier = menu.addAction(Localizer::tr("Move Earlier"), this, [this, page] { moveEarlier(page); });
    earlier->setEnabled(page != 0 && !encrypted);
    QAction* later = menu.addAction(Localizer::tr("Move Later"), this, [this, page] { moveLater(page); });
    later->setEnabled(!encrypted && page + 1 < model_.document().pageCount);
    menu.exec(event->globalPos());
}

void PDFPageGrid::showEvent(QShowEvent* event) {
    // A grid shown again marks its drags anew.
    dragID_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QListWidget::showEvent(event);
}

void PDFPageGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        model_.selectPage(index.row(), false, false);
        model_.togglePageGrid();
    }
    event->accept();
}

}  // namespace brimvale
