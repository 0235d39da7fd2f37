#pragma once

#include "platform/http/http_transfer.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace brimvale {

// What a server says about a link before it is downloaded.
struct HTTPProbeResult {
    QUrl url;       // the address probed
    QUrl finalURL;  // after redirects
    int statusCode = 0;
    std::optional<std::int64_t> contentLength;  // size of the whole resource
    bool acceptsRanges = false;
    std::optional<QString> etag;
    std::optional<QString> lastModified;
    std::optional<QString> mimeType;  // without parameters, lower case
    QString suggestedName;

    bool isHTML() const;
    bool operator==(const HTTPProbeResult&) const = default;
};

// A response head read as a probe result; header names match in any letter case. `savedAs` is
// the name the body will be saved under when one is chosen already (else the head's suggestion):
// it decides whether a content coding is the file's own (keepsContentCoding).
HTTPProbeResult probeResultFrom(const HttpResponseHead& head, const QUrl& url,
                                const std::optional<QString>& savedAs = std::nullopt);

struct ContentRange {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> total;
    bool operator==(const ContentRange&) const = default;
};
// "bytes 0-99/5000", "bytes */5000", "bytes 0-99/*"; nullopt for anything else.
std::optional<ContentRange> parseContentRange(const QString& value);

// The first value of a header, by name in any letter case.
std::optional<QString> headerText(const HttpResponseHead& head, const char* name);

// A Content-Encoding other than identity.
bool isContentCoded(const HttpResponseHead& head);
// Whether a content-coded body is the file itself, to be saved as it came: one coding that is the
// format the file's name or type says it is in (gzip for ".gz", ".tgz", ".svgz" or a gzip type;
// zstd for ".zst", ".tzst"; br for ".br"). Decoding it would put the unpacked bytes under the
// packed file's name (a tar saved as "x.tar.gz"). Stacked codings are decoded.
bool keepsContentCoding(const HttpResponseHead& head, const QString& fileName);
// The extension of the file format a body's one content coding is ("gz" for gzip, "zst" for zstd,
// "br" for br); nullopt for stacked codings and codings that are no format of their own. A body
// kept in its coding is saved under its name with this extension, so keepsContentCoding holds.
std::optional<QString> codingExtension(const HttpResponseHead& head);
// A body platform/http hands on decoded: content-coded, and not in the file's own format.
bool isDecoded(const HttpResponseHead& head, const QString& fileName);
// A Transfer-Encoding (chunked): the body's end is the framing's, whatever Content-Length says.
bool isTransferCoded(const HttpResponseHead& head);

}  // namespace brimvale
