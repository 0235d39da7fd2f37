#pragma once

#include "files/shared_folders.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace brimvale {

// A folder the user added for file transfer. This system has no sandbox to ask for access, so
// holding a folder means remembering which folder it was: its path, and the device and inode it
// had when it was added, so that a folder replaced behind our back (or a link put in its place)
// is noticed instead of written into. Immutable; shared by the folder list and the registry.
class LocalFolderAccess {
public:
    // Throws TolmError "Choose a folder, not a file or link." for anything but a readable folder.
    static std::shared_ptr<const LocalFolderAccess> open(const QString& path);

    const QString& path() const { return path_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    // Still the same folder as when it was added.
    bool isSameFolder() const;

private:
    LocalFolderAccess(QString path, dev_t device, ino_t inode)
        : path_(std::move(path)), device_(device), inode_(inode) {}

    QString path_;
    dev_t device_;
    ino_t inode_;
};

// Runs work inside a user-added folder. The desktop needs no coordination with other programs,
// so the real coordinator only checks the folder is still the one added; the fake lets tests
// refuse, as another system's coordinator can.
class FolderCoordinator {
public:
    virtual ~FolderCoordinator() = default;
    // Runs `body` with the folder's path and returns true, or returns false without running it.
    virtual bool read(const LocalFolderAccess& folder, const std::function<void(const QString&)>& body) = 0;
    virtual bool write(const LocalFolderAccess& folder, const std::function<void(const QString&)>& body) = 0;

    static std::shared_ptr<FolderCoordinator> standard();
};

// One user-added folder, offered as an extra root under its alias. A folder kept from an earlier
// run that is no longer the one added has no access and says why in `error`.
struct LocalFileFolder {
    QString alias;
    std::shared_ptr<const LocalFolderAccess> access;
    QString originalPath;  // where it was when added, for display
    std::optional<QString> error;
};

// The shared roots together with the user-added folders; every incoming step reaches the file
// system through it. Shared by the file window and both sessions; safe to use from any thread.
class FileReceivingFolders {
public:
    explicit FileReceivingFolders(
        SharedRoots base, std::shared_ptr<FolderCoordinator> coordinator = FolderCoordinator::standard());

    // The base roots with every user-added folder under its alias; a base name wins.
    SharedRoots roots() const;
    // The shared roots alone, without the user-added folders.
    SharedRoots baseRoots() const;
    // Where the base roots come from when they can change while the program runs (the desktop's
    // standard folders, which the user may create later): refreshBase() asks it again.
    void setBaseSource(std::function<SharedRoots()> source);
    void refreshBase();
    // Keeps folders whose alias is a valid, non-hidden name that no base root uses and that have
    // an access; a later folder replaces an earlier one of the same alias.
    void setFolders(const std::vector<LocalFileFolder>& folders);

    // Runs one step of an incoming transfer with the roots it must use; `path` is the step's
    // destination folder. Inside a user-added folder the step runs under a coordinated write,
    // whose refusal is TolmError "Could not write to the folder. Check its access in Files.".
    template <typename T>
    T withReceivingAccess(const std::optional<QString>& path,
                          const std::function<T(const SharedRoots&)>& body) const {
        std::optional<T> result;
        runReceiving(path, [&](const SharedRoots& roots) { result = body(roots); });
        return std::move(*result);
    }
    void withReceivingAccess(const std::optional<QString>& path,
                             const std::function<void(const SharedRoots&)>& body) const {
        runReceiving(path, body);
    }

    std::vector<RemoteFileEntry> listFolder(const QString& path) const;

    // Local items ready to send, and what gives back whatever the preparation left behind.
    struct PreparedUpload {
        QStringList paths;
        std::function<void()> cleanup;
    };
    // Selected names in one shared folder (root names when `basePath` is empty), resolved for
    // sending. Items of a user-added folder are first copied into a private staging folder
    // ("Brimvale-upload-<uuid>" in the temporary folder), which `cleanup` removes. 1 to 100 names,
    // else TolmError "Select between 1 and 100 items to send.".
    PreparedUpload prepareUpload(const QStringList& names, const QString& basePath) const;
    // Copies local items into a shared folder under free names ("a (1).txt"), through a private
    // staging copy ("Brimvale-import-<uuid>") that is removed afterwards. Items placed before a
    // failure stay placed.
    void importItems(const QStringList& sources, const QString& destinationPath) const;

    // One staged copy of an item and everything below it, within the limits of one sent item.
    struct StagingCount {
        std::int64_t items = 0;
        std::int64_t bytes = 0;
    };
    static void stageCopy(const QString& source, const QString& destination, StagingCount& count, int depth);

private:
    void runReceiving(const std::optional<QString>& path,
                      const std::function<void(const SharedRoots&)>& body) const;
    std::map<QString, std::shared_ptr<const LocalFolderAccess>> folders() const;

    std::function<SharedRoots()> baseSource_;  // guarded by lock_, as base_
    SharedRoots base_;
    std::shared_ptr<FolderCoordinator> coordinator_;
    mutable std::mutex lock_;
    std::map<QString, std::shared_ptr<const LocalFolderAccess>> folders_;
};

}  // namespace brimvale
