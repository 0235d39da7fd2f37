#include "files/window/file_window_scroll_area.h"

namespace brimvale {

bool FileWindowScrollArea::focusNextPrevChild(bool next) {
    // While Qt hands the focus on from a widget being disabled, that widget already reads as
    // disabled.
    const QWidget* focused = window()->focusWidget();
    if (focused != nullptr && !focused->isEnabled()) {
        return QWidget::focusNextPrevChild(next);
    }
    return QScrollArea::focusNextPrevChild(next);
}

}  // namespace brimvale
