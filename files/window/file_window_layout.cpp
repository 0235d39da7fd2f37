/*
 * Turns the content's size into five flags by fixed thresholds; 700 by 700, for example, comes out
 * compact and condensed only.
 */
#include "files/window/file_window_layout.h"

namespace brimvale {

FileWindowLayout FileWindowLayout::forSize(QSize size) {
    FileWindowLayout layout;
    layout.wide = size.width() >= 760;
    layout.shortHeight = size.height() < 540;
    layout.compact = layout.shortHeight || (size.width() < 760 && size.height() < 740);
    layout.dates = size.width() > 1100;
    layout.condensed = size.height() < 760;
    return layout;
}

}  // namespace brimvale
