/*
 * Turns a caught exception into a message and an optional detail, and puts kept sentences into the
 * app's language when they are shown. ApiFailure::from works at the time of the error and stores
 * English keys, formats and values; shownDetail and saidInTheAppLanguage do the lookup later, at
 * each call. This split lets a stored failure follow a change of language.
 */
#include "apidebugger/engine/session/api_failure.h"

#include "apidebugger/engine/curl/curl_error.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/http/http_response.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_sentence.h"
#include "foundation/localization/localized_string.h"
#include "platform/http/http_transfer.h"

namespace brimvale {

QString saidInTheAppLanguage(const KeptSentence& sentence) {
    QStringList values;
    for (const SentenceValue& value : sentence.values) {
        // A byte count takes precedence over the text, and a key is looked up before it is
        // inserted. The order of the values is kept, since the format refers to them by number.
        values << (value.bytes   ? localizedDataSize(*value.bytes)
                   : value.isKey ? localizedStringForAppLanguage(value.text)
                                 : value.text);
    }
    return localizedSentence(sentence.format, values);
}

std::optional<QString> ApiFailure::shownDetail() const {
    // The kept sentence wins over detail when both are set, as they are for an unaccepted scheme.
    return detailSentence ? std::optional<QString>(saidInTheAppLanguage(*detailSentence)) : detail;
}

ApiFailure ApiFailure::from(std::exception_ptr error) {
    // The pointer must hold an exception, as rethrowing a null one is undefined. Handlers are
    // tried from top to bottom, so the specific types have to stand before Error and
    // std::exception, or their own messages would be lost to the general ones.
    try {
        std::rethrow_exception(error);
    } catch (const ApiPrepareError& e) {
        const std::optional<QString> detail =
            e.payload().isEmpty() ? std::nullopt : std::optional<QString>(e.payload());
        if (const QStringList& accepted = e.acceptedSchemes(); accepted.size() == 2) {
            // Which schemes work, beside the one typed: the scheme alone said nothing to do.
            const QString suffix = QStringLiteral("://");
            return {
                e.message(), detail,
                KeptSentence{QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Use %1 or %2 instead of %3.")),
                             {{accepted[0] + suffix}, {accepted[1] + suffix}, {e.payload() + suffix}}}};
        }
        return {e.message(), detail};
    } catch (const ApiCurlError& e) {
        return {e.message(), std::nullopt};
    } catch (const ApiHTTPError& e) {
        return {e.message(), std::nullopt};
    } catch (const ApiGraphQL::SchemaError& e) {
        return {e.message(), std::nullopt};
    } catch (const HttpTransferError& e) {
        // Our sentences are kept to be said in the app's language when shown and need no number;
        // only libcurl's own words, for the failures we have no sentence of, are named exactly by
        // libcurl's code.
        const bool ours = !e.saysLibcurlWords() && e.sentence();
        // For libcurl's words with code 56 the detail is the message followed by " (56)". An error
        // with neither libcurl's words nor a sentence gives its bare message.
        const std::optional<QString> detail =
            ours ? std::nullopt
                 : std::optional<QString>(e.saysLibcurlWords() ? e.message() + QStringLiteral(" (") +
                                                                     QString::number(e.code()) + u')'
                                                               : e.message());
        const std::optional<KeptSentence> sentence = ours ? e.sentence() : std::nullopt;
        switch (e.kind()) {
            case HttpTransferError::Kind::notHTTP:
                // Uses the same message as the ApiHTTPError for this case and drops the detail, so
                // both routes read alike.
                return {ApiHTTPError::notHTTP().message(), std::nullopt, std::nullopt};
            case HttpTransferError::Kind::timedOut:
            case HttpTransferError::Kind::headTooSlow:
                return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request timed out.")), detail,
                        sentence};
            case HttpTransferError::Kind::certificateUntrusted:
                return {QStringLiteral(
                            QT_TRANSLATE_NOOP("Localizable",
                                              "The server's certificate isn't trusted. For a self-signed "
                                              "certificate, enable Allow insecure TLS in Options.")),
                        detail, sentence};
            default:
                return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The request failed.")), detail,
                        sentence};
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
