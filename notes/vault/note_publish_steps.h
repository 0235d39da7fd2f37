#pragma once

#include "notes/vault/local_note_vault.h"
#include "notes/vault/note_file_io.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>

namespace brimvale {

using NoteSaveReply = std::map<QString, QString>;

// Holds the lease's lock for one publishing step; "signin" when the lease already ended.
class NoteLeaseLock {
public:
    explicit NoteLeaseLock(NoteAccessLease& lease);
    void release() { guard_.unlock(); }

private:
    std::unique_lock<std::mutex> guard_;
};

// The steps through which a save changes the note's folder. Each makes one small change (one or
// two exclusive renames, one exchange, one removal) between checks that the lease is active, the
// root and the folder chain are still what was opened, and each file to be moved or removed is
// still exactly the one recorded. Nothing is ever overwritten.
namespace NotePublish {

struct RecordedCopy {
    QString url;
    FileStatus status;
    NoteMetadata metadata;
};

NoteSaveReply reply(const LocalNoteVault& vault, const QStringList& components, const QString& fileName,
                    const QString& version, const QString& fileIdentity);

// Root check, chain check, the step, chain check again. The caller holds the lease's lock.
template <typename Step>
auto withVerifiedRoot(const LocalNoteVault& vault, const NoteDirectory* handle, Step&& step) {
    vault.verifyRootLocked();
    if (!handle) {
        return step();
    }
    handle->verifyChain();
    auto result = step();
    handle->verifyChain();
    return result;
}

NoteSaveReply publishNew(bool changed, const LocalNoteVault& vault, const NoteDirectory& handle, const QString& source,
                         const QString& target, const QStringList& components, const QString& version,
                         const QString& fileIdentity);
NoteSaveReply finishPublish(bool withdraw, const LocalNoteVault& vault, const QString& published,
                            const NoteDirectory& handle, const FileStatus& recorded, const QString& version,
                            const NoteMetadata& metadata, const QString& finalUrl, const QStringList& components,
                            const QString& fileIdentity);
void withdrawIfUnchanged(const QString& url, const NoteDirectory& handle, const FileStatus& recorded,
                         const QString& version, const NoteMetadata& metadata, const LocalNoteVault& vault);
void discardWhenFolderMoved(const NoteDirectory& handle, const RecordedCopy& first, const RecordedCopy& second,
                            const LocalNoteVault& vault, const QString& version) noexcept;

// The four steps below run inside withVerifiedRoot under the caller's lease lock.
std::optional<QString> exchangeIntoPlace(const NoteDirectory& handle, const QString& draft, const QString& firstCopy,
                                         QStringList& created, QString& contentLocation, const QString& replacement,
                                         const QString& secondCopy, const LocalNoteVault& vault,
                                         const QString& callbackFolder, const QString& note, const QString& noteName,
                                         const QString& location, QStringList& registered);
bool moveCurrentAside(const FileStatus& recorded, const QString& note, const LocalNoteVault& vault,
                      const QString& target, const NoteDirectory& handle, QStringList& created);
void placeAfterCapture(const FileStatus& recorded, const QString& captured, const NoteDirectory& handle,
                       const QString& content, const QString& note);
bool withdrawStaged(const FileStatus& recorded, const QString& staged, const NoteDirectory& handle,
                    const std::optional<FileStatus>& noteRecord, const QString& note,
                    const std::optional<FileStatus>& copyRecord, const QString& copy);

}  // namespace NotePublish

}  // namespace brimvale
