// curl import of arbitrary pasted text: it either gives a request or fails with its own errors,
// and what it gives always writes and reads back as the same request.
#include "apidebugger/engine/curl/curl_import.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "fuzz/fuzz_check.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16 * 1024) {
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const brimvale::ApiRequest request = brimvale::importCommand(text);
        const nlohmann::json written = request;
        BRIMVALE_FUZZ_CHECK(written.get<brimvale::ApiRequest>() == request);
        BRIMVALE_FUZZ_CHECK(!request.url.isEmpty());
    } catch (const brimvale::ApiCurlError&) {
    } catch (const brimvale::ApiPrepareError& error) {
        BRIMVALE_FUZZ_CHECK(error.kind() == brimvale::ApiPrepareError::Kind::unreadableFile);
    }
    return 0;
}
