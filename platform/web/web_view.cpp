#include "platform/web/web_view.h"

namespace brimvale {

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {}

bool WebView::focusNextPrevChild(bool next) {
    // The window's focus widget, not the application's: a window in the background still knows
    // where its keyboard is and gets it back there.
    const QWidget* focused = window()->focusWidget();
    if (focused == nullptr || (focused != this && !isAncestorOf(focused))) {
        return true;  // the keyboard already left: the hand-back is answered, and moves nothing
    }
    return QWebEngineView::focusNextPrevChild(next);
}

}  // namespace brimvale
