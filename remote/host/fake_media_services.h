#pragma once

#include "remote/host/media_services.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace brimvale {

// A stream that starts at once and whose flags the test sets; it notes what it is asked.
class FakeScreenStreamer : public ScreenStreamer {
public:
    explicit FakeScreenStreamer(std::shared_ptr<QStringList> log,
                                std::shared_ptr<std::vector<Start>> starts = nullptr)
        : log_(std::move(log)), starts_(std::move(starts)) {}

    Flags flags() const override { return state; }
    void setVideoPaused(bool paused) override { state.videoPaused = paused; }
    QCoro::Task<> start(Start start) override;
    QCoro::Task<> stop() override;
    void requestKeyframe() override { log_->append(QStringLiteral("keyframe")); }
    void noteInput() override { log_->append(QStringLiteral("noteInput")); }
    void notePress() override { log_->append(QStringLiteral("notePress")); }
    QCoro::Task<> setAudioEnabled(bool enabled) override;
    void releaseAnnouncement() override { log_->append(QStringLiteral("releaseAnnouncement")); }
    std::optional<VideoEncoding> videoEncoding() const override { return encoding; }

    Flags state{.sentVideo = true};
    std::optional<VideoEncoding> encoding = VideoEncoding{VideoCodec::h264, 1280, 800, 4000000};
    std::optional<Start> started;

private:
    std::shared_ptr<QStringList> log_;
    std::shared_ptr<std::vector<Start>> starts_;
};

class FakeVirtualMonitor : public VirtualMonitor {
public:
    FakeVirtualMonitor(QRectF frame, std::shared_ptr<QStringList> log)
        : frame_(frame), log_(std::move(log)) {}
    QRectF frame() const override { return frame_; }
    std::optional<std::uint32_t> displayID() const override { return 9; }
    QCoro::Task<> prepare(DesktopSize size) override;
    QCoro::Task<> resize(DesktopSize size) override;
    void markPreparationFailed() override { log_->append(QStringLiteral("monitor failed")); }
    void close() override { log_->append(QStringLiteral("monitor closed")); }

private:
    QRectF frame_;
    std::shared_ptr<QStringList> log_;
};

// Media for tests: monitors to the right of the physical screen, streamers that start at once.
class FakeMediaServices : public MediaServices {
public:
    std::unique_ptr<ScreenStreamer> makeStreamer(std::optional<std::uint32_t> generation,
                                                 bool awaitingAnnouncement) override;
    std::unique_ptr<VirtualMonitor> makeMonitor(DesktopSize size, const QString& name,
                                                bool nativeScale) override;
    std::vector<PhysicalDisplay> physicalDisplays() override { return displays; }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::vector<PhysicalDisplay> displays = {
        {RemoteDisplay{"1", "Built-in", 1280, 800}, QRectF(0, 0, 1280, 800)}};
    FakeScreenStreamer* lastStreamer = nullptr;  // owned by the session
    // A virtual display is refused with this sentence, as a real display server may refuse one.
    std::optional<QString> monitorRefusal;
    // What every streamer made here was started with, in order.
    std::shared_ptr<std::vector<ScreenStreamer::Start>> starts =
        std::make_shared<std::vector<ScreenStreamer::Start>>();
};

}  // namespace brimvale
