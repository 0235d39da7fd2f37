#include "foundation/controls/margins_while_shown.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace brimvale {

MarginsWhileShown::MarginsWhileShown(QWidget* widget, QLayout* row, QMargins margins)
    : QObject(widget), row_(row), margins_(margins) {
    row_->setContentsMargins(widget->isHidden() ? QMargins() : margins_);
    widget->installEventFilter(this);
}

bool MarginsWhileShown::eventFilter(QObject* watched, QEvent* event) {
    // Shown or hidden within its parent, whether the parent shows now or not.
    if (event->type() == QEvent::ShowToParent) {
        row_->setContentsMargins(margins_);
    } else if (event->type() == QEvent::HideToParent) {
        row_->setContentsMargins(QMargins());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
