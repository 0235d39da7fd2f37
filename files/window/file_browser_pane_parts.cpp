/*
 * Turns mouse input on the entry rows into rowPressed signals or a copy drag, and paints the
 * highlight shown over a pane. A press or double-click records the row and whether the left button
 * made it; the release uses up those flags and decides whether a signal goes out. A drag starts
 * from the row remembered at the press, not the one now under the pointer. The highlight starts
 * hidden and formats its folder text anew at each paint.
 */
#include "files/window/file_browser_pane_parts.h"

#include "files/window/file_entry_delegate.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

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
    pressTaken_ = event->button() == Qt::LeftButton;
    secondClick_ = false;
    QListView::mousePressEvent(event);
}

void FileEntryListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this in place of the second press; the rows have nothing of their own for it.
    pressed_ = indexAt(event->position().toPoint());
    pressTaken_ = event->button() == Qt::LeftButton;
    secondClick_ = true;
    event->accept();
}

void FileEntryListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    // Both flags are cleared before the early returns, so one press can serve one release at most,
    // even when that release is ignored.
    const bool taken = std::exchange(pressTaken_, false);
    const bool second = std::exchange(secondClick_, false);
    if (event->button() != Qt::LeftButton || !isEnabled() || !taken) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        return;
    }
    // Measured from the row's own left edge. The 4 pixels before the checkbox column count as
    // checkbox too, so an offset of 3 toggles instead of opening.
    const int x = event->position().toPoint().x() - visualRect(index).left();
    const bool onCheckbox = checkboxes && x < 4 + FileEntryDelegate::kCheckboxWidth;
    if (second && !onCheckbox) {
        return;
    }
    Q_EMIT rowPressed(index, onCheckbox);
}

void FileEntryListView::startDrag(Qt::DropActions supportedActions) {
    Q_UNUSED(supportedActions);
    const QModelIndex index = pressed_;
    // A persistent index turns invalid when the model removes its row, so a row that vanished
    // between press and drag starts nothing.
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
    // A 2-pixel pen is centred on its outline; the inset of 1 keeps its outer half inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(wash);
    QPen dashed(accent, 2);
    // Dash lengths count in pen widths: 3.5 times 2 gives dashes and gaps of 7 pixels.
    dashed.setDashPattern({3.5, 3.5});
    painter.setPen(dashed);
    painter.drawRoundedRect(box, 10, 10);

    const QString text = Localizer::tr("Release to copy to\n%@", path_);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // Of the 80 pixels held back, 40 become padding around the text. In a pane 300 wide, text
    // wraps at 220, the card is at most 260, and 20 stay free on either side.
    const QRect textBox = painter.fontMetrics().boundingRect(QRect(0, 0, width() - 80, 200),
                                                             Qt::AlignCenter | Qt::TextWordWrap, text);
    const QRectF label =
        QRectF(textBox)
            .adjusted(-20, -20, 20, 20)
            .translated(rect().center() - QRectF(textBox).adjusted(-20, -20, 20, 20).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::cardBackground.resolved());
    painter.drawRoundedRect(label, 12, 12);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace brimvale
