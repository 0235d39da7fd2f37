/*
 * Replaces the capture with plain stored state: setters keep what they are given, requests are
 * counted or listed, and start and switchTo always report success. Neither of those two begins
 * forwarding; only enter does, so a test decides when the pointer crosses. stop and returnToLocal
 * end forwarding without calling onReturn.
 */
#pragma once

#include "sharing/input/capture/input_sharing_capture.h"

#include <vector>

namespace brimvale {

// A capture that only records what the session asks of it; tests make the pointer enter and
// return by calling its actions. Main thread.
class FakeInputSharingCapture : public InputSharingCapture {
public:
    std::optional<QString> start(bool includesGestures) override {
        // Only the tap is marked present; running stays as it was, since starting the capture does
        // not send the pointer across.
        tap = true;
        gesturesRequested = includesGestures;
        return std::nullopt;
    }
    void stop() override {
        tap = false;
        running = false;
    }
    std::optional<QString> switchTo(const InputSharingTarget& target) override {
        // The target is only noted. A test that wants the switch to take effect calls enter
        // afterwards.
        switchedTo.push_back(target);
        return std::nullopt;
    }
    void returnToLocal(std::optional<QPointF>) override {
        // The tap stays, as control coming back does not stop the capture; the point is ignored.
        running = false;
        ++returns;
    }
    void recheck() override { ++rechecks; }
    bool isRunning() const override { return running; }
    bool hasTap() const override { return tap; }
    // This fake's stop drops the tap immediately, so there is no drain to report.
    bool isStoppingAfterDrain() const override { return false; }
    SharingEdge edge() const override { return edge_; }
    void setEdge(SharingEdge edge) override { edge_ = edge; }
    void clearLastLocalPosition() override {}
    const SharingDisplays& localDisplays() const override { return local_; }
    void setLocalDisplays(const SharingDisplays& displays) override { local_ = displays; }
    const SharingDisplays& remoteDisplays() const override { return remote_; }
    void setRemoteDisplays(const SharingDisplays& displays) override { remote_ = displays; }
    SharingDisplaySlots& remoteDisplaySlots() override { return slots_; }
    void setRemoteDisplaySlots(SharingDisplaySlots slots) override { slots_ = std::move(slots); }
    QString returnShortcutText() const override { return QStringLiteral("Ctrl+Alt+Esc"); }
    InputSharingShortcuts& switchShortcuts() override { return shortcuts_; }
    bool isRecordingShortcut() const override { return recording_; }
    void setRecordingShortcut(bool recording) override { recording_ = recording; }
    bool consumeRecordedPress(std::uint16_t, std::uint64_t) override { return false; }

    // What the real capture does when the pointer crosses: forwarding starts and the entry
    // point goes to the session.
    void enter(QPointF at) {
        // Set before the callback, so a session that asks isRunning from inside onEnter already
        // gets true.
        running = true;
        if (onEnter) {
            onEnter(at);
        }
    }

    bool tap = false;
    bool running = false;
    bool gesturesRequested = false;
    int returns = 0;
    int rechecks = 0;
    std::vector<InputSharingTarget> switchedTo;

private:
    SharingEdge edge_ = SharingEdge::right;
    SharingDisplays local_;
    SharingDisplays remote_;
    SharingDisplaySlots slots_;
    InputSharingShortcuts shortcuts_;
    bool recording_ = false;
};

}  // namespace brimvale
