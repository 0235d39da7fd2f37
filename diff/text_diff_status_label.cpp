/*
 * Draws a symbol and a text side by side in a widget of fixed size. The accessible name follows
 * the text, and sizeHint() and paintEvent() share one horizontal layout. Colours are resolved
 * while painting, so a repaint is enough to pick up a changed one.
 */
#include "diff/text_diff_status_label.h"

#include "tasks/tasks_palette.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace brimvale {

TextDiffStatusLabel::TextDiffStatusLabel(const QString& symbol, const QString& text, AdaptiveColor color,
                                         qreal fontSize, QWidget* parent, bool symbolOnlyColored)
    : QWidget(parent),
      symbol_(symbol),
      text_(text),
      color_(color),
      fontSize_(fontSize),
      symbolOnlyColored_(symbolOnlyColored) {
    setFont(tasksFont(fontSize, symbolOnlyColored ? QFont::Normal : QFont::DemiBold));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextDiffStatusLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    // With a Fixed size policy the widget gets exactly its hint, so the layout has to ask for it
    // again when the text changes.
    updateGeometry();
    update();
}

QSize TextDiffStatusLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // At a font size of 12.5 the text starts at 12 + 6 = 18 pixels; paintEvent() uses the same
    // offset, so change both together.
    return {static_cast<int>(fontSize_) + 6 + metrics.horizontalAdvance(text_) + 2, metrics.height() + 4};
}

void TextDiffStatusLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = color_.resolved();
    const qreal symbolSize = symbolOnlyColored_ ? fontSize_ * 0.8 : fontSize_;
    paintSymbol(painter, symbol_, QRectF(0, 0, fontSize_, height()), color, symbolSize, true);
    painter.setFont(font());
    painter.setPen(symbolOnlyColored_ ? tasksPrimaryText.resolved() : color);
    painter.drawText(QRect(static_cast<int>(fontSize_) + 6, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace brimvale
