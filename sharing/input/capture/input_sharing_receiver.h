#pragma once

#include "platform/input/input_injector.h"
#include "sharing/input/capture/sharing_displays.h"
#include "sharing/input/capture/sharing_input_state.h"
#include "sharing/input/protocol/input_sharing_message.h"

#include <QPointF>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace brimvale {

// Replays the other computer's keyboard, pointer and scroll messages on this desktop while it
// has control, keeping its own pointer position and what it pressed, and releases everything on
// endReceiving() so nothing stays held. This desktop has no gesture events to post: gesture
// messages are dropped (the connection tells the other side so). Main thread; owned by the
// session.
class InputSharingReceiver {
public:
    // A line of a wheel is this many pixels of the injector's smooth scroll.
    static constexpr int kPixelsPerLine = 10;

    struct Dependencies {
        InputInjector* injector = nullptr;
        std::function<SharingDisplays()> currentDisplays;
    };

    explicit InputSharingReceiver(Dependencies dependencies);

    void beginReceiving(std::optional<QPointF> position);
    void handle(const InputSharingMessage& message);
    void endReceiving();
    void refreshDisplays();

    static bool canInjectGestures() { return false; }

    QPointF cursor() const { return cursor_; }
    bool isHolding() const { return !pressedKeys_.empty() || !pressedModifiers_.empty() || !pressedButtons_.empty(); }

private:
    void pointer(const InputSharingMessage& message);
    void keyboard(const InputSharingMessage& message);
    void postScroll(const InputSharingMessage& message);

    Dependencies dependencies_;
    QPointF cursor_;
    SharingDisplays displays_;
    bool absoluteMotion_ = false;
    SharingScrollSequence scroll_;
    std::set<std::uint16_t> pressedKeys_;
    std::set<std::uint16_t> pressedModifiers_;
    std::map<std::uint32_t, std::int64_t> pressedButtons_;
    std::int64_t mouseEventNumber_ = 0;
};

}  // namespace brimvale
