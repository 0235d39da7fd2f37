#include "apidebugger/engine/session/api_failure.h"

#include "apidebugger/engine/curl/curl_error.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/http/http_response.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_sentence.h"
#include "platform/http/http_transfer.h"

namespace brimvale {

namespace {

// A transfer's sentence of ours in the app language, its sizes written in it too.
QString saidInTheAppLanguage(const HttpTransferError& error) {
    if (!error.sentence()) {
        return error.message();
    }
    QStringList values;
    for (const SentenceValue& value : error.sentence()->values) {
        values << (value.bytes ? localizedDataSize(*value.bytes) : value.text);
    }
    return localizedSentence(error.sentence()->format, values);
}

}  // namespace

ApiFailure ApiFailure::from(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiPrepareError& e) {
        return {e.message(), e.payload().isEmpty() ? std::nullopt : std::optional<QString>(e.payload())};
    } catch (const ApiCurlError& e) {
        return {e.message(), std::nullopt};
    } catch (const ApiHTTPError& e) {
        return {e.message(), std::nullopt};
    } catch (const ApiGraphQL::SchemaError& e) {
        return {e.message(), std::nullopt};
    } catch (const HttpTransferError& e) {
        // Our sentences are said in the app's language and need no number; only libcurl's own
        // words, for the failures we have no sentence of, are named exactly by libcurl's code.
        const QString detail = e.saysLibcurlWords()
                                   ? e.message() + QStringLiteral(" (") + QString::number(e.code()) + u')'
                                   : saidInTheAppLanguage(e);
        switch (e.kind()) {
            case HttpTransferError::Kind::notHTTP:
                return {ApiHTTPError::notHTTP().message(), std::nullopt};
            case HttpTransferError::Kind::timedOut:
            case HttpTransferError::Kind::headTooSlow:
                return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request timed out.")), detail};
            case HttpTransferError::Kind::certificateUntrusted:
                return {QStringLiteral(
                            QT_TRANSLATE_NOOP("Localizable",
                                              "The server's certificate isn't trusted. For a self-signed "
                                              "certificate, enable Allow insecure TLS in Options.")),
                        detail};
            default:
                return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request failed.")), detail};
        }
    } catch (const Error& e) {
        return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request failed.")), e.message()};
    } catch (const std::exception& e) {
        return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request failed.")),
                QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request failed.")), std::nullopt};
    }
}

}  // namespace brimvale
