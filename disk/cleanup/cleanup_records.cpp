/*
 * Turns file status records into identities, checks raw reason values and offers small list and
 * sum helpers, all without keeping state or touching the disk.
 */
#include "disk/cleanup/cleanup_records.h"

#include "platform/files/file_status.h"

#include <limits>

namespace brimvale {

std::optional<DiskCleanupReadIssue::Reason> DiskCleanupReadIssue::reasonFromRawValue(int raw) {
    // The upper bound is the last enumerator, linked; a reason added after it would be refused
    // until this bound is raised.
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<Reason>(raw);
}

DiskCleanupFileIdentity identityFromStatus(const FileStatus& status) {
    DiskCleanupFileIdentity identity;
    identity.device = status.device;
    identity.inode = status.inode;
    identity.birthSeconds = status.born.seconds;
    identity.birthNanoseconds = status.born.nanoseconds;
    // For files, the change time also reveals a rename or a new hard link, which leave the
    // modification time alone. A folder is told apart by device, inode and birth time.
    if (!status.isDirectory()) {
        identity.modifiedSeconds = status.modified.seconds;
        identity.modifiedNanoseconds = status.modified.nanoseconds;
        identity.changedSeconds = status.changed.seconds;
        identity.changedNanoseconds = status.changed.nanoseconds;
    }
    return identity;
}

std::vector<QString> findingURLs(const std::vector<DiskCleanupFinding>& findings) {
    std::vector<QString> urls;
    urls.reserve(findings.size());
    for (const auto& finding : findings) {
        urls.push_back(finding.url);
    }
    return urls;
}

std::vector<QString> readIssueURLs(const std::vector<DiskCleanupReadIssue>& readIssues) {
    std::vector<QString> urls;
    urls.reserve(readIssues.size());
    for (const auto& issue : readIssues) {
        urls.push_back(issue.path);
    }
    return urls;
}

std::vector<QString> lowercasedNames(const std::set<QString>& names) {
    std::vector<QString> lowered;
    lowered.reserve(names.size());
    for (const auto& name : names) {
        lowered.push_back(name.toLower());
    }
    return lowered;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum can overflow only when both operands have the same sign, so the sign of b tells
        // which limit was passed.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

}  // namespace brimvale
