// Whatever comes back from the aria2 daemon's port: it reads as a result or fails with
// Aria2Error, and a status decodes with defaults, never with anything else.
#include "core/json.h"
#include "downloads/aria2/aria2_rpc_client.h"
#include "downloads/aria2/aria2_status.h"
#include "downloads/errors/aria2_error.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const nlohmann::json result = brimvale::Aria2RPCClient::resultFromAnswer(body);
        try {
            const brimvale::Aria2Status status = brimvale::Aria2Status::decode(result);
            const brimvale::Aria2Phase phase = status.phase();
            BRIMVALE_FUZZ_CHECK(phase.kind != brimvale::Aria2Phase::Kind::followedBy || !phase.text.isNull());
        } catch (const brimvale::Aria2Error&) {
            BRIMVALE_FUZZ_CHECK(!result.is_object());
        }
    } catch (const brimvale::Aria2Error&) {
    }
    return 0;
}
