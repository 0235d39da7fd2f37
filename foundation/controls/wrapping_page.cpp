#include "foundation/controls/wrapping_page.h"

#include <QEvent>
#include <QLayout>

namespace brimvale {

bool WrappingPage::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // What the page holds changed: its height for its width may have too.
    if (event->type() == QEvent::LayoutRequest) {
        holdHeightForWidth();
    }
    return handled;
}

void WrappingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    holdHeightForWidth();
}

void WrappingPage::holdHeightForWidth() {
    QLayout* const column = layout();
    if (column == nullptr || !column->hasHeightForWidth()) {
        return;
    }
    // The least height the scroll area gives the page; it asks again as that changes.
    const int height = column->totalHeightForWidth(width());
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
}

}  // namespace brimvale
