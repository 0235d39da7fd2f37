/*
 * Turns a received body and its declared content type into bounded text for display, plus a file
 * name and a duration label. formatBody drives the work: detectBodyKind picks a kind, then binary
 * data and images go to hexDump, while everything else is decoded, optionally re-indented and cut
 * to the display limit. The pretty printers and decoders report failure with nullopt, and
 * formatBody then falls back to a plainer form instead of failing. The functions keep no state
 * between calls apart from one constant MIME database.
 */
#include "apidebugger/engine/http/response_presentation.h"

#include "core/json.h"
#include "core/json_error.h"
#include "platform/text/charset_decoder.h"

#include <QMimeDatabase>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace brimvale {

namespace {

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a following call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object, and the conversion to QString does the decoding, so hasError
    // means something only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

bool isSniffWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool decodesAsImage(const QByteArray& body) {
    static const QMimeDatabase database;
    // Judges by content alone and looks at no more than the first 64 KiB, which bounds the cost
    // for large bodies.
    const QMimeType type = database.mimeTypeForData(body.left(65536));
    return type.name().startsWith(QLatin1String("image/"));
}

// Formatted libxml output does not indent elements that have text children, so the old whitespace
// must go before new indentation can appear. CDATA sections have another node type and stay.
void removeBlankTextNodes(xmlNodePtr node) {
    xmlNodePtr child = node->children;
    while (child != nullptr) {
        // Taken before the child may be freed, because its next pointer is gone afterwards.
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE) {
            xmlChar* content = xmlNodeGetContent(child);
            const bool blank =
                content == nullptr ||
                QString::fromUtf8(reinterpret_cast<const char*>(content)).trimmed().isEmpty();
            xmlFree(content);
            if (blank) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
        } else {
            removeBlankTextNodes(child);
        }
        child = next;
    }
}

}  // namespace

// The order of the tests decides the result. A declared image, JSON, HTML or XML type wins over
// the content; the content then wins over a text type, so "text/plain" with a body starting with
// "{" is JSON.
ApiBodyKind detectBodyKind(const std::optional<QString>& contentType, const QByteArray& body) {
    if (body.isEmpty()) {
        return ApiBodyKind::empty;
    }
    const QString type = contentType ? contentType->toLower() : QString();
    // Comes before the XML test so that "image/svg+xml" counts as an image.
    if (type.startsWith(QLatin1String("image/"))) {
        return ApiBodyKind::image;
    }
    if (type.contains(QLatin1String("json"))) {
        return ApiBodyKind::json;
    }
    // Must precede the XML test: "application/xhtml+xml" contains both words and is meant to be
    // HTML.
    if (type.contains(QLatin1String("html"))) {
        return ApiBodyKind::html;
    }
    if (type.contains(QLatin1String("xml"))) {
        return ApiBodyKind::xml;
    }
    const QByteArray sniff = body.left(512);
    qsizetype first = 0;
    while (first < sniff.size() && isSniffWhitespace(sniff[first])) {
        ++first;
    }
    // False when the first 512 bytes are all whitespace; the type and the decoder then decide. A
    // byte order mark is not skipped, so JSON behind one is not recognised here.
    if (first < sniff.size()) {
        const char c = sniff[first];
        if (c == '<') {
            return QString::fromUtf8(sniff).toLower().contains(QLatin1String("<html")) ? ApiBodyKind::html
                                                                                         : ApiBodyKind::xml;
        }
        if (c == '[' || c == '{') {
            return ApiBodyKind::json;
        }
    }
    if (type.startsWith(QLatin1String("text/")) || type.contains(QLatin1String("javascript")) ||
        type.contains(QLatin1String("x-www-form-urlencoded"))) {
        return ApiBodyKind::text;
    }
    // Image detection is limited to bodies without a type or with the generic one. A PNG declared
    // as "application/pdf" skips this and ends up as binary.
    if ((type.isEmpty() || type.contains(QLatin1String("octet-stream"))) && decodesAsImage(body)) {
        return ApiBodyKind::image;
    }
    // Cutting at 4096 bytes may split a character, which decodeBodyText tolerates at the end. The
    // NUL check covers just the 512 sniffed bytes, so a NUL after 600 letters still gives text.
    if (decodeBodyText(body.left(4096), std::nullopt)) {
        return sniff.contains('\0') ? ApiBodyKind::binary : ApiBodyKind::text;
    }
    return ApiBodyKind::binary;
}

std::optional<QString> charsetParameter(const std::optional<QString>& contentType) {
    if (!contentType) {
        return std::nullopt;
    }
    const QStringList pieces = contentType->split(u';', Qt::SkipEmptyParts);
    // Starts at 1 because the first piece is the media type itself.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype equals = pieces[i].indexOf(u'=');
        QStringList parts;
        if (equals < 0) {
            parts = {pieces[i]};
        } else {
            parts = {pieces[i].left(equals), pieces[i].mid(equals + 1)};
            // Drops empty halves, so "charset=" leaves a single part and cannot match below.
            parts.removeAll(QString());
        }
        // Trimming allows spaces around the equals sign: " Charset = utf-8 " becomes "Charset" and
        // "utf-8".
        for (QString& part : parts) {
            part = part.trimmed();
        }
        if (parts.size() == 2 && parts[0].toLower() == QLatin1String("charset")) {
            QString value = parts[1];
            while (value.startsWith(u'"')) {
                value.remove(0, 1);
            }
            while (value.endsWith(u'"')) {
                value.chop(1);
            }
            return value;
        }
    }
    return std::nullopt;
}

std::optional<QString> decodeBodyText(const QByteArray& body, const std::optional<QString>& charset) {
    if (charset) {
        if (auto text = decodeCharset(body, *charset)) {
            return text;
        }
    }
    if (auto text = strictUtf8(body)) {
        return text;
    }
    // A UTF-8 character has at most four bytes, so a cut leaves at most three stray ones. For "ab"
    // followed by E2 82, removing one byte still fails and removing two yields "ab". Invalid bytes
    // further inside make every attempt fail.
    for (qsizetype n = 1; n <= 3 && n < body.size(); ++n) {
        if (auto text = strictUtf8(QByteArrayView(body).first(body.size() - n))) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<QString> prettyPrintedJSON(const QString& text) {
    const QByteArray input = text.toUtf8();
    try {
        // Parsing serves as validation and its result is dropped. The output is copied from the
        // input bytes, so 2.50 does not turn into 2.5. Nesting too deep for the parser also ends
        // in nullopt.
        json::parse(input);
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(input.size() + input.size() / 4);
    bool inString = false;
    bool escaped = false;
    int depth = 0;
    const auto newline = [&] {
        out += '\n';
        out += QByteArray(2 * depth, ' ');
    };
    // Scanning bytes works for UTF-8 because the bytes of non-ASCII characters are all above 0x7F
    // and never look like a quote or bracket.
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied without a look at its meaning, so an
            // escaped quote does not end the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        case '"':
            out += c;
            inString = true;
            break;
        case ',':
            out += ',';
            newline();
            break;
        case ':':
            out += ": ";
            break;
        case '[':
        case '{': {
            const char closer = c == '[' ? ']' : '}';
            // Looks past whitespace for the matching closer, so "{ }" is written as "{}" on one
            // line. Moving i to the closer keeps it from being handled again, and depth stays
            // unchanged.
            qsizetype next = i + 1;
            while (next < input.size() && isSniffWhitespace(input[next])) {
                ++next;
            }
            if (next < input.size() && input[next] == closer) {
                out += c;
                out += closer;
                i = next;
                break;
            }
            out += c;
            ++depth;
            newline();
            break;
        }
        case ']':
        case '}':
            // Depth drops before the line break so that the closer lines up with the line that
            // opened it.
            depth = std::max(0, depth - 1);
            newline();
            out += c;
            break;
        default:
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

std::optional<QString> prettyPrintedXML(const QByteArray& body) {
    // No network, no DTD loading, no entity substitution: a hostile document can reach nothing
    // outside itself and cannot grow while it is read.
    const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
    // Gets the raw bytes, not decoded text, because libxml works out the encoding from the
    // document itself. The deleter releases the tree on every return path.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
        xmlReadMemory(body.constData(), int(std::min<qsizetype>(body.size(), INT_MAX)), nullptr, nullptr, options),
        xmlFreeDoc);
    if (!document) {
        return std::nullopt;
    }
    // The cast works because xmlDoc and xmlNode begin with the same fields, including children.
    removeBlankTextNodes(reinterpret_cast<xmlNodePtr>(document.get()));
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document.get(), &buffer, &size, "UTF-8", 1);
    if (buffer == nullptr) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(buffer), size);
    // The dump allocates this buffer and leaves it to the caller, so it is freed once the text has
    // been copied.
    xmlFree(buffer);
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    return text;
}

// The flag is set on a cut but never cleared, so the caller must initialise it and may share it
// between calls.
QString cutToDisplayLimit(const QString& text, qsizetype limit, bool* cut) {
    if (text.size() <= limit) {
        return text;
    }
    *cut = true;
    // Only the neighbourhood of the cut is searched: a character sequence is never this long.
    const QString around = text.left(limit + 64);
    // If the limit falls inside a character, the cut moves back. With 1999999 letters and an emoji
    // of two UTF-16 units, position 2000000 splits the pair, so 1999999 units remain.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(limit);
    if (!finder.isAtBoundary()) {
        finder.toPreviousBoundary();
    }
    return text.left(finder.position() < 0 ? limit : finder.position());
}

ApiFormattedBody formatBody(const QByteArray& body, const std::optional<QString>& contentType) {
    ApiFormattedBody formatted;
    formatted.kind = detectBodyKind(contentType, body);
    switch (formatted.kind) {
    case ApiBodyKind::empty:
        return formatted;
    case ApiBodyKind::image:
    case ApiBodyKind::binary:
        formatted.raw = hexDump(body, kApiHexDumpLimit);
        formatted.pretty = formatted.raw;
        formatted.truncated = body.size() > kApiHexDumpLimit;
        return formatted;
    default:
        break;
    }
    // The fallback decodes leniently and replaces invalid bytes with U+FFFD, so there is always
    // some text to show.
    const QString text = decodeBodyText(body, charsetParameter(contentType)).value_or(QString::fromUtf8(body));
    std::optional<QString> candidate;
    // Measured in bytes of the body: above 20 MiB re-indenting is skipped and the pretty form
    // equals the raw one.
    if (body.size() <= kApiPrettyPrintLimit) {
        if (formatted.kind == ApiBodyKind::xml) {
            candidate = prettyPrintedXML(body);
        } else if (formatted.kind == ApiBodyKind::json) {
            candidate = prettyPrintedJSON(text);
        }
    }
    bool cut = false;
    formatted.raw = cutToDisplayLimit(text, kApiDisplayLimit, &cut);
    // Both cuts share one flag. Indentation makes text longer, so the pretty form can be cut while
    // the raw one fits, and the body still counts as truncated.
    formatted.pretty = candidate ? cutToDisplayLimit(*candidate, kApiDisplayLimit, &cut) : formatted.raw;
    formatted.truncated = cut;
    return formatted;
}

QString hexDump(const QByteArray& bytes, qsizetype limit) {
    const QByteArray shown = bytes.left(limit);
    QStringList lines;
    for (qsizetype offset = 0; offset < shown.size(); offset += 16) {
        const QByteArray row = shown.mid(offset, 16);
        QString hex;
        QString text;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Without the cast, a byte such as 0xE9 could be sign-extended where char is signed,
            // and would print as more than two digits.
            const auto byte = static_cast<unsigned char>(row[i]);
            if (i > 0) {
                hex += u' ';
            }
            hex += QString::asprintf("%02x", byte);
            text += (byte >= 32 && byte <= 126) ? QChar(byte) : QChar(u'.');
        }
        // A full row takes 16 * 2 digits plus 15 spaces, 47 in all. Shorter rows are padded to
        // that width so the text column stays aligned.
        lines.push_back(QString::asprintf("%08llx  ", static_cast<unsigned long long>(offset)) +
                        hex.leftJustified(47, u' ') + QStringLiteral("  ") + text);
    }
    return lines.join(u'\n');
}

QString suggestedFileName(const std::optional<QUrl>& url, const ApiHeaderList& headers, ApiBodyKind kind,
                          const std::optional<QString>& contentType) {
    for (const ApiHeader& header : headers) {
        if (header.name.compare(QLatin1String("Content-Disposition"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The 9 below is the length of this key. The extended form "filename*=" does not match.
        const qsizetype at = header.value.indexOf(QLatin1String("filename="));
        if (at >= 0) {
            const QStringList pieces = header.value.mid(at + 9).split(u';', Qt::SkipEmptyParts);
            QString name = pieces.isEmpty() ? QString() : pieces.first();
            while (!name.isEmpty() && (name.front() == u'"' || name.front() == u' ')) {
                name.remove(0, 1);
            }
            while (!name.isEmpty() && (name.back() == u'"' || name.back() == u' ')) {
                name.chop(1);
            }
            // Keeps the last path component, so a name sent by the server cannot carry
            // directories: "../../etc/passwd" becomes "passwd".
            name = name.section(u'/', -1);
            if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) {
                return name;
            }
        }
        // Reached when the first such header gave no usable name; later ones are ignored and the
        // URL is tried.
        break;
    }
    QString last;
    if (url) {
        QString path = url->path();
        while (path.size() > 1 && path.endsWith(u'/')) {
            path.chop(1);
        }
        last = path.section(u'/', -1);
    }
    // A dot at position 0 does not start an extension: ".env" stays whole as the base and gets an
    // extension from the kind.
    const qsizetype dot = last.lastIndexOf(u'.');
    QString extension = dot > 0 ? last.mid(dot + 1) : QString();
    QString base = dot > 0 ? last.left(dot) : last;
    if (base.isEmpty()) {
        base = QStringLiteral("response");
    }
    if (extension.isEmpty()) {
        switch (kind) {
        case ApiBodyKind::json:
            extension = QStringLiteral("json");
            break;
        case ApiBodyKind::xml:
            extension = QStringLiteral("xml");
            break;
        case ApiBodyKind::html:
            extension = QStringLiteral("html");
            break;
        case ApiBodyKind::binary:
            extension = QStringLiteral("bin");
            break;
        case ApiBodyKind::empty:
        case ApiBodyKind::text:
            extension = QStringLiteral("txt");
            break;
        case ApiBodyKind::image: {
            extension = QStringLiteral("png");
            if (contentType) {
                const QStringList pieces = contentType->toLower().split(u';', Qt::SkipEmptyParts);
                // Parameters are cut off first, so "image/svg+xml; q=1" leaves the subtype
                // "svg+xml" and the extension "svg".
                const QStringList parts = pieces.isEmpty() ? QStringList() : pieces.first().split(u'/', Qt::SkipEmptyParts);
                if (!parts.isEmpty()) {
                    const QString subtype = parts.last();
                    extension = subtype == QLatin1String("jpeg") ? QStringLiteral("jpg")
                                                                 : QString(subtype).remove(QLatin1String("+xml"));
                }
            }
            break;
        }
        }
    }
    return base + u'.' + extension;
}

// The unit is chosen before rounding, so 0.9996 prints as "1000 ms" and not "1.00 s". Negative
// values take the first branch.
QString formatApiDuration(double seconds) {
    if (seconds < 0.01) {
        return QString::asprintf("%.1f ms", seconds * 1000);
    }
    if (seconds < 1) {
        return QString::asprintf("%.0f ms", seconds * 1000);
    }
    return QString::asprintf("%.2f s", seconds);
}

}  // namespace brimvale
