#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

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

// Bytes of the complete entries.
std::int64_t completedBytes(const FileBatchJournal& journal);

// The safety checks of everything the receiving side writes; every refusal is a TolmError.
// A regular file, not a link: "Links and special files are not supported.".
void checkRegularFile(const QString& path);
// A folder, not a link: "The receiving path is not a safe folder.".
void checkSafeFolder(const QString& path);
// `path` lies strictly below `base` and every folder between them, `base` included, is a real
// folder: "The receiving path is outside the allowed folder." or "...is not a safe folder.".
void checkInsideFolder(const QString& path, const QString& base);

// The journals of one default receiving folder and one peer scope: <destination>/.incoming-v2/
// <scope>/<batch id>/journal.json.
class FileBatchJournalStore {
public:
    FileBatchJournalStore(QString destination, QString scope)
        : destination_(std::move(destination)), scope_(std::move(scope)) {}

    QString stagingFolder(const QString& batchID) const;
    // None when there is no journal file; failures as readJournal and checkInsideFolder.
    std::optional<FileBatchJournal> load(const QString& batchID) const;
    // Creates the staging folders as needed (each checked to be a real folder) and replaces the
    // journal atomically.
    void save(const FileBatchJournal& journal, const QString& batchID) const;
    // Removes the batch's staging folder with its partial files; failures are ignored.
    void remove(const QString& batchID) const;

private:
    QString destination_;
    QString scope_;
};

}  // namespace brimvale
