#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {

class BeneathRoot;

// What the receiving side of a resumable batch keeps on disk, beside the batch's partial files:
// the batch's shape as the sender declared it, where its root was placed and which entries are
// complete. The part files' lengths, not the journal, say how far a file got.
struct FileBatchRecord {
    std::int64_t size = 0;
    QString hash;  // empty for a folder
    bool directory = false;
    bool complete = false;

    friend bool operator==(const FileBatchRecord&, const FileBatchRecord&) = default;
};

struct FileBatchJournal {
    QString root;
    QString output;  // the root's placed name: the root itself or a numbered variant
    bool directory = false;
    std::int64_t total = 0;
    std::optional<bool> finished;
    std::optional<QString> destination;
    std::map<QString, FileBatchRecord> records;  // by entry path, the root's own path included

    friend bool operator==(const FileBatchJournal&, const FileBatchJournal&) = default;
};

inline constexpr std::int64_t kMaxJournalBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxJournalRecords = 10'000;
inline const QString kBatchStagingFolderName = QStringLiteral(".incoming-v2");
inline const QString kJournalFileName = QStringLiteral("journal.json");

// Compact JSON; optional keys are left out, never written as null.
QByteArray encodeJournal(const FileBatchJournal& journal);
// Types only: a missing required key or a wrong type throws json::JsonError.
FileBatchJournal decodeJournal(const QByteArray& json);
// Names, counts and sizes within bounds, else TolmError "The saved transfer record is damaged.".
// Hashes and the agreement of the flags are not looked at.
void validateJournal(const FileBatchJournal& journal);

// Reads and checks one journal file: TolmError "Links and special files are not supported.",
// "The saved transfer record is too large." (over 8 MiB), "The saved transfer record is
// damaged." (names, counts and sizes out of bounds), json::JsonError, or FileError.
FileBatchJournal readJournal(const QString& path);
// The same for the file `name` of a folder held open; none when there is no such file. A link
// on the way there is "The receiving path is not a safe folder.".
std::optional<FileBatchJournal> readJournalIn(const BeneathRoot& folder, const QString& name);

// Bytes of the complete entries.
std::int64_t completedBytes(const FileBatchJournal& journal);

// The journals of one default receiving folder and one peer scope: <destination>/.incoming-v2/
// <scope>/<batch id>/journal.json. Everything below the destination is reached through the
// destination's descriptor, level by level (BeneathRoot): a level that is a link or not a folder
// is refused with "The receiving path is not a safe folder.", never followed, and what was looked
// at is what is used.
class FileBatchJournalStore {
public:
    FileBatchJournalStore(QString destination, QString scope)
        : destination_(std::move(destination)), scope_(std::move(scope)) {}

    // Where the batch's staging folder is, for messages and for tests.
    QString stagingFolder(const QString& batchID) const;
    // The batch's staging folder held open, made with its parents when `create`; null when it is
    // not there and not to be made.
    std::shared_ptr<const BeneathRoot> staging(const QString& batchID, bool create) const;
    // None when there is no journal file; failures as readJournal.
    std::optional<FileBatchJournal> load(const QString& batchID) const;
    // Creates the staging folders as needed (each checked to be a real folder) and replaces the
    // journal atomically.
    void save(const FileBatchJournal& journal, const QString& batchID) const;
    // Removes the batch's staging folder with its partial files; failures are ignored unless
    // `strict`, which throws the first.
    void remove(const QString& batchID, bool strict = false) const;

private:
    QString stagingBelow(const QString& batchID) const;

    QString destination_;
    QString scope_;
};

}  // namespace brimvale
