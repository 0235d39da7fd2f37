#include "sharing/input/capture/desktop_input_sharing_capture.h"

#include "sharing/input/capture/event_tap_input_sharing_capture.h"
#include "sharing/input/capture/unavailable_input_sharing_capture.h"
#include "sharing/input/capture/x11_sharing_event_tap.h"

#include <QElapsedTimer>

namespace brimvale {

namespace {

// The tap and the parking live as long as the capture over them; built first, destroyed last.
struct X11CaptureParts {
    std::unique_ptr<X11SharingEventTap> tap;
    std::unique_ptr<SystemSharingCursor> cursor;
};

class X11InputSharingCapture : private X11CaptureParts, public EventTapInputSharingCapture {
public:
    explicit X11InputSharingCapture(X11CaptureParts parts)
        : X11CaptureParts(std::move(parts)), EventTapInputSharingCapture(dependencies()) {}

private:
    Dependencies dependencies() {
        Dependencies result;
        result.tap = tap.get();
        result.cursor = cursor.get();
        // Wheel clicks on X11 have no phases: a scroll cut by a hand-over has nothing to close.
        result.postLocalScroll = [](const InputSharingMessage&, QPointF) {};
        result.uptime = [clock = std::make_shared<QElapsedTimer>()] {
            if (!clock->isValid()) {
                clock->start();
            }
            return static_cast<double>(clock->nsecsElapsed()) / 1e9;
        };
        return result;
    }
};

}  // namespace

std::unique_ptr<InputSharingCapture> makeDesktopInputSharingCapture(const QByteArray& displayName) {
    auto tap = X11SharingEventTap::open(displayName);
    if (!tap) {
        return std::make_unique<UnavailableInputSharingCapture>();
    }
    X11CaptureParts parts;
    parts.cursor = std::make_unique<SystemSharingCursor>(tap->cursorOperations());
    parts.tap = std::move(tap);
    return std::make_unique<X11InputSharingCapture>(std::move(parts));
}

}  // namespace brimvale
