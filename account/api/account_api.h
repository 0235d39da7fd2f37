#pragma once

#include "account/api/account_api_error.h"
#include "account/api/account_environment.h"
#include "account/api/account_http.h"
#include "core/cancellation_token.h"
#include "core/json_error.h"
#include "core/json_reader.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace brimvale {

// "brimvale.AccountAPI": retries, transport failures, rejected replies and decoding failures.
// Paths, error domains and reply codes only; never a token or a body.
Q_DECLARE_LOGGING_CATEGORY(lcAccountAPI)

struct AccountQueryItem {
    QString name;
    std::optional<QString> value;
};

// The JSON client of the account service. A small value, copied freely: the environment and the
// two senders. Call its coroutines from the main thread or the network thread; the HTTP work
// runs on the network thread and the caller resumes on the thread it called from.
class AccountAPI {
public:
    using Sender = std::function<QCoro::Task<AccountHttpReply>(AccountHttpRequest request,
                                                               CancellationToken cancellation)>;

    // The environment's client: the first attempt on the shared service session, the retry on a
    // fresh one.
    explicit AccountAPI(AccountEnvironment environment = AccountEnvironment::current());
    AccountAPI(AccountEnvironment environment, Sender send, Sender recover);

    const AccountEnvironment& environment() const { return environment_; }

    // Sends the request; a retryable request that failed at the connection level is sent once
    // more on a fresh connection after 250 ms. Returns any HTTP reply unchanged; throws the
    // (last) AccountTransportError, or CancellationError when `cancellation` fired.
    QCoro::Task<AccountHttpReply> perform(AccountHttpRequest request,
                                          CancellationToken cancellation = {}) const;

    // Calls of perform(), in the whole process, that have not yet returned. Tests and the
    // application's --smoke end after them: a call still waiting for its reply when the process
    // ends never finishes, and the leak checker reports it.
    static int callsInFlight();

    // The one generic call of the service's JSON API: builds the request for `path` (relative,
    // no leading slash; a body makes it a POST), sends it through perform() and returns the
    // "data" member of the reply as T. Throws AccountAPIError (the reply's code and status, or
    // "invalid_response" without status), CancellationError, the AccountTransportError
    // unchanged, and json::JsonError for a body that cannot be written or a reply that does not
    // decode.
    template <typename T>
    QCoro::Task<T> request(QString path, std::optional<nlohmann::json> body = std::nullopt,
                           std::optional<QString> accessToken = std::nullopt,
                           QList<AccountQueryItem> queryItems = {}, bool convertFromSnakeCase = true,
                           CancellationToken cancellation = {}) const;

    // The same, returning the whole reply document (keys converted when asked) for the caller to
    // read; request<T> is built on it.
    QCoro::Task<nlohmann::json> requestDocument(QString path, std::optional<nlohmann::json> body,
                                                std::optional<QString> accessToken,
                                                QList<AccountQueryItem> queryItems, bool convertFromSnakeCase,
                                                CancellationToken cancellation) const;

    // The request request() would send; no I/O. Throws json::JsonError when the body cannot be
    // written, AccountAPIError "invalid_response" when no valid URL can be formed.
    AccountHttpRequest buildRequest(const QString& path, const std::optional<nlohmann::json>& body,
                                    const std::optional<QString>& accessToken,
                                    const QList<AccountQueryItem>& queryItems) const;

    // 33,554,432 bytes under "v1/tasks/", else 1,048,576; the cap is exclusive.
    static qint64 bodyCap(const QString& path);

    // The two standard senders: the process-wide shared session, and a fresh session made for
    // one request and closed after it.
    static QCoro::Task<AccountHttpReply> sendOnSharedSession(AccountHttpRequest request,
                                                             CancellationToken cancellation);
    static QCoro::Task<AccountHttpReply> sendOnFreshSession(AccountHttpRequest request,
                                                            CancellationToken cancellation);

    static bool isRetryableRequest(const AccountHttpRequest& request);
    static bool isRetryableTransportError(const std::exception& error);
    static bool isRetryableTransportError(std::exception_ptr error);

    // A cancellation our own code asked for: never shown.
    static bool isCancellation(const std::exception& error);
    static bool isCancellation(std::exception_ptr error);

    // The sentence to show for any failure.
    static QString userMessage(const std::exception& error);
    static QString userMessage(std::exception_ptr error);

    // Swift-style snake_case to camelCase, applied to every key of a document ("expires_in"
    // becomes "expiresIn"; keys without "_" are kept, leading and trailing "_" too).
    static QString camelCaseKey(const QString& key);
    static nlohmann::json convertingKeysFromSnakeCase(const nlohmann::json& value);

    // Logs a decoding failure of a reply with the failing member's path.
    static void logDecodingFailure(const std::exception& error);

private:
    AccountEnvironment environment_;
    Sender send_;
    Sender recover_;
};

namespace detail {
template <typename T>
QCoro::Task<T> requestAndRead(AccountAPI api, QString path, std::optional<nlohmann::json> body,
                              std::optional<QString> accessToken, QList<AccountQueryItem> queryItems,
                              bool convertFromSnakeCase, CancellationToken cancellation) {
    const nlohmann::json document =
        co_await api.requestDocument(std::move(path), std::move(body), std::move(accessToken),
                                     std::move(queryItems), convertFromSnakeCase, std::move(cancellation));
    try {
        co_return json::required<T>(document, "data");
    } catch (const json::JsonError& error) {
        AccountAPI::logDecodingFailure(error);
        throw;
    }
}
}  // namespace detail

template <typename T>
QCoro::Task<T> AccountAPI::request(QString path, std::optional<nlohmann::json> body,
                                   std::optional<QString> accessToken, QList<AccountQueryItem> queryItems,
                                   bool convertFromSnakeCase, CancellationToken cancellation) const {
    return detail::requestAndRead<T>(*this, std::move(path), std::move(body), std::move(accessToken),
                                     std::move(queryItems), convertFromSnakeCase, std::move(cancellation));
}

}  // namespace brimvale
