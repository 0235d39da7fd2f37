#pragma once

#include "platform/input/local_input_devices.h"
#include "remote/host_controller/privacy_tap_mode.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace brimvale {

// The privacy screen's filter of local input: it reads the raw events of every device on the
// listener's thread, decides each by the current mode and reports an unlock request or the end of
// a drain. The local devices themselves float while the screen is up, so nothing of theirs
// reaches a window; the decision only says what the local user asked for.
class PrivacyInputTap {
public:
    enum class Action { requestUnlock, drained };
    // Called on the listener's thread; must not block.
    using Handler = std::function<void(Action, QUuid attempt)>;

    // `injected`: the devices remote input comes through (their events are this process's own).
    PrivacyInputTap(std::unique_ptr<RawInputListener> listener, std::set<std::uint16_t> injected, Handler handler);
    ~PrivacyInputTap();

    bool start();
    void stop();
    bool isEnabled() const;

    void setMode(const PrivacyTapMode& mode);
    PrivacyTapMode mode() const;
    // The screen has handled the last unlock request; the next one may be reported.
    void clearUnlockRequest();

    // One raw event, as the listener delivers it.
    void handle(const RawInputEvent& event);
    // The filter's view of a raw event.
    PrivacyTapEvent describe(const RawInputEvent& event) const;

private:
    std::unique_ptr<RawInputListener> listener_;
    const std::set<std::uint16_t> injected_;
    Handler handler_;
    mutable std::mutex lock_;
    PrivacyTapMode mode_ = PrivacyTapMode::covered(false);
    bool requestedUnlock_ = false;
};

}  // namespace brimvale
