#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace brimvale {

// A shared-icon-set symbol as an icon for buttons and menus, drawn sharp at the screen's scale.
QIcon gitSymbolIcon(const QString& symbol, const QColor& color, int size = 16);

}  // namespace brimvale
