/*
 * Gives the response structures the behaviour that needs more than plain fields: labelled timing
 * phases, the content type lookup, the note formats and the two HTTP errors. An error is created
 * through a named factory, since the constructor is private and picks the message from the kind.
 */
#include "apidebugger/engine/http/http_response.h"

#include <QtGlobal>

namespace brimvale {

namespace {

// The macro marks these literals for translation but leaves them in English, so they can serve as
// lookup keys.
const char* const kNoteFormats[] = {
    QT_TRANSLATE_NOOP("Localizable", "The body is incomplete: it shows what arrived before the error."),
    QT_TRANSLATE_NOOP("Localizable",
                      "The body is shown as received: its content encoding \"%1\" is not one the debugger "
                      "can decode."),
    QT_TRANSLATE_NOOP("Localizable",
                      "The server answered %1 without a new address, so the redirect was not followed."),
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const char* const> apiResponseNoteFormats() {
    return kNoteFormats;
}

std::vector<std::pair<QString, std::optional<double>>> ApiTiming::phases() const {
    return {{QStringLiteral("DNS Lookup"), dns},       {QStringLiteral("TCP Connect"), connect},
            {QStringLiteral("TLS Handshake"), tls},    {QStringLiteral("Request Sent"), request},
            {QStringLiteral("Waiting (TTFB)"), waiting}, {QStringLiteral("Content Download"), download}};
}

std::optional<QString> ApiHTTPResponse::contentType() const {
    for (const ApiHeader& header : headers) {
        // Header names ignore case; with duplicates, the first one wins.
        if (header.name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0) {
            return header.value;
        }
    }
    return std::nullopt;
}

ApiHTTPError::ApiHTTPError(Kind kind, qint64 byteCount)
    : Error(kind == Kind::tooLarge ? QStringLiteral(QT_TRANSLATE_NOOP(
                                         "Localizable", "The response is larger than the 256 MB limit."))
                                   : QStringLiteral(QT_TRANSLATE_NOOP(
                                         "Localizable", "The server did not return an HTTP response."))),
      kind_(kind),
      byteCount_(byteCount) {}

ApiHTTPError ApiHTTPError::tooLarge(qint64 byteCount) {
    return ApiHTTPError(Kind::tooLarge, byteCount);
}

ApiHTTPError ApiHTTPError::notHTTP() {
    // No size applies to this kind, so the count is 0.
    return ApiHTTPError(Kind::notHTTP, 0);
}

}  // namespace brimvale
