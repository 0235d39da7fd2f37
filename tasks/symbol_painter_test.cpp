#include "tasks/symbol_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QImage drawnSymbol(QStringView name) {
    QImage image(28, 28, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, name, QRectF(0, 0, 28, 28), Qt::black, 24);
    return image;
}

// A name listed as known but without a shape of its own falls through to the small ring that
// marks unknown names, which is how notices once showed rings instead of their warning sign.
TEST(SymbolPainter, EveryKnownNameHasAShapeOfItsOwn) {
    const QImage ring = drawnSymbol(u"no.such.symbol");
    EXPECT_FALSE(isKnownSymbol(u"no.such.symbol"));
    for (const QStringView name : knownSymbolNames()) {
        EXPECT_TRUE(isKnownSymbol(name));
        EXPECT_NE(drawnSymbol(name), ring) << name.toString().toStdString();
    }
}

TEST(SymbolPainter, TheWarningTrianglesDifferFromEachOtherAndFromTheInfoSign) {
    const QImage outline = drawnSymbol(u"exclamationmark.triangle");
    const QImage filled = drawnSymbol(u"exclamationmark.triangle.fill");
    EXPECT_NE(outline, filled);
    EXPECT_NE(outline, drawnSymbol(u"info.circle"));
    // Inside the triangle, away from the mark: ink in the filled one only.
    const QPoint inside(9, 21);
    EXPECT_GT(qAlpha(filled.pixel(inside)), 200);
    EXPECT_EQ(qAlpha(outline.pixel(inside)), 0);
}

}  // namespace
}  // namespace brimvale
