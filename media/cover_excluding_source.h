#pragma once

#include "platform/capture/screen_source.h"

#include <QByteArray>
#include <QRect>

#include <memory>

namespace brimvale {

class PrivacyCoverWindows;

// Reads `area` of the screen (the whole screen when empty) as the remote user is to see it:
// straight from the screen while no privacy cover shows, and composed from the windows beneath
// while covers show, without them. Checked at every picture, so covers that come or go during a
// stream change the next picture without restarting it. A server that cannot compose windows
// while covers show gives "Could not exclude Privacy Screen from the remote view." rather than
// the black covers. Throws CaptureError as makeScreenSource does.
std::unique_ptr<ScreenSource> makeCoverExcludingSource(const QRect& area, const QByteArray& displayName,
                                                       const PrivacyCoverWindows& covers);

}  // namespace brimvale
