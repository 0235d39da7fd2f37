/*
 * Provides media services that cannot stream. Virtual monitors are refused when they are made and
 * streams when they are started, both with the same sentence, and the list of physical displays is
 * empty.
 */
#include "remote/host/media_services.h"

#include "link/wire/tolm_error.h"

namespace brimvale {

namespace {

const QString kStreamingUnavailable = QStringLiteral("Screen streaming is not available in this version.");

class NullScreenStreamer : public ScreenStreamer {
public:
    // Only the stopped flag ever changes; the other flags keep their defaults.
    Flags flags() const override { return Flags{.stopped = stopped_}; }
    void setVideoPaused(bool) override {}
    QCoro::Task<> start(Start) override {
        throw TolmError(kStreamingUnavailable);
        // Never reached, but it makes this function a coroutine, so the error is kept in the task
        // and appears when it is awaited, not at the call.
        co_return;
    }
    QCoro::Task<> stop() override {
        stopped_ = true;
        co_return;
    }
    void requestKeyframe() override {}
    void noteInput() override {}
    QCoro::Task<> setAudioEnabled(bool) override { co_return; }
    void releaseAnnouncement() override {}
    std::optional<VideoEncoding> videoEncoding() const override { return std::nullopt; }

private:
    bool stopped_ = false;
};

class NullMediaServices : public MediaServices {
public:
    std::unique_ptr<ScreenStreamer> makeStreamer(std::optional<std::uint32_t>, bool) override {
        // Making a streamer succeeds; the caller learns of the refusal from start.
        return std::make_unique<NullScreenStreamer>();
    }
    std::unique_ptr<VirtualMonitor> makeMonitor(DesktopSize, const QString&, bool) override {
        // This is no coroutine, so the error leaves the call itself.
        throw TolmError(kStreamingUnavailable);
    }
    std::vector<PhysicalDisplay> physicalDisplays() override { return {}; }
};

}  // namespace

std::unique_ptr<MediaServices> makeNullMediaServices() {
    return std::make_unique<NullMediaServices>();
}

}  // namespace brimvale
