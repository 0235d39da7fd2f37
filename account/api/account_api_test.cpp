/*
 * Checks AccountAPI without a network by replacing its two senders with functions that answer from
 * a shared script. A test fills the script's steps, builds a client with apiWith() and runs the
 * request to its end with runSync(), then compares the value or the exception and the number of
 * sends. Because the first attempt and the retry draw on the same script, step 0 answers the
 * attempt and step 1 the retry, so the count shows whether a retry took place. Request building,
 * body caps, key conversion and the retry rule are also called directly, with no script.
 */
#include "account/api/account_api.h"

#include "account/api/account_transport_error.h"
#include "core/json.h"
#include "core/run_sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace brimvale {
namespace {

using Code = AccountTransportError::Code;

const AccountEnvironment kApiEnvironment{QStringLiteral("local"),
                                      QUrl(QStringLiteral("https://service.test:8443"))};

// A sender that answers from a script and counts its calls.
struct Script {
    // Step n answers send n, counted from zero. A step may throw instead of returning, which is
    // how a failed transfer is played.
    std::vector<std::function<AccountHttpReply(const AccountHttpRequest&)>> steps;
    std::atomic<int> calls = 0;
    std::vector<AccountHttpRequest> seen;
};

// The parameters are taken by value, so the coroutine frame holds its own script pointer, request
// and token, and they stay valid after the sender that called it has returned.
QCoro::Task<AccountHttpReply> scripted(std::shared_ptr<Script> script, AccountHttpRequest request,
                                       CancellationToken cancellation) {
    // Comes before the counter moves, so a send that was already cancelled uses up no step and
    // does not show in calls.
    cancellation.throwIfCancelled();
    const int index = script->calls++;
    script->seen.push_back(request);
    // at() throws std::out_of_range when there are more sends than steps. An unexpected retry
    // therefore surfaces as a wrong exception instead of reading past the script.
    co_return script->steps.at(static_cast<std::size_t>(index))(request);
}

AccountAPI::Sender senderFor(const std::shared_ptr<Script>& script) {
    return [script](AccountHttpRequest request, CancellationToken cancellation) {
        return scripted(script, std::move(request), std::move(cancellation));
    };
}

// Both senders get the same script, so calls adds up first attempts and retries: 1 means no retry,
// 2 means one.
AccountAPI apiWith(const std::shared_ptr<Script>& script) {
    return AccountAPI(kApiEnvironment, senderFor(script), senderFor(script));
}

// Without `from`, the reply claims to come from the URL that was asked for, which lets it pass the
// client's origin check. Pass `from` to play a reply from somewhere else.
std::function<AccountHttpReply(const AccountHttpRequest&)> answer(int status, QByteArray body,
                                                                  std::optional<QUrl> from = std::nullopt) {
    return [status, body, from](const AccountHttpRequest& request) {
        AccountHttpReply reply;
        reply.status = status;
        reply.body = body;
        reply.url = from.value_or(request.url);
        return reply;
    };
}

// The return type has to be spelled out: a lambda that just throws would be deduced as void and
// could not be stored as a function returning AccountHttpReply. The exception is raised inside
// scripted(), so it reaches the client through the awaited task.
std::function<AccountHttpReply(const AccountHttpRequest&)> fail(AccountTransportError error) {
    return [error](const AccountHttpRequest&) -> AccountHttpReply { throw error; };
}

nlohmann::json requestData(const AccountAPI& api, const QString& path, bool snakeCase = true) {
    return runSync(api.request<nlohmann::json>(path, std::nullopt, std::nullopt, {}, snakeCase));
}

// The presence of a body picks the method: nullopt gives GET with no Content-Type, and even an
// empty object gives POST with the body {}. Headers are compared by index, so their order is part
// of what is checked.
TEST(AccountAPIRequest, BuildsMethodHeadersAndBodyInOrder) {
    // Empty senders are enough here because buildRequest() sends nothing.
    const AccountAPI api(kApiEnvironment, {}, {});
    const AccountHttpRequest get =
        api.buildRequest(QStringLiteral("v1/devices"), std::nullopt, std::nullopt, {});
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url.toString(), QStringLiteral("https://service.test:8443/v1/devices"));
    EXPECT_FALSE(get.body.has_value());
    ASSERT_EQ(get.headers.size(), 1);
    EXPECT_EQ(get.headers[0], qMakePair(QByteArray("X-Brimvale-Environment"), QByteArray("local")));
    EXPECT_EQ(get.timeout, std::chrono::seconds(30));

    // The token here is an empty string, not nullopt. It still produces an Authorization header,
    // "Bearer " with nothing after it, so callers without a session have to pass nullopt.
    const AccountHttpRequest post =
        api.buildRequest(QStringLiteral("v1/auth/logout"), nlohmann::json::object(), QString(), {});
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.body, QByteArray("{}"));
    ASSERT_EQ(post.headers.size(), 3);
    EXPECT_EQ(post.headers[1], qMakePair(QByteArray("Authorization"), QByteArray("Bearer ")));
    EXPECT_EQ(post.headers[2], qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
}

TEST(AccountAPIRequest, QueryItemsKeepTheirOrderAndEscapes) {
    const AccountAPI api(kApiEnvironment, {}, {});
    const AccountHttpRequest plain =
        api.buildRequest(QStringLiteral("v1/app-updates"), std::nullopt, std::nullopt, {});
    EXPECT_FALSE(plain.url.hasQuery());
    const AccountHttpRequest withQuery =
        api.buildRequest(QStringLiteral("v1/app-updates"), std::nullopt, std::nullopt,
                         {{QStringLiteral("platform"), QStringLiteral("macos")},
                          {QStringLiteral("arch"), QStringLiteral("arm64")}});
    EXPECT_EQ(withQuery.url.query(QUrl::FullyEncoded), QStringLiteral("platform=macos&arch=arm64"));
    // The value holds the characters that structure a query. Left unescaped, the & would begin a
    // second item and the # would cut the rest off as a fragment; escaped, a&b=c d#e stays one
    // value, a%26b%3Dc%20d%23e.
    const AccountHttpRequest escaped =
        api.buildRequest(QStringLiteral("v1/tasks/pull"), std::nullopt, std::nullopt,
                         {{QStringLiteral("after"), QStringLiteral("a&b=c d#e")}});
    EXPECT_EQ(escaped.url.query(QUrl::FullyEncoded), QStringLiteral("after=a%26b%3Dc%20d%23e"));
}

// A path is data, not a URL to parse: ? and # are escaped into the path and cannot open a query or
// fragment. The slash still separates segments. Dot segments cannot be kept by escaping, so a path
// with "." or ".." as a segment is refused with invalid_response while the request is being built.
TEST(AccountAPIRequest, PathsCannotLeaveTheirPlace) {
    const AccountAPI api(kApiEnvironment, {}, {});
    const AccountHttpRequest request =
        api.buildRequest(QStringLiteral("v1/devices/a?b#c"), std::nullopt, std::nullopt, {});
    EXPECT_EQ(request.url.path(QUrl::FullyEncoded), QStringLiteral("/v1/devices/a%3Fb%23c"));
    EXPECT_FALSE(request.url.hasQuery());
    for (const char* path : {"v1/../admin", "v1/./me"}) {
        try {
            api.buildRequest(QString::fromLatin1(path), std::nullopt, std::nullopt, {});
            ADD_FAILURE() << path;
        } catch (const AccountAPIError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("invalid_response")) << path;
        }
    }
}

TEST(AccountAPIRequest, BodiesThatCannotBeWrittenAreRefusedBeforeSending) {
    auto script = std::make_shared<Script>();
    const AccountAPI api = apiWith(script);
    nlohmann::json body = nlohmann::json::object();
    // The bytes ff fe are not valid UTF-8, so the JSON text cannot be written. The script has no
    // steps, and the zero count below shows that writing the body comes before the first send.
    body["name"] = std::string("\xff\xfe");
    EXPECT_THROW(runSync(api.request<nlohmann::json>(QStringLiteral("v1/devices/rename"), body)),
                 json::JsonError);
    EXPECT_EQ(script->calls, 0);
}

// The larger cap, 32 times the ordinary one, belongs to the exact, case-sensitive path
// v1/tasks/pull. Neither its parent v1/tasks nor a spelling with a capital V gets it.
TEST(AccountAPIRequest, CapsAreExclusiveAndFollowThePath) {
    EXPECT_EQ(AccountAPI::bodyCap(QStringLiteral("v1/devices")), 1'048'576);
    EXPECT_EQ(AccountAPI::bodyCap(QStringLiteral("v1/tasks/pull")), 33'554'432);
    EXPECT_EQ(AccountAPI::bodyCap(QStringLiteral("v1/tasks")), 1'048'576);
    EXPECT_EQ(AccountAPI::bodyCap(QStringLiteral("V1/tasks/pull")), 1'048'576);
}

// Statuses 200 to 299 are decoded, and the neighbours 199 and 300 are errors even though their
// bodies hold valid data. For an error the code comes from the envelope if it is a string there; a
// number such as 17, an HTML page or an empty body falls back to service_unavailable. The status
// is kept either way.
TEST(AccountAPIReply, StatusDecidesBetweenDataAndError) {
    struct Case {
        int status;
        QByteArray body;
        std::optional<QString> code;  // nothing: decoded
    };
    const Case cases[] = {
        {200, R"({"data":{"x":1},"extra":true})", std::nullopt},
        {299, R"({"data":{"x":1}})", std::nullopt},
        {199, R"({"data":{"x":1}})", QStringLiteral("service_unavailable")},
        {300, R"({"data":{"x":1}})", QStringLiteral("service_unavailable")},
        {301, "", QStringLiteral("service_unavailable")},
        {404, R"({"error":{"code":"device_not_found"}})", QStringLiteral("device_not_found")},
        {401, R"({"error":{"code":"unauthorized"},"more":1})", QStringLiteral("unauthorized")},
        {409, R"({"error":{"code":17}})", QStringLiteral("service_unavailable")},
        {502, "<html><body>Bad gateway</body></html>", QStringLiteral("service_unavailable")},
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<Script>();
        script->steps = {answer(c.status, c.body)};
        const AccountAPI api = apiWith(script);
        if (!c.code) {
            EXPECT_EQ(requestData(api, QStringLiteral("v1/me")), nlohmann::json({{"x", 1}})) << c.status;
            continue;
        }
        try {
            requestData(api, QStringLiteral("v1/me"));
            ADD_FAILURE() << c.status;
        } catch (const AccountAPIError& error) {
            EXPECT_EQ(error.code(), *c.code) << c.status;
            EXPECT_EQ(error.status(), c.status);
        }
    }
}

// A success status with an unusable body raises JsonError, not AccountAPIError, so the two stay
// distinguishable for callers. The path names where decoding failed: "data" when that key is
// absent, and the empty root path when the body is empty or is not an object. A 204 gets no
// special treatment.
TEST(AccountAPIReply, UndecodableSuccessIsTheDecodersError) {
    struct Case {
        int status;
        QByteArray body;
        std::string field;
    };
    const Case cases[] = {
        {200, R"({"error":{"code":"x"}})", "data"},
        {204, "", ""},
        {200, "[1,2]", ""},
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<Script>();
        script->steps = {answer(c.status, c.body)};
        try {
            requestData(apiWith(script), QStringLiteral("v1/me"));
            ADD_FAILURE() << c.body.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.path(), c.field) << c.body.constData();
        }
    }
}

// Scheme and host of the reply must match the environment, but the first case shows that a
// different port, 9999 instead of 8443, is accepted. A reply without a status is refused even from
// the right place.
TEST(AccountAPIReply, RepliesFromAnotherPlaceOrNotHttpAreInvalid) {
    struct Case {
        std::optional<int> status;
        QUrl from;
        bool accepted;
    };
    const Case cases[] = {
        {200, QUrl(QStringLiteral("https://service.test:9999/v1/me")), true},
        {200, QUrl(QStringLiteral("https://elsewhere.test:8443/v1/me")), false},
        {200, QUrl(QStringLiteral("http://service.test:8443/v1/me")), false},
        {200, QUrl(), false},
        {std::nullopt, QUrl(QStringLiteral("https://service.test:8443/v1/me")), false},
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<Script>();
        // Capturing c by reference works because the request runs to its end within this iteration
        // of the loop.
        script->steps = {[&c](const AccountHttpRequest&) {
            AccountHttpReply reply;
            reply.status = c.status;
            reply.body = R"({"data":1})";
            reply.url = c.from;
            return reply;
        }};
        if (c.accepted) {
            EXPECT_EQ(requestData(apiWith(script), QStringLiteral("v1/me")), 1)
                << c.from.toString().toStdString();
            continue;
        }
        try {
            requestData(apiWith(script), QStringLiteral("v1/me"));
            ADD_FAILURE() << c.from.toString().toStdString();
        } catch (const AccountAPIError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("invalid_response"));
            // The error carries no status, even where the reply had 200, because such a reply does
            // not count as the service's answer.
            EXPECT_FALSE(error.status().has_value());
        }
    }
}

// Conversion reaches nested objects and objects inside arrays. Outer underscores survive, so
// _private_key_ becomes _privateKey_.
TEST(AccountAPIReply, SnakeCaseKeysBecomeCamelCaseOnlyWhenAsked) {
    const QByteArray body =
        R"({"data":{"expires_in":3600,"user":{"is_current":true},"list":[{"host_service_name":"a"}],
        "alreadyCamel":1,"_private_key_":2}})";
    auto script = std::make_shared<Script>();
    // Two answers, since the same body is fetched twice: once with conversion and once with
    // snakeCase false, where the keys must arrive untouched.
    script->steps = {answer(200, body), answer(200, body)};
    const AccountAPI api = apiWith(script);
    EXPECT_EQ(requestData(api, QStringLiteral("v1/me")),
              nlohmann::json::parse(R"({"expiresIn":3600,"user":{"isCurrent":true},
                  "list":[{"hostServiceName":"a"}],"alreadyCamel":1,"_privateKey_":2})"));
    EXPECT_EQ(requestData(api, QStringLiteral("v1/tasks/pull"), false),
              nlohmann::json::parse(body.constData())["data"]);
}

// Leading and trailing underscores are set aside, the middle is split at underscores, the first
// piece is lowercased and later pieces are capitalised. So __a_b__ gives __ + aB + __, and
// URL_value gives url + Value. A key with no inner underscore is left alone, which is why
// requestId keeps its capital. Different keys can meet: requestId and request_ID both end as
// requestId.
TEST(AccountAPIReply, CamelCaseConversionFollowsTheFoundationRules) {
    struct Case {
        const char* key;
        const char* converted;
    };
    const Case cases[] = {
        {"expires_in", "expiresIn"},
        {"requestId", "requestId"},
        {"request_ID", "requestId"},
        {"__a_b__", "__aB__"},
        {"a__b", "aB"},
        {"___", "___"},
        {"URL_value", "urlValue"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountAPI::camelCaseKey(QString::fromLatin1(c.key)), QString::fromLatin1(c.converted))
            << c.key;
    }
}

// A GET is sent again after a connection failure, but not after a certificate or bad-response
// error. A POST may have taken effect before the connection failed, so among the POST paths here
// just the exact v1/remote/prepare is repeated; a trailing slash already disqualifies it.
TEST(AccountAPIPerform, RetriesOnlySafeRequestsAfterConnectionFailures) {
    struct Case {
        const char* method;
        const char* path;
        Code error;
        bool retried;
    };
    const Case cases[] = {
        {"GET", "v1/devices", Code::NetworkConnectionLost, true},
        {"GET", "v1/devices", Code::TimedOut, true},
        {"GET", "v1/devices", Code::CannotFindHost, true},
        {"GET", "v1/devices", Code::DNSLookupFailed, true},
        {"GET", "v1/me", Code::ServerCertificateUntrusted, false},
        {"GET", "v1/me", Code::BadServerResponse, false},
        {"POST", "v1/remote/prepare", Code::CannotConnectToHost, true},
        {"POST", "v1/remote/prepare/", Code::CannotConnectToHost, false},
        {"POST", "v1/remote/redeem", Code::CannotConnectToHost, false},
        {"POST", "v1/devices/heartbeat", Code::NetworkConnectionLost, false},
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<Script>();
        // The second step succeeds, so a retry that should not happen would return "second" and be
        // caught by the failure below.
        script->steps = {fail(AccountTransportError(c.error)), answer(200, R"({"data":"second"})")};
        const AccountAPI api = apiWith(script);
        const bool post = QByteArray(c.method) == "POST";
        const auto call = [&] {
            return runSync(api.request<QString>(
                QString::fromLatin1(c.path), post ? std::optional(nlohmann::json::object()) : std::nullopt));
        };
        if (c.retried) {
            EXPECT_EQ(call(), QStringLiteral("second")) << c.method << " " << c.path;
            EXPECT_EQ(script->calls, 2);
        } else {
            try {
                call();
                ADD_FAILURE() << c.method << " " << c.path;
            } catch (const AccountTransportError& error) {
                EXPECT_EQ(error.code(), c.error);
            }
            EXPECT_EQ(script->calls, 1) << c.method << " " << c.path;
        }
    }
}

// Step 2 would succeed if a third send were made, so the count of 2 and the time-out together show
// that the retry's own error ends the request and replaces the first one.
TEST(AccountAPIPerform, TheRetrysErrorIsWhatTheCallerSeesAndThereIsNoThird) {
    auto script = std::make_shared<Script>();
    script->steps = {fail(AccountTransportError(Code::NetworkConnectionLost)),
                     fail(AccountTransportError(Code::TimedOut)), answer(200, R"({"data":1})")};
    try {
        requestData(apiWith(script), QStringLiteral("v1/devices"));
        ADD_FAILURE();
    } catch (const AccountTransportError& error) {
        EXPECT_EQ(error.code(), Code::TimedOut);
    }
    EXPECT_EQ(script->calls, 2);
}

QCoro::Task<AccountHttpReply> cancellingFailure(std::shared_ptr<CancellationSource> source,
                                                std::atomic<int>* calls) {
    ++*calls;
    // Cancelling before the throw means the caller is already cancelled when the client decides
    // about a retry.
    source->cancel();
    throw AccountTransportError(Code::NetworkConnectionLost);
    // Never reached, but its co_return makes this function a coroutine. Without it the exception
    // would leave the call to the sender directly instead of travelling through the task.
    co_return AccountHttpReply{};
}

// The failure alone would earn a GET a second send, as the retry table above shows. Cancellation
// has to win, and the caller gets CancellationError, not the lost connection.
TEST(AccountAPIPerform, ACancelledCallerIsNeverRetried) {
    auto source = std::make_shared<CancellationSource>();
    std::atomic<int> calls = 0;
    const AccountAPI::Sender send = [source, &calls](AccountHttpRequest, CancellationToken) {
        return cancellingFailure(source, &calls);
    };
    const AccountAPI api(kApiEnvironment, send, send);
    EXPECT_THROW(runSync(api.request<nlohmann::json>(QStringLiteral("v1/devices"), std::nullopt, std::nullopt,
                                                     {}, true, source->token())),
                 CancellationError);
    EXPECT_EQ(calls, 1);
}

// A transport may report a cancellation as its own error code. Callers still see
// CancellationError, so they need to handle a single type.
TEST(AccountAPIPerform, TransportCancellationsBecomeCancellationErrors) {
    auto script = std::make_shared<Script>();
    script->steps = {fail(AccountTransportError(Code::Cancelled))};
    EXPECT_THROW(requestData(apiWith(script), QStringLiteral("v1/devices")), CancellationError);
}

// A secure-connection failure counts as retryable when the outermost error is in the URL-loading
// domain and one of the first four errors in the chain, itself included, carries stream domain 3
// with code -9806 or -9846. The same code at the fifth error, or under stream domain 4, does not
// count.
TEST(AccountAPIRetryRule, SecureFailuresAreRetriedOnlyForAClosedHandshakeWithinFourErrors) {
    using Link = AccountTransportError::Link;
    const QString url = AccountTransportError::urlErrorDomain();
    const long secure = static_cast<long>(Code::SecureConnectionFailed);
    const auto plain = [](const QString& domain, long code) { return Link{domain, code, std::nullopt}; };
    const auto stream = [](const QString& domain, long code, int streamCode) {
        return Link{domain, code, AccountTransportError::StreamError{3, streamCode}};
    };
    const QString posix = QStringLiteral("NSPOSIXErrorDomain");
    struct Case {
        std::vector<Link> chain;
        bool retryable;
        const char* why;
    };
    const Case cases[] = {
        {{stream(url, secure, -9806)}, true, "closed abort on the error itself"},
        {{stream(url, secure, -9846)}, true, "the other closed handshake"},
        {{plain(url, secure), plain(posix, 1), stream(posix, 2, -9806)}, true, "third error"},
        {{plain(url, secure), plain(posix, 1), plain(posix, 1), stream(posix, 2, -9806)},
         true,
         "fourth error"},
        {{plain(url, secure), plain(posix, 1), plain(posix, 1), plain(posix, 1), stream(posix, 2, -9806)},
         false,
         "fifth error is beyond the look"},
        {{plain(url, secure), plain(posix, 1), stream(posix, 2, -9807)}, false, "another TLS code"},
        {{plain(url, secure)}, false, "no stream entries"},
        {{Link{url, secure, AccountTransportError::StreamError{4, -9806}}}, false, "another stream domain"},
        {{stream(posix, -1005, -9806)}, false, "outside the URL-loading domain"},
        {{plain(posix, -1001)}, false, "a POSIX time-out"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountAPI::isRetryableTransportError(AccountTransportError(c.chain)), c.retryable)
            << c.why;
    }
    // The rule takes other exceptions too and answers false for these two. An AccountAPIError
    // means that a reply was received, so even a 503 is no connection failure.
    EXPECT_FALSE(AccountAPI::isRetryableTransportError(std::runtime_error("x")));
    EXPECT_FALSE(
        AccountAPI::isRetryableTransportError(AccountAPIError(QStringLiteral("service_unavailable"), 503)));
}

}  // namespace
}  // namespace brimvale
