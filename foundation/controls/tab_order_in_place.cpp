#include "foundation/controls/tab_order_in_place.h"

#include <QWidget>

namespace brimvale {
namespace {

// The widgets under `widget` that Tab may reach, in the order they were made, depth first.
void collectStops(QWidget* widget, QWidget*& previous) {
    for (QObject* child : widget->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control->isWindow()) {
            continue;
        }
        if ((control->focusPolicy() & Qt::TabFocus) != 0) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
        collectStops(control, previous);
    }
}

}  // namespace

void keepTabOrderInPlace(QWidget* part) {
    if (part == nullptr) {
        return;
    }
    QWidget* previous = part;
    collectStops(part, previous);
}

QWidget* keepTabOrderAfter(QWidget* before, QWidget* part) {
    QWidget* previous = before;
    if (part != nullptr && before != nullptr) {
        collectStops(part, previous);
    }
    return previous;
}

}  // namespace brimvale
