/*
 * Turns a file or a byte buffer into text for a comparison, or throws one of three typed failures.
 * The path-based entry point rejects folders and oversized files from their metadata, reads the
 * bytes and hands them to the byte-based one, which is also callable directly. Decoding goes from
 * certain evidence to guesswork: a UTF-16 byte-order mark, a NUL probe, UTF-8 validation, and last
 * a detected encoding converted by iconv. That order matters, since each step relies on the
 * earlier ones having ruled their cases out.
 */
#include "diff/comparison_file_loader.h"

#include "core/bounded_read.h"
#include "core/text_measures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <iconv.h>
#include <uchardet/uchardet.h>

namespace brimvale {
namespace {

[[noreturn]] void fail(TextDiffFileError error) {
    throw TextDiffFileFailure(error);
}

// Expects the caller to have seen a two-byte mark, which is skipped. A mark with nothing after it
// yields empty text.
QString decodeUtf16(const QByteArray& bytes, bool littleEndian) {
    const qsizetype payload = bytes.size() - 2;
    if (payload % 2 != 0) {
        fail(TextDiffFileError::notText);
    }
    QString text;
    text.resize(payload / 2);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned first = data[2 * i];
        const unsigned second = data[2 * i + 1];
        // Little-endian bytes 3D D8 give 0x3D | (0xD8 << 8) = 0xD83D; in big-endian order the same
        // unit is stored as D8 3D.
        text[i] =
            QChar(static_cast<char16_t>(littleEndian ? (first | (second << 8)) : ((first << 8) | second)));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) {
                fail(TextDiffFileError::notText);
            }
            // Steps over the low half just checked; otherwise the next round would take it for a
            // lone surrogate and refuse valid text.
            ++i;
        } else if (text[i].isLowSurrogate()) {
            fail(TextDiffFileError::notText);
        }
    }
    return text;
}

// Returns an empty array both when the detector fails and when it recognises nothing; the caller
// treats the two alike.
QByteArray detectEncoding(const QByteArray& bytes) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector ||
        uchardet_handle_data(detector.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != 0) {
        return {};
    }
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    // The name belongs to the detector, which is freed on return, so it is copied into the result.
    return charset ? QByteArray(charset) : QByteArray();
}

// Converts to UTF-8 without replacement or transliteration: iconv stops at the first sequence
// the encoding does not define, and that is an error.
QString convertStrictly(const QByteArray& bytes, const QByteArray& encoding) {
    iconv_t converter = iconv_open("UTF-8", encoding.constData());
    // uchardet may report a name that iconv does not know; that counts as unreadable text too.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        fail(TextDiffFileError::notText);
    }
    // Sized for the whole result in one call: 100 input bytes get 416. Running out of room would
    // make iconv fail and the text be refused.
    QByteArray output(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    // The call without input writes out whatever a stateful encoding still holds back.
    const bool flushed = converted != static_cast<size_t>(-1) &&
                         iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    // Closed before the outcome is judged, because fail() throws and would leak the converter.
    iconv_close(converter);
    if (!flushed || inLeft != 0) {
        fail(TextDiffFileError::notText);
    }
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    // fromUtf8 substitutes replacement characters instead of reporting bad bytes, so they must be
    // caught before it.
    if (!text::isValidUtf8(output)) {
        fail(TextDiffFileError::notText);
    }
    return QString::fromUtf8(output);
}

}  // namespace

// QT_TRANSLATE_NOOP only marks the literal for extraction and returns it unchanged, so a lookup
// has to use the same "Localizable" context.
const char* sentenceKey(TextDiffFileError error) {
    switch (error) {
        case TextDiffFileError::tooLarge:
            return QT_TRANSLATE_NOOP("Localizable", "Files larger than 10 MB can't be compared.");
        case TextDiffFileError::notText:
            return QT_TRANSLATE_NOOP("Localizable", "This file doesn't contain readable text.");
        case TextDiffFileError::unreadable:
            return QT_TRANSLATE_NOOP("Localizable", "The file couldn't be opened.");
    }
    return "";
}

TextDiffFileFailure::TextDiffFileFailure(TextDiffFileError error)
    : Error(QString::fromUtf8(sentenceKey(error))), error_(error) {}

QString loadComparisonText(const QString& path) {
    const QFileInfo info(path);
    // A missing file or dangling link skips these checks and ends as unreadable when the open
    // fails.
    if (info.exists()) {
        if (info.isDir()) {
            fail(TextDiffFileError::notText);
        }
        if (info.size() > kComparisonFileLimit) {
            fail(TextDiffFileError::tooLarge);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(TextDiffFileError::unreadable);
    }
    // Read, not mapped: a mapped file that shrinks while it is decoded would end the process
    // with SIGBUS. One byte past the limit, so a file that grew since the size check still
    // counts as too large instead of being cut.
    QByteArray bytes;
    bytes = readAtMost(file, kComparisonFileLimit);
    // A read that broke off may have delivered some bytes; without this check they would pass for
    // the whole file.
    if (file.error() != QFileDevice::NoError) {
        fail(TextDiffFileError::unreadable);
    }
    return decodeComparisonText(bytes);
}

QString decodeComparisonText(const QByteArray& bytes) {
    // Repeated here for buffers that never were files and for files that grew after their size was
    // checked.
    if (bytes.size() > kComparisonFileLimit) {
        fail(TextDiffFileError::tooLarge);
    }
    // Must precede the NUL probe: ASCII letters in UTF-16 have a zero in every second byte.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return decodeUtf16(bytes, bytes.startsWith("\xFF\xFE"));
    }
    // NUL is valid in UTF-8, so validation alone would let such binary data through. The probe
    // covers offsets 0 to 8191.
    if (bytes.left(kNulProbeLength).contains('\0')) {
        fail(TextDiffFileError::notText);
    }
    if (text::isValidUtf8(bytes)) {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    const QByteArray encoding = detectEncoding(bytes);
    if (encoding.isEmpty()) {
        fail(TextDiffFileError::notText);
    }
    return convertStrictly(bytes, encoding);
}

}  // namespace brimvale
