/*
 * Drives the handshake as pure byte work: a request is built from a URL, headers and a key, and
 * canned server heads are fed to read(), so no socket or server is involved. One fixed key serves
 * all the tests, which makes the expected accept value a constant.
 */
#include "apidebugger/engine/websocket/websocket_handshake.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Outcome = WebSocketHandshake::Outcome;

// This is already the base64 text, not the raw 16 bytes: it appears unchanged in the
// Sec-WebSocket-Key line, and acceptFor() hashes it in this form.
const QByteArray kKey = "dGhlIHNhbXBsZSBub25jZQ==";

TEST(WebSocketHandshake, AnswersTheKeyAsTheProtocolsOwnExampleDoes) {
    EXPECT_EQ(WebSocketHandshake::acceptFor(kKey), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketHandshake, WritesTheUpgradeWithTheRequestsHeadersButNotOverTheHandshakesOwn) {
    // The last two headers must vanish from the request. The lower-case "upgrade" shows that names
    // are compared without regard to case, and the extensions header is dropped because none may
    // be offered. The escaped %20 must survive as it is.
    const WebSocketHandshake handshake(QUrl("ws://[::1]:8080/chat/room?a=b%20c"),
                                       {{"Sec-WebSocket-Protocol", "chat, superchat"},
                                        {"X-Trace", "7"},
                                        {"upgrade", "h2c"},
                                        {"Sec-WebSocket-Extensions", "permessage-deflate"}},
                                       kKey);
    EXPECT_EQ(handshake.request(),
              "GET /chat/room?a=b%20c HTTP/1.1\r\nHost: [::1]:8080\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
              "Sec-WebSocket-Protocol: chat, superchat\r\nX-Trace: 7\r\n\r\n");
    EXPECT_EQ(handshake.offeredProtocols(), QStringList({"chat", "superchat"}));
    // 443 is the default port of wss, so Host leaves it out, while 8080 above stays. An empty path
    // becomes "/".
    EXPECT_TRUE(WebSocketHandshake(QUrl("wss://example.test:443"), {}, kKey)
                    .request()
                    .startsWith("GET / HTTP/1.1\r\nHost: example.test\r\n"));
}

TEST(WebSocketHandshake, ChecksTheServersAnswer) {
    const WebSocketHandshake handshake(QUrl("ws://127.0.0.1/"), {{"Sec-WebSocket-Protocol", "chat"}}, kKey);
    // Stops before the blank line that ends a head, so a case can append further headers and then
    // "\r\n". The mixed-case WebSocket and the two-item Connection list are accepted too.
    const QByteArray good = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
                            "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
    const struct {
        const char* name;
        QByteArray received;
        Outcome outcome;
    } cases[] = {
        {"accepted", good + "\r\n", Outcome::accepted},
        {"accepted with bare line feeds", QByteArray(good).replace("\r\n", "\n") + "\n", Outcome::accepted},
        {"not ended", good, Outcome::incomplete},
        {"refused", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", Outcome::refused},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", Outcome::notHTTP},
        {"status not a number", "HTTP/1.1 abc Switching\r\n\r\n", Outcome::notHTTP},
        {"endless head", "HTTP/1.1 101 OK\r\nX: " + QByteArray(70000, 'a'), Outcome::headTooLarge},
        {"no Upgrade", "HTTP/1.1 101 OK\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         Outcome::notUpgraded},
        {"Upgrade to another protocol",
         "HTTP/1.1 101 OK\r\nUpgrade: h2c\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         Outcome::notUpgraded},
        {"no Connection", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         Outcome::notUpgraded},
        {"wrong accept", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: abc=\r\n\r\n",
         Outcome::badAccept},
        {"no accept", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", Outcome::badAccept},
        {"two accepts", good + "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n", Outcome::badAccept},
        {"subprotocol not offered", good + "Sec-WebSocket-Protocol: superchat\r\n\r\n", Outcome::unofferedProtocol},
        {"two subprotocols", good + "Sec-WebSocket-Protocol: chat, chat\r\n\r\n", Outcome::unofferedProtocol},
        {"extension", good + "Sec-WebSocket-Extensions: permessage-deflate\r\n\r\n", Outcome::unofferedExtension},
    };
    // The case name is printed on failure, as the outcome alone would not tell which row broke.
    for (const auto& c : cases) {
        EXPECT_EQ(handshake.read(c.received).outcome, c.outcome) << c.name;
    }

    const auto refused = handshake.read("HTTP/1.1 403 Forbidden\r\n\r\n");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.reason, "Forbidden");
    const auto chosen = handshake.read(good + "Sec-WebSocket-Protocol: chat\r\n\r\n\x81\x02hi");
    EXPECT_EQ(chosen.outcome, Outcome::accepted);
    EXPECT_EQ(chosen.protocol, "chat");
    // 32 is the 28 characters of "Sec-WebSocket-Protocol: chat", its line end (2) and the blank
    // line (2). The four bytes after that are a text frame holding "hi".
    EXPECT_EQ(chosen.headBytes, good.size() + 32) << "the frames after the head are not part of it";
}

}  // namespace
}  // namespace brimvale
