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

}  // namespace
}  // namespace brimvale
