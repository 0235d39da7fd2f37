/*
 * Keeps a list of distinct commands, the latest at the front, and mirrors it to a JSON file.
 * insertCommand adds an entry or moves it to the front and returns a Recording, with which
 * revertRecording takes that one insertion back. The store wraps the list: useStorage selects and
 * loads a file, edits restart a single-shot timer, and save writes the file when it fires. A file
 * that could not be read blocks writing until another path is chosen, while a failed write
 * registers a callback with UnwrittenStores that calls save again.
 */
#include "terminal/workspace/terminal_command_history_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/error.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "foundation/localization/file_error_sentence.h"
#include "foundation/stores/unwritten_stores.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

constexpr int kSaveDelayMs = 500;
constexpr qint64 kLargestHistoryFile = 64 * 1024 * 1024;

QString isoDate(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QDateTime readIsoDate(const QString& text) {
    // Qt::ISODate accepts more forms than isoDate writes, so the pattern narrows the input to that
    // one, as in 2024-01-01T00:00:00Z. isValid then rejects a date of the right shape that cannot
    // exist, such as one in month 13.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$)"));
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!form.match(text).hasMatch() || !date.isValid()) {
        throw json::JsonError("lastUsed", QStringLiteral("is not a date."));
    }
    return date.toUTC();
}

}  // namespace

std::optional<QString> TerminalHistoryList::normalizeCommand(const QString& line) {
    // A leading blank has to be looked for before trimming, which would remove it.
    if (line.isEmpty() || line.front().isSpace()) {
        return std::nullopt;
    }
    const QString trimmed = line.trimmed();
    // The limit counts UTF-8 bytes, not the UTF-16 units of QString: 8192 times é makes 16384
    // bytes and passes, one more letter does not.
    if (trimmed.isEmpty() || trimmed.toUtf8().size() > kLongestCommand) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<TerminalHistoryList::Recording> TerminalHistoryList::insertCommand(const QString& line,
                                                                                  const QDateTime& date) {
    const auto command = normalizeCommand(line);
    if (!command) {
        return std::nullopt;
    }
    // Compared in normalization form C, so é as one code point and e with a combining accent find
    // the same entry.
    const QString key = command->normalized(QString::NormalizationForm_C);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const TerminalHistoryEntry& e) {
        return e.command.normalized(QString::NormalizationForm_C) == key;
    });
    Recording recording{*command, std::nullopt, std::nullopt, date};
    if (found != entries.end()) {
        TerminalHistoryEntry entry = *found;
        // The stored spelling can differ from the typed one in its normalization. revertRecording
        // compares commands exactly, so the recording has to carry the stored spelling.
        recording.command = entry.command;
        recording.previous = entry;
        entries.erase(found);
        ++entry.count;
        entry.lastUsed = date;
        entries.insert(entries.begin(), entry);
        return recording;
    }
    entries.insert(entries.begin(), TerminalHistoryEntry{*command, 1, date});
    // An insertion adds one entry, so dropping one keeps a list that was within the limit there. A
    // repeated command returned above, as moving it leaves the size alone.
    if (entries.size() > kLimit) {
        recording.dropped = entries.back();
        entries.pop_back();
    }
    return recording;
}

// Takes back one use instead of restoring the old list, so later recordings survive. A count of 2
// that was recorded to 3 and used again to 4 goes to 3 and keeps the later date; undone at once,
// it goes from 3 to 2 and gets its old date back.
void TerminalHistoryList::revertRecording(const Recording& recording) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const TerminalHistoryEntry& e) { return e.command == recording.command; });
    if (found != entries.end()) {
        TerminalHistoryEntry entry = *found;
        entries.erase(found);
        --entry.count;
        if (entry.count > 0) {
            if (entry.lastUsed == recording.date && recording.previous) {
                entry.lastUsed = recording.previous->lastUsed;
            }
            // Goes before the first older entry, and so behind entries of the same date. That
            // finds the right place as long as the list is ordered newest first.
            const auto place = std::find_if(entries.begin(), entries.end(),
                                            [&](const TerminalHistoryEntry& e) { return e.lastUsed < entry.lastUsed; });
            entries.insert(place, entry);
        }
    }
    // The pushed-out entry returns to the end only if there is room and the command has not been
    // recorded again meanwhile, which would make it appear twice.
    if (recording.dropped && entries.size() < kLimit &&
        std::none_of(entries.begin(), entries.end(),
                     [&](const TerminalHistoryEntry& e) { return e.command == recording.dropped->command; })) {
        entries.push_back(*recording.dropped);
    }
}

void TerminalHistoryList::removeCommand(const QString& command) {
    std::erase_if(entries, [&](const TerminalHistoryEntry& e) { return e.command == command; });
}

TerminalCommandHistoryStore::TerminalCommandHistoryStore(QObject* parent) : QObject(parent) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &TerminalCommandHistoryStore::save);
}

// Nothing is written here: an owner that wants a pending change on disk calls flushPendingSave
// first.
TerminalCommandHistoryStore::~TerminalCommandHistoryStore() {
    UnwrittenStores::shared().release(this);
}

void TerminalCommandHistoryStore::setStorageError(const std::optional<LocalizedText>& error) {
    if (error != storageError_) {
        storageError_ = error;
        Q_EMIT storageErrorChanged();
    }
}

QByteArray TerminalCommandHistoryStore::encode(bool recording, const TerminalHistoryList& list) {
    nlohmann::json entries = nlohmann::json::array();
    for (const TerminalHistoryEntry& entry : list.entries) {
        entries.push_back({{"command", entry.command}, {"count", entry.count}, {"lastUsed", isoDate(entry.lastUsed)}});
    }
    const nlohmann::json root = {{"version", 1}, {"isRecording", recording}, {"history", {{"entries", entries}}}};
    QByteArray bytes = QByteArray::fromStdString(root.dump());
    // A slash in this document can only stand inside a string, where \/ means the same character
    // to a JSON parser, so replacing bytes in the finished text keeps its meaning: "cd /tmp"
    // becomes "cd \/tmp".
    bytes.replace("/", "\\/");
    return bytes;
}

std::pair<bool, TerminalHistoryList> TerminalCommandHistoryStore::decode(const QByteArray& bytes) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception&) {
        // Syntax errors become JsonError too, so callers meet one type for broken JSON and for
        // wrong members.
        throw json::JsonError(QStringLiteral("The data couldn't be read because it isn't in the correct format."));
    }
    json::requireObject(root, "");
    (void)json::required<std::int64_t>(root, "version");
    const bool recording = json::required<bool>(root, "isRecording");
    const nlohmann::json& history = json::requireObject(json::requiredMember(root, "history"), "history");
    TerminalHistoryList list;
    for (const nlohmann::json& e : json::requireArray(json::requiredMember(history, "entries"), "entries")) {
        json::requireObject(e, "entries");
        list.entries.push_back({json::required<QString>(e, "command"), json::required<std::int64_t>(e, "count"),
                                readIsoDate(json::required<QString>(e, "lastUsed"))});
    }
    return {recording, std::move(list)};
}

void TerminalCommandHistoryStore::useStorage(const std::optional<QString>& path) {
    if (path == path_) {
        return;
    }
    // Has to run while path_ and list_ still belong to the old file; later, the old history would
    // go to the new path or be lost.
    flushPendingSave();
    // What the previous file could not take is left with it.
    UnwrittenStores::shared().release(this);
    writeFailed_ = false;
    path_ = path;
    readable_ = true;
    setStorageError(std::nullopt);
    list_ = {};
    recording_ = true;
    if (path_) {
        try {
            // No bytes is not an error: the store then starts with an empty list and may write.
            if (const auto bytes = readFile(*path_, kLargestHistoryFile)) {
                std::tie(recording_, list_) = decode(*bytes);
            }
        } catch (const Error& error) {
            // Stops save for this path, which leaves the unreadable file as it is. Commands can
            // still be recorded, in memory only.
            readable_ = false;
            setStorageError(fileErrorText(error));
            list_ = {};
            recording_ = true;
        }
    }
    Q_EMIT listChanged();
}

std::optional<TerminalHistoryList::Recording> TerminalCommandHistoryStore::record(const QString& line) {
    if (!recording_ || !path_) {
        return std::nullopt;
    }
    auto recording = list_.insertCommand(line, QDateTime::currentDateTimeUtc());
    if (recording) {
        scheduleSave();
        Q_EMIT listChanged();
    }
    return recording;
}

void TerminalCommandHistoryStore::undo(const TerminalHistoryList::Recording& recording) {
    if (!path_) {
        return;
    }
    // revertRecording does not report whether it did anything, so the lists are compared; an undo
    // without effect neither saves nor signals.
    const TerminalHistoryList before = list_;
    list_.revertRecording(recording);
    if (!(list_ == before)) {
        scheduleSave();
        Q_EMIT listChanged();
    }
}

void TerminalCommandHistoryStore::scheduleSave() {
    // start() on a running timer begins the interval anew, so a burst of changes ends in one
    // write.
    saveTimer_.start();
}

void TerminalCommandHistoryStore::setRecording(bool recording) {
    if (recording != recording_) {
        recording_ = recording;
        scheduleSave();
        Q_EMIT listChanged();
    }
}

// Matches the exact spelling, without the normalization that insertCommand applies, so callers
// pass the command as the list holds it.
void TerminalCommandHistoryStore::removeCommand(const QString& command) {
    list_.removeCommand(command);
    scheduleSave();
    Q_EMIT listChanged();
}

void TerminalCommandHistoryStore::clear() {
    list_.entries.clear();
    scheduleSave();
    Q_EMIT listChanged();
}

void TerminalCommandHistoryStore::flushPendingSave() {
    if (saveTimer_.isActive()) {
        saveTimer_.stop();
        save();
    }
}

bool TerminalCommandHistoryStore::save() {
    saveTimer_.stop();
    if (!readable_ || !path_) {
        return true;
    }
    try {
        ensureFolder(QFileInfo(*path_).absolutePath(), 0700);
        AtomicFile::write(*path_, encode(recording_, list_), AtomicFile::kOwnerOnly);
    } catch (const Error& error) {
        writeFailed_ = true;
        setStorageError(fileErrorText(error));
        // Should the callback outlive the store, the QPointer is null and it answers true without
        // touching the object.
        const QPointer<TerminalCommandHistoryStore> self(this);
        UnwrittenStores::shared().hold(this, LocalizedText::tr("Command History"),
                                       [self] { return self.isNull() || self->save(); });
        return false;
    }
    UnwrittenStores::shared().release(this);
    // exchange tests and clears the flag in one step, so the error is withdrawn only after a write
    // that had failed before.
    if (std::exchange(writeFailed_, false)) {
        setStorageError(std::nullopt);  // written after all
    }
    return true;
}

}  // namespace brimvale
