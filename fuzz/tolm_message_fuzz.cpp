#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/tolm_message.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A control payload from a peer either decodes or fails with a JsonError, never anything else;
// a decoded message re-encodes, and the re-encoded text decodes to the same message and encodes
// to the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::TolmMessage message;
    try {
        message = brimvale::TolmMessage::decoded(payload);
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    const QByteArray encoded = message.encoded();
    const brimvale::TolmMessage again = brimvale::TolmMessage::decoded(encoded);
    BRIMVALE_FUZZ_CHECK(again == message);
    BRIMVALE_FUZZ_CHECK(again.encoded() == encoded);
    return 0;
}
