/*
 * Paints a named symbol into a transparent pixmap and wraps it as an icon.
 */
#include "git/views/git_symbol_icon.h"

#include "foundation/controls/tolm_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace brimvale {

QIcon gitSymbolIcon(const QString& symbol, const QColor& color, int size) {
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    // At scale 2 a 16 px icon gets 32 x 32 pixels, still painted in coordinates 0 to 16.
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintTolmIcon(painter, symbol, QRectF(0, 0, size, size), color, size);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace brimvale
