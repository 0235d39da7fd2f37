#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/git_wire.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A peer's "git" payload either decodes or fails with a JsonError; a decoded one re-encodes to the
// same value and the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::GitWire wire;
    try {
        wire = brimvale::json::parse(payload).get<brimvale::GitWire>();
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    const QByteArray bytes = brimvale::encodeGitWire(wire);
    const brimvale::GitWire again = brimvale::json::parse(bytes).get<brimvale::GitWire>();
    BRIMVALE_FUZZ_CHECK(again == wire);
    BRIMVALE_FUZZ_CHECK(brimvale::encodeGitWire(again) == bytes);
    return 0;
}
