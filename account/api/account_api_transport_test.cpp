// The client over real HTTPS against the stand-in server on loopback.
#include "account/api/account_api.h"

#include "account/api/account_transport_error.h"
#include "account/api/service_http_session.h"
#include "core/run_sync.h"
#include "testing/standin/standin_server.h"
#include "testing/support/refused_port.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

using Code = AccountTransportError::Code;
using testing::HttpResponse;
using testing::StandInServer;

// These repeat the values of AccountAPI::bodyCap() and have to change with them, because the tests
// below build bodies exactly at and just under the limit.
constexpr qint64 kCap = 1'048'576;
constexpr qint64 kTasksCap = 33'554'432;

// {"data":"xxx…"} of exactly `size` bytes.
QByteArray envelopeOfSize(qint64 size) {
    // The opening takes 9 bytes and the closing 2, so the string inside is size - 11 characters
    // long. size must be at least 11, or the fill count would be negative.
    const QByteArray open = R"({"data":")";
    const QByteArray close = R"("})";
    return open + QByteArray(size - open.size() - close.size(), 'x') + close;
}

class AccountAPIOverHttps : public ::testing::Test {
protected:
    // The order matters: the server needs the folder, its certificate authority has to be trusted
    // before the first request, and the origin is known once the server exists. A failed assertion
    // here makes GoogleTest skip the test body, so no test runs with a null server_.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        server_ = std::make_unique<StandInServer>(folder_.path());
        ServiceHttpSession::addTrustedAuthorities({server_->certificate().caCertificate()});
        environment_ = AccountEnvironment{QStringLiteral("local"), QUrl(server_->origin())};
    }

    // Builds a client from environment_ as it is at the time of the call, so a test that changes
    // the origin must do so before calling this or countedAPI().
    AccountAPI api() const { return AccountAPI(environment_); }

    // The standard senders, counted.
    AccountAPI countedAPI() {
        // Serves the first attempt. Both lambdas capture this, so the client must not outlive the
        // fixture.
        const auto send = [this](AccountHttpRequest request, CancellationToken cancellation) {
            ++sends_;
            return AccountAPI::sendOnSharedSession(std::move(request), std::move(cancellation));
        };
        // Serves the retry. Counting the two senders apart lets a test tell which path a request
        // took, where the server's own count shows just what arrived.
        const auto recover = [this](AccountHttpRequest request, CancellationToken cancellation) {
            ++recovers_;
            return AccountAPI::sendOnFreshSession(std::move(request), std::move(cancellation));
        };
        return AccountAPI(environment_, send, recover);
    }

    template <typename T = nlohmann::json>
    T get(const QString& path) {
        // The temporary client lives until the end of this full expression, and runSync() has
        // finished the request by then.
        return runSync(api().request<T>(path));
    }

    // Returns the error so that a test can check several of its properties. Exceptions of other
    // types pass through and fail the test.
    AccountAPIError rejection(const QString& path) {
        try {
            get(path);
        } catch (const AccountAPIError& error) {
            return error;
        }
        ADD_FAILURE() << "no AccountAPIError for " << path.toStdString();
        // A function that returns a value cannot use the ASSERT macros, so after recording the
        // failure it hands back an error with an empty code, and the caller's checks carry on.
        return AccountAPIError(QString());
    }

    // Declared before server_ so that it is destroyed after it: the server is gone before its
    // folder is deleted.
    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_;
    AccountEnvironment environment_;
    std::atomic<int> sends_ = 0;
    std::atomic<int> recovers_ = 0;
};

// Sends a POST with a token and a GET without one, then reads both back as the server received
// them. The GET must carry no Authorization, Content-Type, Cookie or body.
TEST_F(AccountAPIOverHttps, SendsTheHeadersBodyAndQueryOnTheWire) {
    server_->route("POST", QStringLiteral("/v1/devices/rename"), [](const auto&) {
        return HttpResponse::json(200, {{"data", nlohmann::json::object()}});
    });
    server_->route("GET", QStringLiteral("/v1/app-updates"), [](const auto&) {
        return HttpResponse::json(200, {{"data", {{"release", nullptr}}}});
    });
    runSync(api().request<nlohmann::json>(QStringLiteral("v1/devices/rename"),
                                          nlohmann::json{{"device_id", "d1"}, {"name", "Studio"}},
                                          QStringLiteral("token-1")));
    runSync(api().request<nlohmann::json>(QStringLiteral("v1/app-updates"), std::nullopt, std::nullopt,
                                          {{QStringLiteral("platform"), QStringLiteral("macos")},
                                           {QStringLiteral("arch"), QStringLiteral("arm64")}}));

    const auto requests = server_->requests();
    // Fatal on purpose, because the checks below index into the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("X-Brimvale-Environment"), "local");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    // The extra parentheses are needed: the preprocessor would split the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(requests[0].json(), (nlohmann::json{{"device_id", "d1"}, {"name", "Studio"}}));
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/v1/app-updates?platform=macos&arch=arm64");
    EXPECT_FALSE(requests[1].hasHeader("Authorization"));
    EXPECT_FALSE(requests[1].hasHeader("Content-Type"));
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_FALSE(requests[1].hasHeader("Cookie"));
}

// The 302 is handled like other statuses outside 200 to 299: with no error envelope it becomes
// service_unavailable and keeps its status. The second route would answer with valid data, so
// following the redirection would show up as a missing error, a non-zero counter and a second
// request.
TEST_F(AccountAPIOverHttps, RedirectionsAreReturnedNotFollowed) {
    std::atomic<int> elsewhere = 0;
    server_->route("GET", QStringLiteral("/v1/me"),
                   [](const auto&) { return HttpResponse::redirect(302, "/v1/elsewhere"); });
    server_->route("GET", QStringLiteral("/v1/elsewhere"), [&elsewhere](const auto&) {
        ++elsewhere;
        return HttpResponse::json(200, {{"data", 1}});
    });
    const AccountAPIError error = rejection(QStringLiteral("v1/me"));
    EXPECT_EQ(error.code(), QStringLiteral("service_unavailable"));
    EXPECT_EQ(error.status(), 302);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(server_->requestCount(), 1);
}

TEST_F(AccountAPIOverHttps, ErrorEnvelopesCarryTheirCodeAndStatus) {
    server_->route("GET", QStringLiteral("/v1/devices"), [](const auto&) {
        return HttpResponse::json(404, {{"error", {{"code", "device_not_found"}}}});
    });
    server_->route("GET", QStringLiteral("/v1/me"),
                   [](const auto&) { return HttpResponse::text(500, "<html>Internal error</html>"); });
    // The message is derived from the code, not sent by the service: the envelope above holds just
    // the code, and the client supplies the sentence shown to the user.
    const AccountAPIError missing = rejection(QStringLiteral("v1/devices"));
    EXPECT_EQ(missing.code(), QStringLiteral("device_not_found"));
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(
        missing.message(),
        QStringLiteral("This device is no longer available in your account. Refresh devices and try again."));
    const AccountAPIError broken = rejection(QStringLiteral("v1/me"));
    EXPECT_EQ(broken.code(), QStringLiteral("service_unavailable"));
    EXPECT_EQ(broken.status(), 500);
    // Qt names a 400 reply differently from other client errors; it is still the service's answer.
    server_->route("GET", QStringLiteral("/v1/auth/turnstile"), [](const auto&) {
        return HttpResponse::json(400, {{"error", {{"code", "invalid_code"}}}});
    });
    const AccountAPIError refused = rejection(QStringLiteral("v1/auth/turnstile"));
    EXPECT_EQ(refused.code(), QStringLiteral("invalid_code"));
    EXPECT_EQ(refused.status(), 400);
    EXPECT_EQ(refused.message(), QStringLiteral("The code is incorrect or expired. Please try again."));
}

TEST_F(AccountAPIOverHttps, BodiesJustUnderTheCapAreRead) {
    server_->route("GET", QStringLiteral("/v1/devices"),
                   [](const auto&) { return HttpResponse::text(200, envelopeOfSize(kCap - 1)); });
    // Twice the ordinary cap, 2,097,152 bytes, would be refused on another path. It is read here
    // because v1/tasks/pull has the larger cap.
    server_->route("GET", QStringLiteral("/v1/tasks/pull"),
                   [](const auto&) { return HttpResponse::text(200, envelopeOfSize(2 * kCap)); });
    // The 11 bytes of envelope come off the body size: 1,048,575 - 11 leaves 1,048,564 characters
    // of data.
    EXPECT_EQ(get<QString>(QStringLiteral("v1/devices")).size(), kCap - 1 - 11);
    EXPECT_EQ(get<QString>(QStringLiteral("v1/tasks/pull")).size(), 2 * kCap - 11);
}

// The cap is exclusive: a body of exactly 1,048,576 bytes is refused, one byte less is read. The
// size is judged before the status and the content, so a 500 of that size gives invalid_response
// without a status, not service_unavailable with 500.
TEST_F(AccountAPIOverHttps, BodiesReachingTheCapAreRefusedWhateverTheStatus) {
    struct Case {
        const char* path;
        HttpResponse response;
        const char* why;
    };
    HttpResponse exact = HttpResponse::text(200, envelopeOfSize(kCap));
    HttpResponse failing = HttpResponse::text(500, QByteArray());
    failing.streamedLength = kCap;
    HttpResponse chunked = HttpResponse::text(200, QByteArray());
    chunked.streamedLength = kCap;
    chunked.chunked = true;
    // The real body is 10 bytes long and valid. The announced length alone has to be enough for
    // the refusal, before that much data arrives.
    HttpResponse lying = HttpResponse::text(200, R"({"data":1})");
    lying.announcedLength = kCap;
    HttpResponse tasks = HttpResponse::text(200, QByteArray());
    tasks.streamedLength = kTasksCap;
    const Case cases[] = {
        {"/v1/devices", exact, "a valid envelope of exactly the cap"},
        {"/v1/me", failing, "a failure of the cap's size"},
        {"/v1/heartbeat", chunked, "no announced length, counted as it arrives"},
        {"/v1/profile", lying, "an announced length at the cap"},
        {"/v1/tasks/pull", tasks, "the tasks cap"},
    };
    for (const Case& c : cases) {
        // The response is copied into the handler, because the route stays registered after this
        // iteration has ended.
        server_->route("GET", QString::fromLatin1(c.path),
                       [response = c.response](const auto&) { return response; });
        // Routes begin with a slash and client paths do not, so the first character is skipped:
        // /v1/me is requested as v1/me.
        const AccountAPIError error = rejection(QString::fromLatin1(c.path + 1));
        EXPECT_EQ(error.code(), QStringLiteral("invalid_response")) << c.why;
        EXPECT_FALSE(error.status().has_value()) << c.why;
    }
}

TEST_F(AccountAPIOverHttps, AGetCutOffMidReplyIsSentOnceMoreOnAFreshConnection) {
    const HttpResponse whole = HttpResponse::json(200, {{"data", "fresh"}});
    for (const auto cut : {HttpResponse::Cut::AfterHeaders, HttpResponse::Cut::MidBody}) {
        // Both rounds share one fixture, so the counters and the server's record start again from
        // zero; otherwise the second round would find 2 sends and 4 requests.
        sends_ = 0;
        recovers_ = 0;
        server_->clearRecord();
        HttpResponse broken = whole;
        broken.cut = cut;
        // The queued reply answers the first request and is then used up, so the retry gets the
        // whole reply from the route below.
        server_->enqueue("GET", QStringLiteral("/v1/devices"), broken);
        server_->route("GET", QStringLiteral("/v1/devices"), [whole](const auto&) { return whole; });
        EXPECT_EQ(runSync(countedAPI().request<QString>(QStringLiteral("v1/devices"))),
                  QStringLiteral("fresh"));
        EXPECT_EQ(sends_, 1);
        EXPECT_EQ(recovers_, 1);
        const auto requests = server_->requests();
        ASSERT_EQ(requests.size(), 2u);
        // Different connections show that the retry did not go out again on the one that had just
        // been cut.
        EXPECT_NE(requests[0].connection, requests[1].connection);
    }
}

// The heartbeat may already have taken effect when its reply is cut off, so a repeat could apply
// it twice. The counters show that the client did not repeat it, and the server's count of 1 shows
// that the HTTP layer beneath did not either.
TEST_F(AccountAPIOverHttps, APostCutOffIsNotRepeatedByUs) {
    HttpResponse cut = HttpResponse::json(200, {{"data", nlohmann::json::object()}});
    cut.cut = HttpResponse::Cut::MidBody;
    server_->route("POST", QStringLiteral("/v1/devices/heartbeat"), [cut](const auto&) { return cut; });
    try {
        runSync(countedAPI().request<nlohmann::json>(QStringLiteral("v1/devices/heartbeat"),
                                                     nlohmann::json::object()));
        ADD_FAILURE();
    } catch (const AccountTransportError& error) {
        EXPECT_EQ(error.code(), Code::NetworkConnectionLost);
    }
    EXPECT_EQ(sends_, 1);
    EXPECT_EQ(recovers_, 0);
    EXPECT_EQ(server_->requestCount(), 1);
}

// Nothing listens on the port, so both attempts fail the same way and the counters have to prove
// the retry: one send, one recovery, and then the error goes to the caller.
TEST_F(AccountAPIOverHttps, ARefusedConnectionIsRetriedOnceThenReported) {
    const testing::RefusedPort refused;
    environment_.origin.setPort(refused.port());
    try {
        runSync(countedAPI().request<nlohmann::json>(QStringLiteral("v1/devices")));
        ADD_FAILURE();
    } catch (const AccountTransportError& error) {
        EXPECT_EQ(error.code(), Code::CannotConnectToHost);
    }
    EXPECT_EQ(sends_, 1);
    EXPECT_EQ(recovers_, 1);
}

// A time-out must not pass for a cancellation: it is retried once and has a message for the user,
// whereas a cancelled request is not retried.
TEST_F(AccountAPIOverHttps, ATransferTimeOutIsTimedOutNotACancellation) {
    HttpResponse slow = HttpResponse::json(200, {{"data", 1}});
    slow.delay = std::chrono::seconds(5);
    server_->route("GET", QStringLiteral("/v1/devices"), [slow](const auto&) { return slow; });
    const AccountAPI client = countedAPI();
    // Built by hand and passed to perform(), because request() offers no way to set the time-out.
    // The default of 30 seconds would outlast the server's delay of 5, and the reply would arrive.
    AccountHttpRequest request =
        client.buildRequest(QStringLiteral("v1/devices"), std::nullopt, std::nullopt, {});
    request.timeout = std::chrono::milliseconds(200);
    try {
        runSync(client.perform(request));
        ADD_FAILURE();
    } catch (const AccountTransportError& error) {
        EXPECT_EQ(error.code(), Code::TimedOut);
        EXPECT_FALSE(AccountAPI::isCancellation(error));
        EXPECT_EQ(AccountAPI::userMessage(error),
                  QStringLiteral("The account service did not respond in time. Please try again."));
    }
    EXPECT_EQ(recovers_, 1);
}

// Waits until the server has recorded a request, so the cancellation hits one in flight and not
// one still to be sent. The sleep gives control back between checks, which lets the request make
// progress. source is a copy, but it cancels the tokens of the caller's original too.
QCoro::Task<> cancelWhenSeen(StandInServer* server, CancellationSource source) {
    while (server->requestCount() == 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    }
    source.cancel();
}

TEST_F(AccountAPIOverHttps, CancellingTheCallerEndsTheRequestInFlight) {
    HttpResponse slow = HttpResponse::json(200, {{"data", 1}});
    slow.delay = std::chrono::seconds(20);
    server_->route("GET", QStringLiteral("/v1/devices"), [slow](const auto&) { return slow; });
    CancellationSource source;
    // Must start before runSync(), which does not return until the request has ended. The server
    // holds its reply for 20 seconds, so the cancellation comes well before an answer.
    auto canceller = cancelWhenSeen(server_.get(), source);
    EXPECT_THROW(runSync(countedAPI().request<nlohmann::json>(QStringLiteral("v1/devices"), std::nullopt,
                                                              std::nullopt, {}, true, source.token())),
                 CancellationError);
    EXPECT_EQ(recovers_, 0);
}

// The second server's authority is never added to the trusted ones, so the TLS handshake fails. No
// HTTP request is sent before the handshake completes, hence the stranger's count of 0. Another
// attempt would meet the same certificate, so none is made.
TEST_F(AccountAPIOverHttps, AnUntrustedCertificateIsRefusedAndNotRetried) {
    // Declared before the server that uses it, so it is deleted after that server has gone.
    QTemporaryDir otherFolder;
    StandInServer stranger(otherFolder.path());
    environment_.origin = QUrl(stranger.origin());
    try {
        runSync(countedAPI().request<nlohmann::json>(QStringLiteral("v1/devices")));
        ADD_FAILURE();
    } catch (const AccountTransportError& error) {
        EXPECT_EQ(error.code(), Code::ServerCertificateHasUnknownRoot);
        EXPECT_EQ(AccountAPI::userMessage(error),
                  QStringLiteral(
                      "Could not establish a secure connection to the account service. Please try again."));
    }
    EXPECT_EQ(recovers_, 0);
    EXPECT_EQ(stranger.requestCount(), 0);
}

// A service that comes back on the port of an earlier one with a certificate trusted since: the
// connection kept from the earlier one, made with the trust of then, is not reused for it.
TEST_F(AccountAPIOverHttps, AServerBackOnItsPortWithANewlyTrustedCertificateIsReached) {
    const auto answer = [](StandInServer& server) {
        server.route("GET", QStringLiteral("/v1/devices"), [](const auto&) {
            return HttpResponse::json(200, {{"data", nlohmann::json::array()}});
        });
    };
    answer(*server_);
    get(QStringLiteral("v1/devices"));
    // Read before the reset, which destroys the server and frees the port for its successor. From
    // there on server_ is null and must not be used.
    const quint16 port = server_->port();
    server_.reset();

    QTemporaryDir otherFolder;
    StandInServer successor(otherFolder.path(), port);
    answer(successor);
    // Trust is added after the first server's connection was made and before the next request,
    // which is the order under test.
    ServiceHttpSession::addTrustedAuthorities({successor.certificate().caCertificate()});
    EXPECT_NO_THROW(get(QStringLiteral("v1/devices")));
    // Shows that the reply came from the successor and took a single request.
    EXPECT_EQ(successor.requestCount(), 1);
}

}  // namespace
}  // namespace brimvale
