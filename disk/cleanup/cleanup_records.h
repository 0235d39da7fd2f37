#pragma once

#include "disk/cleanup/cleanup_rule.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

struct FileStatus;

// What the file system says a file is: equal only when all eight fields are equal. Directories
// carry zero modification and change times, so adding a file to a folder leaves it equal.
struct DiskCleanupFileIdentity {
    std::int32_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSeconds = 0;
    std::int64_t birthNanoseconds = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    friend bool operator==(const DiskCleanupFileIdentity&, const DiskCleanupFileIdentity&) = default;
    friend auto operator<=>(const DiskCleanupFileIdentity&, const DiskCleanupFileIdentity&) = default;
};

// One regular file a finding may remove: its path, allocated and logical sizes and its identity
// at scan time.
struct DiskCleanupScannedFile {
    QString path;
    std::int64_t bytes = 0;  // allocated 512-byte blocks x 512
    std::int64_t logicalBytes = 0;
    DiskCleanupFileIdentity identity;
};

// One item a rule reports: a folder, a file, an application or a mailbox.
struct DiskCleanupFinding {
    QString url;
    std::int64_t bytes = 0;
    std::optional<DiskCleanupFileIdentity> identity;
    bool checkPersonalContents = false;
    std::vector<DiskCleanupScannedFile> files;
};

// One location the scan could not read; its contents are in no total.
struct DiskCleanupReadIssue {
    enum class Reason { unavailable = 0, accessDenied = 1, restricted = 2, linked = 3 };

    QString path;
    Reason reason = Reason::unavailable;

    static std::optional<Reason> reasonFromRawValue(int raw);
    friend bool operator==(const DiskCleanupReadIssue&, const DiskCleanupReadIssue&) = default;
};

// What one rule found, with what the screens need to explain what was not counted.
struct DiskCleanupResult {
    DiskCleanupRule rule;
    std::vector<DiskCleanupFinding> findings;
    std::vector<DiskCleanupReadIssue> readIssues;
    int protectedItems = 0;
    bool skippedCustomDerivedData = false;
    std::vector<QString> protectedRoots;  // nothing at or under one of these is ever removed
};

// The identity from a status record read without following a final link.
DiskCleanupFileIdentity identityFromStatus(const FileStatus& status);

std::vector<QString> findingURLs(const std::vector<DiskCleanupFinding>& findings);
std::vector<QString> readIssueURLs(const std::vector<DiskCleanupReadIssue>& readIssues);
std::vector<QString> lowercasedNames(const std::set<QString>& names);

// a + b that stops at the largest value instead of wrapping (sizes are never negative).
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

}  // namespace brimvale
