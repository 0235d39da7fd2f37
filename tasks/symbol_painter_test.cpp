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

// The tools glyph once carried the warning triangle drawn over it.
TEST(SymbolPainter, TheToolsGlyphCarriesNoWarningSign) {
    const QPoint triangleBase(14, 23);
    EXPECT_GT(qAlpha(drawnSymbol(u"exclamationmark.triangle").pixel(triangleBase)), 100);
    EXPECT_EQ(qAlpha(drawnSymbol(u"wrench.and.screwdriver").pixel(triangleBase)), 0);
}

// The kinds of found files are told apart by these glyphs alone, in rows 18 points wide: each
// must differ from the others and stay inside its square at that size, with ink in it.
TEST(SymbolPainter, FileKindGlyphsAreDistinctAndStayInsideTheirSquareAtSmallSizes) {
    const QStringView kinds[] = {u"photo", u"film", u"waveform", u"doc.text", u"doc.zipper", u"doc"};
    for (const QStringView name : kinds) {
        for (const QStringView other : kinds) {
            if (name != other) {
                EXPECT_NE(drawnSymbol(name), drawnSymbol(other)) << name.toString().toStdString();
            }
        }
        // 13 points centred in a 21-pixel image: the glyph square spans pixels 4 to 17.
        QImage small(21, 21, QImage::Format_ARGB32);
        small.fill(Qt::transparent);
        {
            QPainter painter(&small);
            paintSymbol(painter, name, QRectF(0, 0, 21, 21), Qt::black, 13);
        }
        int inked = 0;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                if (qAlpha(small.pixel(x, y)) == 0) {
                    continue;
                }
                ++inked;
                EXPECT_TRUE(x >= 3 && x <= 18 && y >= 3 && y <= 18)
                    << name.toString().toStdString() << " inks (" << x << ", " << y << ")";
            }
        }
        EXPECT_GT(inked, 20) << name.toString().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
