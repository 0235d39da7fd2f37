/*
 * Mosaics or blurs a rectangle of an image in place. Both filters clip the area to the image first
 * and do nothing when no pixels are left or the size is not positive. They sample through one
 * clamping reader, so a sample may fall outside the area or the image. Neither may read pixels it
 * has already changed: the mosaic reads from a copy, and the blur finishes its first pass into a
 * buffer before writing.
 */
#include "utilities/annotation/annotation_filters.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace brimvale {
namespace {

constexpr double kPixellateCentre = 150;

// The scan line is read as QRgb, so the image must have 32-bit pixels. It must also not be empty,
// or the clamp ranges would be reversed.
QRgb pixelClamped(const QImage& image, int x, int y) {
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Index of the cell holding coordinate `value` on an axis whose cells are centred on the centre.
long cellOf(double value, double cellSize) {
    // With cells of 20, cell 0 runs from 140 up to but not including 160. A value of 139.5 gives
    // -0.025, which floor turns into cell -1; a cast alone would put it in cell 0.
    return static_cast<long>(std::floor((value - (kPixellateCentre - cellSize / 2)) / cellSize));
}

}  // namespace

void pixellate(QImage& image, const QRect& area, double cellSize) {
    const QRect region = area.intersected(image.rect());
    if (region.isEmpty() || cellSize <= 0) {
        return;
    }
    const QImage source = image.copy();
    const int height = image.height();
    for (int row = region.top(); row <= region.bottom(); ++row) {
        // The filter counts y from the bottom.
        const double y = height - (row + 0.5);
        const long cellY = cellOf(y, cellSize);
        const double centreY = kPixellateCentre - cellSize / 2 + (double(cellY) + 0.5) * cellSize;
        // In an image 100 high with cells of 20, row 0 has y 99.5 and lies in cell -3, whose
        // centre is at y 90, so rows 0 to 19 all take source row 10.
        const int sourceRow = static_cast<int>(std::floor(height - centreY));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = region.left(); column <= region.right(); ++column) {
            const long cellX = cellOf(column + 0.5, cellSize);
            const double centreX = kPixellateCentre - cellSize / 2 + (double(cellX) + 0.5) * cellSize;
            line[column] = pixelClamped(source, static_cast<int>(std::floor(centreX)), sourceRow);
        }
    }
}

void gaussianBlur(QImage& image, const QRect& area, double radius) {
    const QRect region = area.intersected(image.rect());
    if (region.isEmpty() || radius <= 0) {
        return;
    }
    // The kernel stops three standard deviations out: a radius of 5 gives a reach of 15 and 31
    // weights.
    const int reach = static_cast<int>(std::ceil(3 * radius));
    std::vector<double> kernel(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int offset = -reach; offset <= reach; ++offset) {
        const double weight = std::exp(-(double(offset) * offset) / (2 * radius * radius));
        kernel[static_cast<std::size_t>(offset + reach)] = weight;
        sum += weight;
    }
    // Dividing by the sum makes the cut-off weights add up to 1, so an evenly coloured area keeps
    // its colour.
    for (double& weight : kernel) {
        weight /= sum;
    }
    // Rows first over the area grown by the kernel's reach upwards and downwards, then columns.
    const QRect grown = region.adjusted(0, -reach, 0, reach);
    const int width = region.width();
    const int rows = grown.height();
    // Row results stay unrounded here, so rounding happens once, after the column pass.
    std::vector<std::array<double, 4>> horizontal(static_cast<std::size_t>(width) * rows);
    for (int index = 0; index < rows; ++index) {
        const int y = grown.top() + index;
        for (int column = 0; column < width; ++column) {
            std::array<double, 4> total{};
            for (int offset = -reach; offset <= reach; ++offset) {
                const QRgb pixel = pixelClamped(image, region.left() + column + offset, y);
                const double weight = kernel[static_cast<std::size_t>(offset + reach)];
                total[0] += weight * qRed(pixel);
                total[1] += weight * qGreen(pixel);
                total[2] += weight * qBlue(pixel);
                total[3] += weight * qAlpha(pixel);
            }
            horizontal[static_cast<std::size_t>(index) * width + column] = total;
        }
    }
    for (int row = region.top(); row <= region.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < width; ++column) {
            std::array<double, 4> total{};
            for (int offset = -reach; offset <= reach; ++offset) {
                // Growing the area by the reach keeps this index in the buffer: it is 0 for the
                // first row at -reach and rows - 1 for the last row at +reach.
                const int index = row - grown.top() + offset;
                const double weight = kernel[static_cast<std::size_t>(offset + reach)];
                const auto& value = horizontal[static_cast<std::size_t>(index) * width + column];
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    total[channel] += weight * value[channel];
                }
            }
            auto channel = [&total](std::size_t index) {
                return std::clamp(int(std::lround(total[index])), 0, 255);
            };
            line[region.left() + column] = qRgba(channel(0), channel(1), channel(2), channel(3));
        }
    }
}

}  // namespace brimvale
