#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace brimvale {

// A label of the capture pages at a size given in points of the pages' design (a design point
// is three quarters of a Qt point), in one colour.
QLabel* makePageLabel(QWidget* parent, qreal points, const QColor& color,
                      QFont::Weight weight = QFont::Normal, const QString& text = {});
// The 1 × 26 divider between option groups, in the separator colour.
QFrame* makeDivider(QWidget* parent);
// Sets a widget's font size in design points.
void setDesignPoints(QWidget* widget, qreal points);

}  // namespace brimvale
