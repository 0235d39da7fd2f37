/*
 * Turns paths that begin with a shared root's name into items on disk, and lists, checks and
 * deletes those items. resolveSharedItem is the gate: it maps the first path component to a root,
 * opens that root as a BeneathRoot and keeps the rest as a relative path, so later steps work from
 * the root's descriptor. Listing and selection pass through it, and deletion works on the items a
 * selection has resolved. Refusals are thrown as TolmError and file system failures as FileError,
 * while deletion collects errors per item.
 */
#include "files/shared_folders.h"

#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/text_measures.h"
#include "files/file_names.h"
#include "link/wire/tolm_error.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {
namespace {

// resolveSharedItem uses this one sentence for a malformed path, for the staging folder and for an
// unknown root, so a caller cannot tell the three apart.
const QString kOnlyShared =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Only shared folders are accessible."));
const QString kNoLinks =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Links and app packages are not supported."));
const QString kStagingFolderName = QStringLiteral(".incoming-v2");

// At most one of `directory`, `regular` and `link` is true; sockets, pipes and devices leave all
// three false. `package` implies `directory`.
struct ItemStatus {
    bool directory = false;
    bool regular = false;
    bool link = false;
    bool package = false;
    std::int64_t size = 0;
    double modified = 0;
};

ItemStatus statusFrom(const struct stat& info, const QString& name) {
    ItemStatus status;
    status.directory = S_ISDIR(info.st_mode);
    status.regular = S_ISREG(info.st_mode);
    status.link = S_ISLNK(info.st_mode);
    status.package = status.directory && isPackageFolder(name);
    // The size that stat reports for a folder or link says nothing about its content, so it
    // becomes 0.
    status.size = status.regular ? static_cast<std::int64_t>(info.st_size) : 0;
    // Seconds since the epoch with the fraction kept: 1700000000 s and 250000000 ns give
    // 1700000000.25.
    status.modified =
        static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    return status;
}

// lstat: a link is reported as a link, never followed. Errors are the item's FileError.
ItemStatus statusOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The item"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    return statusFrom(info, path);
}

// Asks through the root's descriptor; item.path() only supplies the name for the package test.
ItemStatus statusOf(const SharedItem& item) {
    return statusFrom(item.root->status(item.relative), item.path());
}

// An empty relative path is the root itself, so its child "a" becomes "a" and not "/a"; "b" below
// that becomes "a/b".
SharedItem childOf(const SharedItem& item, const QString& name) {
    return SharedItem{item.root, item.relative.isEmpty() ? name : item.relative + QLatin1Char('/') + name};
}

// Names in a folder, hidden ones included, sorted so walks are repeatable.
QStringList childNames(const QString& folder) {
    std::error_code error;
    // The error_code overload is used so that a failed open becomes a FileError like the others,
    // not a std::filesystem exception.
    std::filesystem::directory_iterator it(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be read"),
                                  error.value());
    }
    QStringList names;
    for (const auto& child : it) {
        names.push_back(QFile::decodeName(QByteArray::fromStdString(child.path().filename().string())));
    }
    names.sort();
    return names;
}

QString canonicalFolder(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Qt answers with an empty result when the path does not exist and gives no errno, so ENOENT
    // is supplied here.
    if (canonical.isEmpty()) {
        throw FileError::forErrno(QStringLiteral("The folder"), path, QStringLiteral("could not be read"),
                                  ENOENT);
    }
    return canonical;
}

}  // namespace

// Trailing slashes do not count: "a/b/" gives "b".
QString lastPathComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

// Judges by name only and never looks at the disk, so a caller that may hold a plain file has to
// check for a folder itself.
bool isPackageFolder(const QString& path) {
    static const std::set<QString> kBundleExtensions = {
        QStringLiteral("app"),       QStringLiteral("appex"),    QStringLiteral("bundle"),
        QStringLiteral("framework"), QStringLiteral("kext"),     QStringLiteral("mdimporter"),
        QStringLiteral("plugin"),    QStringLiteral("prefpane"), QStringLiteral("qlgenerator"),
        QStringLiteral("saver"),     QStringLiteral("xpc"),      QStringLiteral("photoslibrary")};
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Catches both a name without a dot (-1) and one whose only dot comes first (0): ".app" is a
    // hidden name, not a package, while "Tool.APP" is one.
    if (dot <= 0) {
        return false;
    }
    return kBundleExtensions.contains(name.mid(dot + 1).toLower());
}

// Does more than look up paths: it also creates the "Brimvale" folder, and that root is in the
// result even when creating it failed.
SharedRoots defaultSharedRoots() {
    SharedRoots roots;
    const std::pair<const char*, QStandardPaths::StandardLocation> kinds[] = {
        {"Desktop", QStandardPaths::DesktopLocation},
        {"Documents", QStandardPaths::DocumentsLocation},
        {"Downloads", QStandardPaths::DownloadLocation},
        {"Pictures", QStandardPaths::PicturesLocation},
    };
    for (const auto& [name, kind] : kinds) {
        const QString location = QStandardPaths::writableLocation(kind);
        // A kind that points at the home folder itself is left out, since it would share
        // everything in it. Folders that do not exist are left out too, so a later call can return
        // more roots.
        if (!location.isEmpty() && QFileInfo(location).isDir() && location != QDir::homePath()) {
            roots[QString::fromLatin1(name)] = location;
        }
    }
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty() || downloads == QDir::homePath()) {
        downloads = QDir::homePath() + QStringLiteral("/Downloads");
    }
    const QString brimvale = downloads + QStringLiteral("/Brimvale");
    // Runs after the loop above. If Downloads did not exist before, mkpath creates it now, but it
    // joins the roots only on the next call.
    QDir().mkpath(brimvale);  // a failure shows later, when the folder is used
    roots[QStringLiteral("Brimvale")] = brimvale;
    return roots;
}

// Checks go from the text of the path to the disk: nothing is opened until the path is well formed
// and its root is known. The item has to exist, because reading its status throws otherwise.
SharedItem resolveSharedItem(const QString& path, const SharedRoots& roots, bool requireFolder) {
    if (!isValidRelativePath(path, true)) {
        throw TolmError(kOnlyShared);
    }
    QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Compared with every component, so the staging folder is out of reach at any depth, along
    // with all it holds.
    if (pieces.contains(kStagingFolderName)) {
        throw TolmError(kOnlyShared);
    }
    // front() needs at least one piece, so this must stay behind the validity check.
    const auto root = roots.find(pieces.front());
    if (root == roots.end()) {
        throw TolmError(kOnlyShared);
    }
    pieces.removeFirst();
    // The root itself may be reached through a link; nothing below it may, which the kernel's walk
    // from the root's descriptor enforces on every use, not only here.
    SharedItem item{BeneathRoot::open(canonicalFolder(root->second)), pieces.join(QLatin1Char('/'))};
    // Looks at every piece but the last: "Documents/My.app/Contents/x" is refused because of
    // "My.app". The last piece is judged by its status below, since a plain file may carry such a
    // name. For the root itself the list is empty, and min() then subtracts 0, so the end iterator
    // does not step before the beginning.
    const bool throughPackage =
        std::any_of(pieces.begin(), pieces.end() - std::min<qsizetype>(1, pieces.size()),
                    [](const QString& piece) { return isPackageFolder(piece); });
    if (throughPackage) {
        throw TolmError(kNoLinks);
    }
    // For the root itself this is skipped: it may be a link, and canonicalFolder has already shown
    // that it exists.
    if (!item.relative.isEmpty()) {
        const ItemStatus status = statusOf(item);
        if (status.link || status.package) {
            throw TolmError(kNoLinks);
        }
        if (requireFolder && !status.directory) {
            throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a receiving folder.")));
        }
    }
    return item;
}

QString resolveSharedPath(const QString& path, const SharedRoots& roots, bool requireFolder) {
    return resolveSharedItem(path, roots, requireFolder).path();
}

// Gives nothing for names and kinds that are not offered, but throws a FileError when the status
// cannot be read, so callers must expect both.
std::optional<RemoteFileEntry> makeRemoteFileEntry(const QString& path) {
    const QString name = lastPathComponent(path);
    if (!isValidFileName(name, false)) {
        return std::nullopt;
    }
    const ItemStatus status = statusOf(path);
    if (status.link || status.package || (!status.directory && !status.regular)) {
        return std::nullopt;
    }
    return RemoteFileEntry{name, status.directory, status.size, status.modified};
}

namespace {

// The application's own data folder (its stores, the session) is none of the user's files: a
// shared folder that holds it leaves it out of its listing, here and to a peer. Compared by the
// folder itself, whatever path reaches it.
bool isTheAppsDataFolder(const struct stat& info) {
    struct stat own {};
    // When the data folder does not exist, stat fails and nothing is held back. Device and inode
    // together identify a folder; an inode alone can repeat on another file system.
    return ::stat(QFile::encodeName(dataFolder()).constData(), &own) == 0 && own.st_dev == info.st_dev &&
           own.st_ino == info.st_ino;
}

}  // namespace

std::vector<RemoteFileEntry> listSharedFolder(const QString& path, const SharedRoots& roots) {
    std::vector<RemoteFileEntry> entries;
    // Root names come straight from the map without a look at the disk, so a root whose folder has
    // gone is still listed.
    if (path.isEmpty()) {
        for (const auto& [name, folder] : roots) {
            entries.push_back(RemoteFileEntry{name, true, 0, std::nullopt});
        }
        return entries;  // the map keeps names in code-unit order
    }
    const SharedItem folder = resolveSharedItem(path, roots, true);
    // O_PATH is enough for a descriptor that only serves as the starting point of fstatat.
    const UniqueFd listed = folder.root->open(folder.relative, O_PATH | O_DIRECTORY);
    for (const QString& name : folder.root->childNames(folder.relative)) {
        if (name.startsWith(QLatin1Char('.')) || !isValidFileName(name, false)) {
            continue;
        }
        // Looked at inside the folder that was listed, never through a path walked again.
        struct stat info {};
        if (::fstatat(listed.get(), QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // gone since the listing
        }
        const ItemStatus status = statusFrom(info, name);
        if (status.link || status.package || (!status.directory && !status.regular) ||
            (status.directory && isTheAppsDataFolder(info))) {
            continue;
        }
        entries.push_back(RemoteFileEntry{name, status.directory, status.size, status.modified});
    }
    // The desktop's language decides the order; without one (the C locale has no collation
    // rules, so numbers would sort as text) English stands in.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    // Compares digit runs as numbers, so "file2" comes before "file10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names the collator calls equal, such as ones differing only in case, keep the
    // order in which they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const RemoteFileEntry& a, const RemoteFileEntry& b) {
                         // Folders come before files; the collator decides only within each group.
                         if (a.directory != b.directory) {
                             return a.directory;
                         }
                         return collator.compare(a.name, b.name) < 0;
                     });
    return entries;
}

namespace {

// The limits every item sent counts against, in the order they are checked: its place and name
// before its status is read, then its status. True when it is a folder whose children count too.
void countSendableName(const QString& path, int depth, SendableCount& count) {
    // Raised before the test, so item number kMaxSentEntries still passes and the next one throws.
    // The depth test also bounds the recursion of both walks, because it runs before any children
    // are read.
    ++count.items;
    if (depth > kMaxSentDepth || count.items > kMaxSentEntries ||
        !isValidFileName(lastPathComponent(path), true)) {
        throw TolmError(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Folder names, depth or item count exceed supported limits.")));
    }
}

bool countSendableStatus(const ItemStatus& status, SendableCount& count) {
    if (status.link || status.package) {
        throw TolmError(kNoLinks);
    }
    if (!status.directory) {
        // Sockets, pipes and devices are refused here with the same sentence as files that are too
        // large.
        if (!status.regular || status.size > kMaxSentFileBytes) {
            throw TolmError(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Each file must be no larger than 2 GB.")));
        }
        // Added only after the single-file limit has passed, so the total can exceed its own limit
        // by no more than one file before it throws.
        count.bytes += status.size;
        if (count.bytes > kMaxSentItemBytes) {
            throw TolmError(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Folders must be no larger than 16 GB.")));
        }
        return false;
    }
    return true;
}

}  // namespace

// Two walks with one rule: one over this computer's own paths, one over a peer-named path
// beneath its shared root's descriptor, which never goes through a path string.
void validateSendableItem(const QString& path, int depth, SendableCount& count) {
    // The same `count` has to travel through the whole walk, since the limits apply to the item
    // and everything below it together.
    countSendableName(path, depth, count);
    if (!countSendableStatus(statusOf(path), count)) {
        return;
    }
    for (const QString& name : childNames(path)) {
        // Skipped only as a child, and before it is counted; an item named .DS_Store that is
        // passed in directly is still checked.
        if (name == QLatin1String(".DS_Store")) {
            continue;
        }
        validateSendableItem(path + QLatin1Char('/') + name, depth + 1, count);
    }
}

void validateSendableItem(const SharedItem& item, int depth, SendableCount& count) {
    // The path serves only for its last component here; status and children are read through the
    // root's descriptor.
    countSendableName(item.path(), depth, count);
    if (!countSendableStatus(statusOf(item), count)) {
        return;
    }
    for (const QString& name : item.root->childNames(item.relative)) {
        if (name == QLatin1String(".DS_Store")) {
            continue;
        }
        validateSendableItem(childOf(item, name), depth + 1, count);
    }
}

// All or nothing: one bad name throws before any item is returned, so a caller acts on the
// complete selection or on none of it.
std::vector<std::pair<QString, SharedItem>> resolveSelection(const QStringList& names,
                                                             const QString& basePath,
                                                             const SharedRoots& roots) {
    const bool distinct = QSet<QString>(names.begin(), names.end()).size() == names.size();
    const bool namesValid = std::all_of(names.begin(), names.end(),
                                        [](const QString& name) { return isValidFileName(name, true); });
    // The base path must not be empty, so a selection names items inside a root and not the root
    // itself. Duplicates are refused because deleting the same item twice would report a failure
    // for something already gone.
    if (basePath.isEmpty() || !isValidRelativePath(basePath, true) || names.isEmpty() ||
        names.size() > kMaxSelectedNames || !distinct || !namesValid) {
        throw TolmError(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Select up to 100 files or folders inside a shared folder.")));
    }
    // Called for its checks alone: the base has to be an existing folder, and its error should
    // come before those of the names.
    resolveSharedItem(basePath, roots, true);
    std::vector<std::pair<QString, SharedItem>> resolved;
    for (const QString& name : names) {
        const QString path = basePath + QLatin1Char('/') + name;
        // Base and name can each be valid while the joined path no longer is.
        if (!isValidRelativePath(path, true)) {
            throw TolmError(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The selected path is too long.")));
        }
        resolved.emplace_back(name, resolveSharedItem(path, roots, false));
    }
    return resolved;
}

FileDeletionResult deleteSharedItems(const QStringList& names, const QString& basePath,
                                     const SharedRoots& roots) {
    // The whole selection is resolved before the first removal, so a refused name leaves the disk
    // untouched.
    return deleteResolvedItems(resolveSelection(names, basePath, roots));
}

FileDeletionResult deleteResolvedItems(const std::vector<std::pair<QString, SharedItem>>& items) {
    FileDeletionResult result;
    for (const auto& [name, item] : items) {
        // Each item has its own try, so one failure does not stop the rest, and items already
        // removed stay removed.
        try {
            item.root->removeTree(item.relative);
            result.deleted.push_back(name);
        } catch (const Error& error) {
            // Cut to the same limit that hasValidFailureMessages checks.
            result.failures[name] = text::truncatedToGraphemes(error.message(), kMaxFailureMessageCharacters);
        }
    }
    return result;
}

// Returns nothing when no item failed, so a complete deletion yields no message.
std::optional<QString> deletionSummary(const FileDeletionResult& result) {
    if (result.failures.empty()) {
        return std::nullopt;
    }
    QStringList failed;
    for (const auto& [name, message] : result.failures) {
        failed.push_back(name);
    }
    std::sort(failed.begin(), failed.end());
    QStringList lines;
    // Shows three failures at most, and fewer when there are fewer.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, failed.size()); ++i) {
        lines.push_back(failed[i] + QStringLiteral(": ") + result.failures.at(failed[i]));
    }
    const qsizetype count = static_cast<qsizetype>(result.failures.size());
    // With 5 failures the tail reads "And 2 more."; with 3 all are shown and there is no tail.
    const QString tail = count >= 4 ? QStringLiteral("\nAnd %1 more.").arg(count - 3) : QString();
    // Both arg() calls finish before the names are appended, so a file name containing "%1" is not
    // taken for a placeholder. Two deletions and five failures begin with "Deleted 2 items. Could
    // not delete 5:".
    return QStringLiteral("Deleted %1 items. Could not delete %2:\n").arg(result.deleted.size()).arg(count) +
           lines.join(QLatin1Char('\n')) + tail;
}

// A map without failures passes, and one message over the limit is enough to reject the whole map.
// Length is counted in graphemes, so an accented letter built from two code points counts once.
bool hasValidFailureMessages(const std::map<QString, QString>& failures) {
    return std::all_of(failures.begin(), failures.end(), [](const auto& failure) {
        return text::graphemeCount(failure.second) <= kMaxFailureMessageCharacters;
    });
}

}  // namespace brimvale
