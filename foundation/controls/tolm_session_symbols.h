#pragma once

#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringView>

namespace brimvale {

// The remote session screens' symbols (workspace chips, session tools and menus, the voice menu,
// the shared-text toolbar), drawn on the shared 24-point grid with the pen already set; false for
// a name that is not one of them.
bool paintSessionSymbol(QPainter& painter, const QString& name, const QColor& color);
bool isSessionSymbol(QStringView name);

}  // namespace brimvale
