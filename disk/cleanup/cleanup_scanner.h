#pragma once

#include "core/cancellation_token.h"
#include "disk/cleanup/cleanup_records.h"
#include "disk/cleanup/cleanup_rule.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <vector>

namespace brimvale {

// Turns the rule catalogue into scan results: for each rule its findings with the exact files
// they may remove, its read issues, kept-back items and protected roots. Only reads the file
// system. A value; `scan` runs on the caller's (background) thread.
class DiskCleanupScanner {
public:
    DiskCleanupScanner(std::vector<DiskCleanupRule> rules, QDateTime now, QStringList preferredLanguages)
        : rules_(std::move(rules)), now_(std::move(now)), preferredLanguages_(std::move(preferredLanguages)) {}

    // Results in catalogue order, one or two per rule. `progress` gets the position in scan order
    // and the rule before each rule starts. Throws CancellationError only.
    std::vector<DiskCleanupResult> scan(const std::function<void(int, const DiskCleanupRule&)>& progress,
                                        const CancellationToken& cancel = {}) const;

private:
    std::vector<DiskCleanupRule> rules_;
    QDateTime now_;
    QStringList preferredLanguages_;
};

}  // namespace brimvale
