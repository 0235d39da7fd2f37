#include "apidebugger/engine/session/api_failure.h"

#include "apidebugger/engine/curl/curl_error.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/http/http_response.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "platform/http/http_transfer.h"

namespace brimvale {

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
        // libcurl's number beside libcurl's words names its error; the limits of time and size are
        // said in sentences of our own, which a number from libcurl only clutters.
        const QString detail = e.message() + QStringLiteral(" (") + QString::number(e.code()) + u')';
        switch (e.kind()) {
        case HttpTransferError::Kind::notHTTP:
            return {ApiHTTPError::notHTTP().message(), std::nullopt};
        case HttpTransferError::Kind::timedOut:
        case HttpTransferError::Kind::headTooSlow:
            return {QStringLiteral("The request timed out."), e.message()};
        case HttpTransferError::Kind::headTooLarge:
            return {QStringLiteral("The request failed."), e.message()};
        case HttpTransferError::Kind::certificateUntrusted:
            return {QStringLiteral("The server's certificate isn't trusted. For a self-signed certificate, "
                                   "enable Allow insecure TLS in Options."),
                    detail};
        default:
            return {QStringLiteral("The request failed."), detail};
        }
    } catch (const Error& e) {
        return {QStringLiteral("The request failed."), e.message()};
    } catch (const std::exception& e) {
        return {QStringLiteral("The request failed."), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("The request failed."), std::nullopt};
    }
}

}  // namespace brimvale
