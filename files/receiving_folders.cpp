/*
 * Maps the first component of a shared path to a local folder, from two sets: base roots, which a
 * callback can renew, and folders the user added. Where names clash the base root wins. Work
 * inside an added folder goes through the coordinator, which runs it only while the path still
 * leads to the directory recorded when it was opened. One lock guards both sets, and it is
 * released before the callback or any folder work runs.
 */
#include "files/receiving_folders.h"

#include "files/file_names.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace brimvale {
namespace {

// Empty parts are skipped, so "Photos/2024" and "/Photos/2024" both give "Photos".
QString firstComponent(const QString& path) {
    return path.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
}

// The real coordinator: no other program coordinates with us here, so running the work is
// enough once the folder is still the one the user added.
class CheckingFolderCoordinator : public FolderCoordinator {
public:
    bool read(const LocalFolderAccess& folder, const std::function<void(const QString&)>& body) override {
        return run(folder, body);
    }
    bool write(const LocalFolderAccess& folder, const std::function<void(const QString&)>& body) override {
        return run(folder, body);
    }

private:
    static bool run(const LocalFolderAccess& folder, const std::function<void(const QString&)>& body) {
        // False means the body never ran, which callers rely on to report an error instead of an
        // empty result.
        if (!folder.isSameFolder()) {
            return false;
        }
        body(folder.path());
        return true;
    }
};

}  // namespace

std::shared_ptr<const LocalFolderAccess> LocalFolderAccess::open(const QString& path) {
    // lstat() looks at the path itself, so a link to a folder is refused too.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !QDir(path).isReadable()) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a folder, not a file or link.")));
    }
    return std::shared_ptr<const LocalFolderAccess>(new LocalFolderAccess(path, info.st_dev, info.st_ino));
}

// Compares device and inode, not just the path: if the folder is moved away and another is made in
// its place, the path still exists but the inode differs, and the answer is false.
bool LocalFolderAccess::isSameFolder() const {
    struct stat info {};
    return ::lstat(QFile::encodeName(path_).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_dev == device_ && info.st_ino == inode_;
}

std::shared_ptr<FolderCoordinator> FolderCoordinator::standard() {
    return std::make_shared<CheckingFolderCoordinator>();
}

FileReceivingFolders::FileReceivingFolders(SharedRoots base, std::shared_ptr<FolderCoordinator> coordinator)
    : base_(std::move(base)), coordinator_(std::move(coordinator)) {}

// Returns a copy, so callers can walk it without the lock, and its shared pointers keep each
// folder's access alive even if setFolders() replaces the map meanwhile.
std::map<QString, std::shared_ptr<const LocalFolderAccess>> FileReceivingFolders::folders() const {
    std::scoped_lock lock(lock_);
    return folders_;
}

SharedRoots FileReceivingFolders::roots() const {
    SharedRoots roots = baseRoots();
    for (const auto& [alias, access] : folders()) {
        roots.emplace(alias, access->path());  // a base root of the same name stays
    }
    return roots;
}

SharedRoots FileReceivingFolders::baseRoots() const {
    std::scoped_lock lock(lock_);
    return base_;
}

void FileReceivingFolders::setBaseSource(std::function<SharedRoots()> source) {
    {
        std::scoped_lock lock(lock_);
        baseSource_ = std::move(source);
    }
    // Called after the lock above is released, because refreshBase() takes it again.
    refreshBase();
}

void FileReceivingFolders::refreshBase() {
    std::function<SharedRoots()> source;
    {
        std::scoped_lock lock(lock_);
        source = baseSource_;
    }
    if (!source) {
        // Without a source the current base roots stay as they are.
        return;
    }
    SharedRoots found = source();  // looks at the file system: outside the lock
    std::scoped_lock lock(lock_);
    // Set before the erase below, which tests the aliases against the new roots.
    base_ = std::move(found);
    // An added folder whose alias a standard folder now takes gives way to it.
    std::erase_if(folders_, [this](const auto& folder) { return base_.contains(folder.first); });
}

// Replaces the whole set. Entries with an invalid alias, an alias a base root holds or no access
// are dropped silently, and of two entries with the same alias the later one wins.
void FileReceivingFolders::setFolders(const std::vector<LocalFileFolder>& folders) {
    std::scoped_lock lock(lock_);
    std::map<QString, std::shared_ptr<const LocalFolderAccess>> kept;
    for (const LocalFileFolder& folder : folders) {
        if (isValidFileName(folder.alias, false) && !base_.contains(folder.alias) && folder.access) {
            kept[folder.alias] = folder.access;
        }
    }
    folders_ = std::move(kept);
}

// For "Photos/2024" with an added folder "Photos", the body runs inside the coordinator's write;
// with no path, or a first component that is no added folder, it runs directly with all roots.
void FileReceivingFolders::runReceiving(const std::optional<QString>& path,
                                        const std::function<void(const SharedRoots&)>& body) const {
    const auto current = folders();
    const auto folder = path ? current.find(firstComponent(*path)) : current.end();
    if (folder == current.end()) {
        body(roots());
        return;
    }
    // The lambda captures locals by reference, so a coordinator must finish the body before
    // write() returns.
    const bool ran = coordinator_->write(*folder->second, [&](const QString& granted) {
        SharedRoots roots = this->roots();
        // Assigned rather than emplaced, so the path the coordinator granted replaces the one
        // roots() filled in.
        roots[folder->first] = granted;
        body(roots);
    });
    if (!ran) {
        throw TolmError(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Could not write to the folder. Check its access in Files.")));
    }
}

std::vector<RemoteFileEntry> FileReceivingFolders::listFolder(const QString& path) const {
    const auto current = folders();
    const auto folder = current.find(firstComponent(path));
    if (folder == current.end()) {
        return listSharedFolder(path, roots());
    }
    std::vector<RemoteFileEntry> entries;
    const bool ran = coordinator_->read(*folder->second, [&](const QString& granted) {
        SharedRoots roots = this->roots();
        roots[folder->first] = granted;
        entries = listSharedFolder(path, roots);
    });
    // Without this check a folder that was moved or replaced would look like an empty one.
    if (!ran) {
        throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Could not access the folder. Add it again to restore access.")));
    }
    return entries;
}

}  // namespace brimvale
