/*
 * Builds the error for an unreadable curl command: its kind selects a fixed translatable sentence
 * for the Error base, while the kind and option are kept beside it.
 */
#include "apidebugger/engine/curl/curl_error.h"

#include <QtGlobal>

namespace brimvale {

namespace {

QString curlErrorSentence(ApiCurlError::Kind kind) {
    switch (kind) {
    case ApiCurlError::Kind::missingValue:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "A cURL option is missing its value."));
    case ApiCurlError::Kind::notCurl:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paste a command that starts with curl."));
    case ApiCurlError::Kind::unterminatedQuote:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The command has an unterminated quote."));
    case ApiCurlError::Kind::missingURL:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The command doesn't include a URL."));
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return {};
}

}  // namespace

ApiCurlError::ApiCurlError(Kind kind, QString option)
    : Error(curlErrorSentence(kind)), kind_(kind), option_(std::move(option)) {}

}  // namespace brimvale
