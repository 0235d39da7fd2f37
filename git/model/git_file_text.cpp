/*
 * Converts file bytes to text with plain "\n" line ends and back, keeping the byte order mark and
 * the line-end style as flags. Content that these flags cannot reproduce exactly is refused with
 * nullopt.
 */
#include "git/model/git_file_text.h"

#include <QStringDecoder>

namespace brimvale {
namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

}  // namespace

std::optional<GitFileText> GitFileText::decode(const QByteArray& bytes) {
    if (bytes.size() > kMaxBytes || bytes.contains('\0')) {
        return std::nullopt;
    }
    GitFileText file;
    QByteArray body = bytes;
    if (body.startsWith(kByteOrderMark)) {
        file.bom = true;
        body.remove(0, kByteOrderMark.size());
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(body);
    // Encoding again and comparing catches anything the decoder changed without reporting an
    // error.
    if (decoder.hasError() || decoded.toUtf8() != body) {
        return std::nullopt;
    }
    file.text = decoded;
    file.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (file.text.contains(QLatin1Char('\r'))) {
        return std::nullopt;
    }
    if (decoded.contains(QLatin1Char('\r'))) {
        // Every "\r" left at this point belongs to a "\r\n", so unequal counts mean mixed line
        // ends: "a\r\nb\n" has one against two.
        if (decoded.count(QLatin1Char('\r')) != decoded.count(QLatin1Char('\n'))) {
            return std::nullopt;
        }
        file.crlf = true;
    }
    return file;
}

std::optional<QByteArray> GitFileText::encode(const QString& text, bool bom, bool crlf) {
    if (text.contains(QChar(0)) || text.contains(QLatin1Char('\r'))) {
        return std::nullopt;
    }
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kMaxBytes) {
        return std::nullopt;
    }
    if (crlf) {
        utf8.replace("\n", "\r\n");
    }
    QByteArray bytes = bom ? kByteOrderMark + utf8 : utf8;
    // Checked again because each line end may have gained a byte and the mark adds three.
    if (bytes.size() > kMaxBytes) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace brimvale
