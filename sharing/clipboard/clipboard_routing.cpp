/*
 * Chooses which of a session's two clipboards receives a wire, and passes the desktop clipboard's
 * answered prompts on to the text clipboard.
 */
#include "sharing/clipboard/clipboard_routing.h"

#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"

namespace brimvale {

void routeClipboardWire(const ClipboardWire& wire, TextClipboard* text, DesktopClipboard* desktop) {
    // A text operation with no text clipboard is dropped, even while the desktop clipboard runs.
    if (desktop != nullptr && desktop->available() && !TextClipboard::ownsOperation(wire.op)) {
        desktop->receive(wire);
    } else if (text != nullptr) {
        text->receive(wire);
    }
}

void linkClipboards(TextClipboard& text, DesktopClipboard& desktop) {
    // Linking the same pair again adds no second connection.
    QObject::connect(&desktop, &DesktopClipboard::textPromptAnswered, &text,
                     &TextClipboard::answeredElsewhere, Qt::UniqueConnection);
}

}  // namespace brimvale
