#include "foundation/controls/tolm_icon.h"

#include <QPaintEvent>
#include <QPen>

#include <cmath>

namespace brimvale {

namespace {

constexpr QStringView kKnownNames[] = {u"chevron_up", u"chevron_down", u"chevron_right",
                                       u"desktop",    u"window",       u"disconnect"};

}  // namespace

QString tolmIconAssetName(QStringView symbolName) {
    QString name = symbolName.toString();
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return name;
}

bool isKnownTolmIcon(QStringView symbolName) {
    const QString name = tolmIconAssetName(symbolName);
    for (const auto known : kKnownNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

void paintTolmIcon(QPainter& p, QStringView symbolName, const QRectF& box, const QColor& color, qreal size) {
    const QString name = tolmIconAssetName(symbolName);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    p.scale(size / 24.0, size / 24.0);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == u"chevron_up") {
        p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
    } else if (name == u"chevron_down") {
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
    } else if (name == u"chevron_right") {
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
    } else if (name == u"desktop") {
        p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
        p.drawLine(QPointF(12, 17), QPointF(12, 21));
        p.drawLine(QPointF(7, 21), QPointF(17, 21));
    } else if (name == u"window") {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
    } else if (name == u"disconnect") {
        p.drawArc(QRectF(4, 4, 16, 16), 120 * 16, 300 * 16);
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
    } else {
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 4, 4);
    }
    p.restore();
}

TolmIcon::TolmIcon(const QString& name, qreal size, QWidget* parent)
    : QWidget(parent), name_(name), size_(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

void TolmIcon::setName(const QString& name) {
    name_ = name;
    update();
}

void TolmIcon::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize TolmIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void TolmIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = color_.isValid() ? color_ : palette().color(foregroundRole());
    paintTolmIcon(painter, name_, rect(), color, size_);
}

}  // namespace brimvale
