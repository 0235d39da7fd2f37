#pragma once

#include "apidebugger/engine/model/api_header.h"
#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace brimvale {

struct ApiRedirect {
    QUuid id = QUuid::createUuid();
    int statusCode = 0;
    QUrl from;
    QUrl to;

    bool operator==(const ApiRedirect& other) const = default;
};

// Phase timings of the final exchange, in seconds; an absent phase did not happen here.
struct ApiTiming {
    std::optional<double> dns;
    std::optional<double> connect;
    std::optional<double> tls;
    std::optional<double> request;
    std::optional<double> waiting;
    std::optional<double> download;
    double total = 0;
    bool reusedConnection = false;
    std::optional<QString> networkProtocol;
    std::optional<QString> remoteAddress;

    // The six phases with their labels, always in this order.
    std::vector<std::pair<QString, std::optional<double>>> phases() const;
    bool operator==(const ApiTiming& other) const = default;
};

struct ApiHTTPResponse {
    int statusCode = 0;
    ApiHeaderList headers;  // sorted by name
    QByteArray body;
    std::optional<QUrl> url;
    std::optional<QString> mimeType;
    std::optional<QString> textEncodingName;
    double duration = 0;
    std::optional<ApiTiming> timing;
    std::vector<ApiRedirect> redirects;
    ApiHeaderList requestHeaders;  // the headers that went out last, sorted like `headers`
    // The body stopped before its end (its content encoding was damaged or cut short): `body`
    // holds what was decoded until then.
    bool isPartial = false;
    // Sentences for what was not done as usual: a redirect not followed, a body cut short or
    // shown undecoded.
    QStringList notes;

    std::optional<QString> contentType() const;
};

// The English formats of the engine's own notes, the keys under which a page finds them in the
// string tables; a note may also be one of the transfer's sentences (httpTransferSentences).
std::span<const char* const> apiResponseNoteFormats();

class ApiHTTPError : public Error {
public:
    enum class Kind { tooLarge, notHTTP };

    static ApiHTTPError tooLarge(qint64 byteCount);
    static ApiHTTPError notHTTP();

    Kind kind() const { return kind_; }
    qint64 byteCount() const { return byteCount_; }

private:
    ApiHTTPError(Kind kind, qint64 byteCount);

    Kind kind_;
    qint64 byteCount_;
};

}  // namespace brimvale
