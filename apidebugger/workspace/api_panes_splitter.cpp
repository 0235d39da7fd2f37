#include "apidebugger/workspace/api_panes_splitter.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace brimvale {

namespace {

QSize leastSize(const QWidget* widget) {
    return widget->minimumSizeHint().expandedTo(widget->minimumSize());
}

}  // namespace

ApiPanesSplitter::ApiPanesSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setChildrenCollapsible(false);
}

void ApiPanesSplitter::setPrefersBeside(bool beside) {
    prefersBeside_ = beside;
    fit(width());
    shareRoom();
    updateGeometry();
}

void ApiPanesSplitter::shareRoom() {
    if (count() != 2) {
        return;
    }
    // Side by side both halves are equal. One above the other, the response gets the larger share
    // and the editor's panes scroll: with equal shares the editor's tallest pane held its room and
    // the response body was a line high in a window of 880 x 620.
    if (orientation() == Qt::Horizontal) {
        setSizes({1000, 1000});
    } else {
        setSizes({2000, 5000});
    }
}

QSize ApiPanesSplitter::minimumSizeHint() const {
    // As wide as the wider half, which is what the halves need one above the other; as high as
    // the arrangement they are in.
    int width = 0;
    for (int index = 0; index < count(); ++index) {
        if (!widget(index)->isHidden()) {
            width = std::max(width, leastSize(widget(index)).width());
        }
    }
    return {width, QSplitter::minimumSizeHint().height()};
}

bool ApiPanesSplitter::fit(int width) {
    int beside = 0;
    for (int index = 0; index < count(); ++index) {
        if (!widget(index)->isHidden()) {
            beside += leastSize(widget(index)).width() + (beside > 0 ? handleWidth() : 0);
        }
    }
    const Qt::Orientation wanted = prefersBeside_ && beside <= width ? Qt::Horizontal : Qt::Vertical;
    if (wanted == orientation()) {
        return false;
    }
    setOrientation(wanted);
    return true;
}

bool ApiPanesSplitter::event(QEvent* event) {
    // A half whose least width grew (a response came) may no longer fit beside the other.
    if (event->type() == QEvent::LayoutRequest && isVisible() && fit(width())) {
        shareRoom();
    }
    return QSplitter::event(event);
}

void ApiPanesSplitter::resizeEvent(QResizeEvent* event) {
    if (fit(event->size().width())) {
        shareRoom();
    }
    QSplitter::resizeEvent(event);
}

}  // namespace brimvale
