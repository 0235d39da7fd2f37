/*
 * Converts a journal to JSON and back, checks its bounds and adds up its finished bytes. Decoding
 * settles only that the keys and types are right; validateJournal() must follow before names or
 * sizes are used, as readJournalIn() does. Encoding and decoding share the key names, so a key
 * changed in one must change in the other.
 */
#include "files/file_batch_journal.h"

#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "files/file_names.h"
#include "link/wire/tolm_error.h"

namespace brimvale {
namespace {

// Both limits are inclusive: 17,179,869,184 bytes for the batch and 2,147,483,648 for one entry.
// The shift is done in 64 bits because the first would not fit an int.
constexpr std::int64_t kMaxJournalTotal = std::int64_t{16} << 30;
constexpr std::int64_t kMaxJournalFileSize = std::int64_t{1} << 31;

}  // namespace

QByteArray encodeJournal(const FileBatchJournal& journal) {
    // Starts as an object so that a journal without records is written as {} and not as null,
    // which decoding would refuse.
    nlohmann::json records = nlohmann::json::object();
    for (const auto& [path, record] : journal.records) {
        records[path.toStdString()] = {{"size", record.size},
                                       {"hash", record.hash.toStdString()},
                                       {"directory", record.directory},
                                       {"complete", record.complete}};
    }
    nlohmann::json value = {{"root", journal.root.toStdString()},
                            {"output", journal.output.toStdString()},
                            {"directory", journal.directory},
                            {"total", journal.total},
                            {"records", std::move(records)}};
    // An absent flag and a false one are different states, and leaving the key out keeps them
    // apart after a round trip.
    if (journal.finished) {
        value["finished"] = *journal.finished;
    }
    if (journal.destination) {
        value["destination"] = journal.destination->toStdString();
    }
    return json::dump(value);
}

FileBatchJournal decodeJournal(const QByteArray& text) {
    const nlohmann::json value = json::parse(text);
    json::requireObject(value, "");
    FileBatchJournal journal;
    journal.root = json::required<QString>(value, "root");
    journal.output = json::required<QString>(value, "output");
    journal.directory = json::required<bool>(value, "directory");
    journal.total = json::required<std::int64_t>(value, "total");
    journal.finished = json::optional<bool>(value, "finished");
    journal.destination = json::optional<QString>(value, "destination");
    const nlohmann::json& records = json::requireObject(json::requiredMember(value, "records"), "records");
    for (const auto& [key, member] : records.items()) {
        const std::string path = json::joinPath("records", key);
        try {
            json::requireObject(member, "");
            FileBatchRecord record;
            record.size = json::required<std::int64_t>(member, "size");
            record.hash = json::required<QString>(member, "hash");
            record.directory = json::required<bool>(member, "directory");
            record.complete = json::required<bool>(member, "complete");
            journal.records[QString::fromStdString(key)] = std::move(record);
        } catch (const json::JsonError& error) {
            throw error.within(path);
        }
    }
    return journal;
}

void validateJournal(const FileBatchJournal& journal) {
    const auto damaged = [] {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The saved transfer record is damaged.")));
    };
    if (!isValidFileName(journal.root, true) || !isValidFileName(journal.output, true)) {
        damaged();
    }
    if (journal.records.size() > kMaxJournalRecords || journal.total < 0 || journal.total > kMaxJournalTotal) {
        damaged();
    }
    for (const auto& [name, record] : journal.records) {
        // The slash matters: with root "a", the entries "a" and "a/b" belong to it, but "ab" does
        // not. No record for the root itself is demanded, and the sizes are not compared with the
        // total.
        if (record.size < 0 || record.size > kMaxJournalFileSize || !isValidRelativePath(name, true) ||
            (name != journal.root && !name.startsWith(journal.root + QLatin1Char('/')))) {
            damaged();
        }
    }
}

// Partly received entries add nothing: 100 bytes complete and 50 incomplete give 100. Within the
// validated bounds, 10,000 records of 2 GiB stay far below the 64-bit limit.
std::int64_t completedBytes(const FileBatchJournal& journal) {
    std::int64_t sum = 0;
    for (const auto& [name, record] : journal.records) {
        if (record.complete) {
            sum += record.size;
        }
    }
    return sum;
}

}  // namespace brimvale
