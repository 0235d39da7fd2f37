/*
 * Checks glyph painting by reading pixels back, first from an image painted directly and then from
 * a grab of the widget, along with the tint's two values and the widget's size and colour.
 */
#include "foundation/controls/workspace_icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(WorkspaceIcon, TheDebuggerGlyphIsDrawnInsideItsSquareInTheTint) {
    const QColor tint = workspaceIconTint.resolved(Appearance::light);
    EXPECT_EQ(tint, QColor(0x06, 0x46, 0xBF));
    EXPECT_EQ(workspaceIconTint.resolved(Appearance::dark), QColor(0x7D, 0xBE, 0xFF));
    // The image leaves 10 pixels around the square on each side, so ink that strays outside it is
    // caught.
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        paintWorkspaceGlyph(painter, WorkspaceGlyph::apiDebugger, QRectF(10, 10, 40, 40), tint, 40);
    }
    int inked = 0;
    bool exactTint = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++inked;
            // Nothing leaves the 40-point square (a pen's antialiased edge may touch it).
            EXPECT_TRUE(x >= 9 && x <= 50 && y >= 9 && y <= 50) << x << "," << y;
            // Antialiased edges are partly transparent, so only a fully covered pixel can show the
            // exact tint.
            exactTint = exactTint || (pixel.alpha() == 255 && pixel.rgb() == tint.rgb());
        }
    }
    // At least a tenth of the square, more than 160 of 1600 pixels, must carry ink, so a blank or
    // barely drawn glyph fails.
    EXPECT_GT(inked, 40 * 40 / 10);
    EXPECT_TRUE(exactTint);
}

TEST(WorkspaceIcon, TheWidgetIsAsLargeAsItsSizeAndDrawsItsColor) {
    WorkspaceIcon icon(WorkspaceGlyph::apiDebugger, 40);
    EXPECT_EQ(icon.sizeHint(), QSize(40, 40));
    EXPECT_EQ(icon.color(), workspaceIconTint.resolved());
    icon.setColor(Qt::red);
    // Grabbing renders the widget through its paint event without showing it.
    const QImage shot = icon.grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y) {
        for (int x = 0; x < shot.width() && !red; ++x) {
            red = shot.pixelColor(x, y) == QColor(Qt::red);
        }
    }
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace brimvale
