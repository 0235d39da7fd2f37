/*
 * Builds requests for the account service, sends them with at most one retry, and turns each reply
 * into a JSON document or an exception. Control runs from requestDocument through buildRequest and
 * perform, then back through checks on the reply's origin, size and status before any JSON is
 * parsed. Failures are held as std::exception_ptr, because a coroutine may not co_await inside a
 * catch handler, and withException opens them again for the classifiers and the log lines. The
 * in-flight counter is the only mutable state here shared between calls.
 */
#include "account/api/account_api.h"

#include "account/api/account_transport_error.h"
#include "account/api/service_http_session.h"
#include "core/cancellable_sleep.h"
#include "core/json.h"

#include <QUrlQuery>

#include <atomic>
#include <chrono>

namespace brimvale {

Q_LOGGING_CATEGORY(lcAccountAPI, "brimvale.AccountAPI")

namespace {

// Both caps are in bytes. A body of exactly the cap is already refused by requestDocument, so the
// largest accepted one is a byte smaller.
constexpr qint64 kDefaultCap = 1'048'576;
constexpr qint64 kTasksCap = 33'554'432;
constexpr auto kRetryPause = std::chrono::milliseconds(250);

// Function-local, so it exists before the first call that counts itself; atomic, because calls may
// start on different threads.
std::atomic<int>& callsInFlightCounter() {
    static std::atomic<int> calls{0};
    return calls;
}

// Counts one call of perform for as long as its frame runs, retry pause included.
struct CallInFlight {
    CallInFlight() { ++callsInFlightCounter(); }
    ~CallInFlight() { --callsInFlightCounter(); }
    // A copy would decrement twice for a single increment.
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;
};

// Null for any other exception type. The pointer refers into `error`, so it must not outlive it.
const AccountTransportError* asTransportError(const std::exception& error) {
    return dynamic_cast<const AccountTransportError*>(&error);
}

// Rethrows the stored exception to give `fn` a typed reference. A null pointer, or something
// thrown that is no std::exception, yields `otherwise`. An exception leaving `fn` itself reaches
// the caller: the catch (...) below belongs to the same try and does not cover its sibling
// handler.
template <typename Result, typename F>
Result withException(std::exception_ptr error, Result otherwise, F fn) {
    if (!error) {
        return otherwise;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return fn(e);
    } catch (...) {
        return otherwise;
    }
}

// The path written into the URL: each component percent-encoded on its own, so a component can
// never add a separator, a query or a fragment. "." and ".." would be folded away by the server
// and move the request elsewhere, so they form no valid URL here.
std::optional<QString> encodedPath(const QString& path) {
    QStringList components;
    // Empty parts are kept, so a doubled or trailing slash survives the split and join unchanged.
    // Only a whole component of dots is refused; "..a" passes.
    for (const QString& component : path.split(QLatin1Char('/'))) {
        if (component == QLatin1String(".") || component == QLatin1String("..")) {
            return std::nullopt;
        }
        // The listed characters stay literal because a path component may hold them. "%" is not
        // among them, so "a?b" becomes "a%3Fb" and "%2F" becomes "%252F", which still names one
        // component.
        components.append(QString::fromLatin1(QUrl::toPercentEncoding(component, "!$&'()*+,;=:@")));
    }
    return components.join(QLatin1Char('/'));
}

// Reads error.code from a rejected reply. A body that is not JSON, or lacks either member, gives
// nullopt rather than an exception, so the caller can still report the HTTP status. Conversion
// touches keys only; the code's own underscores stay.
std::optional<QString> failureCode(const QByteArray& body, bool convertFromSnakeCase) {
    try {
        nlohmann::json document = json::parse(body);
        if (convertFromSnakeCase) {
            document = AccountAPI::convertingKeysFromSnakeCase(document);
        }
        const nlohmann::json& error = json::requiredMember(document, "error");
        return json::required<QString>(error, "code");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

AccountAPI::AccountAPI(AccountEnvironment environment)
    : AccountAPI(std::move(environment), &AccountAPI::sendOnSharedSession, &AccountAPI::sendOnFreshSession) {}

AccountAPI::AccountAPI(AccountEnvironment environment, Sender send, Sender recover)
    : environment_(std::move(environment)), send_(std::move(send)), recover_(std::move(recover)) {}

QCoro::Task<AccountHttpReply> AccountAPI::perform(AccountHttpRequest request,
                                                  CancellationToken cancellation) const {
    const CallInFlight counted;
    // Copies: the task may outlive this value.
    const Sender send = send_;
    const Sender recover = recover_;
    // Kept past the handler, since the pause and the second attempt below both need co_await.
    std::exception_ptr firstFailure;
    try {
        // The request is passed as a copy here because the retry still needs it.
        co_return co_await send(request, cancellation);
    } catch (...) {
        firstFailure = std::current_exception();
    }
    // Both must hold: a POST that timed out may already have taken effect, so it is not repeated
    // unless its path is listed as retryable. Cancellations fail the second test and leave here
    // too.
    if (!isRetryableRequest(request) || !isRetryableTransportError(firstFailure)) {
        std::rethrow_exception(firstFailure);
    }
    // A cancellation that fired during the first attempt wins over its transport error, and no
    // retry is logged.
    cancellation.throwIfCancelled();
    // The test above has already established a transport error, so the zeros are only formal
    // fallbacks.
    const long code = withException<long>(firstFailure, 0, [](const std::exception& e) {
        const auto* transport = asTransportError(e);
        return transport ? transport->numericCode() : 0L;
    });
    qCInfo(lcAccountAPI).noquote() << QStringLiteral(
                                          "Retrying account request on a fresh connection: path=%1 code=%2")
                                          .arg(request.path())
                                          .arg(code);
    co_await sleepFor(kRetryPause, cancellation);
    // Whatever this attempt throws goes to the caller; the first failure is then known only from
    // the log.
    co_return co_await recover(std::move(request), cancellation);
}

int AccountAPI::callsInFlight() {
    return callsInFlightCounter().load();
}

// Joins the encoded path to the origin's own path: a base of "/api" and "v1/tasks/list" give
// "/api/v1/tasks/list", and an empty base becomes "/". The presence of a body, not its content,
// selects POST, so an optional holding JSON null is still posted.
AccountHttpRequest AccountAPI::buildRequest(const QString& path, const std::optional<nlohmann::json>& body,
                                            const std::optional<QString>& accessToken,
                                            const QList<AccountQueryItem>& queryItems) const {
    AccountHttpRequest request;
    const std::optional<QString> encoded = encodedPath(path);
    QUrl url = environment_.origin;
    if (!encoded || !url.isValid()) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    QString base = url.path(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/'))) {
        base.append(QLatin1Char('/'));
    }
    // The path is already encoded. The default mode would encode its "%" signs again, while
    // StrictMode makes the URL invalid on malformed input, which the check further down catches.
    url.setPath(base + *encoded, QUrl::StrictMode);
    if (!queryItems.isEmpty()) {
        QUrlQuery query;
        for (const AccountQueryItem& item : queryItems) {
            const QString value = item.value.value_or(QString());
            // Encoded by hand because QUrlQuery leaves "+" as it is, and many servers read that as
            // a space. "a+b&c" is sent as "a%2Bb%26c".
            query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.name)),
                               QString::fromLatin1(QUrl::toPercentEncoding(value)));
        }
        url.setQuery(query);
    }
    if (!url.isValid()) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    request.url = url;
    request.method = body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    request.timeout = std::chrono::seconds(30);
    request.bodyCap = bodyCap(path);
    request.headers.append({QByteArrayLiteral("X-Brimvale-Environment"), environment_.name.toUtf8()});
    if (accessToken) {
        request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + accessToken->toUtf8()});
    }
    if (body) {
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        request.body = json::dump(*body);
    }
    return request;
}

// Takes the relative, unencoded path, as buildRequest does. "v1/tasks/list" gets the larger cap;
// "v1/tasks" and "/v1/tasks/list" do not match the prefix and get the default.
qint64 AccountAPI::bodyCap(const QString& path) {
    return path.startsWith(QLatin1String("v1/tasks/")) ? kTasksCap : kDefaultCap;
}

QCoro::Task<nlohmann::json> AccountAPI::requestDocument(QString path, std::optional<nlohmann::json> body,
                                                        std::optional<QString> accessToken,
                                                        QList<AccountQueryItem> queryItems,
                                                        bool convertFromSnakeCase,
                                                        CancellationToken cancellation) const {
    const AccountHttpRequest request = buildRequest(path, body, accessToken, queryItems);
    // Copied before the first suspension. After the co_await below nothing reads a member, so this
    // object may be gone by then; keep it that way.
    const QUrl origin = environment_.origin;

    AccountHttpReply reply;
    std::exception_ptr failure;
    try {
        reply = co_await perform(request, cancellation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Both forms of cancellation, our own exception and the transport's Cancelled code, leave
        // as one type and are not logged as failures.
        if (isCancellation(failure)) {
            throw CancellationError();
        }
        // The int result has no use; withException simply needs a type to return.
        withException<int>(failure, 0, [&path](const std::exception& e) {
            const auto* transport = asTransportError(e);
            qCWarning(lcAccountAPI).noquote()
                << QStringLiteral("Account request transport failed: path=%1 domain=%2 code=%3")
                       .arg(path, transport ? transport->domain() : QStringLiteral("brimvale"))
                       .arg(transport ? transport->numericCode() : 0L);
            return 0;
        });
        std::rethrow_exception(failure);
    }

    const int status = reply.status.value_or(0);
    // Runs before the status is looked at, so not even an error code is taken from a reply that
    // was cut off or came from another scheme or host, for instance after a redirect. Past this
    // point `status` is a real one, never the 0.
    if (!reply.status || reply.exceededBodyCap || reply.body.size() >= bodyCap(path) ||
        reply.url.scheme() != origin.scheme() || reply.url.host() != origin.host()) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }

    // A 409 with error.code "ticket_used" throws that code with 409; a 502 carrying an HTML page
    // throws "service_unavailable" with 502.
    if (status < 200 || status > 299) {
        const QString code =
            failureCode(reply.body, convertFromSnakeCase).value_or(QStringLiteral("service_unavailable"));
        qCWarning(lcAccountAPI).noquote()
            << QStringLiteral("Account request rejected: status=%1 code=%2").arg(status).arg(code);
        throw AccountAPIError(code, status);
    }

    try {
        nlohmann::json document = json::parse(reply.body);
        if (convertFromSnakeCase) {
            co_return convertingKeysFromSnakeCase(document);
        }
        // Moved: a tasks page is thousands of records, and a copy costs as much as the parse.
        co_return std::move(document);
    } catch (const json::JsonError& error) {
        logDecodingFailure(error);
        throw;
    }
}

QCoro::Task<AccountHttpReply> AccountAPI::sendOnSharedSession(AccountHttpRequest request,
                                                              CancellationToken cancellation) {
    return ServiceHttpSession::send(ServiceHttpSession::Kind::Shared, std::move(request),
                                    std::move(cancellation));
}

QCoro::Task<AccountHttpReply> AccountAPI::sendOnFreshSession(AccountHttpRequest request,
                                                             CancellationToken cancellation) {
    return ServiceHttpSession::send(ServiceHttpSession::Kind::Fresh, std::move(request),
                                    std::move(cancellation));
}

// Compares the full URL path, hence the leading slash that paths given to buildRequest do not
// have.
bool AccountAPI::isRetryableRequest(const AccountHttpRequest& request) {
    if (request.method == "GET") {
        return true;
    }
    return request.path() == QLatin1String("/v1/remote/prepare");
}

bool AccountAPI::isRetryableTransportError(const std::exception& error) {
    using Code = AccountTransportError::Code;
    const auto* transport = asTransportError(error);
    // The domain comes first, because the same number means something else in another domain.
    if (transport == nullptr || transport->domain() != AccountTransportError::urlErrorDomain()) {
        return false;
    }
    switch (transport->code()) {
        case Code::NetworkConnectionLost:
        case Code::TimedOut:
        case Code::CannotConnectToHost:
        case Code::CannotFindHost:
        case Code::DNSLookupFailed:
            return true;
        // A failed TLS setup is retried only if the peer closed the connection during it, which
        // the chain search below decides. Certificate errors fall under default and are final.
        case Code::SecureConnectionFailed:
            break;
        default:
            return false;
    }
    const auto& chain = transport->chain();
    // Looks at the first four entries at most, indexes 0 to 3.
    for (std::size_t i = 0; i < chain.size() && i < 4; ++i) {
        const auto& stream = chain[i].streamError;
        if (stream && stream->domain == AccountTransportError::kSSLStreamDomain &&
            (stream->code == AccountTransportError::kSSLHandshakeClosed ||
             stream->code == AccountTransportError::kSSLClosedAbort)) {
            return true;
        }
    }
    return false;
}

bool AccountAPI::isRetryableTransportError(std::exception_ptr error) {
    // Inside the lambda `e` is a std::exception reference, so the other overload is chosen and
    // this does not recurse. A null pointer is not retryable.
    return withException<bool>(error, false,
                               [](const std::exception& e) { return isRetryableTransportError(e); });
}

// Goes by type and transport code. An AccountAPIError whose code reads "cancelled" came as a
// refusal and does not count.
bool AccountAPI::isCancellation(const std::exception& error) {
    if (dynamic_cast<const CancellationError*>(&error) != nullptr) {
        return true;
    }
    const auto* transport = asTransportError(error);
    return transport != nullptr && transport->code() == AccountTransportError::Code::Cancelled;
}

bool AccountAPI::isCancellation(std::exception_ptr error) {
    return withException<bool>(error, false, [](const std::exception& e) { return isCancellation(e); });
}

QString AccountAPI::userMessage(const std::exception& error) {
    if (const auto* apiError = dynamic_cast<const AccountAPIError*>(&error)) {
        return apiError->message();
    }
    if (const auto* transport = asTransportError(error)) {
        return transport->message();
    }
    // Other errors, such as JsonError, hold technical text, so they get the general sentence
    // instead of their own.
    return AccountAPIError::sentence(QStringLiteral("service_unavailable"));
}

QString AccountAPI::userMessage(std::exception_ptr error) {
    const QString fallback = AccountAPIError::sentence(QStringLiteral("service_unavailable"));
    return withException<QString>(error, fallback, [](const std::exception& e) { return userMessage(e); });
}

// Example: "__session_id_" has first = 2 and last = 11, so the inner part is "session_id", the
// words join to "sessionId" and the result is "__sessionId_". Empty parts are skipped, so "a__b"
// becomes "aB".
QString AccountAPI::camelCaseKey(const QString& key) {
    const qsizetype first = [&key] {
        qsizetype i = 0;
        while (i < key.size() && key[i] == QLatin1Char('_')) {
            ++i;
        }
        return i;
    }();
    // Covers a key made of underscores alone and the empty key, for which `last` would otherwise
    // be -1.
    if (first == key.size()) {
        return key;
    }
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == QLatin1Char('_')) {
        --last;
    }
    const QStringView inner = QStringView(key).mid(first, last - first + 1);
    const QList<QStringView> words = inner.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    // A single word keeps its case: "URL" and "expiresIn" come back untouched, whereas "user_ID"
    // is lowered and becomes "userId".
    if (words.size() <= 1) {
        return key;
    }
    QString joined = words.front().toString().toLower();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString word = words[i].toString().toLower();
        joined += word.left(1).toUpper() + word.mid(1);
    }
    return key.left(first) + joined + key.mid(last + 1);
}

nlohmann::json AccountAPI::convertingKeysFromSnakeCase(const nlohmann::json& value) {
    if (value.is_object()) {
        // Starts as an object, not null, so that an empty {} stays {}; the array branch does the
        // same for [].
        nlohmann::json result = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            const QString converted = camelCaseKey(QString::fromStdString(key));
            // If two keys convert to the same name, the later one overwrites. Objects iterate in
            // key order, so "user_id" replaces "userId".
            result[converted.toStdString()] = convertingKeysFromSnakeCase(member);
        }
        return result;
    }
    if (value.is_array()) {
        nlohmann::json result = nlohmann::json::array();
        for (const auto& element : value) {
            result.push_back(convertingKeysFromSnakeCase(element));
        }
        return result;
    }
    return value;
}

// Logs the path of the member only, not its value. Any exception other than JsonError gives an
// empty field.
void AccountAPI::logDecodingFailure(const std::exception& error) {
    const auto* jsonError = dynamic_cast<const json::JsonError*>(&error);
    const QString field = jsonError ? QString::fromStdString(jsonError->path()) : QString();
    qCWarning(lcAccountAPI).noquote()
        << QStringLiteral("Account response decoding failed: field=%1").arg(field);
}

}  // namespace brimvale
