#include "remote/host_controller/privacy_input_tap.h"

namespace brimvale {

PrivacyInputTap::PrivacyInputTap(std::unique_ptr<RawInputListener> listener, std::set<std::uint16_t> injected,
                                 Handler handler)
    : listener_(std::move(listener)), injected_(std::move(injected)), handler_(std::move(handler)) {}

PrivacyInputTap::~PrivacyInputTap() {
    stop();
}

bool PrivacyInputTap::start() {
    if (!listener_) {
        return false;
    }
    return listener_->start([this](const RawInputEvent& event) { handle(event); });
}

void PrivacyInputTap::stop() {
    {
        const std::lock_guard guard(lock_);
        mode_ = PrivacyTapMode::system();
    }
    if (listener_) {
        listener_->stop();
    }
}

bool PrivacyInputTap::isEnabled() const {
    return listener_ && listener_->isRunning();
}

void PrivacyInputTap::setMode(const PrivacyTapMode& mode) {
    const std::lock_guard guard(lock_);
    mode_ = mode;
}

PrivacyTapMode PrivacyInputTap::mode() const {
    const std::lock_guard guard(lock_);
    return mode_;
}

void PrivacyInputTap::clearUnlockRequest() {
    const std::lock_guard guard(lock_);
    requestedUnlock_ = false;
}

PrivacyTapEvent PrivacyInputTap::describe(const RawInputEvent& event) const {
    using Kind = RawInputEvent::Kind;
    PrivacyTapEvent out;
    out.own = injected_.contains(event.source);
    const bool press = event.kind == Kind::buttonPress;
    switch (event.kind) {
        case Kind::keyPress:
            out.type = PrivacyEventType::keyDown;
            out.autorepeat = event.repeat;
            break;
        case Kind::keyRelease:
            out.type = PrivacyEventType::keyUp;
            break;
        case Kind::motion:
            out.type = PrivacyEventType::mouseMoved;
            break;
        case Kind::buttonPress:
        case Kind::buttonRelease:
            if (event.detail == 1) {
                out.type = press ? PrivacyEventType::leftMouseDown : PrivacyEventType::leftMouseUp;
            } else if (event.detail == 3) {
                out.type = press ? PrivacyEventType::rightMouseDown : PrivacyEventType::rightMouseUp;
            } else if (event.detail >= 4 && event.detail <= 7) {
                out.type = PrivacyEventType::scrollWheel;
            } else {
                out.type = press ? PrivacyEventType::otherMouseDown : PrivacyEventType::otherMouseUp;
            }
            break;
    }
    // The session lets go of everything it pressed: its releases are its own.
    out.sessionRelease = out.own && (event.kind == Kind::keyRelease || event.kind == Kind::buttonRelease);
    return out;
}

void PrivacyInputTap::handle(const RawInputEvent& event) {
    // An attached device's event comes once for it and once for its master: take the first.
    if (event.device != event.source) {
        return;
    }
    const PrivacyTapMode mode = this->mode();
    const PrivacyTapDecision decision = mode.decide(describe(event), true, false);
    switch (decision.kind) {
        case PrivacyTapDecision::Kind::pass:
        case PrivacyTapDecision::Kind::consume:
            return;
        case PrivacyTapDecision::Kind::drained:
            handler_(Action::drained, decision.attempt);
            return;
        case PrivacyTapDecision::Kind::requestUnlock: {
            {
                const std::lock_guard guard(lock_);
                if (requestedUnlock_) {
                    return;
                }
                requestedUnlock_ = true;
            }
            handler_(Action::requestUnlock, {});
            return;
        }
    }
}

}  // namespace brimvale
