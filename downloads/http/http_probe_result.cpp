/*
 * Turns the head of an HTTP response into the facts a download needs: size, range support, media
 * type, validators, final URL and a file name. probeResultFrom drives the work, reading headers
 * through headerText and passing Content-Range to parseContentRange. The body's coding is judged
 * last, because whether it is decoded or kept depends on the file name as well as the headers.
 * When it is decoded, the size and range support gathered earlier are withdrawn. Missing or
 * malformed values end up as empty optionals, not errors.
 */
#include "downloads/http/http_probe_result.h"

#include "downloads/names/download_file_name.h"

namespace brimvale {

namespace {

// Text that is not a number, or overflows 64 bits, gives nullopt, so a total of "*" reads as
// unknown.
std::optional<std::int64_t> decimal(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// The codings of every Content-Encoding header, in order, without "identity".
QList<QByteArray> contentCodings(const HttpResponseHead& head) {
    // Repeated headers add up here, whereas headerText stops at the first match. "identity, GZip"
    // yields just "gzip".
    QList<QByteArray> codings;
    for (const auto& [key, value] : head.headers) {
        if (key.compare("Content-Encoding", Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& coding : value.split(',')) {
            const QByteArray name = coding.trimmed().toLower();
            if (!name.isEmpty() && name != "identity") {
                codings << name;
            }
        }
    }
    return codings;
}

// The media type of a head, without parameters, lower case.
std::optional<QString> mimeTypeOf(const HttpResponseHead& head) {
    if (const std::optional<QString> type = headerText(head, "Content-Type")) {
        const QStringList pieces = type->split(u';', Qt::SkipEmptyParts);
        // A value such as ";" or blanks counts as no type. "Text/HTML; charset=utf-8" becomes
        // "text/html", the lower-case form that isHTML and the format table compare against.
        if (!pieces.isEmpty() && !pieces.first().trimmed().isEmpty()) {
            return pieces.first().trimmed().toLower();
        }
    }
    return std::nullopt;
}

}  // namespace

bool isContentCoded(const HttpResponseHead& head) {
    return !contentCodings(head).isEmpty();
}

namespace {

// The codings that are file formats of their own; the first extension is the format's own.
struct CodingFormat {
    QList<QByteArray> codings;
    // Needs at least one entry, since codingExtension takes the first without checking.
    QStringList extensions;
    // May be empty, as for br; then only the file name can show that the coding is kept.
    QStringList types;
};

// The result points into a static table, so it stays valid and must not be deleted. It is null for
// no coding, an unknown one or several.
const CodingFormat* codingFormatOf(const HttpResponseHead& head) {
    static const CodingFormat formats[] = {
        {{"gzip", "x-gzip"},
         {QStringLiteral("gz"), QStringLiteral("tgz"), QStringLiteral("svgz")},
         {QStringLiteral("application/gzip"), QStringLiteral("application/x-gzip"),
          QStringLiteral("application/x-tgz"), QStringLiteral("application/x-compressed-tar")}},
        {{"zstd"}, {QStringLiteral("zst"), QStringLiteral("tzst")}, {QStringLiteral("application/zstd")}},
        {{"br"}, {QStringLiteral("br")}, {}},
    };
    const QList<QByteArray> codings = contentCodings(head);
    // Stacked codings such as "gzip, br" match no single format, so such a body counts as decoded.
    if (codings.size() != 1) {
        return nullptr;
    }
    for (const CodingFormat& format : formats) {
        if (format.codings.contains(codings.first())) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace

// Either the name or the media type is enough: "site.tar.gz" sent with gzip stays compressed,
// while "page.html" of type text/html does not.
bool keepsContentCoding(const HttpResponseHead& head, const QString& fileName) {
    const CodingFormat* format = codingFormatOf(head);
    if (format == nullptr) {
        return false;
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Requires a character before the dot, so a name like ".gz" has no extension.
    const QString extension = dot > 0 ? fileName.mid(dot + 1).toLower() : QString();
    const std::optional<QString> type = mimeTypeOf(head);
    return format->extensions.contains(extension) || (type && format->types.contains(*type));
}

std::optional<QString> codingExtension(const HttpResponseHead& head) {
    const CodingFormat* format = codingFormatOf(head);
    if (format == nullptr) {
        return std::nullopt;
    }
    return format->extensions.first();
}

bool isDecoded(const HttpResponseHead& head, const QString& fileName) {
    return isContentCoded(head) && !keepsContentCoding(head, fileName);
}

bool isTransferCoded(const HttpResponseHead& head) {
    return headerText(head, "Transfer-Encoding").has_value();
}

bool HTTPProbeResult::isHTML() const {
    return mimeType == QLatin1String("text/html") || mimeType == QLatin1String("application/xhtml+xml");
}

std::optional<QString> headerText(const HttpResponseHead& head, const char* name) {
    for (const auto& [key, value] : head.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // A header that is present but empty gives an empty string, not nullopt.
            return QString::fromLatin1(value);
        }
    }
    return std::nullopt;
}

std::optional<ContentRange> parseContentRange(const QString& value) {
    QString text = value.trimmed().toLower();
    if (!text.startsWith(QLatin1String("bytes"))) {
        return std::nullopt;
    }
    text = text.mid(5).trimmed();
    const QStringList halves = text.split(u'/', Qt::SkipEmptyParts);
    if (halves.size() != 2) {
        return std::nullopt;
    }
    ContentRange range;
    range.total = decimal(halves[1]);
    if (halves[0] == QLatin1String("*")) {
        return range;
    }
    const QStringList ends = halves[0].split(u'-', Qt::SkipEmptyParts);
    if (ends.size() != 2) {
        return std::nullopt;
    }
    range.start = decimal(ends[0]);
    range.end = decimal(ends[1]);
    if (!range.start || !range.end || *range.end < *range.start) {
        return std::nullopt;
    }
    return range;
}

HTTPProbeResult probeResultFrom(const HttpResponseHead& head, const QUrl& url,
                                const std::optional<QString>& savedAs) {
    HTTPProbeResult result;
    result.statusCode = head.statusCode;
    if (head.statusCode == 206) {
        // Content-Length of a 206 covers just the part sent. With "bytes 0-0/5000" the length is
        // 5000, not 1; without a usable Content-Range it stays unset.
        if (const std::optional<QString> range = headerText(head, "Content-Range")) {
            if (const std::optional<ContentRange> parsed = parseContentRange(*range)) {
                result.contentLength = parsed->total;
            }
        }
    } else if (const std::optional<QString> length = headerText(head, "Content-Length");
               length && !isTransferCoded(head)) {
        // Beside a Transfer-Encoding the length says nothing: the framing decides (RFC 9112 6.3).
        result.contentLength = decimal(length->trimmed());
    }
    const std::optional<QString> ranges = headerText(head, "Accept-Ranges");
    // A 206 shows that ranges work even when Accept-Ranges is absent.
    result.acceptsRanges =
        head.statusCode == 206 || (ranges && ranges->toLower().contains(QLatin1String("bytes")));
    result.mimeType = mimeTypeOf(head);
    result.etag = headerText(head, "ETag");
    result.lastModified = headerText(head, "Last-Modified");
    result.url = url;
    result.finalURL = head.url.isEmpty() ? url : QUrl(head.url);
    const std::optional<QUrl> responseURL =
        head.url.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(head.url));
    result.suggestedName = DownloadFileName::suggestedName(headerText(head, "Content-Disposition"), url,
                                                           responseURL, result.mimeType);
    // Must follow the suggested name, which stands in when savedAs is empty. A given savedAs wins,
    // so the answer fits the name actually used on disk.
    if (isDecoded(head, savedAs.value_or(result.suggestedName))) {
        // The lengths and ranges count encoded bytes, and the file is what decoding gives: its
        // size is unknown, and a range from its middle could not be decoded. A body kept in its
        // coding is the file, lengths and ranges included.
        result.contentLength.reset();
        result.acceptsRanges = false;
    }
    return result;
}

}  // namespace brimvale
