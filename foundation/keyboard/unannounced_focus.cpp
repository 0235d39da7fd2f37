#include "foundation/keyboard/unannounced_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

// The widgets kept quiet in the event being handled: those whose keyboard went nowhere (quiet
// while they do not have it), those holding it for a moment (quiet even while they have it), and
// those taking it that hold a current part (heard once, as that part).
struct Quiet {
    enum class Kind { withoutKeyboard, evenWithKeyboard, onceAsCurrentPart };
    QPointer<QWidget> widget;
    Kind kind = Kind::withoutKeyboard;
    // Of onceAsCurrentPart: the part told of so far (-1 the widget itself), once one was.
    bool told = false;
    int toldPart = -1;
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
            (kept.kind == Quiet::Kind::evenWithKeyboard ||
             (kept.kind == Quiet::Kind::withoutKeyboard && QApplication::focusWidget() != kept.widget))) {
            return true;
        }
    }
    return false;
}

// The widget taking the keyboard whose focus `event` tells of, when it is to be heard once as
// its current part; else null.
Quiet* heardAsPart(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus) {
        return nullptr;
    }
    for (Quiet& kept : quiet()) {
        if (kept.kind == Quiet::Kind::onceAsCurrentPart && kept.widget != nullptr &&
            kept.widget == event->object()) {
            return &kept;
        }
    }
    return nullptr;
}

// The index of `widget`'s current part among its accessible children (a bar's current tab, a
// view's current item) while it has the keyboard; -1 when it has none.
int currentPartOf(QWidget* widget) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* part = read != nullptr ? read->focusChild() : nullptr;
    return part != nullptr && part != read ? read->indexOfChild(part) : -1;
}

void passOnAllButStaleFocus(QAccessibleEvent* event);

void passOn(QAccessibleEvent* event) {
    // What is not kept quiet (a field's selection as it loses the keyboard, the next control's
    // focus) goes where it would have gone: to the handler before this one, else to the platform's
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

void passOnAllButStaleFocus(QAccessibleEvent* event) {
    if (keptQuiet(event)) {
        return;
    }
    if (Quiet* taking = heardAsPart(event)) {
        // Qt tells of the widget, and of its current part as that is made current, each in its
        // turn: told of the part alone, once.
        const int part = event->child() >= 0 ? event->child() : currentPartOf(taking->widget);
        if (taking->told && taking->toldPart == part) {
            return;
        }
        taking->told = true;
        taking->toldPart = part;
        if (part != event->child()) {
            QAccessibleEvent asPart(taking->widget.data(), QAccessible::Focus);
            asPart.setChild(part);
            passOn(&asPart);
            return;
        }
    }
    passOn(event);
}

void keepQuiet(QWidget* widget, Quiet::Kind kind) {
    if (quiet().isEmpty()) {
        outerHandler() = QAccessible::installUpdateHandler(passOnAllButStaleFocus);
        // Over once the event loop turns again: updates are the platform's own again.
        QTimer::singleShot(0, qApp, [] {
            quiet().clear();
            QAccessible::installUpdateHandler(outerHandler());
            outerHandler() = nullptr;
        });
    }
    quiet().append({widget, kind});
}

}  // namespace

void clearFocusUnannounced(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    keepQuiet(widget, Quiet::Kind::withoutKeyboard);
    widget->clearFocus();
}

void quietAsFocusLeaves(QWidget* widget) {
    if (widget != nullptr) {
        keepQuiet(widget, Quiet::Kind::withoutKeyboard);
    }
}

void setFocusUnannounced(QWidget* widget, Qt::FocusReason reason) {
    if (widget == nullptr) {
        return;
    }
    keepQuiet(widget, Quiet::Kind::evenWithKeyboard);
    widget->setFocus(reason);
}

void heardAsItsCurrentPart(QWidget* widget) {
    if (widget == nullptr || !QAccessible::isActive()) {
        return;
    }
    const bool already = std::any_of(quiet().cbegin(), quiet().cend(), [&](const Quiet& kept) {
        return kept.kind == Quiet::Kind::onceAsCurrentPart && kept.widget == widget;
    });
    if (!already) {
        keepQuiet(widget, Quiet::Kind::onceAsCurrentPart);
    }
}

}  // namespace brimvale
