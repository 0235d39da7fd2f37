/*
 * Picks which app ids may have an icon, draws an icon as a small PNG, and checks a received one
 * before its pixels are decoded. Both directions share one byte limit, so what renderIconPNG
 * returns stays within the size limits of decodeIconPNG once it is Base64 text. Receiving goes
 * from cheap tests to costly ones: text length, byte count, signature, image count, announced
 * size, and only then the pixels.
 */
#include "sharing/assistant/app_icon_images.h"

#include "sharing/assistant/png_images.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <set>

namespace brimvale {

QSet<QString> AppIconImages::iconBundleIDs(const std::vector<RemoteWindow>& windows) {
    std::set<QString> sorted;  // QString orders by UTF-16 code unit, so capitals sort first
    for (const RemoteWindow& window : windows) {
        if (!window.bundleID.isEmpty()) {
            sorted.insert(window.bundleID);
        }
    }
    QSet<QString> kept;
    // Walking the sorted set makes the cut at kMaxApps keep the same ids whatever order the
    // windows came in.
    for (const QString& id : sorted) {
        if (kept.size() >= kMaxApps) {
            break;
        }
        kept.insert(id);
    }
    return kept;
}

std::optional<QByteArray> AppIconImages::renderIconPNG(const QImage& image) {
    if (image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    QImage canvas(kIconSize, kIconSize, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        // The painter has to end before the canvas is encoded, hence the inner scope.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The smaller ratio fits both sides: 32 × 128 gives min(2, 0.5) = 0.5, so 16 × 64 drawn at
        // x 24, y 0. Small images are enlarged the same way.
        const double scale = std::min(double(kIconSize) / image.width(), double(kIconSize) / image.height());
        const double width = image.width() * scale;
        const double height = image.height() * scale;
        painter.drawImage(QRectF((kIconSize - width) / 2, (kIconSize - height) / 2, width, height), image);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(canvas) || png.size() > kMaxPngBytes) {
        return std::nullopt;
    }
    return png;
}

std::optional<QImage> AppIconImages::decodeIconPNG(const QString& base64) {
    if (base64.toUtf8().size() > kMaxBase64) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The text limit is not enough by itself: 43,692 characters without padding decode to 32,769
    // bytes, one too many.
    if (!decoded || decoded.decoded.size() > kMaxPngBytes) {
        return std::nullopt;
    }
    static const QByteArray signature = QByteArray::fromHex("89504E470D0A1A0A");
    if (!decoded.decoded.startsWith(signature)) {
        return std::nullopt;
    }
    QByteArray data = decoded.decoded;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    if (pngImageCount(data) != 1 || !reader.canRead()) {
        return std::nullopt;
    }
    const QSize size = reader.size();
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxReceivedSide || size.height() > kMaxReceivedSide) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

}  // namespace brimvale
