/*
 * Turns a byte stream cut at arbitrary points into messages, control frames and a last close or
 * fault. feed buffers the bytes and calls readFrame until a frame is incomplete or the reading has
 * ended; readFrame checks the header, then hands the payload to closeItem, to the message being
 * gathered, or straight to an item. Fragments collect in message_ while messageOpcode_ is set, so
 * a ping between them disturbs nothing. Once ended_ is set, feed returns nothing more.
 */
#include "apidebugger/engine/websocket/websocket_frame_reader.h"

#include "core/text_measures.h"

namespace brimvale {

using websocket_frame::Opcode;

WebSocketFrameReader::WebSocketFrameReader(qint64 maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

int WebSocketFrameReader::closeCodeFor(Fault fault) {
    switch (fault) {
    case Fault::messageTooBig:
        return websocket_frame::kMessageTooBig;
    case Fault::invalidText:
    case Fault::invalidCloseReason:
        return websocket_frame::kInvalidPayload;
    // A fault without a case of its own is answered as a protocol error, and so would be one added
    // to the enum later.
    default:
        return websocket_frame::kProtocolError;
    }
}

std::vector<WebSocketFrameReader::Item> WebSocketFrameReader::feed(QByteArrayView bytes) {
    std::vector<Item> items;
    if (ended_) {
        return items;
    }
    buffer_.append(bytes.data(), bytes.size());
    bool done = false;
    while (!ended_ && !done) {
        // No item has two meanings: with done set, more bytes are needed; with done unset, a
        // fragment was stored and the next frame can be tried.
        if (std::optional<Item> item = readFrame(done)) {
            items.push_back(std::move(*item));
        }
    }
    // Read bytes are dropped once per call, not after each frame, which saves shifting the buffer
    // repeatedly. position_ is an offset into buffer_, so both must change together.
    if (ended_) {
        buffer_.clear();
        position_ = 0;
    } else if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    return items;
}

// Faults are all made here, so ending the stream and choosing the close code cannot come apart.
WebSocketFrameReader::Item WebSocketFrameReader::faultItem(Fault fault) {
    ended_ = true;
    Item item;
    item.kind = Item::Kind::fault;
    item.fault = fault;
    item.closeCode = closeCodeFor(fault);
    return item;
}

std::optional<WebSocketFrameReader::Item> WebSocketFrameReader::readFrame(bool& done) {
    const qsizetype available = buffer_.size() - position_;
    const auto* at = reinterpret_cast<const std::uint8_t*>(buffer_.constData() + position_);
    if (available < 2) {
        done = true;
        return std::nullopt;
    }
    const bool fin = (at[0] & 0x80) != 0;
    const std::uint8_t opcodeBits = at[0] & 0x0F;
    // Each check is made as soon as the bytes it needs are in, so a fault is seen from the header.
    if ((at[0] & 0x70) != 0) {
        return faultItem(Fault::reservedBits);
    }
    if ((at[1] & 0x80) != 0) {
        return faultItem(Fault::maskedFrame);
    }
    // The top bit of the four-bit opcode marks control frames: 0x8, 0x9 and 0xA have it, 0x0 to
    // 0x2 do not.
    const bool control = (opcodeBits & 0x08) != 0;
    switch (opcodeBits) {
    case std::uint8_t(Opcode::continuation):
    case std::uint8_t(Opcode::text):
    case std::uint8_t(Opcode::binary):
    case std::uint8_t(Opcode::close):
    case std::uint8_t(Opcode::ping):
    case std::uint8_t(Opcode::pong):
        break;
    default:
        return faultItem(Fault::unknownOpcode);
    }
    const auto opcode = Opcode(opcodeBits);
    const std::uint8_t shortLength = at[1] & 0x7F;
    if (control && !fin) {
        return faultItem(Fault::fragmentedControl);
    }
    // The markers 126 and 127 also exceed 125, so a control frame never reaches the extended
    // length below.
    if (control && shortLength > websocket_frame::kMaxControlPayload) {
        return faultItem(Fault::oversizedControl);
    }
    if (opcode == Opcode::continuation && !messageOpcode_) {
        return faultItem(Fault::unexpectedContinuation);
    }
    if ((opcode == Opcode::text || opcode == Opcode::binary) && messageOpcode_) {
        return faultItem(Fault::interruptedMessage);
    }

    qsizetype header = 2;
    std::uint64_t length = shortLength;
    if (shortLength == 126) {
        header = 4;
    } else if (shortLength == 127) {
        header = 10;
    }
    // position_ has not moved, so the next feed parses this header again from its first byte.
    if (available < header) {
        done = true;
        return std::nullopt;
    }
    if (shortLength >= 126) {
        length = 0;
        // The length is big-endian: 0x01, 0x2C gives (1 << 8) | 0x2C = 300.
        for (qsizetype i = 2; i < header; ++i) {
            length = (length << 8) | at[i];
        }
        if (shortLength == 127 && (length >> 63) != 0) {
            return faultItem(Fault::badLength);
        }
    }
    if (!control) {
        const auto sofar = std::uint64_t(messageOpcode_ ? message_.size() : 0);
        // The first comparison keeps the sum from wrapping on a huge length. With a limit of 1000
        // and 600 bytes held, 400 more pass and 401 are refused.
        if (length > std::uint64_t(maxMessageBytes_) || sofar + length > std::uint64_t(maxMessageBytes_)) {
            return faultItem(Fault::messageTooBig);
        }
    }
    if (std::uint64_t(available - header) < length) {
        done = true;
        return std::nullopt;
    }
    // This view points into buffer_, which stays unchanged until feed trims it after the loop;
    // whatever outlives the call must be copied out.
    const QByteArrayView payload(buffer_.constData() + position_ + header, qsizetype(length));
    position_ += header + qsizetype(length);

    switch (opcode) {
    case Opcode::ping:
    case Opcode::pong: {
        Item item;
        item.kind = opcode == Opcode::ping ? Item::Kind::ping : Item::Kind::pong;
        item.payload = payload.toByteArray();
        return item;
    }
    case Opcode::close:
        return closeItem(payload);
    case Opcode::text:
    case Opcode::binary:
        // Set for unfragmented messages too, so finishMessage needs no separate path for them.
        messageOpcode_ = opcode;
        message_ = payload.toByteArray();
        break;
    case Opcode::continuation:
        message_.append(payload.data(), payload.size());
        break;
    }
    if (!fin) {
        return std::nullopt;
    }
    return finishMessage();
}

std::optional<WebSocketFrameReader::Item> WebSocketFrameReader::finishMessage() {
    Item item;
    const bool isText = messageOpcode_ == Opcode::text;
    // Both message fields are cleared before the text check, leaving none of this message behind
    // on any path.
    messageOpcode_.reset();
    item.payload = std::exchange(message_, {});
    if (!isText) {
        item.kind = Item::Kind::binary;
        return item;
    }
    // UTF-8 is checked on the joined message because a character may be split between two
    // fragments.
    if (!text::isValidUtf8(item.payload)) {
        return faultItem(Fault::invalidText);
    }
    item.kind = Item::Kind::text;
    item.text = QString::fromUtf8(item.payload);
    return item;
}

WebSocketFrameReader::Item WebSocketFrameReader::closeItem(QByteArrayView payload) {
    Item item;
    item.kind = Item::Kind::close;
    if (payload.isEmpty()) {
        ended_ = true;
        item.closeCode = websocket_frame::kNoStatusReceived;
        return item;
    }
    if (payload.size() == 1) {
        return faultItem(Fault::badClosePayload);
    }
    // The casts stop a signed char from spreading its sign bit: 0x03, 0xE8 gives 768 + 232 = 1000.
    const int code = (std::uint8_t(payload[0]) << 8) | std::uint8_t(payload[1]);
    if (!websocket_frame::isValidCloseCode(code)) {
        return faultItem(Fault::invalidCloseCode);
    }
    const QByteArrayView reason = payload.sliced(2);
    if (!text::isValidUtf8(reason)) {
        return faultItem(Fault::invalidCloseReason);
    }
    // Set only after code and reason have passed; the failing paths end the stream through
    // faultItem.
    ended_ = true;
    item.closeCode = code;
    if (!reason.isEmpty()) {
        item.reason = QString::fromUtf8(reason);
    }
    return item;
}

}  // namespace brimvale
