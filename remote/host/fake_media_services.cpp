/*
 * Records media requests as lines in one log shared by the service and the streamers and monitors
 * it makes, so a test can check their order across objects. The operations finish without waiting,
 * and state changes are kept where a test can read them.
 */
#include "remote/host/fake_media_services.h"

#include "link/wire/tolm_error.h"

namespace brimvale {

QCoro::Task<> FakeScreenStreamer::start(Start start) {
    log_->append(QStringLiteral("start"));
    if (starts_) {
        // Copied before the move below empties it, so both the shared list and this streamer keep
        // the start. The list is optional and may be null.
        starts_->push_back(start);
    }
    started = std::move(start);
    co_return;
}

QCoro::Task<> FakeScreenStreamer::stop() {
    log_->append(QStringLiteral("stop"));
    state.stopped = true;
    co_return;
}

QCoro::Task<> FakeScreenStreamer::setAudioEnabled(bool enabled) {
    log_->append(enabled ? QStringLiteral("audio on") : QStringLiteral("audio off"));
    co_return;
}

QCoro::Task<> FakeVirtualMonitor::prepare(DesktopSize size) {
    log_->append(QStringLiteral("monitor %1x%2").arg(size.width).arg(size.height));
    co_return;
}

QCoro::Task<> FakeVirtualMonitor::resize(DesktopSize size) {
    log_->append(QStringLiteral("monitor resized %1x%2").arg(size.width).arg(size.height));
    // setSize keeps the top left corner, so a resized monitor stays at x 1280.
    frame_.setSize(QSizeF(static_cast<double>(size.width), static_cast<double>(size.height)));
    co_return;
}

std::unique_ptr<ScreenStreamer> FakeMediaServices::makeStreamer(std::optional<std::uint32_t> generation,
                                                                bool awaitingAnnouncement) {
    // Reads "streamer 7 awaiting" or "streamer none".
    log->append(QStringLiteral("streamer %1%2")
                    .arg(generation ? QString::number(*generation) : QStringLiteral("none"),
                         awaitingAnnouncement ? QStringLiteral(" awaiting") : QString()));
    auto streamer = std::make_unique<FakeScreenStreamer>(log, starts);
    // The pointer does not own the streamer: it dangles once the session destroys it, and the next
    // streamer made replaces it.
    lastStreamer = streamer.get();
    return streamer;
}

std::unique_ptr<VirtualMonitor> FakeMediaServices::makeMonitor(DesktopSize size, const QString& name, bool) {
    log->append(QStringLiteral("monitor for ") + name);
    // Checked after logging, so a refused monitor still leaves its request in the log.
    if (monitorRefusal) {
        throw TolmError(*monitorRefusal);
    }
    // x 1280 is the right edge of the default physical display, so the two do not overlap.
    return std::make_unique<FakeVirtualMonitor>(
        QRectF(1280, 0, static_cast<double>(size.width), static_cast<double>(size.height)), log);
}

}  // namespace brimvale
