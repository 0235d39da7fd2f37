#pragma once

#include "link/wire/session_configuration.h"
#include "link/wire/video_codec.h"
#include "link/wire/video_encoding.h"

namespace brimvale {

// Adaptive desktop video: the peer takes it, a display is streamed, and the quality is balanced.
bool usesAdaptiveDesktopVideo(const SessionConfiguration& configuration, bool peerSupportsAdaptive);

// The encoded size and initial bit rate of a stream of a source of sourceWidth × sourceHeight
// pixels (both positive) for a validated configuration.
VideoEncoding planVideoEncoding(const SessionConfiguration& configuration, VideoCodec codec, bool adaptive,
                                double sourceWidth, double sourceHeight);

// The quality's size factor (for custom, the scale's) and its bits per pixel and frame (none for
// custom, whose rate is chosen).
double sizeFactor(VideoQuality quality, VideoScale scale);
double bitsPerPixel(VideoQuality quality);

}  // namespace brimvale
