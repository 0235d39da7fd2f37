#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace brimvale {

// Where the guide panel goes and how wide it is.
namespace permission_guide_layout {

// The window width minus 260, kept within 280…500 and at most the screen's visible width less 24.
double guideWidth(double windowWidth, double visibleScreenWidth);

// The panel's frame for a content of `fitting` size beside the settings window `window` on the
// visible screen area `visible`, all with the origin at the bottom left (y upwards): 16 points
// inside the window's lower right corner, kept 12 points inside the visible area; the right and
// top limits win.
QRectF panelFrame(QSizeF fitting, QRectF window, QRectF visible);

// Turns a rectangle between top-left (y downwards) and bottom-left (y upwards) coordinates about a
// first screen whose top edge lies at `firstScreenMaxY`; the same call turns it back.
QRectF flipped(QRectF rect, double firstScreenMaxY);

// The index of the screen whose frame overlaps `rect` the most; the earlier one on a tie, the
// first when none overlaps. -1 without screens.
int screenIndexFor(QRectF rect, const std::vector<QRectF>& screenFrames);

}  // namespace permission_guide_layout

}  // namespace brimvale
