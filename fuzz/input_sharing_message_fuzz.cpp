#include "fuzz/fuzz_check.h"
#include "sharing/input/protocol/input_sharing_message.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// 40 bytes from a peer either decode or are refused; a decoded message re-encodes to bytes that
// decode to the same message, keep only the flag bits the wire allows, and carry an accepted type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto message = brimvale::InputSharingMessage::decode(bytes);
    if (!message) {
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(bytes.size() == brimvale::InputSharingMessage::kSize);
    BRIMVALE_FUZZ_CHECK((message->flags & ~brimvale::InputSharingMessage::kFlagMask) == 0);
    BRIMVALE_FUZZ_CHECK(message->controlType().has_value() || message->isInputEvent());
    const auto again = brimvale::InputSharingMessage::decode(message->encoded());
    BRIMVALE_FUZZ_CHECK(again.has_value() && *again == *message);
    if (message->type == brimvale::InputSharingMessage::scrollWheel) {
        const auto scroll = message->scrollEvent();
        BRIMVALE_FUZZ_CHECK(scroll.scrollPhase <= 0xFF && scroll.momentumPhase <= 0xFF);
    }
    return 0;
}
