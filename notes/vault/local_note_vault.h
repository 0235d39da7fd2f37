#pragma once

#include "notes/vault/note_access_lease.h"
#include "notes/vault/note_directory.h"
#include "platform/files/file_status.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

class FileCoordinator;

// The disk side of one request of the note page: the notes folder (root) as it must stay for the
// whole request, its open handle and the lease the request runs under. Made by the host's disk
// work runner for one request and dropped when it ends; never stored. Every step fails with a
// NoteDiskError code or passes a PosixError through.
class LocalNoteVault {
public:
    // The examined kind of an item (never a symbolic link or a special file).
    struct ItemValues {
        FileStatus status;
        bool isDirectory() const { return status.isDirectory(); }
        bool isRegular() const { return status.isRegular(); }
    };

    // Throws "signin" when the lease already ended. A root that cannot be opened still makes a
    // vault, whose guarded steps then fail with "changedRoot".
    static LocalNoteVault make(const QString& root, std::shared_ptr<NoteAccessLease> lease,
                               const std::optional<QString>& rememberedIdentity = std::nullopt);

    QString root;
    QString rootIdentity;
    NoteDirectory::Ptr rootHandle;
    std::shared_ptr<NoteAccessLease> lease;
    // Test seams standing in for the exchange of the new content with the note file, for moving
    // the current note file aside, and a step run right before a copy is published.
    std::function<void(const QString&, const QString&)> exchange;
    std::function<void(const QString&, const QString&)> captureCurrent;
    std::function<void(const QString&)> willPublish;
    double leftoverAge = 300;
    FileCoordinator* coordinator = nullptr;

    // The lease is active and the root is the folder the vault was made for.
    void verifyAccess() const;
    // The same under the lease's lock, which the caller holds.
    void verifyRootLocked() const;
    // The handle chain from the root to a folder inside it.
    NoteDirectory::Ptr directoryHandle(const QString& folder) const;
    // A folder's item paths in the file system's order, hidden items included.
    QStringList listFolder(const QString& folder) const;
    ItemValues itemValues(const QString& path) const;
    // The folder's items equal to `name` once case and normalisation are ignored, in listing order.
    QStringList foldedMatches(const QString& name, const QString& folder) const;
    QString resolve(const QString& path, bool listOnly, bool unique) const;
    std::pair<QString, QString> splitParent(const QString& path, bool newName) const;
    QString newItemUrl(const QString& path) const;
    // A cloud placeholder ".<name>.icloud" beside where `name` would be gives "pending".
    void checkPlaceholder(const QString& name, const QString& folder) const;
    void checkFileReady(const QString& path) const;
    QString resolveExisting(const QString& path) const;
    // Runs `body` with the item's path under the file coordinator, the lease tested inside.
    // "failed" when the coordinator never ran it.
    void coordinate(const QString& path, bool writing, const std::function<void(const QString&)>& body) const;

    // The vault-relative components of a folder inside the root.
    QStringList folderComponents(const QString& directory) const;

    // Writes `content` over the note `name` in `directory` without ever losing the file's current
    // content or the new text; returns the save reply ("path", "version", "rootIdentity",
    // "fileIdentity").
    std::map<QString, QString> saveNoteFile(const QByteArray& content, const QString& directory, const QString& name,
                                            const std::optional<QString>& existing, const QString& version,
                                            const std::optional<QString>& expectedFileIdentity, bool requireUnchanged,
                                            bool samePath) const;
    // One listed file or folder of the vault.
    struct ListEntry {
        QString path;
        bool isDirectory = false;
        bool readOnly = false;
        bool pending = false;
        QString stamp;
        QString fileIdentity;
        bool incomplete = false;
    };
    struct ReadReply {
        QString text;
        QString version;
        QString fileIdentity;
        QString rootIdentity;
    };

    // The vault's answers to the page's disk commands.
    void collectEntries(const QString& folder, const QString& prefix, bool recover, std::vector<ListEntry>& entries) const;
    ReadReply readNote(const QString& path, const std::optional<QString>& expectedFileIdentity) const;
    void hydrate(const QString& path) const;
    std::map<QString, QString> saveNote(const QString& path, const QString& version, const QString& text,
                                        const std::optional<QString>& expectedFileIdentity, bool requireUnchanged) const;
    std::map<QString, QString> saveCopy(const QString& path, const QString& text) const;
    void createItem(const QString& path, const QString& kind) const;
    void renameItem(const QString& path, const QString& to, const std::optional<QString>& expectedFileIdentity) const;
    // Moves the item to the desktop's trash (never deletes it).
    void trashItem(const QString& path, const std::optional<QString>& expectedFileIdentity) const;
    // Copies an outside file into a vault folder; the new item's vault-relative path.
    QString attachFile(const QString& source, const QString& folder) const;
    QString resolveForReveal(const QString& path) const;

    // Gives a hidden leftover of an interrupted save or rename back under an ordinary name; its new
    // path, or none when it is not a recoverable leftover. Never fails.
    std::optional<QString> recoverLeftover(const QString& path) const;
};

// Standardised, with symbolic links resolved where the path exists.
QString standardizedPath(const QString& path);

}  // namespace brimvale
