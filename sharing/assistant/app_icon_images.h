#pragma once

#include "link/wire/remote_window.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// The icons of the apps a host lists: which app ids may have one exchanged, how one is drawn, and
// how a received one is checked before anything decodes it.
struct AppIconImages {
    static constexpr int kMaxApps = 256;
    static constexpr int kIconSize = 64;
    static constexpr qsizetype kMaxPngBytes = 32'768;
    static constexpr qsizetype kMaxBase64 = 43'692;
    static constexpr int kMaxReceivedSide = 128;

    static QSet<QString> iconBundleIDs(const std::vector<RemoteWindow>& windows);
    // A 64 × 64 PNG with the image scaled to fit and centred; nothing for an empty image or a PNG
    // over 32 KiB.
    static std::optional<QByteArray> renderIconPNG(const QImage& image);
    // Nothing unless the text decodes to one PNG image of at most 128 × 128 pixels.
    static std::optional<QImage> decodeIconPNG(const QString& base64);
};

}  // namespace brimvale
