#include "foundation/controls/unannounced_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brimvale {
namespace {

// The widgets kept quiet in the event being handled: those whose keyboard went nowhere (quiet
// while they do not have it), and those holding it for a moment (quiet even while they have it).
struct Quiet {
    QPointer<QWidget> widget;
    bool evenWithKeyboard = false;
};

QList<Quiet>& quiet() {
    static QList<Quiet> widgets;
    return widgets;
}

QAccessible::UpdateHandler& outerHandler() {
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

bool keptQuiet(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus) {
        return false;
    }
    for (const Quiet& kept : quiet()) {
        if (kept.widget != nullptr && kept.widget == event->object() &&
            (kept.evenWithKeyboard || QApplication::focusWidget() != kept.widget)) {
            return true;
        }
    }
    return false;
}

void passOnAllButStaleFocus(QAccessibleEvent* event) {
    if (keptQuiet(event)) {
        return;
    }
    // Anything else (a field's selection as it loses the keyboard, the next control's focus)
    // goes where it would have gone: to the handler before this one, else to the platform's
    // bridge, which only a new dispatch reaches.
    if (outerHandler() != nullptr) {
        outerHandler()(event);
        return;
    }
    // A table's change is applied to its accessible cache before any handler is asked; a new
    // dispatch would apply it twice. Within the moment kept quiet, readers learn of it as they
    // read the table next.
    if (event->type() == QAccessible::TableModelChanged) {
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnAllButStaleFocus);
}

void keepQuiet(QWidget* widget, bool evenWithKeyboard) {
    if (quiet().isEmpty()) {
        outerHandler() = QAccessible::installUpdateHandler(passOnAllButStaleFocus);
        // Over once the event loop turns again: updates are the platform's own again.
        QTimer::singleShot(0, qApp, [] {
            quiet().clear();
            QAccessible::installUpdateHandler(outerHandler());
            outerHandler() = nullptr;
        });
    }
    quiet().append({widget, evenWithKeyboard});
}

}  // namespace

void clearFocusUnannounced(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    keepQuiet(widget, false);
    widget->clearFocus();
}

void quietAsFocusLeaves(QWidget* widget) {
    if (widget != nullptr) {
        keepQuiet(widget, false);
    }
}

void setFocusUnannounced(QWidget* widget, Qt::FocusReason reason) {
    if (widget == nullptr) {
        return;
    }
    keepQuiet(widget, true);
    widget->setFocus(reason);
}

}  // namespace brimvale
