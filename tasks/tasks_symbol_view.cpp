/*
 * Paints one symbol centred on a fixed-size widget. The setters repaint only when the value really
 * changes, and the colour is resolved at each paint.
 */
#include "tasks/tasks_symbol_view.h"

#include "tasks/symbol_painter.h"

#include <QPainter>

#include <cmath>

namespace brimvale {

TasksSymbolView::TasksSymbolView(const QString& symbol, qreal pointSize, AdaptiveColor color,
                                       QWidget* parent)
    : QWidget(parent), symbol_(symbol), pointSize_(pointSize), color_(color) {
    // A size of 14.5 gives 15 + 4 = 19 pixels a side, so fractional sizes are never cut short.
    const int side = static_cast<int>(std::ceil(pointSize)) + 4;
    setFixedSize(side, side);
}

void TasksSymbolView::setSymbol(const QString& symbol) {
    if (symbol_ != symbol) {
        symbol_ = symbol;
        update();
    }
}

void TasksSymbolView::setColor(AdaptiveColor color) {
    if (!(color_ == color)) {
        color_ = color;
        update();
    }
}

void TasksSymbolView::setFixedColumnWidth(int width) {
    // Only the widget's width changes; the symbol is still painted at its point size.
    setFixedWidth(width);
}

void TasksSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSymbol(painter, symbol_, QRectF(rect()), color_.resolved(), pointSize_);
}

}  // namespace brimvale
