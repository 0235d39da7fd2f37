#pragma once

#include "foundation/localization/localized_text.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

struct TerminalHistoryEntry {
    QString command;
    std::int64_t count = 1;
    QDateTime lastUsed;
    bool operator==(const TerminalHistoryEntry&) const = default;
};

// Each distinct command once, newest first, at most 2000 of them when new ones arrive.
struct TerminalHistoryList {
    static constexpr std::size_t kLimit = 2000;
    static constexpr qsizetype kLongestCommand = 0x4000;

    // What one insertion changed, so that it can be undone.
    struct Recording {
        QString command;
        std::optional<TerminalHistoryEntry> previous;
        std::optional<TerminalHistoryEntry> dropped;
        QDateTime date;
    };

    std::vector<TerminalHistoryEntry> entries;
    bool operator==(const TerminalHistoryList&) const = default;

    // Nothing for a line that starts with white space, is blank, or is longer than 16 KiB.
    static std::optional<QString> normalizeCommand(const QString& line);
    std::optional<Recording> insertCommand(const QString& line, const QDateTime& date);
    void revertRecording(const Recording& recording);
    void removeCommand(const QString& command);
};

// The account's command history: fed by the shell's reports, saved half a second after the last
// change to its file ("Terminal/History/<key>.json", 0600 in a 0700 folder), never written over
// a file it could not read. Main thread.
class TerminalCommandHistoryStore : public QObject {
    Q_OBJECT

public:
    explicit TerminalCommandHistoryStore(QObject* parent = nullptr);
    ~TerminalCommandHistoryStore() override;

    const TerminalHistoryList& list() const { return list_; }
    bool isRecording() const { return recording_; }
    // In the app language of the moment it is read.
    std::optional<QString> storageError() const {
        return storageError_ ? std::optional(storageError_->text()) : std::nullopt;
    }
    bool hasPendingSave() const { return saveTimer_.isActive(); }

    void useStorage(const std::optional<QString>& path);
    std::optional<TerminalHistoryList::Recording> record(const QString& line);
    void undo(const TerminalHistoryList::Recording& recording);
    void scheduleSave();
    // The panel's changes; each schedules a save.
    void setRecording(bool recording);
    void removeCommand(const QString& command);
    void clear();
    void cancelPendingSave() { saveTimer_.stop(); }
    // True once the list is on disk, or there is nothing this store may write. A failed write
    // keeps the list in memory, written again every few seconds and at the quit.
    bool save();
    void flushPendingSave();

    static QByteArray encode(bool recording, const TerminalHistoryList& list);
    // Throws json::JsonError.
    static std::pair<bool, TerminalHistoryList> decode(const QByteArray& bytes);

Q_SIGNALS:
    void listChanged();
    void storageErrorChanged();

private:
    void setStorageError(const std::optional<LocalizedText>& error);

    TerminalHistoryList list_;
    bool recording_ = true;
    std::optional<LocalizedText> storageError_;
    std::optional<QString> path_;
    bool readable_ = true;
    bool writeFailed_ = false;
    QTimer saveTimer_;
};

}  // namespace brimvale
