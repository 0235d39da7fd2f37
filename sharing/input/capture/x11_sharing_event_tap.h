#pragma once

#include "sharing/input/capture/sharing_cursor_parking.h"
#include "sharing/input/capture/sharing_event_tap.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// The event tap of an X11 desktop, on a connection of its own: XInput 2 raw events on the root
// window see every key, button and motion whatever window has them, also while a grab is held;
// forwarding holds active pointer and keyboard grabs so no application receives the input. X11
// cannot drop single events, so "swallowing" is the grab. Its cursor operations warp the pointer
// and hide it with XFixes; X11 cannot detach the pointer from the mouse, so the capture puts it
// back after every move. Main thread.
class X11SharingEventTap : public SharingEventTap {
public:
    // Nothing without a display, XInput 2.2 or XFixes.
    static std::unique_ptr<X11SharingEventTap> open(const QByteArray& displayName = {});
    ~X11SharingEventTap() override;

    bool install() override;
    void remove() override;
    bool isInstalled() const override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    void setSwallowing(bool swallowing) override;
    bool secureInput() override;
    bool keyIsDown(std::uint16_t virtualKey) override;
    bool buttonIsDown(std::uint32_t button) override;
    std::uint64_t currentFlags() override;

    SystemSharingCursor::Operations cursorOperations();

private:
    struct Connection;
    explicit X11SharingEventTap(std::unique_ptr<Connection> connection);
    void readEvents();

    std::unique_ptr<Connection> c_;
};

}  // namespace brimvale
