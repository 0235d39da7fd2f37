/*
 * Shrinks a PDF by re-encoding its images in place. Each image reached from a page passes a row of
 * checks, is decoded under a size limit, scaled down if needed and encoded as JPEG, which replaces
 * the stored stream only when it is shorter. A set of object ids carried across all pages makes
 * sure that a shared image is handled once. An image that fails a step keeps its data, and the
 * rewritten document is returned only if it is shorter than the input.
 */
#include "pdf/bridge/image_recompression.h"

#include "pdf/bridge/bounded_stream_data.h"
#include "pdf/bridge/document_io.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <set>

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace brimvale {

namespace {

// The lower bound equals 128 x 128. The upper one also bounds memory: 64,000,000 RGB pixels are
// 192,000,000 bytes of samples.
constexpr qint64 kMinimumPixels = 16'384;
constexpr qint64 kMaximumPixels = 64'000'000;

// A missing or non-integer entry reads as 0, which the callers reject as a depth, a side and a
// component count alike.
int integerKey(QPDFObjectHandle dictionary, const char* key) {
    QPDFObjectHandle value = dictionary.getKey(key);
    return value.isInteger() ? value.getIntValueAsInt() : 0;
}

// 3 for RGB, 1 for grey, 0 for every colour space this does not re-encode.
int componentCount(QPDFObjectHandle colorSpace) {
    if (colorSpace.isName()) {
        const std::string name = colorSpace.getName();
        return name == "/DeviceRGB" ? 3 : name == "/DeviceGray" ? 1 : 0;
    }
    // For an ICC space the count is the profile's /N, passed on as it stands. A CMYK profile gives
    // 4 here, so the caller has to test for 1 and 3 itself.
    if (colorSpace.isArray() && colorSpace.getArrayNItems() == 2) {
        QPDFObjectHandle family = colorSpace.getArrayItem(0);
        QPDFObjectHandle profile = colorSpace.getArrayItem(1);
        if (family.isName() && family.getName() == "/ICCBased" && profile.isStream()) {
            return integerKey(profile.getDict(), "/N");
        }
    }
    return 0;
}

// The image's new width and height for the quality's long-side limit, never enlarged.
std::pair<int, int> targetSize(int width, int height, qint64 quality) {
    // At quality 78, 2400 x 1600 is scaled by 2/3 to 1600 x 1067. The lower bound of 1 keeps thin
    // images alive: 5000 x 1 would otherwise round to a height of 0.
    const double limit = quality > 60 ? 1600.0 : 1000.0;
    const double scale = std::min(1.0, limit / std::max(width, height));
    const auto scaled = [scale](int side) { return std::max(1, static_cast<int>(std::lround(scale * side))); };
    return {scaled(width), scaled(height)};
}

void recompressImage(QPDFObjectHandle image, qint64 quality, std::set<QPDFObjGen>& visited) {
    // Recorded before the checks, so a shared image is neither examined again when rejected nor
    // put through a second lossy encoding when replaced.
    if (!visited.insert(image.getObjGen()).second) {
        return;
    }
    QPDFObjectHandle dictionary = image.getDict();
    // The presence of a key decides, even for /ImageMask false. JPEG alters sample values, which
    // would upset a /Mask that picks out exact colours.
    for (const char* key : {"/SMask", "/Mask", "/ImageMask", "/SMaskInData"}) {
        if (dictionary.hasKey(key)) {
            return;
        }
    }
    if (integerKey(dictionary, "/BitsPerComponent") != 8) {
        return;
    }
    const int components = componentCount(dictionary.getKey("/ColorSpace"));
    if (components != 1 && components != 3) {
        return;
    }
    const int width = integerKey(dictionary, "/Width");
    const int height = integerKey(dictionary, "/Height");
    if (width < 1 || height < 1) {
        return;
    }
    // Widened before multiplying, since the product of two int sides can overflow an int.
    const qint64 pixels = qint64{width} * height;
    if (pixels < kMinimumPixels || pixels > kMaximumPixels) {
        return;
    }
    // One byte more than the image holds is enough to tell that the data does not fit it.
    const qint64 expected = pixels * components;
    const std::optional<QByteArray> samples = bv::boundedStreamData(image, expected + 1);
    if (!samples || samples->size() != expected) {
        return;
    }
    // The samples are wrapped, not copied; the image does not outlive them.
    QImage picture(reinterpret_cast<const uchar*>(samples->constData()), width, height,
                   static_cast<qsizetype>(width) * components,
                   components == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (picture.isNull()) {
        return;
    }
    const auto [newWidth, newHeight] = targetSize(width, height, quality);
    if (newWidth != width || newHeight != height) {
        // If scaling fails, the full-size picture is encoded instead. The dictionary therefore
        // takes its sides from `picture`, not from the target size.
        QImage scaled = picture.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.isNull()) {
            picture = std::move(scaled);
        }
    }
    // Smooth scaling may widen grey to RGB; the JPEG keeps the image's own component count.
    if (components == 1 && picture.format() != QImage::Format_Grayscale8) {
        picture.convertTo(QImage::Format_Grayscale8);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(static_cast<int>(std::clamp<qint64>(quality, 0, 100)));
    // Qt's JPEG writer writes a Grayscale8 image with one component.
    if (!writer.write(picture)) {
        return;
    }
    // The comparison is with the stored, still encoded length, so an image that is already
    // compressed well is kept.
    QPDFObjectHandle storedLength = dictionary.getKey("/Length");
    if (!storedLength.isInteger() ||
        static_cast<unsigned long long>(jpeg.size()) >= storedLength.getUIntValue()) {
        return;
    }
    // Data and filter change together, and the null clears decode parameters that belonged to the
    // old filter. /ColorSpace and /BitsPerComponent stay valid because the component count and the
    // 8-bit depth are unchanged.
    image.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(picture.width()));
    dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(picture.height()));
}

}  // namespace

std::optional<QByteArray> BVPDFCompress(const QByteArray& document, qint64 quality) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        const auto pdf = bv::read(document);
        std::set<QPDFObjGen> visited;
        for (auto& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
            // `true` also visits images nested inside form XObjects.
            page.forEachImage(true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
                try {
                    recompressImage(image, quality, visited);
                } catch (const std::exception&) {
                    // This image stays as it was; the others go on.
                }
            });
        }
        QByteArray written = bv::write(*pdf);
        if (written.size() < document.size()) {
            return written;
        }
        return document;
    });
}

}  // namespace brimvale
