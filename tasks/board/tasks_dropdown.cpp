/*
 * Paints the closed picker and its popup's rows by hand, and places the popup on the screen. The
 * trigger and the rows are buttons that draw an icon through paintChoiceIcon() in a 20-pixel
 * column, then a title cut to fit. The popup starts with an empty column, which has to be filled
 * before showBelowAnchor() measures it.
 */
#include "tasks/board/tasks_dropdown.h"

#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Without a colour function the normal text colour is used. The dot is 13 pixels across whatever
// icon.size says; a symbol is limited to the box height.
void paintChoiceIcon(QPainter& painter, const TasksChoiceIcon& icon, const QRectF& box) {
    const QColor color = icon.color ? icon.color() : TasksPalette::text.resolved();
    if (icon.symbol.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box.center(), 6.5, 6.5);
        painter.restore();
    } else {
        paintSymbol(painter, icon.symbol, box, color, std::min<qreal>(icon.size, box.height()));
    }
}

}  // namespace

TasksDropdown::TasksDropdown(QWidget* parent) : QAbstractButton(parent) {
    setFont(tasksFont(14));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TasksDropdown::setContent(TasksChoiceIcon icon, const QString& title, std::optional<QColor> titleColor) {
    icon_ = std::move(icon);
    titleColor_ = titleColor;
    setText(title);
    // setText() does not repaint when the title is unchanged, so a new icon or colour alone needs
    // this.
    update();
}

void TasksDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(TasksPalette::border.resolved(), 1));
    painter.setBrush(TasksPalette::fieldBackground.resolved());
    painter.drawRoundedRect(box, 6, 6);
    qreal x = 12;
    paintChoiceIcon(painter, icon_, QRectF(x, 0, 20, height()));
    x += 20 + 10;
    const qreal chevronLeft = width() - 12 - 11;
    paintSymbol(painter, u"chevron.down", QRectF(chevronLeft, 0, 11, height()), TasksPalette::secondaryText.resolved(),
                11);
    // At a width of 160, x is 42 and the chevron starts at 137, which leaves 89 for the title.
    const qreal titleWidth = std::max<qreal>(0, chevronLeft - 6 - x);
    painter.setPen(titleColor_.value_or(TasksPalette::text.resolved()));
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(titleWidth)));
}

TasksChoiceRow::TasksChoiceRow(const QString& title, bool selected, TasksChoiceIcon icon, QWidget* parent)
    : QAbstractButton(parent), selected_(selected), icon_(std::move(icon)) {
    setText(title);
    setAccessibleName(title);
    setFont(tasksFont(14));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needs the text and font set above, since sizeHint() measures them; the height is not worked
    // out again later.
    setFixedHeight(sizeHint().height());
}

QSize TasksChoiceRow::sizeHint() const {
    // A title wider than 180 pixels gets two lines. With a line spacing of 17 that makes 46, while
    // one line would need 29 and is raised to 36.
    const int lines = fontMetrics().horizontalAdvance(text()) > 180 ? 2 : 1;
    return {200, std::max(36, lines * fontMetrics().lineSpacing() + 12)};
}

void TasksChoiceRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        QColor fill = TasksPalette::accent.resolved();
        fill.setAlphaF(0.18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 4, 4);
    }
    qreal x = 10;
    paintChoiceIcon(painter, icon_, QRectF(x, 0, 20, height()));
    x += 30;
    qreal right = width() - 10;
    if (selected_) {
        paintSymbol(painter, u"checkmark", QRectF(right - 14, 0, 14, height()), TasksPalette::accent.resolved(), 14);
        right -= 24;
    }
    painter.setPen(TasksPalette::text.resolved());
    painter.setFont(font());
    // A selected row 200 wide leaves 126 for the title, from 40 to 166. The text is then cut at
    // 242, ten short of two full lines, which leaves some slack for word breaks.
    const QRectF area(x, 4, std::max<qreal>(0, right - x), height() - 8);
    // Two lines at most; the rest is cut with an ellipsis.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(area.width() * 2 - 10));
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, shown);
}

TasksPickerPopup::TasksPickerPopup(QWidget* anchor, int width, int spacing)
    : QFrame(anchor, Qt::Popup), anchor_(anchor), column_(new QVBoxLayout(this)) {
    // The popup deletes itself on closing, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(width);
    column_->setContentsMargins(8, 8, 8, 8);
    column_->setSpacing(spacing);
}

void TasksPickerPopup::showBelowAnchor() {
    // The placement below depends on the height, so the size is settled first.
    adjustSize();
    QPoint at = anchor_->mapToGlobal(QPoint(0, anchor_->height() + 4));
    if (const QScreen* screen = anchor_->screen()) {
        const QRect available = screen->availableGeometry();
        // The inner max matters when the popup is wider than the screen: std::clamp() needs an
        // upper bound that is not below the lower one.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - width())));
        if (at.y() + height() > available.bottom()) {
            // With no room below, the popup goes above the anchor with the same gap of 4, but not
            // past the top of the available area.
            at.setY(std::max(available.top(), anchor_->mapToGlobal(QPoint(0, 0)).y() - height() - 4));
        }
    }
    move(at);
    show();
}

void TasksPickerPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), TasksPalette::surface.resolved());
    painter.setPen(QPen(TasksPalette::border.resolved(), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace brimvale
