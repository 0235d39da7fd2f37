// The JSON re-indenter on arbitrary text: what it accepts comes out as JSON of the same value.
#include "apidebugger/engine/http/response_presentation.h"
#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> pretty = brimvale::prettyPrintedJSON(text);
    if (!pretty) {
        return 0;
    }
    try {
        BRIMVALE_FUZZ_CHECK(brimvale::json::parse(pretty->toUtf8()) == brimvale::json::parse(text.toUtf8()));
    } catch (const brimvale::json::JsonError&) {
        BRIMVALE_FUZZ_CHECK(false);
    }
    return 0;
}
