/*
 * Reads the live widget tree afresh on each call and keeps no state, to tell whether the
 * keyboard's place is still being prepared.
 */
#include "foundation/keyboard/keyboard_waits_for_its_part.h"

#include "foundation/keyboard/focus_hand_back.h"

#include <QStackedLayout>
#include <QWidget>

namespace brimvale {

QStackedLayout* pagesOf(const QWidget* stack) {
    return stack != nullptr ? qobject_cast<QStackedLayout*>(stack->layout()) : nullptr;
}

bool keyboardOnItsWay(const QWidget* window) {
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        if (part->property(FocusHandBack::kKeyboardOnItsWay).toBool() && part->isVisible()) {
            return true;
        }
    }
    return false;
}

bool inStackShowingNoControl(const QWidget* control) {
    for (const QWidget* page = control; page != nullptr && !page->isWindow(); page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        QStackedLayout* pages = pagesOf(stack);
        // A null parent yields null pages, so isVisible() is never reached on it; a stack hidden
        // within an outer stack's page is passed over for the outer one.
        if (pages == nullptr || !stack->isVisible()) {
            continue;
        }
        QWidget* shown = pages->currentWidget();
        // The nearest visible stack decides alone, even when the answer is no.
        return shown != nullptr && shown->isVisible() && firstControlIn(shown) == nullptr;
    }
    return false;
}

bool waitsForItsPart(const QWidget* control) {
    // isEnabled() is also false under a disabled parent; a hidden control waits only through its
    // stack.
    return control != nullptr &&
           ((control->isVisible() && !control->isEnabled()) || inStackShowingNoControl(control));
}

}  // namespace brimvale
