#include "testing/standin/standin_server.h"

#include "testing/support/wait_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale::testing {
namespace {

struct Fetched {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray location;
};

class StandInServerTest : public ::testing::Test {
protected:
    QNetworkRequest request(const QString& path) const {
        QNetworkRequest request(server_->url(path));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(server_->caFilePath()));
        request.setSslConfiguration(tls);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return request;
    }

    Fetched fetch(const QNetworkRequest& request, const QByteArray& method = "GET",
                  const QByteArray& body = {}) {
        std::unique_ptr<QNetworkReply> reply(network_.sendCustomRequest(request, method, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        Fetched fetched;
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.body = reply->readAll();
        fetched.error = reply->error();
        fetched.location = reply->rawHeader("Location");
        return fetched;
    }

    Fetched fetch(const QString& path) { return fetch(request(path)); }

    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_ = std::make_unique<StandInServer>(folder_.path());
    QNetworkAccessManager network_;
};

TEST_F(StandInServerTest, ServesRoutesOverTlsTrustedThroughTheCaFile) {
    server_->route("POST", "/v1/echo", [](const HttpRequest& request) {
        return HttpResponse::text(201, request.method + " " + request.path.toUtf8() + " " +
                                           request.query.queryItemValue("q").toUtf8() + " " + request.body +
                                           " " + request.header("x-probe"));
    });
    QNetworkRequest probe = request("/v1/echo?q=a%20b");
    probe.setRawHeader("X-Probe", "seen");
    const Fetched fetched = fetch(probe, "POST", "hello");
    EXPECT_EQ(fetched.error, QNetworkReply::NoError);
    EXPECT_EQ(fetched.status, 201);
    EXPECT_EQ(fetched.body, "POST /v1/echo a b hello seen");
    EXPECT_EQ(fetch("/nowhere").status, 404);
    ASSERT_EQ(server_->requests().size(), 2u);
    EXPECT_EQ(server_->requests()[0].body, "hello");
}

TEST_F(StandInServerTest, InjectsTheFaultsOfATransport) {
    struct Case {
        HttpResponse response;
        QNetworkReply::NetworkError error;
        const char* why;
    };
    HttpResponse beforeReply = HttpResponse::text(200, "never");
    beforeReply.cut = HttpResponse::Cut::BeforeReply;
    HttpResponse afterHeaders = HttpResponse::text(200, "never");
    afterHeaders.cut = HttpResponse::Cut::AfterHeaders;
    HttpResponse midBody = HttpResponse::text(200, QByteArray(1000, 'b'));
    midBody.cut = HttpResponse::Cut::MidBody;
    HttpResponse lyingLength = HttpResponse::text(200, "short");
    lyingLength.announcedLength = 100;
    HttpResponse midStream = HttpResponse::text(200, {});
    midStream.streamedLength = 4 * 1024 * 1024;
    midStream.cut = HttpResponse::Cut::MidBody;
    const Case cases[] = {
        {beforeReply, QNetworkReply::RemoteHostClosedError, "closed before the reply"},
        {afterHeaders, QNetworkReply::RemoteHostClosedError, "closed after the headers"},
        {midBody, QNetworkReply::RemoteHostClosedError, "closed in the middle of the body"},
        {lyingLength, QNetworkReply::RemoteHostClosedError, "fewer bytes than announced"},
        {midStream, QNetworkReply::RemoteHostClosedError, "closed in the middle of a streamed body"},
    };
    for (const Case& c : cases) {
        // A route, not a queued reply: Qt's client sends a request again by itself when a
        // kept-alive connection closes before any reply.
        server_->route("GET", "/fault", [response = c.response](const HttpRequest&) { return response; });
        EXPECT_EQ(fetch("/fault").error, c.error) << c.why;
    }
}

TEST_F(StandInServerTest, RedirectsAreAnsweredAndNotFollowedByTheServer) {
    server_->route("GET", "/moved", [](const HttpRequest&) {
        return HttpResponse::redirect(302, "https://127.0.0.1:1/elsewhere");
    });
    const Fetched fetched = fetch("/moved");
    EXPECT_EQ(fetched.status, 302);
    EXPECT_EQ(fetched.location, "https://127.0.0.1:1/elsewhere");
}

TEST_F(StandInServerTest, StreamsLargeBodiesWithOrWithoutALength) {
    for (const bool chunked : {false, true}) {
        HttpResponse large;
        large.streamedLength = 6 * 1024 * 1024 + 7;
        large.chunked = chunked;
        server_->enqueue("GET", "/large", large);
        const Fetched fetched = fetch("/large");
        EXPECT_EQ(fetched.error, QNetworkReply::NoError) << chunked;
        EXPECT_EQ(fetched.body.size(), 6 * 1024 * 1024 + 7) << chunked;
        EXPECT_EQ(fetched.body.count('x'), fetched.body.size()) << chunked;
    }
}

TEST_F(StandInServerTest, ADelayedReplyOutlastsAShortClientTimeout) {
    HttpResponse slow = HttpResponse::text(200, "late");
    slow.delay = std::chrono::seconds(20);
    server_->enqueue("GET", "/slow", slow);
    // A first request opens the connection, so the short timeout covers only the wait for the
    // delayed reply, not a handshake on a busy machine.
    server_->route("GET", "/quick", [](const HttpRequest&) { return HttpResponse::text(200, "quick"); });
    ASSERT_EQ(fetch("/quick").body, "quick");
    QNetworkRequest hurried = request("/slow");
    hurried.setTransferTimeout(100);
    EXPECT_EQ(fetch(hurried).error, QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(waitUntil([&] { return server_->requestCount() == 2; }));
}

TEST_F(StandInServerTest, QueuedRepliesComeFirstThenTheRoute) {
    server_->route("GET", "/flaky", [](const HttpRequest&) { return HttpResponse::text(200, "route"); });
    server_->enqueue("GET", "/flaky", HttpResponse::text(503, "first"));
    server_->enqueue("GET", "/flaky", HttpResponse::text(502, "second"));
    EXPECT_EQ(fetch("/flaky").body, "first");
    EXPECT_EQ(fetch("/flaky").body, "second");
    EXPECT_EQ(fetch("/flaky").body, "route");
}

TEST_F(StandInServerTest, KeepsConnectionsAliveAndCountsThem) {
    server_->route("GET", "/a", [](const HttpRequest& r) {
        return HttpResponse::text(200, QByteArray::number(r.connection));
    });
    EXPECT_EQ(fetch("/a").body, "1");
    EXPECT_EQ(fetch("/a").body, "1");
    server_->closeConnections();
    ASSERT_TRUE(waitUntil([&] { return fetch("/a").body == "2"; }));
    EXPECT_EQ(server_->connectionCount(), 2);
    EXPECT_GE(server_->requestCount(), 3);
}

TEST_F(StandInServerTest, RefusesMalformedRequests) {
    // Through a raw TLS socket, since a real client never sends these.
    struct Case {
        QByteArray bytes;
        QByteArray statusLine;
    };
    const Case cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"POST /x HTTP/1.1\r\nContent-Length: nine\r\n\r\n", "HTTP/1.1 400"},
        {"POST /x HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n", "HTTP/1.1 413"},
        {"GET /x HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
        {"POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "HTTP/1.1 400"},
    };
    for (const Case& c : cases) {
        QSslSocket socket;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({server_->certificate().caCertificate()});
        socket.setSslConfiguration(tls);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server_->port());
        ASSERT_TRUE(waitUntil([&] { return socket.isEncrypted(); }));
        socket.write(c.bytes);
        QByteArray received;
        waitUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        received += socket.readAll();
        EXPECT_TRUE(received.startsWith(c.statusLine))
            << c.bytes.left(40).toStdString() << " -> " << received.left(40).toStdString();
    }
}

TEST_F(StandInServerTest, ReadsChunkedRequestBodies) {
    server_->route("POST", "/chunked", [](const HttpRequest& r) { return HttpResponse::text(200, r.body); });
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({server_->certificate().caCertificate()});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("localhost"), server_->port());
    ASSERT_TRUE(waitUntil([&] { return socket.isEncrypted(); }));
    socket.write(
        "POST /chunked HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n");
    QByteArray received;
    waitUntil([&] {
        received += socket.readAll();
        return received.endsWith("hello world");
    });
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(received.endsWith("\r\n\r\nhello world"));
}

TEST_F(StandInServerTest, UpgradesWebSocketsOnTheSamePort) {
    server_->routeWebSocket(
        "/v1/echo-socket",
        {
            .admit = [](const HttpRequest& r) -> std::optional<HttpResponse> {
                if (r.query.queryItemValue("ticket") != "good") {
                    return HttpResponse::json(401, {{"error", {{"code", "unauthorized"}}}});
                }
                return std::nullopt;
            },
            .accept =
                [](QWebSocket* socket, const HttpRequest& r) {
                    const QString prefix = r.header("X-Brimvale-Environment");
                    QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                     [socket, prefix](const QString& text) {
                                         socket->sendTextMessage(prefix + ":" + text);
                                     });
                },
        });
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(server_->caFilePath()));

    QWebSocket refused;
    refused.setSslConfiguration(tls);
    bool refusedClosed = false;
    QObject::connect(&refused, &QWebSocket::disconnected, [&] { refusedClosed = true; });
    QObject::connect(&refused, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                     [&] { refusedClosed = true; });
    refused.open(QUrl(server_->origin().replace("https:", "wss:") + "/v1/echo-socket?ticket=bad"));
    ASSERT_TRUE(waitUntil([&] { return refusedClosed; }));
    EXPECT_NE(refused.state(), QAbstractSocket::ConnectedState);

    QWebSocket socket;
    socket.setSslConfiguration(tls);
    QStringList received;
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { received.append(text); });
    QNetworkRequest open(QUrl(server_->origin().replace("https:", "wss:") + "/v1/echo-socket?ticket=good"));
    open.setRawHeader("X-Brimvale-Environment", "local");
    socket.open(open);
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.sendTextMessage(QStringLiteral("ping"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first(), QStringLiteral("local:ping"));
    socket.close();

    // Plain requests still work on the same port afterwards.
    server_->route("GET", "/after", [](const HttpRequest&) { return HttpResponse::text(200, "plain"); });
    EXPECT_EQ(fetch("/after").body, "plain");
}

}  // namespace
}  // namespace brimvale::testing
