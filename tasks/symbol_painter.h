#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QStringView>

#include <vector>

namespace brimvale {

// Draws the system symbols the tool pages name ("xmark", "folder", "chevron.down", ...) as
// vector strokes, so no icon theme has to be installed. `pointSize` is the font size the symbol
// stands in for; the glyph is about that tall, centred in `box`. `bold` thickens the strokes
// (semibold and bold symbols). An unknown name draws a small ring.
void paintSymbol(QPainter& painter, QStringView name, const QRectF& box, const QColor& color, qreal pointSize,
                 bool bold = false);

// Whether paintSymbol knows the name.
bool isKnownSymbol(QStringView name);
// Every name paintSymbol knows.
std::vector<QStringView> knownSymbolNames();

}  // namespace brimvale
