#pragma once

#include "link/wire/screenshot_wire.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// The screenshot being received on the host: checks each record of a transfer against the limits
// and rebuilds and verifies the PNG file. A value; idle when no transfer is in progress.
struct ScreenshotAssembly {
    static constexpr std::int64_t kMaxFileSize = 20'971'520;
    static constexpr qsizetype kMaxChunkBytes = 24'576;
    static constexpr qsizetype kMaxChunkText = 32'768;
    static constexpr double kTransferSeconds = 45.0;

    std::optional<QString> id;
    std::int64_t size = 0;
    QByteArray bytes;
    double started = -1e18;

    bool isIdle() const { return !id.has_value(); }
    // Nothing while the transfer is incomplete, the whole file after a verified "commit"; throws
    // TolmError with the sentence for the controller, after returning to idle. `now` is seconds
    // of a monotonic clock.
    std::optional<QByteArray> accept(const ScreenshotWire& wire, double now);
};

}  // namespace brimvale
