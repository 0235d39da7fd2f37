/*
 * Turns a file's bytes into a QString or a failure sentence; malformed text is refused, not
 * patched with replacement characters. readJSONFile checks the size before and after the read,
 * then decodeJSONText picks the encoding from the leading bytes. The messages are English source
 * strings that QT_TRANSLATE_NOOP only marks for translation.
 */
#include "json/model/json_file_reader.h"

#include "core/bounded_read.h"
#include "core/text_measures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace brimvale {
namespace {

JSONFileFailure tooLarge() {
    return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file is larger than 32 MB."))};
}

JSONFileFailure notText() {
    return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file is not UTF-8 text."))};
}

// A high unit directly followed by a low one is skipped as a pair: D83D DE00 passes, while a lone
// DE00, or D83D at the end, returns true.
bool hasUnpairedSurrogate(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::variant<QString, JSONFileFailure> decodeJSONText(const QByteArray& data) {
    if (data.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView rest = QByteArrayView(data).sliced(3);
        if (!text::isValidUtf8(rest)) {
            return notText();
        }
        return QString::fromUtf8(rest);
    }
    const bool little = data.startsWith("\xFF\xFE");
    // UTF-16 is recognised only by its mark. The mark is two bytes, so the whole data and the
    // payload share their parity: 7 bytes leave 5, ending in half a unit, and are refused.
    if (little || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString decoded = decoder(QByteArrayView(data).sliced(2));
        // The decoder lets half a surrogate pair through; later conversions would turn it into a
        // question mark without a word.
        if (decoder.hasError() || data.size() % 2 != 0 || hasUnpairedSurrogate(decoded)) {
            return notText();
        }
        return decoded;
    }
    if (!text::isValidUtf8(data)) {
        return notText();
    }
    return QString::fromUtf8(data);
}

std::variant<QString, JSONFileFailure> readJSONFile(const QString& path) {
    const QFileInfo info(path);
    // Exactly 33,554,432 bytes still pass; one more is refused here without opening the file.
    if (info.exists() && info.size() > kJSONFileSizeLimit) {
        return tooLarge();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return JSONFileFailure{QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file could not be opened."))};
    }
    // One byte past the limit tells a file that grew since its size was read.
    const QByteArray data = readAtMost(file, kJSONFileSizeLimit);
    if (file.error() != QFileDevice::NoError) {
        return JSONFileFailure{QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file could not be opened."))};
    }
    if (data.size() > kJSONFileSizeLimit) {
        return tooLarge();
    }
    return decodeJSONText(data);
}

}  // namespace brimvale
