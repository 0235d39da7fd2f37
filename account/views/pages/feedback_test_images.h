#pragma once

// Small image files made in tests: real encodings from Qt with metadata blocks put in by hand.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace brimvale::feedback_test {

inline QByteArray encoded(const char* format, QSize size = QSize(8, 6)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0xC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray bigEndian16(int value) {
    QByteArray out(2, '\0');
    out[0] = static_cast<char>((value >> 8) & 0xFF);
    out[1] = static_cast<char>(value & 0xFF);
    return out;
}

// An Exif block in the form cameras write: a TIFF header, the first directory pointing at a GPS
// directory, and a latitude of 51° 30' 12.34".
inline QByteArray exifWithGps() {
    QByteArray tiff = QByteArray::fromHex(
        "4d4d002a00000008"  // big-endian TIFF, first directory at 8
        "0001"
        "8825"
        "0004"
        "00000001"
        "0000001a"
        "00000000"  // GPSInfo -> 26
        "0001"
        "0002"
        "0005"
        "00000003"
        "0000002c"
        "00000000"  // GPSLatitude, 3 rationals at 44
        "0000003300000001"
        "0000001e00000001"
        "000004d200000064");
    return QByteArray("Exif\0\0", 6) + tiff;
}

inline QByteArray gpsLatitudeBytes() {
    return QByteArray::fromHex(
        "0000003300000001"
        "0000001e00000001"
        "000004d200000064");
}

// A JPEG from Qt with the Exif block right after the start-of-image marker.
inline QByteArray jpegWithGps() {
    const QByteArray jpeg = encoded("JPEG");
    const QByteArray payload = exifWithGps();
    return jpeg.left(2) + QByteArray::fromHex("ffe1") + bigEndian16(payload.size() + 2) + payload +
           jpeg.mid(2);
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray length(4, '\0');
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<char>((data.size() >> (24 - 8 * i)) & 0xFF);
    }
    // Readers here do not check the CRC; the stripper keeps chunks byte for byte.
    return length + type + data + QByteArray(4, '\0');
}

// A PNG from Qt with extra chunks put in before its end chunk.
inline QByteArray pngWith(const QByteArray& chunks) {
    const QByteArray png = encoded("PNG");
    const qsizetype end = png.size() - 12;
    return png.left(end) + chunks + png.mid(end);
}

// A PNG of exactly `size` bytes, padded by a private ancillary chunk.
inline QByteArray pngOfSize(qsizetype size) {
    const qsizetype plain = encoded("PNG").size();
    return pngWith(pngChunk("prVt", QByteArray(size - plain - 12, 'x')));
}

}  // namespace brimvale::feedback_test
