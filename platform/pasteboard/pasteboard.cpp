#include "platform/pasteboard/pasteboard.h"

#include "platform/pasteboard/qt_clipboard_pasteboard.h"

namespace brimvale {

std::unique_ptr<Pasteboard> makeSystemPasteboard() {
    return std::make_unique<QtClipboardPasteboard>();
}

}  // namespace brimvale
