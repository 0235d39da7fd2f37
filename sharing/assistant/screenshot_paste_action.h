#pragma once

#include "sharing/assistant/screenshot_composer_scanner.h"

#include <QByteArray>
#include <QRectF>

#include <functional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class Pasteboard;

// The host session's paste of a received screenshot into ChatGPT's message field: focuses the
// field, puts the PNG on the clipboard, presses Ctrl+V once the last checks pass, and about half a
// second later puts back what the clipboard held before, unless something else has changed it
// since. The session hands in its checks; main thread.
struct ScreenshotPasteAction {
    ScreenshotComposerScanner& scanner;
    const AccessibilityHelpers& helpers;
    Pasteboard& pasteboard;
    AccessibleElement window;
    std::int64_t processID = 0;
    QRectF frame;
    bool ownsApplication = false;
    // The session still streams the same content as when the paste was asked for.
    std::function<bool()> isCurrent;
    // Lets go of mouse buttons and keys remote input holds down.
    std::function<void()> releaseHeldInput;
    int restoreDelayMilliseconds = 500;
    // The latest the clipboard comes back when the app never reads the image.
    int restoreDeadlineMilliseconds = 5000;

    // Throws CancellationError or TolmError with the sentence for the controller.
    QCoro::Task<> paste(QByteArray png);
};

}  // namespace brimvale
