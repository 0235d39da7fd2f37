#include "core/json_error.h"
#include "files/file_batch_journal.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/tolm_error.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// A transfer journal found on disk (a peer chose most of what is in it) either decodes or fails
// with a JsonError; a decoded one re-encodes to the same value, and its check passes or refuses
// with a TolmError, nothing else. A journal that passes names only paths below its root.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    brimvale::FileBatchJournal journal;
    try {
        journal = brimvale::decodeJournal(text);
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(brimvale::decodeJournal(brimvale::encodeJournal(journal)) == journal);
    try {
        brimvale::validateJournal(journal);
    } catch (const brimvale::TolmError&) {
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(journal.total >= 0);
    for (const auto& [name, record] : journal.records) {
        BRIMVALE_FUZZ_CHECK(record.size >= 0);
        BRIMVALE_FUZZ_CHECK(name == journal.root || name.startsWith(journal.root + QLatin1Char('/')));
        BRIMVALE_FUZZ_CHECK(!name.split(QLatin1Char('/')).contains(QStringLiteral("..")));
    }
    (void)brimvale::completedBytes(journal);
    return 0;
}
