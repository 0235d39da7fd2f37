#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// The files an office page was handed from outside its library (opened by the user, or given to
// the application by a file manager), each under a token: "sha256:" and the digest of its cleaned
// path. A draft of the edits to such a file names it by its token, so that a later start can read
// the file again and put the draft's changed parts into it; the page never names a file by its
// path, so only files the user opened can be read this way. Kept in one file (the drafts' folder's
// ".outside-files"), the newest last and at most kMaxFiles, so it stays small however many files
// are opened. A damaged record is set aside and a new one started. Main thread.
class OfficeOutsideFiles {
public:
    static constexpr int kMaxFiles = 64;
    static constexpr qint64 kMaxRecordBytes = 1048576;

    explicit OfficeOutsideFiles(QString record) : record_(std::move(record)) {}

    const QString& record() const { return record_; }
    // Remembers `path` (made newest) and returns its token. Throws FileError when the record
    // cannot be read or written; the page then keeps whole drafts of the file.
    QString remember(const QString& path);
    // The path a token was given for, or none.
    std::optional<QString> path(const QString& token);
    // Where a damaged record was set aside since this was last asked.
    std::optional<QString> takeSetAside() { return std::exchange(setAside_, std::nullopt); }

    static QString token(const QString& path);

private:
    void load();

    QString record_;
    bool loaded_ = false;
    // Token and path, oldest first.
    std::vector<std::pair<QString, QString>> files_;
    std::optional<QString> setAside_;
};

}  // namespace brimvale
