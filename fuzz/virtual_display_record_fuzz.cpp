// The record of what the host's virtual displays changed on the X server, as the next start reads
// it from the data folder: any bytes either are refused with a JsonError or read as a record that
// is written and read back unchanged, with its sizes positive and given in pairs.
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "media/virtual_display_record.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    brimvale::VirtualDisplayRecord record;
    try {
        record = brimvale::VirtualDisplayRecord::decoded(bytes);
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(record.rootBefore.has_value() == record.rootGrownTo.has_value());
    if (record.rootBefore) {
        BRIMVALE_FUZZ_CHECK(!record.rootBefore->isEmpty() && !record.rootGrownTo->isEmpty());
    }
    const brimvale::VirtualDisplayRecord again = brimvale::VirtualDisplayRecord::decoded(record.encoded());
    BRIMVALE_FUZZ_CHECK(again.display == record.display && again.lit == record.lit &&
                        again.primaryBefore == record.primaryBefore &&
                        again.primarySetTo == record.primarySetTo && again.rootBefore == record.rootBefore &&
                        again.rootGrownTo == record.rootGrownTo);
    return 0;
}
