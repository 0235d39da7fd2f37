#include "foundation/keyboard/window_focus_hand_back.h"

#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/keyboard_waits_for_its_part.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QWidget>

namespace brimvale {

bool WindowFocusHandBack::passOverInterimPage(QWidget* widget, const QFocusEvent* focusIn) {
    // Only what the program gives (QStackedLayout gives its incoming page itself the keyboard when
    // nothing in it takes it yet; Qt passes it on from a hidden control as Tab would); the user's
    // click or window switch lands where it lands.
    const Qt::FocusReason reason = focusIn->reason();
    const bool given =
        reason == Qt::OtherFocusReason ||
        (switchingStack_ != nullptr && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason));
    if (!given || widget->isWindow() || !FocusRing::keyboardInUse() ||
        (takesKeyboard(widget) && switchingStack_ == nullptr)) {
        return false;
    }
    // The incoming page itself; a widget a page holds the keyboard on of its own accord while it
    // changes (the shell's stack of pages) is no page of a stack.
    QWidget* stack = widget->parentWidget();
    auto* pages = pagesOf(stack);
    if (pages == nullptr || pages->currentWidget() != widget) {
        // While a stack switches: anything but a control of the page it shows now.
        stack = switchingStack_;
        pages = pagesOf(stack);
        QWidget* shown = pages != nullptr ? pages->currentWidget() : nullptr;
        if (pages == nullptr || stack->window() != widget->window() ||
            (shown != nullptr && shown->isVisible() && shown->isAncestorOf(widget))) {
            return false;
        }
    }
    QWidget* window = widget->window();
    connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    interimStacks_.insert_or_assign(window, stack);
    // Left nowhere: the wait that follows gives it to the page the stack shows once it has a control.
    clearFocusUnannounced(widget);
    return true;
}

void WindowFocusHandBack::noteStackSwitch(QWidget* page) {
    QWidget* stack = page->parentWidget();
    auto* pages = pagesOf(stack);
    QWidget* focused = QApplication::focusWidget();
    if (pages == nullptr || pages->currentWidget() != page || focused == nullptr ||
        (focused != page && !page->isAncestorOf(focused)) || !FocusRing::keyboardInUse()) {
        return;
    }
    switchingStack_ = stack;
    QWidget* window = stack->window();
    connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    interimStacks_.insert_or_assign(window, stack);
    // The switch is one call, over as the stack tells its new page (or, for a page hidden some
    // other way, once the event is over); then only the incoming page's want of a control keeps
    // the keyboard waiting, and what the page does next with the keyboard is its own.
    connect(pages, &QStackedLayout::currentChanged, this, &WindowFocusHandBack::endStackSwitch,
            Qt::UniqueConnection);
    QTimer::singleShot(0, this, [this, stack = QPointer<QWidget>(stack)] {
        if (switchingStack_ == stack) {
            switchingStack_ = nullptr;
        }
    });
}

}  // namespace brimvale
