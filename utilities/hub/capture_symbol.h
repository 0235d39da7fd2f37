#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace brimvale {

// The symbols of the capture pages, drawn as strokes so no icon theme is needed.
enum class CaptureSymbol {
    viewfinder,
    window,
    display,
    arrowRight,
    timer,
    info,
    close,
    play,
    pause,
    stop,
    ellipsis,
    copy,
    pencil,
    film,
};

// Draws `symbol` about `size` pixels tall, centred in `box`, in `color`.
void paintCaptureSymbol(QPainter& painter, CaptureSymbol symbol, const QRectF& box, const QColor& color,
                        qreal size);

}  // namespace brimvale
