#include "core/json.h"
#include "core/json_error.h"
#include "files/file_names.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/file_wire.h"
#include "link/wire/tolm_error.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A file-transfer payload from a peer, of either protocol generation, either decodes or fails with
// a JsonError; a decoded one re-encodes to the same value. Its names and paths then go through the
// rules a session applies first: they answer or refuse with a TolmError, nothing else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::FileWire wire;
    try {
        wire = brimvale::json::parse(payload).get<brimvale::FileWire>();
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    const nlohmann::json encoded = wire;
    BRIMVALE_FUZZ_CHECK(encoded.get<brimvale::FileWire>() == wire);
    for (const auto* text : {&wire.path, &wire.destination, &wire.name}) {
        if (*text) {
            (void)brimvale::isValidRelativePath(**text, false);
            (void)brimvale::isValidRelativePath(**text, true);
        }
    }
    if (wire.name) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                const QString candidate = brimvale::collisionName(*wire.name, attempt, attempt == 2, 240);
                BRIMVALE_FUZZ_CHECK(brimvale::isValidFileName(candidate, true));
            } catch (const brimvale::TolmError&) {
            }
        }
    }
    return 0;
}
