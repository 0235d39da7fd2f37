#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QString>
#include <QWidget>

namespace brimvale {

// A system symbol drawn at a point size in an adaptive colour, as a fixed-size widget (the
// symbol's size plus a little room). Decoration only: it has no accessible name.
class TasksSymbolView : public QWidget {
    Q_OBJECT

public:
    TasksSymbolView(const QString& symbol, qreal pointSize, AdaptiveColor color,
                       QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    AdaptiveColor color() const { return color_; }
    void setColor(AdaptiveColor color);
    // Keeps the height of the symbol but a width of its own (a column of icons lines up).
    void setFixedColumnWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pointSize_;
    AdaptiveColor color_;
};

}  // namespace brimvale
