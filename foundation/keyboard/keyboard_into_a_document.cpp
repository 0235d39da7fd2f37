#include "foundation/keyboard/window_focus_hand_back.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>
#include <QWidget>

namespace brimvale {

bool WindowFocusHandBack::intoDocument(QObject* watched, QWidget* focused, const QFocusEvent* focusIn) {
    QWidget* document = focused;
    while (document != nullptr && !document->property(FocusHandBack::kShowsADocument).toBool()) {
        document = document->parentWidget();
    }
    const Qt::FocusReason reason = focusIn->reason();
    const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (document == nullptr || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
        (tab && (tabKeyPressed_ || document->property(FocusHandBack::kEnteredByTab).toBool()))) {
        return false;
    }
    if (tab) {
        // The program's Tab reason (the shell entering a page, F6) is no Tab of the user's.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(watched, &plain);
        return true;
    }
    // A view with no document of its own (a terminal's shell) is entered as it is.
    if (document->metaObject()->indexOfMethod("enterDocument()") >= 0) {
        QMetaObject::invokeMethod(document, "enterDocument");
    }
    return false;
}

}  // namespace brimvale
