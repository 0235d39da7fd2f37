/*
 * Draws a checkable capsule button with a symbol, a label and a count. sizeHint and paintEvent
 * walk the same row of widths and gaps, so a change to one needs the same change in the other. The
 * button's own text is not painted; the stored label and count are.
 */
#include "downloads/views/downloads_page_chip.h"

#include "foundation/keyboard/focus_ring.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal kChipSymbol = 12;
constexpr qreal kChipSpacing = 5;
constexpr qreal kChipInsetX = 10;
constexpr qreal kChipInsetY = 5;

QFont chipFont() {
    return tasksFont(12, QFont::Medium);
}

}  // namespace

DownloadsPageChip::DownloadsPageChip(QString symbol, QString label, int count, QWidget* parent)
    : QPushButton(parent),
      symbol_(std::move(symbol)),
      label_(std::move(label)),
      count_(QString::number(count)) {
    setCheckable(true);
    // In a dialog a push button is auto-default unless told otherwise and would then take Enter
    // from the default button when focused.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFont(chipFont());
    // The text stays readable for accessibility and tests; the look is painted below.
    setText(label_ + QStringLiteral("  ") + count_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With a label 40 wide and a count 8 wide the width is 12 + 5 + 40 + 5 + 8 + 20 = 90. A text
// height of 15 gives 15 + 10 = 25. Fractions round up so that the text is not cut.
QSize DownloadsPageChip::sizeHint() const {
    const QFontMetricsF metrics(font());
    const qreal width = kChipSymbol + kChipSpacing + metrics.horizontalAdvance(label_) + kChipSpacing +
                        metrics.horizontalAdvance(count_) + 2 * kChipInsetX;
    const qreal height = std::max(metrics.height(), kChipSymbol) + 2 * kChipInsetY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void DownloadsPageChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor accent = tasksAccent.resolved();
    QColor fill = on ? accent : tasksControlBackground.resolved();
    QColor outline = on ? accent : tasksBorder.resolved();
    if (on) {
        fill.setAlphaF(0.14);
        outline.setAlphaF(0.5);
    }
    // The outline is drawn inside the capsule: its 1-pixel line is centred half a pixel in.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule, radius, radius);

    const QColor text = tasksPrimaryText.resolved();
    const QColor number = on ? accent : tasksSecondaryText.resolved();
    const QFontMetricsF metrics(font());
    // With the widths 40 and 8 the symbol starts at 10, the label at 27 and the count at 72; the
    // count ends at 80, which leaves the right inset of 10 in the 90 from sizeHint.
    qreal x = kChipInsetX;
    const qreal middle = height() / 2.0;
    paintSymbol(painter, symbol_, QRectF(x, middle - kChipSymbol / 2, kChipSymbol, kChipSymbol), text, 11);
    x += kChipSymbol + kChipSpacing;
    painter.setFont(font());
    painter.setPen(text);
    const qreal labelWidth = metrics.horizontalAdvance(label_);
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
    x += labelWidth + kChipSpacing;
    painter.setPen(number);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, count_);
    if (FocusRing::marksFocus(*this)) {
        QColor ring = accent;
        ring.setAlphaF(0.8);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring lies one pixel inside the outline, with the radius cut by the same pixel so
        // that the curves stay parallel.
        painter.drawRoundedRect(capsule.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

}  // namespace brimvale
