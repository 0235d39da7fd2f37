#include "apidebugger/engine/curl/curl_error.h"

namespace brimvale {

namespace {

QString curlErrorSentence(ApiCurlError::Kind kind) {
    switch (kind) {
    case ApiCurlError::Kind::missingValue:
        return QStringLiteral("A cURL option is missing its value.");
    case ApiCurlError::Kind::notCurl:
        return QStringLiteral("Paste a command that starts with curl.");
    case ApiCurlError::Kind::unterminatedQuote:
        return QStringLiteral("The command has an unterminated quote.");
    case ApiCurlError::Kind::missingURL:
        return QStringLiteral("The command doesn't include a URL.");
    }
    return {};
}

}  // namespace

ApiCurlError::ApiCurlError(Kind kind, QString option)
    : Error(curlErrorSentence(kind)), kind_(kind), option_(std::move(option)) {}

}  // namespace brimvale
