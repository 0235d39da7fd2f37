#include "foundation/controls/workspace_icon.h"

#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace brimvale {

namespace {

// Two curly braces around a right-pointing arrow: a request going out.
void paintApiDebugger(QPainter& painter, const QRectF& square, const QColor& color) {
    const qreal s = square.width();
    const auto at = [&](qreal x, qreal y) { return QPointF(square.left() + x * s, square.top() + y * s); };
    QPen pen(color, std::max<qreal>(1.2, s * 0.075), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const qreal side : {-1.0, 1.0}) {
        // One brace, drawn for the left side and mirrored for the right.
        const auto x = [&](qreal offset) { return 0.5 + side * offset; };
        QPainterPath brace;
        brace.moveTo(at(x(0.30), 0.10));
        brace.cubicTo(at(x(0.40), 0.10), at(x(0.38), 0.16), at(x(0.38), 0.24));
        brace.lineTo(at(x(0.38), 0.38));
        brace.cubicTo(at(x(0.38), 0.46), at(x(0.42), 0.50), at(x(0.46), 0.50));
        brace.cubicTo(at(x(0.42), 0.50), at(x(0.38), 0.54), at(x(0.38), 0.62));
        brace.lineTo(at(x(0.38), 0.76));
        brace.cubicTo(at(x(0.38), 0.84), at(x(0.40), 0.90), at(x(0.30), 0.90));
        painter.drawPath(brace);
    }
    painter.drawLine(at(0.32, 0.5), at(0.66, 0.5));
    painter.drawPolyline(QPolygonF({at(0.54, 0.38), at(0.67, 0.5), at(0.54, 0.62)}));
}

}  // namespace

void paintWorkspaceGlyph(QPainter& painter, WorkspaceGlyph glyph, const QRectF& box, const QColor& color,
                         qreal size) {
    const qreal side = std::min({size, box.width(), box.height()});
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
        case WorkspaceGlyph::apiDebugger:
            paintApiDebugger(painter, square, color);
            break;
    }
    painter.restore();
}

WorkspaceIcon::WorkspaceIcon(WorkspaceGlyph glyph, qreal size, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void WorkspaceIcon::setColor(const QColor& color) {
    color_ = color;
    update();
}

QColor WorkspaceIcon::color() const {
    return color_.isValid() ? color_ : workspaceIconTint.resolved();
}

QSize WorkspaceIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void WorkspaceIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintWorkspaceGlyph(painter, glyph_, QRectF(rect()), color(), size_);
}

}  // namespace brimvale
