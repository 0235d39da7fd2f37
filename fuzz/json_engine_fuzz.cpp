// The JSON formatter's engine on any bytes: a text either parses or gives one error inside the
// input; a parsed text, formatted, parses again to the same nodes. The first byte picks the
// indentation and minifying; the rest is the text.
#include "fuzz/fuzz_check.h"
#include "json/engine/json_document.h"
#include "json/engine/json_formatter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 256 * 1024) {
        return 0;
    }
    using namespace brimvale;
    JSONFormatOptions options;
    options.indent = static_cast<JSONIndentStyle>(data[0] % 3);
    options.minify = (data[0] & 4) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto result = JSONDocument::parse(text);
    if (const auto* error = std::get_if<JSONParseError>(&result)) {
        BRIMVALE_FUZZ_CHECK(error->byteOffset >= 0 && error->byteLength >= 0);
        BRIMVALE_FUZZ_CHECK(static_cast<std::size_t>(error->byteOffset + error->byteLength) <= text.size());
        BRIMVALE_FUZZ_CHECK(error->line >= 1 && error->column >= 1);
        return 0;
    }
    const auto& document = std::get<JSONDocument>(result);
    BRIMVALE_FUZZ_CHECK(document.size() > 0 && document.node(0).end == document.size());
    std::vector<JSONSyntaxToken> tokens;
    const std::string printed = JSONFormatter::formatUtf8(document, options, 0, true, &tokens);
    const auto again = JSONDocument::parse(printed);
    BRIMVALE_FUZZ_CHECK(std::holds_alternative<JSONDocument>(again));
    BRIMVALE_FUZZ_CHECK(std::get<JSONDocument>(again) == document);
    // Sorting changes the order, never what is there.
    options.sortKeys = true;
    const auto sorted = JSONDocument::parse(JSONFormatter::formatUtf8(document, options, 0, false, nullptr));
    BRIMVALE_FUZZ_CHECK(std::holds_alternative<JSONDocument>(sorted));
    BRIMVALE_FUZZ_CHECK(std::get<JSONDocument>(sorted).size() == document.size());
    return 0;
}
