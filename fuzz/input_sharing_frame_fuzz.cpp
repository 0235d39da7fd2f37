#include "fuzz/fuzz_check.h"
#include "platform/crypto/crypto_error.h"
#include "sharing/input/protocol/input_sharing_cipher.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A stream of 56-byte frames from a peer, opened in order with fixed keys. A frame opens only if
// it is exactly what the sender seals next for the message inside it, so wrong keys, altered,
// truncated, replayed and skipped frames never yield a message; a refused frame leaves the
// counter where it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray toReceiver(32, '\x11');
    const QByteArray toController(32, '\x22');
    brimvale::InputSharingCipher receiver(toController, toReceiver);
    brimvale::InputSharingCipher sender(toReceiver, toController);
    const QByteArray stream(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (qsizetype offset = 0; offset < stream.size(); offset += brimvale::InputSharingCipher::kFrameSize) {
        const QByteArray frame = stream.mid(offset, brimvale::InputSharingCipher::kFrameSize);
        const std::uint64_t before = receiver.received();
        try {
            const auto message = receiver.open(frame);
            BRIMVALE_FUZZ_CHECK(receiver.received() == before + 1);
            BRIMVALE_FUZZ_CHECK(sender.seal(message) == frame);
        } catch (const brimvale::CryptoError&) {
            BRIMVALE_FUZZ_CHECK(receiver.received() == before);
            return 0;  // the connection closes at the first refused frame
        }
    }
    return 0;
}
