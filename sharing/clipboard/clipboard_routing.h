#pragma once

#include "link/wire/tolm_message.h"

namespace brimvale {

class DesktopClipboard;
class TextClipboard;

// A session's two clipboards share the "clipboard" message. The text clipboard's own operations
// ("read" and its three answers) go to it; the transfers go to the desktop clipboard while it
// runs, else to the text clipboard. Either may be absent.
void routeClipboardWire(const ClipboardWire& wire, TextClipboard* text, DesktopClipboard* desktop);

// While the desktop clipboard runs, the answer to the text clipboard's "read" arrives as the
// desktop clipboard's question: once the user answers it, the read is answered too, so the text
// clipboard no longer says it is getting the remote clipboard. Made once per pair.
void linkClipboards(TextClipboard& text, DesktopClipboard& desktop);

}  // namespace brimvale
