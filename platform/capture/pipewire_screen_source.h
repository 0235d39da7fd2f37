#pragma once

#include "platform/capture/screen_source.h"

#include <QPoint>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <memory>

namespace brimvale {

// Reads the pictures of one PipeWire node: the screen or window a desktop portal's screen cast
// hands over (PortalScreenCastStream), through the remote it opened. The node delivers a
// picture when its content changes; capture() gives the newest one, in the X server's layout,
// waiting up to `firstPicture` for the first. `remoteFd` is duplicated; the caller keeps its own.
// Throws CaptureError when PipeWire cannot be reached through it, and capture() throws once the
// node is gone.
std::unique_ptr<ScreenSource> makePipeWireScreenSource(
    int remoteFd, std::uint32_t nodeID, QPoint position, QSize size,
    std::chrono::milliseconds firstPicture = std::chrono::seconds(5));

}  // namespace brimvale
