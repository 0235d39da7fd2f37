#pragma once

#include "apidebugger/engine/websocket/websocket_frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// Reads the frames a WebSocket server sends to a client, checking what the protocol asks of a
// server: no mask, no reserved bit (no extension is ever negotiated), known opcodes, whole and
// small control frames, continuations only inside a fragmented message, UTF-8 text and close
// reasons, valid close codes, and messages no larger than the limit. The first fault or close
// frame ends the reading; bytes after it are never looked at. A frame's length is checked from
// its header, so an oversized message is refused before its payload arrives.
class WebSocketFrameReader {
public:
    enum class Fault {
        maskedFrame,
        reservedBits,
        unknownOpcode,
        fragmentedControl,
        oversizedControl,
        unexpectedContinuation,
        interruptedMessage,
        badLength,
        messageTooBig,
        invalidText,
        badClosePayload,
        invalidCloseCode,
        invalidCloseReason,
    };

    struct Item {
        enum class Kind { text, binary, ping, pong, close, fault };
        Kind kind = Kind::fault;
        QByteArray payload;             // binary, ping, pong: the payload; text: its UTF-8 bytes
        QString text;                   // text: the message
        int closeCode = 0;              // close: the server's code (1005 when it sent none); fault: ours
        std::optional<QString> reason;  // close: the reason, none when empty
        std::optional<Fault> fault;     // fault
    };

    explicit WebSocketFrameReader(qint64 maxMessageBytes);

    // Takes the next bytes of the stream and returns an item for every frame they complete.
    std::vector<Item> feed(QByteArrayView bytes);

    // A close frame or a fault was read: the stream says nothing more.
    bool ended() const { return ended_; }

    // The close code this side answers a fault with.
    static int closeCodeFor(Fault fault);

private:
    // One frame from the front of the buffer, when it is there whole; sets `done` when not.
    std::optional<Item> readFrame(bool& done);
    Item faultItem(Fault fault);
    std::optional<Item> finishMessage();
    Item closeItem(QByteArrayView payload);

    qint64 maxMessageBytes_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    std::optional<websocket_frame::Opcode> messageOpcode_;  // the fragmented message being read
    QByteArray message_;
    bool ended_ = false;
};

}  // namespace brimvale
