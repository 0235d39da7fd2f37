/*
 * Measures the locations of one cleanup rule and gathers the outcome in the public sets and lists
 * of the state object. A location is first checked by verifiedStatus, which goes down from the
 * root folder one component at a time; the device and mount of the status it returns then bound a
 * walkTree pass. The callback of that pass answers true to descend into an entry and false to go
 * on without it. Failures become one reason per path in readIssues, while locations of a kept rule
 * and items with personal content also join protectedRoots.
 */
#include "disk/cleanup/cleanup_rule_state.h"

#include "disk/cleanup/tree_walk.h"
#include "platform/files/no_link_open.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QStringDecoder>

#include <cerrno>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

constexpr char kStagingPrefix[] = ".brimvale-cleanup-";

// Stateless makes a sequence cut off at the end count as an error instead of being held back for
// more input.
bool isValidUtf8(const QByteArray& bytes) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder returns a lazy result; turning it into a QString is what runs it and sets the
    // error flag.
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

QString pathText(const QByteArray& path) {
    return QString::fromUtf8(path);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; after a trailing slash
// the result is empty.
QString lastComponentOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Tally for one inode with several names: its allocated bytes, the link count from its status and
// how many of those names the walk has met.
struct HardLinks {
    std::int64_t bytes = 0;
    std::uint64_t expected = 0;
    std::uint64_t count = 0;
};

}  // namespace

bool isPersonalContentName(const QString& name) {
    static const std::set<QString> extensions = {
        QStringLiteral("xcarchive"),    QStringLiteral("photoslibrary"), QStringLiteral("photolibrary"),
        QStringLiteral("aplibrary"),    QStringLiteral("backupbundle"),  QStringLiteral("sparsebundle"),
        QStringLiteral("sparseimage"),  QStringLiteral("vmwarevm"),      QStringLiteral("pvm"),
        QStringLiteral("utm"),          QStringLiteral("vbox"),          QStringLiteral("vdi"),
        QStringLiteral("vmdk"),         QStringLiteral("vhd"),           QStringLiteral("vhdx"),
        QStringLiteral("qcow2"),
    };
    const QString lowered = name.toLower();
    // The whole name is compared because "raw" is not in the set, so other names ending in .raw
    // stay ordinary.
    if (lowered == QLatin1String("docker.raw")) {
        return true;
    }
    const auto dot = lowered.lastIndexOf(u'.');
    return dot >= 0 && extensions.count(lowered.mid(dot + 1)) > 0;
}

// Compares bytes with case, unlike verifiedStatus, which lowers each component first.
bool hasStagingPrefix(const QByteArray& name) {
    return name.startsWith(kStagingPrefix);
}

// A bind mount of a folder from the same file system keeps the device number, so the mount id is
// needed to tell it apart.
bool onSameMount(const FileStatus& entry, const FileStatus& root) {
    return entry.device == root.device && entry.mountId == root.mountId;
}

CleanupInode inodeOf(const FileStatus& status) {
    return {status.device, status.inode};
}

CleanupRuleState::CleanupRuleState(std::optional<DiskCleanupRule> rule, std::int64_t logCutoff,
                                   QStringList preferredLanguages, CleanupInodeSet excludedInodes,
                                   CleanupInodeSet splitInodes, CancellationToken cancel)
    : rule_(std::move(rule)),
      logCutoff_(logCutoff),
      preferredLanguages_(std::move(preferredLanguages)),
      excludedInodes_(std::move(excludedInodes)),
      splitInodes_(std::move(splitInodes)),
      cancel_(std::move(cancel)) {}

// Keeps the reason with the highest enum value for a path, so reordering the enumerators changes
// which one survives.
void CleanupRuleState::recordReason(const QString& path, DiskCleanupReadIssue::Reason reason) {
    auto [it, inserted] = readIssues.emplace(path, reason);
    if (!inserted && static_cast<int>(it->second) < static_cast<int>(reason)) {
        it->second = reason;
    }
}

void CleanupRuleState::recordErrno(const QString& path, int error) {
    using Reason = DiskCleanupReadIssue::Reason;
    switch (error) {
    // Something that is gone, or whose parent is not a folder, makes no issue.
    case ENOENT:
    case ENOTDIR: return;
    case EPERM: recordReason(path, Reason::restricted); return;
    case EACCES: recordReason(path, Reason::accessDenied); return;
    default: recordReason(path, Reason::unavailable); return;
    }
}

void CleanupRuleState::addProtectedRoot(const QString& url) {
    protectedRoots.insert(url);
}

// Excluded inodes are tested at every level, so excluding a folder also rejects whatever lies
// below it, without an issue.
std::optional<FileStatus> CleanupRuleState::verifiedStatus(const QString& path, const CleanupInodeSet& excluded,
                                                           const std::function<void(const CleanupInode&)>& visitor) {
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    // Empty parts were skipped, so "/a//b/" yields a and b; a relative path, "/" alone and any
    // ".." are refused without an issue.
    if (!path.startsWith(u'/') || components.isEmpty() || components.contains(QStringLiteral(".."))) {
        return std::nullopt;
    }
    // The loop tests the name after the current one, so the first component needs its own test
    // here.
    if (components.first().toLower().startsWith(QLatin1String(kStagingPrefix))) {
        return std::nullopt;
    }
    // Each step is examined and opened relative to the folder above it, never by a whole path.
    UniqueFd folder;
    try {
        folder = openFolderWithoutLinks(QStringLiteral("/"));
    } catch (const PosixError& error) {
        recordErrno(QStringLiteral("/"), error.code());
        return std::nullopt;
    }
    QString built;
    for (qsizetype i = 0; i < components.size(); ++i) {
        built += u'/' + components[i];
        const QByteArray name = components[i].toUtf8();
        FileStatus status;
        try {
            status = statusAtName(folder.get(), name);
        } catch (const PosixError& error) {
            recordErrno(built, error.code());
            return std::nullopt;
        }
        if (status.isSymbolicLink()) {
            recordReason(built, DiskCleanupReadIssue::Reason::linked);
            return std::nullopt;
        }
        const CleanupInode inode = inodeOf(status);
        if (!excluded.empty() && excluded.count(inode)) {
            return std::nullopt;
        }
        // Called from the top down for the folders on the way and the final component, so it may
        // have seen some of them even when the result is empty.
        if (visitor) {
            visitor(inode);
        }
        if (i == components.size() - 1) {
            return status;
        }
        // Tested before the next name is examined, so a path into a staging folder ends here
        // without an issue.
        if (components[i + 1].toLower().startsWith(QLatin1String(kStagingPrefix))) {
            return std::nullopt;
        }
        try {
            folder = openFolderWithoutLinksAt(folder.get(), name);
        } catch (const PosixError& error) {
            recordErrno(built, error.code());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Lists one level by declining to descend into any child. Excluded and staging children can appear
// in the result; measureItem turns them away through verifiedStatus.
std::vector<QString> CleanupRuleState::listChildren(const QString& url) {
    cancel_.throwIfCancelled();
    const auto status = verifiedStatus(url, {});
    if (!status || !status->isDirectory()) {
        // Under a kept rule a location that cannot be listed, even a missing one, is still
        // protected.
        if (isKept()) {
            addProtectedRoot(url);
        }
        return {};
    }
    std::vector<QString> children;
    const QByteArray folder = url.toUtf8();
    bool first = true;
    int openError = 0;
    int error = walkTree(folder, cancel_, [&](const TreeWalkEntry& entry) {
        if (first) {
            first = false;
            return true;  // the folder itself: list its entries
        }
        // An error on the folder's own path means its entries could not be read; it is held back
        // and takes the place of the walk's result below.
        if (entry.kind == TreeWalkEntry::Kind::error && *entry.path == folder) {
            openError = entry.error;
            return false;
        }
        // A child that could not be examined is still listed, so a later measureItem on it can
        // meet the failure itself.
        if (entry.kind == TreeWalkEntry::Kind::error) {
            children.push_back(pathText(*entry.path));
            return false;
        }
        if (!onSameMount(entry.status, *status) || entry.kind == TreeWalkEntry::Kind::symbolicLink) {
            return false;
        }
        children.push_back(pathText(*entry.path));
        return false;
    });
    if (openError != 0) {
        error = openError;
    }
    // Children gathered before the failure are dropped, so a caller does not take part of a
    // listing for the whole.
    if (error != 0) {
        if (isKept()) {
            addProtectedRoot(url);
        }
        recordErrno(url, error);
        return {};
    }
    return children;
}

// Sums one item in a single walk and files it under findings, protectedFindings or neither. With
// checkPersonal, personal content anywhere inside protects the whole item.
void CleanupRuleState::measureItem(const QString& url, bool checkPersonal,
                                   std::optional<std::int32_t> expectedDevice) {
    cancel_.throwIfCancelled();
    // Marked before any other check, so a location that failed is not tried again either.
    if (!visitedPaths.insert(url).second) {
        return;
    }
    const bool personalRoot = checkPersonal && isPersonalContentName(lastComponentOf(url));
    // Done before the status is read, so the path is protected even when it turns out to be
    // unreadable.
    if (isKept() || personalRoot) {
        addProtectedRoot(url);
    }
    const auto status = verifiedStatus(url, excludedInodes_);
    if (!status) {
        return;
    }
    if (expectedDevice && *expectedDevice != status->device) {
        return;
    }
    // A split folder gets no finding of its own; its children become separate items, held to its
    // device. A personal item is not split, because it is protected as a whole.
    if (!personalRoot && status->isDirectory() && splitInodes_.count(inodeOf(*status))) {
        for (const QString& child : listChildren(url)) {
            measureItem(child, checkPersonal, status->device);
        }
        return;
    }

    std::int64_t rawTotal = 0;
    std::vector<DiskCleanupScannedFile> files;
    std::unordered_map<CleanupInode, HardLinks, CleanupInodeHash> hardLinks;
    bool hadErrors = false;
    bool containsPersonal = false;
    const bool kept = isKept();
    const int endError = walkTree(url.toUtf8(), cancel_, [&](const TreeWalkEntry& entry) {
        if (entry.kind == TreeWalkEntry::Kind::error) {
            // An entry may vanish while the walk runs; that does not make the item incomplete.
            if (entry.error != ENOENT) {
                recordErrno(pathText(*entry.path), entry.error);
                hadErrors = true;
            }
            return false;
        }
        if (entry.kind != TreeWalkEntry::Kind::file && entry.kind != TreeWalkEntry::Kind::directory) {
            return false;
        }
        if (hasStagingPrefix(entry.name) || excludedInodes_.count(inodeOf(entry.status))) {
            return false;
        }
        // Tested before the mount check, so a mount point with a personal name protects the item
        // as well.
        if (checkPersonal && isPersonalContentName(QString::fromUtf8(entry.name))) {
            containsPersonal = true;
        }
        if (!onSameMount(entry.status, *status)) {
            // What lies on the other mount stays unseen and could be personal, so the item counts
            // as incomplete. Without checkPersonal the mount is passed over silently.
            if (entry.kind == TreeWalkEntry::Kind::directory && checkPersonal) {
                recordReason(pathText(*entry.path), DiskCleanupReadIssue::Reason::unavailable);
                hadErrors = true;
            }
            return false;
        }
        if (entry.kind == TreeWalkEntry::Kind::file) {
            // Space on disk in units of 512 bytes, not the length: a 10-byte file in 8 blocks
            // gives 4096. A file without blocks is left out.
            const auto bytes = static_cast<std::int64_t>(entry.status.blocks) * 512;
            if (bytes > 0) {
                if (entry.status.links == 1) {
                    rawTotal = saturatingAdd(rawTotal, bytes);
                    // A path that is not valid UTF-8 would change on its way through QString and
                    // no longer name the file, so it counts in rawTotal but is not listed.
                    if (!kept && isValidUtf8(*entry.path)) {
                        files.push_back({pathText(*entry.path), bytes, entry.status.size,
                                         identityFromStatus(entry.status)});
                    }
                } else {
                    // The first name met stores the size and link count; later names of the same
                    // inode only raise the count.
                    auto& tally = hardLinks.try_emplace(inodeOf(entry.status), HardLinks{bytes, entry.status.links, 0})
                                      .first->second;
                    ++tally.count;
                }
            }
            return false;
        }
        return true;
    });
    if (endError != 0) {
        recordErrno(url, endError);
    }
    for (const auto& [inode, tally] : hardLinks) {
        // Space is freed only when every name goes. With 2 links and 1 met here, the file adds
        // nothing; with both met it adds its bytes once.
        if (tally.count == tally.expected) {
            rawTotal = saturatingAdd(rawTotal, tally.bytes);
        }
    }
    const bool incomplete = endError != 0 || hadErrors;

    // The item is counted even when it holds no bytes, but a protected finding needs some; it
    // carries neither an identity nor files.
    if (containsPersonal || personalRoot) {
        addProtectedRoot(url);
        ++protectedItems;
        if (rawTotal > 0) {
            protectedFindings.push_back({url, rawTotal, std::nullopt, false, {}});
        }
        return;
    }
    // The unread part could hold personal content, so the item is protected instead of offered.
    // Without checkPersonal a finding of what was read is still made.
    if (checkPersonal && incomplete) {
        addProtectedRoot(url);
        return;
    }
    std::int64_t bytes = rawTotal;
    // Outside a kept rule the total is taken from the listed files, so it matches them. One plain
    // file of 4096 bytes and a complete hard-linked pair of 8192 give 4096 here, but 12288 under a
    // kept rule.
    if (!kept) {
        bytes = 0;
        for (const auto& file : files) {
            bytes = saturatingAdd(bytes, file.bytes);
        }
    }
    if (bytes > 0) {
        findings.push_back({url, bytes, identityFromStatus(*status), checkPersonal, std::move(files)});
    }
}

std::vector<QString> CleanupRuleState::findDirectories(const QString& root,
                                                       const std::function<bool(const QString&)>& predicate) {
    const auto status = verifiedStatus(root, excludedInodes_);
    if (!status || !status->isDirectory()) {
        if (isKept()) {
            addProtectedRoot(root);
        }
        return {};
    }
    cancel_.throwIfCancelled();
    std::vector<QString> matches;
    const int endError = walkTree(root.toUtf8(), cancel_, [&](const TreeWalkEntry& entry) {
        if (entry.kind == TreeWalkEntry::Kind::error) {
            if (entry.error != ENOENT) {
                recordErrno(pathText(*entry.path), entry.error);
            }
            return false;
        }
        if (entry.kind != TreeWalkEntry::Kind::directory || hasStagingPrefix(entry.name)) {
            return false;
        }
        if (excludedInodes_.count(inodeOf(entry.status)) || !onSameMount(entry.status, *status)) {
            return false;
        }
        const QString path = pathText(*entry.path);
        // A match is not entered, so matches nested below it are not found. The walk begins with
        // root itself, which can therefore match and end the search.
        if (predicate(path)) {
            matches.push_back(path);
            return false;
        }
        return true;
    });
    if (endError != 0) {
        recordErrno(root, endError);
    }
    return matches;
}

// Hands each file with allocated bytes to perFile once per name, so a file with two hard links
// inside the tree arrives twice; a caller that sums must tell them apart by inode.
void CleanupRuleState::walkFiles(const QString& root, const CleanupInodeSet& excluded, const FileStatus& rootStatus,
                                 const std::function<bool(const QByteArray&)>& descendFilter,
                                 const std::function<void(const FileStatus&, const QByteArray&, std::int64_t)>& perFile) {
    const QByteArray rootPath = root.toUtf8();
    const int endError = walkTree(rootPath, cancel_, [&](const TreeWalkEntry& entry) {
        if (entry.kind == TreeWalkEntry::Kind::error) {
            if (entry.error != ENOENT) {
                recordErrno(pathText(*entry.path), entry.error);
            }
            return false;
        }
        if (entry.kind != TreeWalkEntry::Kind::file && entry.kind != TreeWalkEntry::Kind::directory) {
            return false;
        }
        if (hasStagingPrefix(entry.name) || excluded.count(inodeOf(entry.status)) ||
            !onSameMount(entry.status, rootStatus)) {
            return false;
        }
        if (entry.kind == TreeWalkEntry::Kind::directory) {
            // The root is entered without asking the filter, and an empty filter admits every
            // folder.
            return !descendFilter || *entry.path == rootPath || descendFilter(*entry.path);
        }
        const auto bytes = static_cast<std::int64_t>(entry.status.blocks) * 512;
        if (bytes >= 1) {
            perFile(entry.status, *entry.path, bytes);
        }
        return false;
    });
    if (endError != 0) {
        recordErrno(root, endError);
    }
}

std::optional<QByteArray> CleanupRuleState::readHead(qint64 maxBytes, const QString& url, const FileStatus& expected) {
    // O_NONBLOCK keeps the open from hanging if the name has become a FIFO; O_NOFOLLOW makes a
    // link in the last component fail with ELOOP, which is passed over without an issue.
    const int fd = ::open(url.toUtf8().constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ELOOP) {
            recordErrno(url, errno);
        }
        return std::nullopt;
    }
    UniqueFd file(fd);
    FileStatus status;
    try {
        status = statusOfDescriptor(file.get());
    } catch (const PosixError& error) {
        recordErrno(url, error.code());
        return std::nullopt;
    }
    // Compared on the open descriptor, because the name may have been given to another file since
    // `expected` was taken.
    if (status.device != expected.device || status.inode != expected.inode || !status.isRegular()) {
        return std::nullopt;
    }
    // An empty result means there was nothing to read; nullopt means the file could not be read or
    // is a different one.
    if (status.size == 0 || maxBytes <= 0) {
        return QByteArray();
    }
    QByteArray head(static_cast<qsizetype>(std::min<qint64>(maxBytes, status.size)), '\0');
    ssize_t got = -1;
    do {
        got = ::read(file.get(), head.data(), static_cast<size_t>(head.size()));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        recordErrno(url, errno);
        return std::nullopt;
    }
    // A read may deliver fewer bytes than asked for, so the zero filling behind them is cut off.
    head.truncate(got);
    return head;
}

}  // namespace brimvale
