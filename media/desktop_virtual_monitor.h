#pragma once

#include "link/wire/desktop_size.h"
#include "remote/host/media_services.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

class DisplayConfiguration;
class OwnedDisplays;

// One extra monitor of the requested size for a remote desktop: a rectangle of the root window to
// the right of every other monitor, shown by a free output and CRTC of the server in a mode of
// its own (the server keeps the pointer inside what CRTCs show), and made a RandR monitor named
// "Brimvale-" and its serial in hexadecimal; serials are 0x42560001 to 0x42560010, never two at
// once. The root grows where the server lets it; while our monitors live the screen's own output
// is primary; the last of them to close gives back the output, the primary output and the
// root's size. A server without a free output is refused. Every step that takes 2 seconds or
// more fails, and a failure pauses new monitors for 30 seconds. Main thread.
class DesktopVirtualMonitor final : public VirtualMonitor {
public:
    static constexpr std::uint32_t kFirstSerial = 0x42560001;
    static constexpr std::uint32_t kLastSerial = 0x42560010;

    struct Dependencies {
        DisplayConfiguration* displays = nullptr;
        OwnedDisplays* owned = nullptr;
        std::function<double()> uptime;  // seconds of a monotonic clock
        std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;
    };

    // Makes and places the monitor. Throws TolmError with the sentence of what failed.
    DesktopVirtualMonitor(Dependencies dependencies, DesktopSize size);
    ~DesktopVirtualMonitor() override;

    QRectF frame() const override;
    std::optional<std::uint32_t> displayID() const override { return id_; }
    // Waits until the server lists the monitor at its size and place.
    QCoro::Task<> prepare(DesktopSize size) override;
    QCoro::Task<> resize(DesktopSize size) override;
    void markPreparationFailed() override;
    void close() override;

    std::optional<std::uint32_t> serial() const { return serial_; }
    QString name() const;
    static bool isOwnMonitorName(const QString& name);
    // The refusal of a virtual display on a screen the X server cannot make larger, in the words
    // the controller reads.
    static const QString& cannotGrowText();
    static const QString& noFreeOutputText();

private:
    void create(const std::vector<QString>& outputs);
    void place();
    void finishTimedStep(const char* step, double start);
    // ensureRootCovers, remembering the size the screen had before our first growth.
    bool growRoot(QSize needed);
    // Makes the output that shows the screen primary when none is.
    void keepMainOutputPrimary();
    // Once no monitor of ours is left, the primary output and the screen's size are put back.
    void giveBackWhenLast();
    void releaseSerial();

    Dependencies dependencies_;
    DesktopSize size_;
    std::optional<std::uint32_t> serial_;
    std::optional<std::uint32_t> id_;
    std::optional<QString> output_;
    QRect geometry_;
    bool created_ = false;
    bool positioned_ = false;
    bool preparationFailed_ = false;
};

}  // namespace brimvale
