#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/clipboard_wire.h"
#include "link/wire/tolm_error.h"
#include "sharing/clipboard/clipboard_assembly.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// A peer's clipboard messages, one JSON object per line, fed in order to one transfer assembly:
// each either decodes or fails with a JsonError; the assembly takes each or refuses it with a
// TolmError, and whatever text it returns is exactly the bytes it announced.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::ClipboardAssembly assembly;
    auto now = brimvale::ClipboardAssembly::Clock::time_point{} + std::chrono::hours(1);
    for (const QByteArray& line : input.split('\n')) {
        brimvale::ClipboardWire wire;
        try {
            wire = brimvale::json::parse(line).get<brimvale::ClipboardWire>();
        } catch (const brimvale::json::JsonError&) {
            continue;
        }
        const brimvale::ClipboardAssembly before = assembly;
        try {
            if (const auto text = assembly.accept(wire, now)) {
                BRIMVALE_FUZZ_CHECK(text->toUtf8().size() == before.size);
            }
        } catch (const brimvale::TolmError&) {
            // A refusal either empties the transfer or leaves it exactly as it was.
            const bool emptied = !assembly.id && assembly.bytes.isEmpty();
            const bool untouched = assembly.id == before.id && assembly.bytes == before.bytes;
            BRIMVALE_FUZZ_CHECK(emptied || untouched);
        }
        now += std::chrono::seconds(1);
    }
    return 0;
}
