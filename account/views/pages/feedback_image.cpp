/*
 * Turns an image file or its bytes into a feedback attachment: a new id and the base64 text of the
 * image with metadata parts dropped. Bytes pass a size check, then detection by their leading
 * bytes, then a walker for the format that copies the parts to keep; pixels are not decoded. The
 * walkers rely on detection having checked the header they skip. Through load this work runs on a
 * shared queue, and the result or exception is delivered on the main thread.
 */
#include "account/views/pages/feedback_image.h"

#include "core/file_error.h"
#include "platform/crypto/base64.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace brimvale {
namespace {

// The caller must make sure four bytes are there. Each is widened before its shift, since a byte
// of 0x80 or more shifted by 24 would not fit an int.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}

unsigned char byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes.at(at));
}

const QByteArray kPngSignature = QByteArray::fromHex("89504e470d0a1a0a");

// Segments kept: JFIF (APP0), the colour profile (APP2) and Adobe's colour transform (APP14),
// which decoders need. Every other application segment and comments carry metadata: Exif and
// XMP (APP1), IPTC (APP13), maker blocks.
bool isJpegMetadata(unsigned char marker) {
    const bool application = marker >= 0xE0 && marker <= 0xEF;
    const bool kept = marker == 0xE0 || marker == 0xE2 || marker == 0xEE;
    return (application && !kept) || marker == 0xFE;
}

QByteArray jpegWithoutMetadata(const QByteArray& bytes) {
    QByteArray out = bytes.left(2);
    qsizetype at = 2;
    while (at < bytes.size()) {
        if (byteAt(bytes, at) != 0xFF) {
            throw FeedbackImage::Invalid();
        }
        // A marker may be padded with several 0xFF bytes; start below points at the last one, so
        // the copy has a single 0xFF before the marker code.
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF) {
            ++at;
        }
        if (at >= bytes.size()) {
            throw FeedbackImage::Invalid();
        }
        const unsigned char marker = byteAt(bytes, at);
        const qsizetype start = at - 1;
        ++at;
        if (marker == 0xD9) {
            out.append(bytes.mid(start, at - start));
            return out;
        }
        // These markers stand alone with no length field; reading one would take the following
        // bytes for a size.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            out.append(bytes.mid(start, at - start));
            continue;
        }
        if (at + 2 > bytes.size()) {
            throw FeedbackImage::Invalid();
        }
        // The length is big-endian and counts its own two bytes but not the marker: a length of 16
        // means 18 bytes are copied from start.
        const qsizetype length = (qsizetype(byteAt(bytes, at)) << 8) | byteAt(bytes, at + 1);
        if (length < 2 || at + length > bytes.size()) {
            throw FeedbackImage::Invalid();
        }
        if (marker == 0xDA) {
            // The scan's data runs to the end; the headers that follow it belong to the image.
            out.append(bytes.mid(start));
            return out;
        }
        if (!isJpegMetadata(marker)) {
            out.append(bytes.mid(start, at + length - start));
        }
        at += length;
    }
    return out;
}

bool isPngMetadata(const QByteArray& type) {
    static const std::array<QByteArray, 5> kDropped = {"eXIf", "tEXt", "zTXt", "iTXt", "tIME"};
    return std::find(kDropped.begin(), kDropped.end(), type) != kDropped.end();
}

QByteArray pngWithoutMetadata(const QByteArray& bytes) {
    QByteArray out = kPngSignature;
    qsizetype at = kPngSignature.size();
    // The smallest chunk is 12 bytes: length, type and checksum, 4 each. A length of 13 gives 25
    // in total. Chunks are copied whole, so their checksums stay as they were.
    while (at + 12 <= bytes.size()) {
        const qsizetype length = bigEndian32(bytes, at);
        const QByteArray type = bytes.mid(at + 4, 4);
        const qsizetype total = 12 + length;
        if (length > bytes.size() || at + total > bytes.size()) {
            throw FeedbackImage::Invalid();
        }
        if (!isPngMetadata(type)) {
            out.append(bytes.mid(at, total));
        }
        at += total;
        if (type == "IEND") {
            // Whatever follows the end is not part of the image.
            return out;
        }
    }
    throw FeedbackImage::Invalid();
}

QByteArray webpWithoutMetadata(const QByteArray& bytes) {
    constexpr unsigned char kExifFlag = 0x08;
    constexpr unsigned char kXmpFlag = 0x04;
    QByteArray out = bytes.left(12);
    qsizetype at = 12;
    // The RIFF size leaves out the first 8 bytes. Bytes beyond the stated size are dropped, and a
    // size larger than the file is cut to the file.
    const qsizetype end = std::min<qsizetype>(bytes.size(), qsizetype(littleEndian32(bytes, 4)) + 8);
    while (at + 8 <= end) {
        const QByteArray fourcc = bytes.mid(at, 4);
        const qsizetype length = littleEndian32(bytes, at + 4);
        // Chunks are padded to an even size, so a length of 5 takes 8 + 5 + 1 = 14 bytes. The last
        // one may lack its padding, which is why the copy below is limited to what remains.
        const qsizetype total = 8 + length + (length & 1);
        if (length > end || at + 8 + length > end) {
            throw FeedbackImage::Invalid();
        }
        if (fourcc != "EXIF" && fourcc != "XMP ") {
            QByteArray chunk = bytes.mid(at, std::min(total, end - at));
            if (fourcc == "VP8X" && length >= 1) {
                // Byte 8 is the first after the chunk header and holds the feature flags. Both
                // bits must go with their chunks: 0x2C becomes 0x20.
                chunk[8] = static_cast<char>(byteAt(chunk, 8) & ~(kExifFlag | kXmpFlag));
            }
            out.append(chunk);
        }
        at += total;
    }
    if (at < end) {
        throw FeedbackImage::Invalid();
    }
    // Dropped chunks make the old size wrong, so it is written again, low byte first: 100 bytes of
    // output store 92.
    const quint32 riffSize = quint32(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xFF);
    }
    return out;
}

bool isHeifBrand(const QByteArray& brand) {
    return brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis";
}

SerialQueue& imageQueue() {
    static SerialQueue queue(QStringLiteral("brimvale.feedback-images"));
    return queue;
}

}  // namespace

FeedbackImage::Invalid::Invalid()
    : Error(
          QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a supported image no larger than 3 MB."))) {
}

std::optional<FeedbackImage::Type> FeedbackImage::detectType(const QByteArray& bytes) {
    if (bytes.startsWith(kPngSignature)) {
        return Type::png;
    }
    if (bytes.size() >= 3 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8 &&
        byteAt(bytes, 2) == 0xFF) {
        return Type::jpeg;
    }
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        return Type::webp;
    }
    if (bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp" && isHeifBrand(bytes.mid(8, 4))) {
        return Type::heic;
    }
    return std::nullopt;
}

QByteArray FeedbackImage::withoutMetadata(Type type, const QByteArray& bytes) {
    switch (type) {
        case Type::png:
            return pngWithoutMetadata(bytes);
        case Type::jpeg:
            return jpegWithoutMetadata(bytes);
        case Type::webp:
            return webpWithoutMetadata(bytes);
        // HEIC is recognised but has no walker, so it ends in the throw below.
        case Type::heic:
            break;
    }
    throw Invalid();
}

FeedbackImage FeedbackImage::fromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxBytes) {
        throw Invalid();
    }
    const auto type = detectType(bytes);
    if (!type) {
        throw Invalid();
    }
    return {QUuid::createUuid(), Base64::encodeUrl(withoutMetadata(*type, bytes))};
}

FeedbackImage FeedbackImage::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(file.errorString(), path);
    }
    // One byte over the limit is enough for fromBytes to refuse a large file without reading all
    // of it.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        throw FileError(file.errorString(), path);
    }
    return fromBytes(bytes);
}

// The path is taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<FeedbackImage> FeedbackImage::load(QString path) {
    co_await imageQueue().schedule();
    std::optional<FeedbackImage> image;
    std::exception_ptr failure;
    try {
        image = read(path);
    } catch (...) {
        // A co_await is not allowed inside a handler, so the exception is kept and thrown again
        // after the switch to the main thread.
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return *image;
}

}  // namespace brimvale
