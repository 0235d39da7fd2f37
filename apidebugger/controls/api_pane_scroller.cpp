#include "apidebugger/controls/api_pane_scroller.h"

#include <QStyle>

namespace brimvale {

ApiPaneScroller::ApiPaneScroller(QWidget* content, const QString& name, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(name);
    // The pane's controls are the keyboard's stops, and the scroller follows them; it is none itself.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

QSize ApiPaneScroller::minimumSizeHint() const {
    // A scroll area asks room for its scroll bar's whole length; two lines of a pane will do. Its
    // width is the content's least plus the bar's, which shows once the content scrolls.
    const int height = 2 * fontMetrics().lineSpacing() + 8;
    if (widget() == nullptr) {
        return {0, height};
    }
    return {widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
            height};
}

}  // namespace brimvale
