#include "platform/http/http_transfer.h"

#include "core/run_sync.h"
#include "testing/support/api_test_servers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace brimvale {
namespace {

using testing::ApiTestServers;

struct Exchange {
    HttpTransferResult result;
    QByteArray body;
};

Exchange exchange(HttpClient& client, HttpTransferRequest request) {
    auto body = std::make_shared<QByteArray>();
    HttpTransferEvents events;
    events.chunk = [body](const QByteArray& chunk) {
        body->append(chunk);
        return true;
    };
    Exchange answer;
    answer.result = runSync(client.perform(std::move(request), std::move(events), {}));
    answer.body = *body;
    return answer;
}

// The client port the echo route saw: which connection carried the request.
int peerPortOf(const Exchange& answer) {
    return QJsonDocument::fromJson(answer.body).object().value("peerPort").toInt();
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    HttpTransferRequest request(const QByteArray& method, const QString& path) {
        HttpTransferRequest r;
        r.method = method;
        r.url = servers_.url("http", path);
        return r;
    }

    ApiTestServers servers_;
};

TEST_F(CurlHttpClientTest, RequestsThatMaySafelyRepeatShareAConnectionOthersGetTheirOwn) {
    const std::shared_ptr<HttpClient> client = makeHttpClient();
    const Exchange first = exchange(*client, request("GET", "/echo/one"));
    const Exchange second = exchange(*client, request("GET", "/echo/two"));
    ASSERT_EQ(first.result.head.statusCode, 200);
    ASSERT_EQ(second.result.head.statusCode, 200);
    EXPECT_FALSE(first.result.reusedConnection);
    EXPECT_TRUE(first.result.timings.connectDone.has_value());
    EXPECT_TRUE(second.result.reusedConnection);
    EXPECT_EQ(peerPortOf(first), peerPortOf(second));
    // A reused connection had no lookup, connect or handshake of its own.
    EXPECT_FALSE(second.result.timings.nameLookupDone.has_value());
    EXPECT_FALSE(second.result.timings.connectDone.has_value());
    EXPECT_FALSE(second.result.timings.tlsDone.has_value());
    EXPECT_TRUE(second.result.timings.firstResponseByte.has_value());

    // Sent at most once: never on a connection that might turn out dead and be retried.
    struct Case {
        QByteArray method;
        std::optional<QByteArray> body;
    };
    for (const Case& c : {Case{"POST", QByteArray("a=1")}, Case{"PATCH", std::nullopt}, Case{"PUT", QByteArray("x")},
                          Case{"POST", QByteArray()}}) {
        HttpTransferRequest once = request(c.method, "/echo/once");
        once.body = c.body;
        const Exchange answer = exchange(*client, once);
        EXPECT_EQ(answer.result.head.statusCode, 200) << c.method.constData();
        EXPECT_FALSE(answer.result.reusedConnection) << c.method.constData();
        EXPECT_NE(peerPortOf(answer), peerPortOf(first)) << c.method.constData();
        EXPECT_TRUE(answer.result.timings.connectDone.has_value()) << c.method.constData();
    }
    // A DELETE without a body may go again, so it takes a kept connection.
    EXPECT_TRUE(exchange(*client, request("DELETE", "/echo/gone")).result.reusedConnection);
}

TEST_F(CurlHttpClientTest, CancellingMidBodyEndsAStalledTransferAndLeavesTheClientWorking) {
    const std::shared_ptr<HttpClient> client = makeHttpClient();
    CancellationSource source;
    QObject mainThread;
    auto received = std::make_shared<qint64>(0);
    HttpTransferEvents events;
    events.chunk = [received, &mainThread, &source](const QByteArray& chunk) {
        // The first part came; the server now sends nothing more. Cancelled from the waiting
        // thread, as a user would.
        if (*received == 0) {
            QMetaObject::invokeMethod(&mainThread, [&source] { source.cancel(); }, Qt::QueuedConnection);
        }
        *received += chunk.size();
        return true;
    };
    HttpTransferRequest stalled = request("GET", "/stall");
    stalled.idleTimeout = 600;
    EXPECT_THROW(runSync(client->perform(stalled, events, source.token())), CancellationError);
    EXPECT_EQ(*received, 1024);

    const Exchange after = exchange(*client, request("GET", "/echo/after"));
    EXPECT_EQ(after.result.head.statusCode, 200);
}

TEST_F(CurlHttpClientTest, AHandlerThatStopsOrThrowsEndsTheTransferAsStoppedByCaller) {
    const std::shared_ptr<HttpClient> client = makeHttpClient();
    for (const bool throws : {false, true}) {
        HttpTransferEvents events;
        events.head = [throws](const HttpResponseHead&) -> bool {
            if (throws) {
                throw std::runtime_error("handler failed");
            }
            return false;
        };
        try {
            runSync(client->perform(request("GET", "/bytes/10000000"), events, {}));
            ADD_FAILURE() << "the transfer went on";
        } catch (const HttpTransferError& error) {
            EXPECT_EQ(error.kind(), HttpTransferError::Kind::stoppedByCaller);
        }
    }
}

// A name answered through the settings' resolve entries reaches that address; the peer check
// sees the address really connected to and, refusing, stops the request before it is sent.
TEST_F(CurlHttpClientTest, ThePeerCheckSeesTheAddressConnectedToAndCanStopTheRequest) {
    const int port = QUrl(servers_.url("http", "/")).port();
    HttpClientSettings settings;
    settings.resolve = {QStringLiteral("public.example.test:%1:127.0.0.1").arg(port)};
    const std::shared_ptr<HttpClient> client = makeHttpClient(settings);
    auto seen = std::make_shared<QStringList>();
    for (const bool allow : {true, false}) {
        HttpTransferRequest named;
        named.url = QStringLiteral("http://public.example.test:%1/echo/named").arg(port);
        named.allowPeer = [seen, allow](const QString& address) {
            seen->append(address);
            return allow;
        };
        if (allow) {
            const Exchange answer = exchange(*client, named);
            EXPECT_EQ(answer.result.head.statusCode, 200);
            EXPECT_EQ(answer.result.remoteAddress, QStringLiteral("127.0.0.1"));
            continue;
        }
        try {
            exchange(*client, named);
            ADD_FAILURE() << "the request went out";
        } catch (const HttpTransferError& error) {
            EXPECT_EQ(error.kind(), HttpTransferError::Kind::stoppedByCaller);
        }
    }
    // Asked for both, the kept connection included.
    EXPECT_EQ(*seen, (QStringList{"127.0.0.1", "127.0.0.1"}));
}

// A consumer that is full shuts the valve and opens it once it has room, from its own thread.
// While the valve is shut nothing is delivered, whatever the body's size, encoding (a small
// gzip of a large body) or protocol; nothing is lost or doubled.
TEST_F(CurlHttpClientTest, AShutValveHoldsTheBodyUntilOpenedWhateverItsEncodingOrProtocol) {
    HttpClientSettings settings;
    settings.extraCertificates = servers_.caFile();
    const std::shared_ptr<HttpClient> client = makeHttpClient(settings);
    struct Case {
        QString url;
        qint64 size;
    };
    const Case cases[] = {
        {servers_.url("http", "/bytes/8388608"), 8388608},
        {servers_.url("http", "/bytes/8388608?length=none"), 8388608},
        {servers_.url("http", "/bytes/67108864?gzip=1"), 67108864},
        {servers_.url("h2", "/big"), 8388608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        QObject consumer;
        auto valve = std::make_shared<HttpReceiveValve>();
        auto received = std::make_shared<std::atomic<qint64>>(0);
        auto whileShut = std::make_shared<std::atomic<int>>(0);
        auto holds = std::make_shared<std::atomic<int>>(0);
        auto sameBytes = std::make_shared<std::atomic<bool>>(true);
        HttpTransferEvents events;
        events.valve = valve;
        const bool patterned = c.url.endsWith("/big");
        events.chunk = [=, &consumer](const QByteArray& chunk) {
            if (valve->isShut()) {
                ++*whileShut;
            }
            for (qsizetype i = 0; i < chunk.size(); i += 4099) {
                const qint64 at = *received + i;
                const char expected = patterned ? char((at % 65536) % 251) : 'x';
                if (chunk[i] != expected) {
                    *sameBytes = false;
                }
            }
            *received += chunk.size();
            // Full after every chunk; room again once the consumer's thread comes round.
            valve->shut();
            ++*holds;
            QMetaObject::invokeMethod(
                &consumer, [valve] { valve->open(); }, Qt::QueuedConnection);
            return true;
        };
        HttpTransferRequest r;
        r.url = c.url;
        const HttpTransferResult result = runSync(client->perform(r, events, {}));
        EXPECT_EQ(result.head.statusCode, 200);
        EXPECT_EQ(received->load(), c.size);
        EXPECT_TRUE(sameBytes->load());
        EXPECT_EQ(whileShut->load(), 0);
        EXPECT_GE(holds->load(), 8);
    }
}

TEST_F(CurlHttpClientTest, AResponseHeadMustComeWithinItsTimeAndSize) {
    const std::shared_ptr<HttpClient> client = makeHttpClient();
    struct Case {
        const char* path;
        HttpTransferError::Kind kind;
        const char* sentence;
    };
    const Case cases[] = {
        {"/slowhead", HttpTransferError::Kind::headTooSlow,
         "The server took more than 1 s to send the response's headers."},
        {"/manyheaders", HttpTransferError::Kind::headTooLarge,
         "The response's headers are larger than 256 KB."},
        {"/bigheader", HttpTransferError::Kind::headTooLarge, "The response's headers are too large."},
    };
    for (const Case& c : cases) {
        HttpTransferRequest r;
        r.url = servers_.url("fault", c.path);
        r.headTimeout = 1;
        QElapsedTimer clock;
        clock.start();
        try {
            runSync(client->perform(r, {}, {}));
            ADD_FAILURE() << c.path << ": the head was taken";
        } catch (const HttpTransferError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.path;
            EXPECT_EQ(error.message(), QString::fromUtf8(c.sentence)) << c.path;
        }
        // The slow head moves all the time: only its own clock ends it, not the idle one.
        EXPECT_LT(clock.elapsed(), 10000) << c.path;
    }
}

// A kept connection stays open between requests; a program started meanwhile (by QProcess, which
// closes nothing it did not open) must not get it: it would hold the connection open after we
// drop it, and keep a dead peer's half-closed one alive for as long as the program runs.
TEST_F(CurlHttpClientTest, AKeptConnectionIsNotHandedToAProgramStartedMeanwhile) {
    const std::shared_ptr<HttpClient> client = makeHttpClient();
    ASSERT_EQ(exchange(*client, request("GET", "/echo/one")).result.head.statusCode, 200);
    ASSERT_TRUE(exchange(*client, request("GET", "/echo/two")).result.reusedConnection);
    QProcess child;
    child.start("sh", {"-c", "ls -l /proc/$$/fd"});
    ASSERT_TRUE(child.waitForFinished(10000));
    const QString listing = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_FALSE(listing.contains("socket:")) << listing.toStdString();
}

}  // namespace
}  // namespace brimvale
