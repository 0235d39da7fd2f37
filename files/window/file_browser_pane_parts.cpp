#include "files/window/file_browser_pane_parts.h"

#include "files/window/file_entry_delegate.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

FileEntryListView::FileEntryListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
}

void FileEntryListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void FileEntryListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        return;
    }
    const int x = event->position().toPoint().x() - visualRect(index).left();
    Q_EMIT rowPressed(index, checkboxes && x < 4 + FileEntryDelegate::kCheckboxWidth);
}

void FileEntryListView::startDrag(Qt::DropActions supportedActions) {
    Q_UNUSED(supportedActions);
    const QModelIndex index = pressed_;
    if (!index.isValid() || !dragData) {
        return;
    }
    QMimeData* data = dragData(index);
    if (data == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

FilePaneDropOverlay::FilePaneDropOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void FilePaneDropOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppTheme::accent.resolved();
    QColor wash = accent;
    wash.setAlphaF(0.15);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(wash);
    QPen dashed(accent, 2);
    dashed.setDashPattern({3.5, 3.5});
    painter.setPen(dashed);
    painter.drawRoundedRect(box, 10, 10);

    const QString text = Localizer::tr("Release to copy to\n%@", path_);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect textBox = painter.fontMetrics().boundingRect(QRect(0, 0, width() - 80, 200),
                                                             Qt::AlignCenter | Qt::TextWordWrap, text);
    const QRectF label = QRectF(textBox).adjusted(-20, -20, 20, 20).translated(
        rect().center() - QRectF(textBox).adjusted(-20, -20, 20, 20).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::cardBackground.resolved());
    painter.drawRoundedRect(label, 12, 12);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace brimvale
