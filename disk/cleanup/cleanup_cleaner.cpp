/*
 * Turns scan findings into a deletion plan and then carries the plan out, one group per finding.
 * Planning compares scanned paths and identities only, dropping files that are protected, kept by
 * another finding or already planned. Execution checks the disk again for findings that ask for
 * it, right before their files are removed. Problems become failure records beside the successes,
 * so one bad file or finding does not stop the others.
 */
#include "disk/cleanup/cleanup_cleaner.h"

#include "disk/cleanup/cleanup_rule_state.h"
#include "disk/cleanup/tree_walk.h"

#include <cerrno>
#include <unordered_set>

namespace brimvale {

namespace {

constexpr char kDataVolumePrefix[] = "/System/Volumes/Data";

// Makes the two spellings of a data volume path equal: "/System/Volumes/Data/Users/a" becomes
// "/Users/a", and the bare prefix becomes "/". The slash in the test keeps
// "/System/Volumes/Database" as it is. With `lowered`, the path must already be in lower case, or
// the prefix will not match.
QString foldDataVolume(QString path, bool lowered) {
    const QString prefix = lowered ? QString::fromLatin1(kDataVolumePrefix).toLower() : QString::fromLatin1(kDataVolumePrefix);
    if (path == prefix) {
        return QStringLiteral("/");
    }
    if (path.startsWith(prefix + u'/')) {
        return path.mid(prefix.size());
    }
    return path;
}

struct IdentityHash {
    std::size_t operator()(const DiskCleanupFileIdentity& id) const noexcept {
        std::size_t h = std::hash<std::uint64_t>()(id.inode);
        // Multiplying before each XOR makes the order of the parts matter, so swapped values such
        // as two equal pairs of times do not simply cancel out. Unsigned overflow just wraps.
        for (const std::int64_t part : {std::int64_t(id.device), id.birthSeconds, id.birthNanoseconds, id.modifiedSeconds,
                                        id.modifiedNanoseconds, id.changedSeconds, id.changedNanoseconds}) {
            h = h * 1000003u ^ std::hash<std::int64_t>()(part);
        }
        return h;
    }
};

DiskCleanupFailure newFailure(const QString& url) {
    DiskCleanupFailure failure;
    failure.id = QUuid::createUuid();
    failure.url = url;
    return failure;
}

// The finding's folder on disk is still the scanned one, and holds no personal data, mount or
// unreadable part that appeared since the scan. Throws DiskCleanupRejection or CancellationError.
void recheckFinding(const DiskCleanupFinding& finding, const CancellationToken& cancel) {
    const auto changed = [] { throw DiskCleanupRejection(DiskCleanupRejection::Kind::changed); };
    // Without an identity from the scan there is nothing to compare the folder with, so it counts
    // as changed. `changed` always throws, which is why the dereferences further down are valid.
    if (!finding.identity) {
        changed();
    }
    CleanupRuleState scratch(std::nullopt, 0, {}, {}, {}, cancel);
    const auto status = scratch.verifiedStatus(finding.url, {});
    if (!status || identityFromStatus(*status) != *finding.identity) {
        changed();
    }
    cancel.throwIfCancelled();
    bool incomplete = false;
    bool personal = false;
    const int endError = walkTree(finding.url.toUtf8(), cancel, [&](const TreeWalkEntry& entry) {
        if (entry.kind == TreeWalkEntry::Kind::error) {
            // An entry that disappeared during the walk is no obstacle to deleting the rest; any
            // other error means part of the tree went unseen.
            if (entry.error != ENOENT) {
                incomplete = true;
            }
            return false;
        }
        if (entry.kind != TreeWalkEntry::Kind::file && entry.kind != TreeWalkEntry::Kind::directory) {
            return false;
        }
        // Comes before the name check, so staging entries are neither judged by name nor entered.
        if (hasStagingPrefix(entry.name)) {
            return false;
        }
        if (isPersonalContentName(QString::fromUtf8(entry.name))) {
            personal = true;
        }
        if (!onSameMount(entry.status, *status)) {
            if (entry.kind == TreeWalkEntry::Kind::directory) {
                // A directory on another mount is not entered, so its contents stay unknown and
                // the whole finding is turned down.
                incomplete = true;
            }
            return false;
        }
        return entry.kind == TreeWalkEntry::Kind::directory;
    });
    if (endError != 0 || personal || incomplete) {
        changed();
    }
}

}  // namespace

// Keeps case, unlike foldedComparablePath. It serves to recognise the same file twice, where
// merging names that differ only in case would drop distinct files; the folded form serves
// protection, where matching too much is the cautious side.
QString DiskCleanupCleaner::comparablePath(const QString& path) {
    return foldDataVolume(path.normalized(QString::NormalizationForm_C), false);
}

QString DiskCleanupCleaner::foldedComparablePath(const QString& path) {
    return foldDataVolume(path.normalized(QString::NormalizationForm_C).toLower(), true);
}

// Climbs from the path to the top, testing each level: for "/a/b/c" it looks at "/a/b/c", "/a/b"
// and "/a", then asks whether "/" itself is a root. A protected root therefore covers everything
// below it, but not its parents. `roots` must hold paths from foldedComparablePath, as makePlan
// prepares them.
bool DiskCleanupCleaner::isProtectedPath(const QString& path, const std::set<QString>& roots) {
    QString q = foldedComparablePath(path);
    for (;;) {
        const auto slash = q.lastIndexOf(u'/');
        if (slash < 0) {
            return roots.count(QStringLiteral("/")) > 0;
        }
        const QString component = q.mid(slash + 1);
        if (roots.count(q) || component.startsWith(QLatin1String(kCleanupStagingPrefix)) ||
            isPersonalContentName(component)) {
            return true;
        }
        if (slash == 0) {
            return roots.count(QStringLiteral("/")) > 0;
        }
        q.truncate(slash);
    }
}

DiskCleanupPlan DiskCleanupCleaner::makePlan(const std::vector<DiskCleanupFinding>& findings,
                                             const std::vector<DiskCleanupFinding>& retained,
                                             const std::vector<QString>& protectedRoots,
                                             const CancellationToken& cancel) {
    std::set<QString> protectedPaths;
    for (const auto& root : protectedRoots) {
        protectedPaths.insert(foldedComparablePath(root));
    }
    std::set<QString> otherPaths;
    std::unordered_set<DiskCleanupFileIdentity, IdentityHash> otherIdentities;
    for (const auto& finding : retained) {
        for (const auto& file : finding.files) {
            otherPaths.insert(comparablePath(file.path));
            // The identity catches a retained file that a finding reaches under another path,
            // which the path set alone would miss.
            otherIdentities.insert(file.identity);
        }
    }
    std::unordered_set<DiskCleanupFileIdentity, IdentityHash> seenIdentities;
    std::set<QString> seenPaths;
    DiskCleanupPlan plan;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        cancel.throwIfCancelled();
        const auto& finding = findings[i];
        const QString own = finding.url.normalized(QString::NormalizationForm_C);
        // The trailing slash stops "/a/bc" from passing as content of "/a/b". A finding that is
        // itself a single file passes through the equality test instead.
        const QString prefix = own + u'/';
        bool refused = false;
        std::vector<DiskCleanupScannedFile> files;
        for (const auto& file : finding.files) {
            cancel.throwIfCancelled();
            const QString p = comparablePath(file.path);
            const QString filePath = file.path.normalized(QString::NormalizationForm_C);
            // The missing identity is tested before the device comparison that dereferences it. A
            // finding without one has all its files refused.
            if ((filePath != own && !filePath.startsWith(prefix)) || !finding.identity ||
                finding.identity->device != file.identity.device || otherIdentities.count(file.identity) ||
                otherPaths.count(p) || isProtectedPath(file.path, protectedPaths)) {
                // A refused file is not entered in the seen sets, so a later finding listing the
                // same file is judged on its own.
                refused = true;
                continue;
            }
            // The first finding to list a file gets it. Later ones skip it silently, so its bytes
            // are counted once and it is not removed twice.
            if (seenIdentities.count(file.identity) || seenPaths.count(p)) {
                continue;
            }
            seenIdentities.insert(file.identity);
            seenPaths.insert(p);
            files.push_back(file);
        }
        // One failure per finding, however many files were refused. With one of three files
        // refused, the plan gets this failure and a group with the other two.
        if (refused) {
            auto failure = newFailure(finding.url);
            failure.reason = DiskCleanupFailure::Reason::rejected;
            failure.rejection = DiskCleanupRejection::Kind::containsProtectedItem;
            plan.failures.push_back(std::move(failure));
        }
        if (!files.empty()) {
            plan.fileCount += static_cast<int>(files.size());
            for (const auto& file : files) {
                plan.bytes = saturatingAdd(plan.bytes, file.bytes);
            }
            // The index refers to `findings`, not to the groups, because findings left without
            // files get no group and the two numberings can drift apart.
            plan.groups.push_back({static_cast<int>(i), finding, std::move(files)});
        }
    }
    return plan;
}

DiskCleanupFailure DiskCleanupCleaner::makeFailure(const QString& url, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DiskCleanupRetainedFile& retained) {
        // The cause decides the reason and text through a second call; the recovery location is
        // then added, so the user can find the file that was kept.
        auto failure = makeFailure(url, retained.cause());
        failure.recoveryURL = retained.url();
        return failure;
    } catch (const DiskCleanupRejection& rejection) {
        auto failure = newFailure(url);
        failure.reason = DiskCleanupFailure::Reason::rejected;
        failure.rejection = rejection.kind();
        return failure;
    } catch (const Error& other) {
        auto failure = newFailure(url);
        failure.systemText = other.message();
        return failure;
    } catch (const std::exception& other) {
        auto failure = newFailure(url);
        failure.systemText = QString::fromLocal8Bit(other.what());
        return failure;
    }
}

DiskCleanupReport DiskCleanupCleaner::execute(const DiskCleanupPlan& plan, const std::function<void(int)>& progress,
                                              const CancellationToken& cancel) {
    DiskCleanupReport report;
    // Starts from the planning failures, so the report covers refused files as well as failed
    // removals.
    report.failures = plan.failures;
    for (std::size_t n = 0; n < plan.groups.size(); ++n) {
        const auto& group = plan.groups[n];
        bool passed = true;
        if (group.finding.checkPersonalContents) {
            try {
                recheckFinding(group.finding, cancel);
            } catch (...) {
                report.failures.push_back(makeFailure(group.finding.url, std::current_exception()));
                passed = false;
            }
        }
        if (passed) {
            for (const auto& file : group.files) {
                try {
                    removeFile(file, file.path);
                    report.removed.push_back(file);
                } catch (...) {
                    // Caught per file, so the remaining files of the group are still tried.
                    report.failures.push_back(makeFailure(file.path, std::current_exception()));
                }
            }
        }
        if (progress) {
            // Counts finished groups from 1, including those whose recheck failed, so the last
            // call equals the number of groups.
            progress(static_cast<int>(n + 1));
        }
    }
    return report;
}

}  // namespace brimvale
