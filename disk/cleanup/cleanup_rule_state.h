#pragma once

#include "core/cancellation_token.h"
#include "disk/cleanup/cleanup_records.h"
#include "disk/cleanup/cleanup_rule.h"
#include "platform/files/file_status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace brimvale {

// A file's place on a mounted volume, valid for one scan.
struct CleanupInode {
    std::int32_t device = 0;
    std::uint64_t number = 0;
    friend bool operator==(const CleanupInode&, const CleanupInode&) = default;
};

struct CleanupInodeHash {
    std::size_t operator()(const CleanupInode& inode) const noexcept {
        return std::hash<std::uint64_t>()(inode.number) ^ (std::hash<std::int32_t>()(inode.device) << 1);
    }
};

using CleanupInodeSet = std::unordered_set<CleanupInode, CleanupInodeHash>;

// "docker.raw" or a name whose last extension is one of the backup, photo library, archive and
// virtual disk packages: such an item is personal data and never cleaned whole.
bool isPersonalContentName(const QString& name);

// Whether a name is one of the cleaner's staging folders (".brimvale-cleanup-...").
bool hasStagingPrefix(const QByteArray& name);

// The state of one rule's evaluation and the operations on single locations that build it. No
// operation follows a symbolic link, enters another volume or a staging folder; read problems
// become read issues, only cancellation throws. Lives on the scanning thread.
class CleanupRuleState {
public:
    CleanupRuleState(std::optional<DiskCleanupRule> rule, std::int64_t logCutoff, QStringList preferredLanguages,
                     CleanupInodeSet excludedInodes, CleanupInodeSet splitInodes, CancellationToken cancel);

    bool isKept() const { return rule_ && rule_->risk == DiskCleanupRisk::kept; }
    const std::optional<DiskCleanupRule>& rule() const { return rule_; }
    std::int64_t logCutoff() const { return logCutoff_; }
    const QStringList& preferredLanguages() const { return preferredLanguages_; }
    const CleanupInodeSet& excludedInodes() const { return excludedInodes_; }
    const CancellationToken& cancel() const { return cancel_; }

    // The status of a location whose every folder on the way is readable, not a link and not a
    // staging folder, and which is not excluded; the first failure on the way is recorded.
    std::optional<FileStatus> verifiedStatus(const QString& path, const CleanupInodeSet& excluded,
                                             const std::function<void(const CleanupInode&)>& visitor = {});

    void recordErrno(const QString& path, int error);
    void recordReason(const QString& path, DiskCleanupReadIssue::Reason reason);

    std::vector<QString> listChildren(const QString& url);
    void measureItem(const QString& url, bool checkPersonal, std::optional<std::int32_t> expectedDevice);
    std::vector<QString> findDirectories(const QString& root, const std::function<bool(const QString&)>& predicate);
    void walkFiles(const QString& root, const CleanupInodeSet& excluded, const FileStatus& rootStatus,
                   const std::function<bool(const QByteArray&)>& descendFilter,
                   const std::function<void(const FileStatus&, const QByteArray&, std::int64_t)>& perFile);
    // Up to maxBytes from the start of the file, only while it is still `expected`.
    std::optional<QByteArray> readHead(qint64 maxBytes, const QString& url, const FileStatus& expected);

    // Accumulators.
    std::set<QString> visitedPaths;
    std::set<QString> protectedRoots;
    std::map<QString, DiskCleanupReadIssue::Reason> readIssues;
    int protectedItems = 0;
    std::vector<DiskCleanupFinding> findings;
    std::vector<DiskCleanupFinding> protectedFindings;
    bool skippedCustomDerivedData = false;

private:
    void addProtectedRoot(const QString& url);

    std::optional<DiskCleanupRule> rule_;
    std::int64_t logCutoff_ = 0;
    QStringList preferredLanguages_;
    CleanupInodeSet excludedInodes_;
    CleanupInodeSet splitInodes_;
    CancellationToken cancel_;
};

CleanupInode inodeOf(const FileStatus& status);
// Same device and same mount: another volume, and a bind mount below, are never entered.
bool onSameMount(const FileStatus& entry, const FileStatus& root);

}  // namespace brimvale
