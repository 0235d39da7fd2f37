#pragma once

#include <QList>
#include <QSize>

namespace brimvale {

// Whether "1080p" is a size of its own for any of these displays (their sizes in pixels): only a
// display larger than 1920 × 1080 is recorded smaller by it; on the others it records what
// "Native" records, so it is not offered there.
bool fullHDReducesADisplay(const QList<QSize>& displays);

// The pixel sizes of the displays of this desktop, now. Main thread.
QList<QSize> desktopDisplaySizes();

}  // namespace brimvale
