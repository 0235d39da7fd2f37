#pragma once

#include "apidebugger/engine/model/api_header.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace brimvale {

// The opening handshake of a WebSocket client (HTTP/1.1 Upgrade): the request it writes and the
// check of the server's answer. Nothing here touches a socket.
class WebSocketHandshake {
public:
    // The server's head may not grow beyond this; a larger one is refused unread.
    static constexpr qsizetype kMaxResponseHead = 64 * 1024;

    enum class Outcome {
        incomplete,          // the head has not ended yet
        accepted,            // 101 with every check passed
        refused,             // another status: `status` and `reason` tell which
        notHTTP,             // the first line is no HTTP status line
        headTooLarge,        // no end of the head within kMaxResponseHead
        notUpgraded,         // 101 without "Upgrade: websocket" and "Connection: Upgrade"
        badAccept,           // Sec-WebSocket-Accept is not the one our key asks for
        unofferedProtocol,   // a subprotocol we did not offer, or more than one
        unofferedExtension,  // an extension (we offer none)
    };

    struct Answer {
        Outcome outcome = Outcome::incomplete;
        int status = 0;
        QString reason;
        std::optional<QString> protocol;  // accepted: the subprotocol the server chose
        std::optional<QString> location;  // refused: the Location header, when there is one
        qsizetype headBytes = 0;          // the head's length; what follows are frames
    };

    // `key` is the 16 random bytes the request carries in base64. `headers` are the request's
    // own (already checked to be single-line tokens); Sec-WebSocket-Protocol among them names the
    // subprotocols offered. The headers the handshake itself needs replace any of the same name.
    WebSocketHandshake(const QUrl& url, const std::vector<ApiHeader>& headers, const QByteArray& key);

    const QByteArray& request() const { return request_; }
    const QStringList& offeredProtocols() const { return offered_; }

    // Reads what the server sent so far.
    Answer read(const QByteArray& received) const;

    // base64(SHA-1(key + the protocol's GUID)).
    static QByteArray acceptFor(const QByteArray& key);

private:
    QByteArray request_;
    QByteArray accept_;
    QStringList offered_;
};

}  // namespace brimvale
