#pragma once

#include <QByteArray>

#include <optional>

namespace brimvale {

// How many images a PNG file holds: an animated PNG says so in its "acTL" chunk, any other holds
// one. Nothing when the chunk list is broken before the image data. Reads headers only.
std::optional<int> pngImageCount(const QByteArray& file);

}  // namespace brimvale
