#include "apidebugger/engine/websocket/websocket_connection.h"

#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Kind = ApiWebSocketConnection::Event::Kind;

class ApiWebSocketConnectionTest : public ::testing::Test {
protected:
    ApiPreparedRequest prepare(const QString& path, const QString& subprotocols = {}) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
        request.url = QStringLiteral("ws://127.0.0.1:%1%2").arg(servers_.port("websocket")).arg(path);
        request.webSocket.subprotocols = subprotocols;
        return makeURLRequest(request, {}, "B");
    }

    // The newest entry, once one satisfies `test`.
    const ApiWebSocketConnection::Entry* waitForEntry(
        const std::function<bool(const ApiWebSocketConnection::Entry&)>& test) {
        const ApiWebSocketConnection::Entry* found = nullptr;
        waitUntil([&] {
            for (const auto& entry : connection_.entries()) {
                if (test(entry)) {
                    found = &entry;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    static bool isEvent(const ApiWebSocketConnection::Entry& entry, Kind kind) {
        return entry.event && entry.event->kind == kind;
    }

    testing::ApiTestServers servers_;
    ApiWebSocketConnection connection_;
};

TEST_F(ApiWebSocketConnectionTest, TalksWithSubprotocolTextBinaryPingAndAServerClose) {
    connection_.send(ApiWebSocketMessage{false, "too early", {}});
    connection_.connectTo(prepare("/echo", "chat"), false);
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::connecting);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    EXPECT_EQ(connection_.entries().front().event->kind, Kind::connecting) << "nothing is logged before";
    EXPECT_EQ(connection_.negotiatedProtocol(), "chat");
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::connected);

    connection_.send(webSocketMessage("hi", ApiMessageFormat::text));
    ASSERT_TRUE(waitForEntry([](const auto& e) { return e.direction == ApiWebSocketConnection::Direction::received; }));
    const QByteArray blob(10000, '\x07');
    connection_.send(ApiWebSocketMessage{true, {}, blob});
    const auto* binary = waitForEntry([](const auto& e) {
        return e.direction == ApiWebSocketConnection::Direction::received && e.isBinary;
    });
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->bytes, 10000);
    EXPECT_EQ(binary->text, hexDump(blob, 512));

    connection_.send(webSocketMessage("big", ApiMessageFormat::text));
    const auto* big = waitForEntry([](const auto& e) { return e.bytes == 2000000; });
    ASSERT_TRUE(big);
    EXPECT_EQ(big->text.size(), ApiWebSocketConnection::kMaxLoggedTextBytes);

    connection_.ping();
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::pong); }));

    connection_.send(webSocketMessage("close-me", ApiMessageFormat::text));
    const auto* closed = waitForEntry([](const auto& e) { return isEvent(e, Kind::closed); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->event->code, 4001);
    EXPECT_EQ(closed->event->reason, "bye");
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);
    const auto count = connection_.entries().size();
    connection_.disconnectSocket(true);
    EXPECT_EQ(connection_.entries().size(), count) << "disconnecting when disconnected logs nothing";
}

TEST_F(ApiWebSocketConnectionTest, ARefusedHandshakeFailsWithItsStatus) {
    connection_.connectTo(prepare("/forbidden"), false);
    const auto* failed = waitForEntry([](const auto& e) { return isEvent(e, Kind::failed); });
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->event->text.startsWith("HTTP 403")) << failed->event->text.toStdString();
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);

    // QtWebSockets follows no handshake redirect: the 302 ends the attempt with its status.
    connection_.connectTo(prepare("/moved"), false);
    const auto* moved = waitForEntry([](const auto& e) { return isEvent(e, Kind::failed) && e.event->text.contains("302"); });
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->event->text.startsWith("HTTP 302 \u00b7 ")) << moved->event->text.toStdString();
}

TEST_F(ApiWebSocketConnectionTest, ReconnectingClosesTheOldSocketSilentlyAndTheLogStaysBounded) {
    connection_.connectTo(prepare("/echo"), false);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    EXPECT_EQ(connection_.negotiatedProtocol(), std::nullopt);
    connection_.connectTo(prepare("/echo", "superchat"), false);
    waitUntil([&] { return connection_.state() == ApiWebSocketConnection::State::connected; });
    int disconnectedEvents = 0;
    for (const auto& entry : connection_.entries()) {
        disconnectedEvents += isEvent(entry, Kind::disconnected) || isEvent(entry, Kind::closed) ? 1 : 0;
    }
    EXPECT_EQ(disconnectedEvents, 0);
    EXPECT_EQ(connection_.negotiatedProtocol(), "superchat");

    for (int i = 0; i < 600; ++i) {
        connection_.send(webSocketMessage(QString::number(i), ApiMessageFormat::text));
    }
    ASSERT_TRUE(waitUntil([&] { return connection_.entries().back().text == "599" &&
                                       connection_.entries().back().direction ==
                                           ApiWebSocketConnection::Direction::received; }));
    EXPECT_EQ(connection_.entries().size(), std::size_t(ApiWebSocketConnection::kMaxLogEntries));
    connection_.disconnectSocket(true);
    EXPECT_TRUE(isEvent(connection_.entries().back(), Kind::disconnected));
}

}  // namespace
}  // namespace brimvale
