// The tasks service's replies to a pull, a push and an import: each either decodes or fails with
// a JsonError, and every record a reply carries writes out and reads back as the same record, so
// what the store keeps of a reply is what the service sent.
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "fuzz/fuzz_check.h"
#include "tasks/store/tasks_operation.h"
#include "tasks/store/tasks_record.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void checkRecord(const brimvale::TasksRecord& record) {
    const nlohmann::json written = record;
    BRIMVALE_FUZZ_CHECK(brimvale::json::read<brimvale::TasksRecord>(written, "") == record);
    BRIMVALE_FUZZ_CHECK(record.key().startsWith(record.kind + u'/'));
    (void)record.displayName();
}

template <typename Reply>
std::optional<Reply> decoded(const nlohmann::json& value) {
    try {
        return brimvale::json::read<Reply>(value, "");
    } catch (const brimvale::json::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json value;
    try {
        value = brimvale::json::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    if (const auto pull = decoded<brimvale::TasksPullReply>(value)) {
        for (const auto& record : pull->changes) {
            checkRecord(record);
        }
    }
    if (const auto push = decoded<brimvale::TasksPushReply>(value)) {
        for (const auto& result : push->results) {
            for (const auto* record : {result.change ? &*result.change : nullptr,
                                       result.current ? &*result.current : nullptr}) {
                if (record != nullptr) {
                    checkRecord(*record);
                }
            }
            if (result.effects) {
                for (const auto& record : *result.effects) {
                    checkRecord(record);
                }
            }
        }
    }
    if (const auto imported = decoded<brimvale::TasksImportReply>(value)) {
        for (const auto& record : imported->changes) {
            checkRecord(record);
        }
    }
    return 0;
}
