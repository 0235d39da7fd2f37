#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/shared_note_wire.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A peer's shared-text payload either decodes or fails with a JsonError; a decoded one re-encodes
// to the same value and the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::SharedNoteWire wire;
    try {
        wire = brimvale::json::parse(payload).get<brimvale::SharedNoteWire>();
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    const nlohmann::ordered_json encoded = wire;
    const QByteArray bytes = brimvale::json::dump(encoded);
    const brimvale::SharedNoteWire again = brimvale::json::parse(bytes).get<brimvale::SharedNoteWire>();
    BRIMVALE_FUZZ_CHECK(again == wire);
    const nlohmann::ordered_json reencoded = again;
    BRIMVALE_FUZZ_CHECK(brimvale::json::dump(reencoded) == bytes);
    return 0;
}
