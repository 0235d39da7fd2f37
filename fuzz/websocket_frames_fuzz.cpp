// Whatever a WebSocket server sends after its handshake: the first byte slices the stream, the
// rest is the stream. The reader ends at most once (a close or a fault), reads nothing after it,
// keeps every message within its limit and hands on only UTF-8 text; the same stream read byte
// by byte gives the same items.
#include "apidebugger/engine/websocket/websocket_frame_reader.h"
#include "core/text_measures.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace {

using Item = brimvale::WebSocketFrameReader::Item;

constexpr qint64 kLimit = 4096;

std::vector<Item> readAll(QByteArrayView wire, qsizetype step) {
    brimvale::WebSocketFrameReader reader(kLimit);
    std::vector<Item> items;
    for (qsizetype at = 0; at < wire.size(); at += step) {
        const bool endedBefore = reader.ended();
        auto more = reader.feed(wire.sliced(at, std::min(step, wire.size() - at)));
        BRIMVALE_FUZZ_CHECK(!endedBefore || more.empty());
        for (Item& item : more) {
            BRIMVALE_FUZZ_CHECK(items.empty() || (items.back().kind != Item::Kind::close &&
                                                  items.back().kind != Item::Kind::fault));
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 64 * 1024) {
        return 0;
    }
    const QByteArrayView wire(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::vector<Item> sliced = readAll(wire, qsizetype(data[0]) + 1);
    for (const Item& item : sliced) {
        switch (item.kind) {
        case Item::Kind::text:
            BRIMVALE_FUZZ_CHECK(brimvale::text::isValidUtf8(item.payload));
            BRIMVALE_FUZZ_CHECK(item.payload.size() <= kLimit);
            break;
        case Item::Kind::binary:
            BRIMVALE_FUZZ_CHECK(item.payload.size() <= kLimit);
            break;
        case Item::Kind::ping:
        case Item::Kind::pong:
            BRIMVALE_FUZZ_CHECK(item.payload.size() <= 125);
            break;
        case Item::Kind::close:
            BRIMVALE_FUZZ_CHECK(item.closeCode == 1005 || brimvale::websocket_frame::isValidCloseCode(item.closeCode));
            break;
        case Item::Kind::fault:
            BRIMVALE_FUZZ_CHECK(item.fault.has_value());
            break;
        }
    }
    const std::vector<Item> bytewise = readAll(wire, 1);
    BRIMVALE_FUZZ_CHECK(bytewise.size() == sliced.size());
    for (std::size_t i = 0; i < sliced.size(); ++i) {
        BRIMVALE_FUZZ_CHECK(bytewise[i].kind == sliced[i].kind && bytewise[i].payload == sliced[i].payload &&
                            bytewise[i].closeCode == sliced[i].closeCode && bytewise[i].fault == sliced[i].fault);
    }
    return 0;
}
