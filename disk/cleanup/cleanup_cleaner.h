#pragma once

#include "core/cancellation_token.h"
#include "disk/cleanup/cleanup_records.h"
#include "disk/cleanup/staged_removal.h"

#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// A finding refused while planning, or a file whose removal failed.
struct DiskCleanupFailure {
    enum class Reason { rejected, system };

    QUuid id;
    QString url;
    Reason reason = Reason::system;
    DiskCleanupRejection::Kind rejection = DiskCleanupRejection::Kind::changed;  // for `rejected`
    QString systemText;                                                           // for `system`
    std::optional<QString> recoveryURL;  // where a file that could not be removed nor put back lies
};

// Which recorded files a clean-up will remove, grouped by the finding that recorded them.
struct DiskCleanupPlan {
    struct Group {
        int sourceIndex = 0;
        DiskCleanupFinding finding;
        std::vector<DiskCleanupScannedFile> files;
    };

    std::vector<Group> groups;
    std::vector<DiskCleanupFailure> failures;
    int fileCount = 0;
    std::int64_t bytes = 0;  // allocated bytes
};

struct DiskCleanupReport {
    std::vector<DiskCleanupScannedFile> removed;
    std::vector<DiskCleanupFailure> failures;
};

// Turns selected findings into a checked plan and executes a confirmed plan one file at a time
// through the staged removal. Holds no state; runs on the caller's (background) thread.
class DiskCleanupCleaner {
public:
    // Touches no file. Throws CancellationError only.
    static DiskCleanupPlan makePlan(const std::vector<DiskCleanupFinding>& findings,
                                    const std::vector<DiskCleanupFinding>& retained,
                                    const std::vector<QString>& protectedRoots, const CancellationToken& cancel = {});
    // `progress` is called with 1, 2, ... after each group, failed ones included.
    static DiskCleanupReport execute(const DiskCleanupPlan& plan, const std::function<void(int)>& progress,
                                     const CancellationToken& cancel = {});

    static DiskCleanupFailure makeFailure(const QString& url, const std::exception_ptr& error);
    // `roots` holds folded comparable paths.
    static bool isProtectedPath(const QString& path, const std::set<QString>& roots);

    static QString comparablePath(const QString& path);
    static QString foldedComparablePath(const QString& path);
};

}  // namespace brimvale
