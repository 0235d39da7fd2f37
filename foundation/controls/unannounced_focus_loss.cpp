#include "foundation/controls/unannounced_focus_loss.h"

#include <QAccessible>
#include <QList>
#include <QWidget>

namespace brimvale {
namespace {

// The widgets losing the keyboard just now (one, unless a focus-out takes another's), and the
// handler of accessibility updates that was in place before.
QList<const QObject*>& losing() {
    static QList<const QObject*> widgets;
    return widgets;
}

QAccessible::UpdateHandler& outerHandler() {
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

void passOnAllButTheirFocus(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && losing().contains(event->object())) {
        return;
    }
    // Anything else a focus-out tells (a field's selection) goes where it would have gone.
    QAccessible::installUpdateHandler(outerHandler());
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnAllButTheirFocus);
}

}  // namespace

void clearFocusUnannounced(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    const bool outermost = losing().isEmpty();
    if (outermost) {
        outerHandler() = QAccessible::installUpdateHandler(passOnAllButTheirFocus);
    }
    losing().append(widget);
    widget->clearFocus();
    losing().removeLast();
    if (outermost) {
        QAccessible::installUpdateHandler(outerHandler());
        outerHandler() = nullptr;
    }
}

}  // namespace brimvale
