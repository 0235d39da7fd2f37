/*
 * Works out the panel's width, its frame and the screen it belongs on from plain rectangles,
 * keeping no state. PermissionGuide::show() picks the screen, flips the rectangles to bottom-left
 * coordinates, asks for the frame and flips it back.
 */
#include "app/permissions/permission_guide_layout.h"

#include <algorithm>

namespace brimvale::permission_guide_layout {

double guideWidth(double windowWidth, double visibleScreenWidth) {
    // The screen limit is applied last and can go below 280: a window 1000 wide gives 500, but a
    // visible width of 300 cuts that to 276.
    return std::min(std::clamp(windowWidth - 260, 280.0, 500.0), visibleScreenWidth - 24);
}

QRectF panelFrame(QSizeF fitting, QRectF window, QRectF visible) {
    const double w = fitting.width();
    const double h = fitting.height();
    double x = window.right() - w - 16;
    if (x <= visible.left() + 12) {
        x = visible.left() + 12;
    }
    if (visible.right() - w - 12 < x) {
        x = visible.right() - w - 12;
    }
    // Bottom-left based: QRectF's top() is the smaller y, the bottom edge here.
    double y = window.top() + 16;
    if (y <= visible.top() + 12) {
        y = visible.top() + 12;
    }
    if (visible.bottom() - h - 12 < y) {
        y = visible.bottom() - h - 12;
    }
    return QRectF(x, y, w, h);
}

QRectF flipped(QRectF rect, double firstScreenMaxY) {
    // With a top edge at 1080, y = 100 and height 600 become y = 380, and 380 turns back into 100.
    return QRectF(rect.x(), firstScreenMaxY - rect.y() - rect.height(), rect.width(), rect.height());
}

int screenIndexFor(QRectF rect, const std::vector<QRectF>& screenFrames) {
    if (screenFrames.empty()) {
        return -1;
    }
    int best = 0;
    double bestArea = 0;
    for (std::size_t i = 0; i < screenFrames.size(); ++i) {
        const QRectF overlap = screenFrames[i].intersected(rect);
        const double area = overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace brimvale::permission_guide_layout
