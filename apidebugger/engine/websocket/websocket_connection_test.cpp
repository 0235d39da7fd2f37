/*
 * Drives one ApiWebSocketConnection against live servers and judges it by its log, its state and
 * the bytes the server got. One fixture talks to the shared test servers, the other to a
 * ScriptedWebSocketServer whose lambda turns the handshake key into raw reply bytes, so that
 * broken frames and answers can be staged. A test starts a connect, waits until an entry or state
 * shows up, then asserts, because results arrive after connectTo returns. The log outlives a
 * reconnect, so a test that connects twice has to tell new entries from old ones.
 */
#include "apidebugger/engine/websocket/websocket_connection.h"

#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/engine/testing/scripted_websocket_server.h"
#include "apidebugger/engine/websocket/websocket_handshake.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::ScriptedWebSocketServer;
using testing::waitUntil;
using Kind = ApiWebSocketConnection::Event::Kind;

// Each test gets a fresh fixture and so starts with an empty log and a disconnected connection.
class ApiWebSocketConnectionTest : public ::testing::Test {
protected:
    // Leaving `subprotocols` out asks for none, and negotiatedProtocol() is then expected to stay
    // nullopt even once connected.
    ApiPreparedRequest prepare(const QString& path, const QString& subprotocols = {}) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
        request.url = QStringLiteral("ws://127.0.0.1:%1%2").arg(servers_.port("websocket")).arg(path);
        request.webSocket.subprotocols = subprotocols;
        return makeURLRequest(request, {}, "B");
    }

    // The newest entry, once one satisfies `test`.
    const ApiWebSocketConnection::Entry* waitForEntry(
        const std::function<bool(const ApiWebSocketConnection::Entry&)>& test) {
        // Points into the connection's own vector, so it holds only until the log next changes.
        // Tests read what they need from it before they send or disconnect again.
        const ApiWebSocketConnection::Entry* found = nullptr;
        waitUntil([&] {
            // The scan starts at the oldest entry, so the result is the earliest match in the log,
            // and one left by a former connect counts too. After a reconnect the predicate must be
            // narrow enough to rule those out.
            for (const auto& entry : connection_.entries()) {
                if (test(entry)) {
                    found = &entry;
                    return true;
                }
            }
            return false;
        });
        // Still null when the wait ended without a match, which is why callers assert on the
        // pointer before using it.
        return found;
    }

    // Messages carry no event, so the optional is tested before its kind is read.
    static bool isEvent(const ApiWebSocketConnection::Entry& entry, Kind kind) {
        return entry.event && entry.event->kind == kind;
    }

    // Declared before the connection so that it is destroyed after it: the socket goes away while
    // its server still exists.
    testing::ApiTestServers servers_;
    ApiWebSocketConnection connection_;
};

TEST_F(ApiWebSocketConnectionTest, TalksWithSubprotocolTextBinaryPingAndAServerClose) {
    // Sent while disconnected, this must be dropped without a trace. Had it been logged, the first
    // entry below would be a message and not the connecting event.
    connection_.send(ApiWebSocketMessage{false, "too early", {}});
    connection_.connectTo(prepare("/echo", "chat"), false);
    // The state changes inside connectTo itself, before any network traffic. The reconnect test
    // relies on this when it waits for the state alone.
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::connecting);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    EXPECT_EQ(connection_.entries().front().event->kind, Kind::connecting) << "nothing is logged before";
    EXPECT_EQ(connection_.negotiatedProtocol(), "chat");
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::connected);

    connection_.send(webSocketMessage("hi", ApiMessageFormat::text));
    ASSERT_TRUE(waitForEntry([](const auto& e) { return e.direction == ApiWebSocketConnection::Direction::received; }));
    // 10000 bytes do not fit the 7-bit length of a frame (125 at most), so this message and its
    // echo use the 16-bit length form.
    const QByteArray blob(10000, '\x07');
    connection_.send(ApiWebSocketMessage{true, {}, blob});
    // The echo of "hi" is already in the log as received, so only the binary flag singles out this
    // answer.
    const auto* binary = waitForEntry([](const auto& e) {
        return e.direction == ApiWebSocketConnection::Direction::received && e.isBinary;
    });
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->bytes, 10000);
    // The log keeps the true size in `bytes` but dumps only the first 512 bytes, the value of
    // kLoggedBinaryBytes.
    EXPECT_EQ(binary->text, hexDump(blob, 512));

    // The server answers this word with a message of 2000000 bytes, past the 65535 a 16-bit length
    // can hold and past the limit for logged text. The entry is cut to 1048576 characters while
    // `bytes` still tells the full size.
    connection_.send(webSocketMessage("big", ApiMessageFormat::text));
    const auto* big = waitForEntry([](const auto& e) { return e.bytes == 2000000; });
    ASSERT_TRUE(big);
    EXPECT_EQ(big->text.size(), ApiWebSocketConnection::kMaxLoggedTextBytes);

    connection_.ping();
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::pong); }));

    // Makes the server close with 4001, a code from the range left to applications (4000 to 4999),
    // so it must reach the log unchanged.
    connection_.send(webSocketMessage("close-me", ApiMessageFormat::text));
    const auto* closed = waitForEntry([](const auto& e) { return isEvent(e, Kind::closed); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->event->code, 4001);
    EXPECT_EQ(closed->event->reason, "bye");
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);
    // Taken after the close was logged, so that one extra entry from the call below would show.
    const auto count = connection_.entries().size();
    connection_.disconnectSocket(true);
    EXPECT_EQ(connection_.entries().size(), count) << "disconnecting when disconnected logs nothing";
}

TEST_F(ApiWebSocketConnectionTest, ARefusedHandshakeFailsWithItsStatus) {
    connection_.connectTo(prepare("/forbidden"), false);
    const auto* failed = waitForEntry([](const auto& e) { return isEvent(e, Kind::failed); });
    ASSERT_TRUE(failed);
    // Only the start is compared, as more text follows the status.
    EXPECT_TRUE(failed->event->text.startsWith("HTTP 403")) << failed->event->text.toStdString();
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);
}

// A redirect answering the handshake is followed, as the HTTP executor follows one: on to the
// address it names, logged on the way, without the credentials once it leaves the first origin.
TEST_F(ApiWebSocketConnectionTest, AHandshakeRedirectIsFollowedToTheAddressItNames) {
    connection_.connectTo(prepare("/moved"), false);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    const QString target = QStringLiteral("ws://127.0.0.1:%1/echo").arg(servers_.port("websocket"));
    // The first attempt logs a connecting event too, with code 0. A code other than 0 marks the
    // one a redirect led to.
    const auto* hop =
        waitForEntry([](const auto& e) { return isEvent(e, Kind::connecting) && e.event->code != 0; });
    ASSERT_TRUE(hop);
    EXPECT_EQ(hop->event->code, 302);
    EXPECT_EQ(hop->event->text, target);
    connection_.send(webSocketMessage("after the hop", ApiMessageFormat::text));
    ASSERT_TRUE(waitForEntry([](const auto& e) {
        return e.direction == ApiWebSocketConnection::Direction::received && e.text == "after the hop";
    }));

    // Not followed when the request says so: the redirect is the answer.
    connection_.connectTo(prepare("/moved"), false, {}, false);
    // The earlier hop also carries 302, but in a connecting event, so asking for a failed one
    // finds the answer to this second connect.
    const auto* moved = waitForEntry([](const auto& e) { return isEvent(e, Kind::failed) && e.event->text.contains("302"); });
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->event->text.startsWith("HTTP 302 \u00b7 ")) << moved->event->text.toStdString();
}

TEST_F(ApiWebSocketConnectionTest, AnUntrustedCertificateIsRefusedUnlessInsecureTLSIsAllowed) {
    // Built by hand because prepare() always makes a ws address on the plain server's port.
    ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
    request.url = QStringLiteral("wss://127.0.0.1:%1/echo").arg(servers_.port("websocket_untrusted"));
    connection_.connectTo(makeURLRequest(request, {}, "B"), false);
    const auto* failed = waitForEntry([](const auto& e) { return isEvent(e, Kind::failed); });
    ASSERT_TRUE(failed);
    // The wording of a TLS failure is not ours, so the test asks only that there is some.
    EXPECT_FALSE(failed->event->text.isEmpty());
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);

    // The same object connects again after a failure; nothing has to be reset in between.
    connection_.connectTo(makeURLRequest(request, {}, "B"), true);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    connection_.send(webSocketMessage("over tls", ApiMessageFormat::text));
    ASSERT_TRUE(waitForEntry([](const auto& e) {
        return e.direction == ApiWebSocketConnection::Direction::received && e.text == "over tls";
    }));
}

TEST_F(ApiWebSocketConnectionTest, ReconnectingClosesTheOldSocketSilentlyAndTheLogStaysBounded) {
    connection_.connectTo(prepare("/echo"), false);
    ASSERT_TRUE(waitForEntry([](const auto& e) { return isEvent(e, Kind::connected); }));
    EXPECT_EQ(connection_.negotiatedProtocol(), std::nullopt);
    connection_.connectTo(prepare("/echo", "superchat"), false);
    // Waits for the state and not for a connected entry, since the first connect left one that
    // would match at once.
    waitUntil([&] { return connection_.state() == ApiWebSocketConnection::State::connected; });
    int disconnectedEvents = 0;
    for (const auto& entry : connection_.entries()) {
        // Counts both ways an ending could be logged: the replaced socket must leave neither a
        // disconnected nor a closed event.
        disconnectedEvents += isEvent(entry, Kind::disconnected) || isEvent(entry, Kind::closed) ? 1 : 0;
    }
    EXPECT_EQ(disconnectedEvents, 0);
    EXPECT_EQ(connection_.negotiatedProtocol(), "superchat");

    // Each message is logged once when sent and once when echoed, so 600 of them make 1200
    // entries, more than the 1000 the log holds.
    for (int i = 0; i < 600; ++i) {
        connection_.send(webSocketMessage(QString::number(i), ApiMessageFormat::text));
    }
    // The sent "599" has the same text as its echo, so the direction decides that the last answer
    // is in.
    ASSERT_TRUE(waitUntil([&] { return connection_.entries().back().text == "599" &&
                                       connection_.entries().back().direction ==
                                           ApiWebSocketConnection::Direction::received; }));
    EXPECT_EQ(connection_.entries().size(), std::size_t(ApiWebSocketConnection::kMaxLogEntries));
    connection_.disconnectSocket(true);
    // Checked without a wait: the event is logged before disconnectSocket returns, and a full log
    // still takes it as its newest entry.
    EXPECT_TRUE(isEvent(connection_.entries().back(), Kind::disconnected));
}

class ApiWebSocketHostileServerTest : public ::testing::Test {
protected:
    // Connects to a server answering the handshake and then sending `frames`; returns the event
    // that ended the connection.
    std::optional<ApiWebSocketConnection::Event> run(ScriptedWebSocketServer& server, double timeout = 5) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
        request.url = server.url();
        request.options.timeout = timeout;
        // Entries before this index belong to earlier runs on the same connection, and their
        // failures must not be taken for this one's. The index stays right only while the log is
        // below its limit, as dropping old entries would shift it.
        const std::size_t before = connection_.entries().size();
        connection_.connectTo(makeURLRequest(request, {}, "B"), false);
        std::optional<ApiWebSocketConnection::Event> ended;
        waitUntil([&] {
            for (std::size_t i = before; i < connection_.entries().size(); ++i) {
                const auto& entry = connection_.entries()[i];
                if (entry.event && (entry.event->kind == Kind::failed || entry.event->kind == Kind::closed)) {
                    // A copy, so the result stays usable after the log grows or another run
                    // starts.
                    ended = entry.event;
                    return true;
                }
            }
            return false;
        });
        return ended;
    }

    // In log order. Pings from the server do not show up here, only messages.
    QStringList receivedTexts() const {
        QStringList texts;
        for (const auto& entry : connection_.entries()) {
            if (entry.direction == ApiWebSocketConnection::Direction::received) {
                texts << entry.text;
            }
        }
        return texts;
    }

    ApiWebSocketConnection connection_;
};

TEST_F(ApiWebSocketHostileServerTest, AMaskedFrameFromTheServerFailsTheConnectionWithCode1002) {
    // In the second frame 82 is the mask bit plus length 2, and the payload is 'h' xor 01 = 69 and
    // 'i' xor 02 = 6b. The valid frame ahead of it shows that what came before the fault is still
    // delivered.
    ScriptedWebSocketServer server([](const QByteArray& key) {
        // "ok" unmasked, then "hi" masked with the key 01 02 03 04.
        return ScriptedWebSocketServer::accepted(key) + QByteArray("\x81\x02ok\x81\x82\x01\x02\x03\x04\x69\x6b", 12);
    });
    const auto ended = run(server);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, Kind::failed);
    EXPECT_EQ(ended->text, "The server sent a masked frame, which servers must not do. "
                           "The connection was closed with code 1002.");
    EXPECT_EQ(receivedTexts(), QStringList{"ok"}) << "the masked frame's text is never shown";
    EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected);
    // The close frame this side sent carries 1002 (03 ea).
    ASSERT_TRUE(waitUntil([&] { return !server.clientFrames().isEmpty(); }));
    // The server notes a frame as its first byte and its unmasked payload in hex: 88 is a final
    // close frame, and the code stands alone with no reason text.
    EXPECT_EQ(server.clientFrames(), QStringList{"88 03ea"});
}

TEST_F(ApiWebSocketHostileServerTest, FrameAndHandshakeFaultsEndTheConnectionWithTheirSentence) {
    using Script = ScriptedWebSocketServer::Script;
    // Puts the faulty bytes behind a correct handshake, so that the frame is what fails. `frames`
    // is captured by value because the script runs after this call has returned.
    const auto after = [](QByteArray frames) -> Script {
        return [frames](const QByteArray& key) { return ScriptedWebSocketServer::accepted(key) + frames; };
    };
    // c1 is a final text frame (81) with one reserved bit (40) added. In c3 28 the second byte
    // cannot continue the first. The large message announces 01000001 hex, 16777217 bytes, one
    // over the limit, and sends no payload, so the header alone must be refused. 03ee is 1006,
    // which may be reported locally but not sent. Handshake faults list no client frames, as no
    // WebSocket is open yet to carry a close.
    const struct {
        const char* name;
        Script script;
        QString text;
        QStringList clientFrames;
    } cases[] = {
        {"reserved bit", after("\xc1\x02hi"),
         "The server sent a frame with reserved bits set. The connection was closed with code 1002.", {"88 03ea"}},
        {"text not UTF-8", after("\x81\x02\xc3\x28"),
         "The server sent a text message that is not valid UTF-8. The connection was closed with code 1007.",
         {"88 03ef"}},
        {"message over 16 MiB", after(QByteArray("\x82\x7f\x00\x00\x00\x00\x01\x00\x00\x01", 10)),
         "The server sent a message larger than 16 MB. The connection was closed with code 1009.", {"88 03f1"}},
        {"close code 1006 on the wire", after(QByteArray("\x88\x02\x03\xee", 4)),
         "The server closed with a code that may not be sent. The connection was closed with code 1002.",
         {"88 03ea"}},
        {"wrong accept",
         [](const QByteArray&) -> QByteArray {
             // A well-formed 101 answer whose accept value is fixed, while the right one has to be
             // computed from the key of this very handshake.
             return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
         },
         "The server's handshake does not answer the key that was sent.", {}},
        {"not HTTP", [](const QByteArray&) -> QByteArray { return "SSH-2.0-OpenSSH_9.2\r\n\r\n"; },
         "The server's answer is not HTTP.", {}},
        {"extension not offered",
         [](const QByteArray& key) {
             QByteArray head = ScriptedWebSocketServer::accepted(key);
             // The head ends in an empty line, so inserting before its last two bytes adds one
             // more header and leaves the end of the head in place.
             return head.insert(head.size() - 2, "Sec-WebSocket-Extensions: permessage-deflate\r\n");
         },
         "The server turned on an extension that was not offered.", {}},
        {"401 with no reason phrase",
         [](const QByteArray&) -> QByteArray { return "HTTP/1.1 401\r\nContent-Length: 0\r\n\r\n"; },
         "HTTP 401 \u00b7 Unauthorized", {}},
    };
    for (const auto& c : cases) {
        ScriptedWebSocketServer server(c.script);
        const auto ended = run(server);
        ASSERT_TRUE(ended) << c.name;
        EXPECT_EQ(ended->kind, Kind::failed) << c.name;
        // The 401 case sends no reason phrase, so "Unauthorized" has to be supplied on this side.
        EXPECT_EQ(ended->text, c.text) << c.name;
        if (!c.clientFrames.isEmpty()) {
            // The failure is logged before the close frame reaches the server, hence a second
            // wait. Comparing the whole list also proves that nothing else was sent.
            EXPECT_TRUE(waitUntil([&] { return server.clientFrames() == c.clientFrames; }))
                << c.name << ": " << server.clientFrames().join(" | ").toStdString();
        }
        EXPECT_EQ(connection_.state(), ApiWebSocketConnection::State::disconnected) << c.name;
    }
}

TEST_F(ApiWebSocketHostileServerTest, RedirectsKeepCredentialsOnTheirOriginAndEndWhereTheRulesSay) {
    ScriptedWebSocketServer landing(
        [](const QByteArray& key) { return ScriptedWebSocketServer::accepted(key); });
    const QString away = landing.url(QStringLiteral("/away"));
    // The first hop stays on its origin, the second leaves it for the landing server.
    ScriptedWebSocketServer moving([away](const QByteArray&, const QByteArray& head) -> QByteArray {
        if (head.startsWith("GET /start ")) {
            return "HTTP/1.1 307 Temporary Redirect\r\nLocation: /next?x=1\r\nContent-Length: 0\r\n\r\n";
        }
        // Names the landing server with http instead of ws, so the hop works only if http is taken
        // to stand for ws.
        return "HTTP/1.1 301 Moved Permanently\r\nLocation: " + away.toUtf8().replace("ws:", "http:") +
               "\r\nContent-Length: 0\r\n\r\n";
    });
    // Filled in directly, without makeURLRequest, so that the headers are exactly those listed
    // here.
    ApiPreparedRequest request;
    request.url = moving.url(QStringLiteral("/start"));
    request.timeout = 5;
    request.headers = {{"Authorization", "Bearer t"},
                       {"X-Pass", "p"},
                       {"Accept", "text/plain"},
                       {"Sec-WebSocket-Protocol", "chat"}};
    // Given in lower case while the header is X-Pass, so names must match whatever their case.
    // Authorization is not listed and has to be held back as a sensitive header.
    connection_.connectTo(request, false, {QStringLiteral("x-pass")});
    ASSERT_TRUE(waitUntil([&] { return !landing.heads().isEmpty(); }));
    // Two handshakes reached the first server, /start and /next, so the relative Location was
    // resolved against the address that sent it.
    ASSERT_EQ(moving.heads().size(), 2);
    EXPECT_TRUE(moving.heads()[1].startsWith("GET /next?x=1 HTTP/1.1\r\n"));
    for (const QByteArray& kept : {QByteArray("Authorization: Bearer t"), QByteArray("X-Pass: p")}) {
        EXPECT_TRUE(moving.heads()[1].contains(kept)) << "same origin keeps " << kept.constData();
        EXPECT_FALSE(landing.heads()[0].contains(kept)) << "another origin drops " << kept.constData();
    }
    EXPECT_TRUE(landing.heads()[0].startsWith("GET /away HTTP/1.1\r\n"));
    EXPECT_TRUE(landing.heads()[0].contains("Accept: text/plain"));
    EXPECT_TRUE(landing.heads()[0].contains("Sec-WebSocket-Protocol: chat"));

    // Where a redirect cannot lead: an address of another kind, and a loop past 16 hops.
    ScriptedWebSocketServer elsewhere([](const QByteArray&) -> QByteArray {
        return "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/file\r\nContent-Length: 0\r\n\r\n";
    });
    const auto refused = run(elsewhere);
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        refused->text,
        "The server redirected the handshake to ftp://127.0.0.1/file, which is not a WebSocket address.");
    ScriptedWebSocketServer loop([](const QByteArray&) -> QByteArray {
        return "HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n";
    });
    const auto looped = run(loop);
    ASSERT_TRUE(looped);
    EXPECT_EQ(looped->text, "The server redirected the handshake too many times.");
    // The first handshake plus 16 hops make 17 requests; the redirect in the 17th answer is the
    // one that fails.
    EXPECT_EQ(loop.heads().size(), ApiWebSocketConnection::kMaxRedirects + 1);
}

TEST_F(ApiWebSocketHostileServerTest, AServerThatNeverAnswersTheHandshakeTimesOut) {
    // An empty answer leaves the handshake waiting, so only the request's own timeout can end it.
    ScriptedWebSocketServer server([](const QByteArray&) { return QByteArray(); });
    const auto ended = run(server, 0.5);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, Kind::failed);
    EXPECT_EQ(ended->text, "The request timed out.");
}

TEST_F(ApiWebSocketHostileServerTest, AServersCloseIsLoggedAndAnsweredWithItsCode) {
    ScriptedWebSocketServer server([](const QByteArray& key) {
        // Length 5 is two bytes of code (0fa1 is 4001) and three of reason. The literal is split
        // because 'b' is a hex digit and would be read as part of \xa1.
        return ScriptedWebSocketServer::accepted(key) + QByteArray("\x88\x05\x0f\xa1" "bye", 7);
    });
    const auto ended = run(server);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, Kind::closed);
    EXPECT_EQ(ended->code, 4001);
    EXPECT_EQ(ended->reason, "bye");
    // The answer repeats the code but not the reason.
    EXPECT_TRUE(waitUntil([&] { return server.clientFrames() == QStringList{"88 0fa1"}; }))
        << server.clientFrames().join(" | ").toStdString();
}

TEST_F(ApiWebSocketHostileServerTest, AServerPingIsAnsweredAndAnEndWithoutCloseFails) {
    ScriptedWebSocketServer server([](const QByteArray& key) {
        return ScriptedWebSocketServer::accepted(key) + QByteArray("\x89\x03" "abc\x01\x02" "he\x80\x03" "llo", 15);
    });
    // Does not go through run(), which waits for an end: here the connection has to stay open for
    // more traffic.
    connection_.connectTo(makeURLRequest([&] {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
        request.url = server.url();
        return request;
    }(), {}, "B"), false);
    // The text comes in two frames, "he" without the final bit and "llo" as its continuation, and
    // is logged as one message.
    ASSERT_TRUE(waitUntil([&] { return receivedTexts() == QStringList{"hello"}; }));
    // 8a is a pong, and 616263 is the "abc" of the ping sent back.
    ASSERT_TRUE(waitUntil([&] { return server.clientFrames() == QStringList{"8a 616263"}; }))
        << server.clientFrames().join(" | ").toStdString();

    connection_.send(webSocketMessage("hey", ApiMessageFormat::text));
    ASSERT_TRUE(waitUntil([&] { return server.clientFrames().size() == 2; }));
    EXPECT_EQ(server.clientFrames().back(), "81 686579");
    // Drops the connection with no close frame first, which counts as a failure and not as a
    // close.
    server.closeClient();
    const auto* failed = &connection_.entries().back();
    ASSERT_TRUE(waitUntil([&] {
        // Fetched anew on every try, since a new entry may move the vector's storage and is the
        // one to look at.
        failed = &connection_.entries().back();
        return failed->event && failed->event->kind == Kind::failed;
    }));
    EXPECT_EQ(failed->event->text, "The server closed the connection without a close frame.");
}

}  // namespace
}  // namespace brimvale
