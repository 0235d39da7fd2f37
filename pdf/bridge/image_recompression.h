#pragma once

#include <QByteArray>

#include <optional>

namespace brimvale {

// The document with its large 8-bit grey and RGB images re-encoded as JPEG at `quality`
// (percent), downscaled to a long side of 1,600 pixels above quality 60 and 1,000 otherwise.
// Returns the rewritten document when it is shorter than the input, the input itself otherwise,
// and nothing when the document cannot be opened or written. Images with masks, other colour
// spaces or depths, fewer than 16,384 or more than 64,000,000 pixels, or data that does not
// decode to their size are left as they are. Any thread.
std::optional<QByteArray> BVPDFCompress(const QByteArray& document, qint64 quality);

}  // namespace brimvale
