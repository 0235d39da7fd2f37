// What the painter draws, read back from the pixels of an offscreen image.
#include "terminal/plinket/surface_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

enum class Line { underline, strike };

// Whether the middle pixel of each of the first `columns` cells of the top row, on the
// underline's or the strike's pixel row, has the text's colour.
std::vector<bool> decoratedCells(const std::string& output, Line line, int columns) {
    auto engine = makeTerminalEngine(3, 20, {});
    engine->feed(output.data(), output.size());
    const SurfaceMetrics metrics = SurfaceMetrics::forAppearance({});
    const int pad = SurfaceMetrics::kPadding;
    QImage image(20 * metrics.cellWidth + 2 * pad, 3 * metrics.cellHeight + 2 * pad, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintTerminal(painter, *engine, metrics, {false, false}, image.rect());
    }
    const TerminalRgb text = engine->colors().foreground;
    const int y = pad + (line == Line::underline ? metrics.cellHeight - 1 : metrics.cellHeight / 2);
    std::vector<bool> result;
    for (int column = 0; column < columns; ++column) {
        const QRgb pixel = image.pixel(pad + column * metrics.cellWidth + metrics.cellWidth / 2, y);
        result.push_back(qRed(pixel) == text.red && qGreen(pixel) == text.green && qBlue(pixel) == text.blue);
    }
    return result;
}

TEST(SurfacePainter, UnderlineAndStrikeCoverTheirOwnCellsOnly) {
    struct Case {
        std::string output;
        Line line;
        std::vector<bool> decorated;
    };
    const Case cases[] = {
        {"\x1b[4mab\x1b[0m  x", Line::underline, {true, true, false, false}},
        {"\x1b[9mab\x1b[0m  x", Line::strike, {true, true, false, false}},
        {"\x1b[4mab  \x1b[0m", Line::underline, {true, true, true, true, false}},
        {"\x1b[4ma\x1b[0m \x1b[4mb\x1b[0m", Line::underline, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoratedCells(c.output, c.line, static_cast<int>(c.decorated.size())), c.decorated)
            << c.output.substr(1);
    }
}

// The image of a 3 x 20 terminal after `output`, focused, with its cursor.
QImage painted(TerminalEngine& engine, const SurfaceMetrics& metrics) {
    const int pad = SurfaceMetrics::kPadding;
    QImage image(20 * metrics.cellWidth + 2 * pad, 3 * metrics.cellHeight + 2 * pad, QImage::Format_RGB32);
    QPainter painter(&image);
    paintTerminal(painter, engine, metrics, {true, true}, image.rect());
    return image;
}

// How many pixels of the cells [first, end) of `row` have the colour `rgb`.
int pixelsOf(const QImage& image, const SurfaceMetrics& metrics, int row, int first, int end,
             TerminalRgb rgb) {
    const int pad = SurfaceMetrics::kPadding;
    int count = 0;
    for (int y = pad + row * metrics.cellHeight; y < pad + (row + 1) * metrics.cellHeight; ++y) {
        for (int x = pad + first * metrics.cellWidth; x < pad + end * metrics.cellWidth; ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) == rgb.red && qGreen(pixel) == rgb.green && qBlue(pixel) == rgb.blue ? 1 : 0;
        }
    }
    return count;
}

TEST(SurfacePainter, ConcealedTextIsNotDrawn) {
    const SurfaceMetrics metrics = SurfaceMetrics::forAppearance({});
    auto engine = makeTerminalEngine(3, 20, {});
    engine->feed(QByteArray("WWW\x1b[8;4mWWW\x1b[0m\r\n"));
    const QImage image = painted(*engine, metrics);
    const TerminalRgb text = engine->colors().foreground;
    EXPECT_GT(pixelsOf(image, metrics, 0, 0, 3, text), 0) << "the text before";
    EXPECT_EQ(pixelsOf(image, metrics, 0, 3, 6, text), 0) << "concealed, underline and all";
}

// On a reversed screen every cell's background is the foreground colour: the cursor must differ.
TEST(SurfacePainter, TheCursorShowsOnAReversedScreen) {
    const SurfaceMetrics metrics = SurfaceMetrics::forAppearance({});
    for (const bool reversed : {false, true}) {
        auto engine = makeTerminalEngine(3, 20, {});
        engine->feed(QByteArray(reversed ? "\x1b[?5hab" : "ab"));
        const QImage image = painted(*engine, metrics);
        const int pad = SurfaceMetrics::kPadding;
        const QRgb screen =
            image.pixel(pad + 10 * metrics.cellWidth + metrics.cellWidth / 2, pad + metrics.cellHeight / 2);
        const QRgb cursor =
            image.pixel(pad + 2 * metrics.cellWidth + metrics.cellWidth / 2, pad + metrics.cellHeight / 2);
        EXPECT_NE(cursor, screen) << (reversed ? "reversed" : "normal");
        // The letters stay readable beside it.
        const TerminalRgb letters = reversed ? engine->colors().background : engine->colors().foreground;
        EXPECT_GT(pixelsOf(image, metrics, 0, 0, 2, letters), 0) << (reversed ? "reversed" : "normal");
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The padding round the grid, and the room past it in a widget a few pixels larger than the
// cells, take the colour of the cells beside them: a reversed screen or one erased in a colour
// reaches the edges; a selection stays inside the grid.
TEST(SurfacePainter, ThePaddingTakesTheColourOfTheCellsBesideIt) {
    const SurfaceMetrics metrics = SurfaceMetrics::forAppearance({});
    const int pad = SurfaceMetrics::kPadding;
    const QSize size(20 * metrics.cellWidth + 2 * pad + 5, 3 * metrics.cellHeight + 2 * pad + 7);
    const auto rgb = [](TerminalRgb colour) { return qRgb(colour.red, colour.green, colour.blue); };
    struct Case {
        std::string output;
        bool selectAll;
        bool fromForeground;  // the padding in the default foreground (else the colour below)
        int paletteIndex;     // -1: the default background
        const char* why;
    };
    const Case cases[] = {
        {"\x1b[?5hab", false, true, -1, "a reversed screen"},
        {"\x1b[44m\x1b[2Jab", false, false, 4, "a screen erased in blue"},
        {"ab", false, false, -1, "a plain screen"},
        {"ab", true, false, -1, "a selection at the edges"},
    };
    for (const Case& c : cases) {
        auto engine = makeTerminalEngine(3, 20, {});
        engine->feed(c.output.data(), c.output.size());
        if (c.selectAll) {
            engine->setSelection({0, 0}, {2, 19});
        }
        QImage image(size, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            paintTerminal(painter, *engine, metrics, {false, false}, image.rect());
        }
        const QRgb expected = c.fromForeground         ? rgb(engine->colors().foreground)
                              : c.paletteIndex >= 0 ? rgb(engine->paletteColor(c.paletteIndex))
                                                    : rgb(engine->colors().background);
        const QPoint corners[] = {{0, 0}, {size.width() - 1, 0}, {0, size.height() - 1},
                                  {size.width() - 1, size.height() - 1}, {pad / 2, size.height() / 2},
                                  {size.width() / 2, 1}, {size.width() - 2, size.height() / 2},
                                  {size.width() / 2, size.height() - 2}};
        for (const QPoint& at : corners) {
            EXPECT_EQ(image.pixel(at), expected) << c.why << " at " << at.x() << ", " << at.y();
        }
    }
}

}  // namespace
}  // namespace brimvale
