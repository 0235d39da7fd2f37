#include "pdf/editor/window/pdf_page_grid.h"

#include "pdf/editor/pdf_editor_model.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>

namespace brimvale {

PDFPageGrid::PDFPageGrid(PDFEditorModel& model, QWidget* parent)
    : QListWidget(parent), model_(model), document_(new QPdfDocument(this)) {
    setObjectName(QStringLiteral("pdfPageGrid"));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(kThumbnailSize);
    setSpacing(12);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setFrameShape(QFrame::NoFrame);
    connect(&model_, &PDFEditorModel::snapshotChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::showsPagesChanged, this, &PDFPageGrid::reload);
    connect(&model_, &PDFEditorModel::selectionChanged, this, &PDFPageGrid::showSelection);
}

PDFPageGrid::~PDFPageGrid() {
    document_->close();
}

void PDFPageGrid::reload() {
    // Thumbnails are drawn only while the grid is shown, and once per document.
    if (!model_.showsPages() || shownBytes_.isSharedWith(model_.snapshot().data)) {
        showSelection();
        return;
    }
    document_->close();
    buffer_.close();
    shownBytes_ = model_.snapshot().data;
    buffer_.setData(shownBytes_);
    buffer_.open(QIODevice::ReadOnly);
    document_->load(&buffer_);
    clear();
    for (int page = 0; page < document_->pageCount(); ++page) {
        const QSizeF size = document_->pagePointSize(page).scaled(kThumbnailSize, Qt::KeepAspectRatio);
        QPixmap thumbnail(kThumbnailSize);
        thumbnail.fill(Qt::transparent);
        {
            QPainter painter(&thumbnail);
            const QRect place(QPoint((kThumbnailSize.width() - size.toSize().width()) / 2,
                                     (kThumbnailSize.height() - size.toSize().height()) / 2),
                              size.toSize());
            painter.fillRect(place, Qt::white);
            painter.drawImage(place, document_->render(page, size.toSize()));
            painter.setPen(QColor(0, 0, 0, 60));
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        }
        auto* item = new QListWidgetItem(QIcon(thumbnail), QString::number(page + 1), this);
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
    if (index.isValid() && event->button() == Qt::LeftButton) {
        model_.selectPage(index.row(), event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier);
    }
    showSelection();
    event->accept();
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
