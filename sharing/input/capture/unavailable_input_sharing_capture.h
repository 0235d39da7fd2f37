#pragma once

#include "sharing/input/capture/input_sharing_capture.h"

namespace brimvale {

// The controlling side's capture where this build cannot read and forward local input: it keeps
// the settings and displays the session gives it and says why forwarding does not start. The
// receiving side works without it. Main thread.
class UnavailableInputSharingCapture : public InputSharingCapture {
public:
    std::optional<QString> start(bool includesGestures) override;
    void stop() override {}
    std::optional<QString> switchTo(const InputSharingTarget&) override { return start(false); }
    void returnToLocal(std::optional<QPointF>) override {}
    void recheck() override {}
    bool isRunning() const override { return false; }
    bool hasTap() const override { return false; }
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
    QString returnShortcutText() const override;
    InputSharingShortcuts& switchShortcuts() override { return shortcuts_; }
    bool isRecordingShortcut() const override { return recording_; }
    void setRecordingShortcut(bool recording) override { recording_ = recording; }
    bool consumeRecordedPress(std::uint16_t, std::uint64_t) override { return false; }

private:
    SharingEdge edge_ = SharingEdge::right;
    SharingDisplays local_;
    SharingDisplays remote_;
    SharingDisplaySlots slots_;
    InputSharingShortcuts shortcuts_;
    bool recording_ = false;
};

}  // namespace brimvale
