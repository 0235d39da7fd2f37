/*
 * Runs each rule in its own state, then settles the overlaps between rules. Build-data rules go
 * first, because the inodes of what they find tell later rules what to skip and which folders to
 * split. Results are put back in catalogue order before the merge, which lets the cleaner's
 * planner decide which finding keeps which files. Results of kept rules pass through the merge
 * unchanged and contribute only their protected roots. Cancellation leaves by exception, so no
 * partial result is returned.
 */
#include "disk/cleanup/cleanup_scanner.h"

#include "disk/cleanup/cleanup_cleaner.h"
#include "disk/cleanup/cleanup_rule_state.h"
#include "disk/cleanup/cleanup_scopes.h"

#include <algorithm>
#include <map>

namespace brimvale {

namespace {

// 7 x 86400 seconds.
constexpr std::int64_t kWeekSeconds = 604800;

bool isDerivedDataRule(const DiskCleanupRule& rule) {
    return std::holds_alternative<DiskCleanupRule::DerivedData>(rule.scope);
}

// Largest first. Equal sizes fall back to the path, so the order doesn't depend on how the folder
// was listed.
void sortFindings(std::vector<DiskCleanupFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.url < b.url;
    });
}

std::vector<DiskCleanupResult> scanRule(const DiskCleanupRule& rule, std::int64_t cutoff, const QStringList& languages,
                                        const CleanupInodeSet& excluded, const CleanupInodeSet& split,
                                        const CancellationToken& cancel) {
    CleanupRuleState state(rule, cutoff, languages, excluded, split, cancel);
    evaluateScope(state);
    // What a kept rule finds becomes off limits to the other rules in `finalMerge`. Places it
    // couldn't read are added too, as their contents are unknown. This has to happen before the
    // findings are moved out below.
    if (rule.risk == DiskCleanupRisk::kept) {
        for (const auto& finding : state.findings) {
            state.protectedRoots.insert(finding.url);
        }
        for (const auto& [path, reason] : state.readIssues) {
            state.protectedRoots.insert(path);
        }
    }
    sortFindings(state.findings);
    DiskCleanupResult result;
    result.rule = rule;
    result.findings = std::move(state.findings);
    for (const auto& [path, reason] : state.readIssues) {
        result.readIssues.push_back({path, reason});
    }
    result.protectedItems = state.protectedItems;
    result.skippedCustomDerivedData = state.skippedCustomDerivedData;
    result.protectedRoots.assign(state.protectedRoots.begin(), state.protectedRoots.end());
    std::vector<DiskCleanupResult> results;
    results.push_back(std::move(result));

    const auto* children = std::get_if<DiskCleanupRule::Children>(&rule.scope);
    // Only a `Children` rule with a title for protected items gets a second result: "downloads" is
    // followed by "downloads.protected". Its risk is `kept`, so `finalMerge` never offers its
    // findings to the planner.
    if (!state.protectedFindings.empty() && children && children->protectedTitle) {
        DiskCleanupResult companion;
        companion.rule = rule;
        companion.rule.id += QStringLiteral(".protected");
        companion.rule.title = *children->protectedTitle;
        companion.rule.detail = QStringLiteral("Items containing backups, archives, photo libraries or virtual disks.");
        companion.rule.risk = DiskCleanupRisk::kept;
        companion.findings = std::move(state.protectedFindings);
        sortFindings(companion.findings);
        results.push_back(std::move(companion));
    }
    return results;
}

// Every later rule skips the build-data items and measures the folders above them child by child.
void collectInodes(const DiskCleanupFinding& finding, CleanupInodeSet& excluded, CleanupInodeSet& split,
                   const CancellationToken& cancel) {
    cancel.throwIfCancelled();
    // A state without a rule, used only to look up the path with nothing excluded.
    CleanupRuleState scratch(std::nullopt, 0, {}, {}, {}, cancel);
    std::vector<CleanupInode> chain;
    const auto status = scratch.verifiedStatus(finding.url, {}, [&](const CleanupInode& inode) { chain.push_back(inode); });
    if (!status || chain.empty()) {
        return;
    }
    // The last inode is the item itself, the ones before it are the folders above. For
    // DerivedData/App-abc/Build, Build is excluded while App-abc, DerivedData and their parents
    // are split.
    excluded.insert(chain.back());
    chain.pop_back();
    split.insert(chain.begin(), chain.end());
}

std::vector<DiskCleanupResult> finalMerge(std::vector<DiskCleanupResult> results, const CancellationToken& cancel) {
    struct Candidate {
        std::size_t result;
        // Points into `results`, so that vector and its findings must stay in place until the plan
        // is made.
        const DiskCleanupFinding* finding;
    };
    std::vector<Candidate> candidates;
    std::vector<QString> protectedRoots;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Taken from kept results as well, hence before the `continue`.
        protectedRoots.insert(protectedRoots.end(), results[i].protectedRoots.begin(), results[i].protectedRoots.end());
        if (results[i].rule.risk == DiskCleanupRisk::kept) {
            continue;
        }
        for (const auto& finding : results[i].findings) {
            candidates.push_back({i, &finding});
        }
    }
    // A folder's path is shorter than any path inside it, so the folder comes first and keeps
    // files that a narrower rule also found. Equal lengths stay in catalogue order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.finding->url.size() < b.finding->url.size(); });
    std::vector<DiskCleanupFinding> sorted;
    sorted.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        // `sorted` runs parallel to `candidates`, which is what lets `sourceIndex` lead back to
        // the result below.
        sorted.push_back(*candidate.finding);
    }
    const auto plan = DiskCleanupCleaner::makePlan(sorted, {}, protectedRoots, cancel);
    cancel.throwIfCancelled();
    // Keyed by result and path, since two rules may report the same path.
    std::map<std::pair<std::size_t, QString>, std::vector<DiskCleanupScannedFile>> kept;
    for (const auto& group : plan.groups) {
        kept[{candidates[static_cast<std::size_t>(group.sourceIndex)].result, group.finding.url}] = group.files;
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].rule.risk == DiskCleanupRisk::kept) {
            continue;
        }
        std::vector<DiskCleanupFinding> rebuilt;
        for (auto& finding : results[i].findings) {
            const auto it = kept.find({i, finding.url});
            // The planner left this finding no group, so it disappears from its result.
            if (it == kept.end()) {
                continue;
            }
            finding.files = it->second;
            // The size is added up again, because some files may have gone to another finding or
            // been held back.
            finding.bytes = 0;
            for (const auto& file : finding.files) {
                finding.bytes = saturatingAdd(finding.bytes, file.bytes);
            }
            rebuilt.push_back(std::move(finding));
        }
        results[i].findings = std::move(rebuilt);
    }
    return results;
}

}  // namespace

std::vector<DiskCleanupResult> DiskCleanupScanner::scan(const std::function<void(int, const DiskCleanupRule&)>& progress,
                                                        const CancellationToken& cancel) const {
    // For a catalogue of A, DD, B, DD2 with two build-data rules this becomes 1, 3, 0, 2.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (isDerivedDataRule(rules_[i])) {
            order.push_back(i);
        }
    }
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (!isDerivedDataRule(rules_[i])) {
            order.push_back(i);
        }
    }
    const std::int64_t cutoff = now_.toSecsSinceEpoch() - kWeekSeconds;
    CleanupInodeSet excluded;
    CleanupInodeSet split;
    // One slot per catalogue position, filled in scan order.
    std::vector<std::vector<DiskCleanupResult>> byRule(rules_.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        cancel.throwIfCancelled();
        const auto& rule = rules_[order[p]];
        if (progress) {
            progress(static_cast<int>(p), rule);
        }
        const bool kept = rule.risk == DiskCleanupRisk::kept;
        // Kept rules get empty sets and so count build data too. Other rules skip it, including a
        // second build-data rule that meets the first one's items.
        byRule[order[p]] = scanRule(rule, cutoff, preferredLanguages_, kept ? CleanupInodeSet() : excluded,
                                    kept ? CleanupInodeSet() : split, cancel);
        if (isDerivedDataRule(rule)) {
            for (const auto& result : byRule[order[p]]) {
                for (const auto& finding : result.findings) {
                    collectInodes(finding, excluded, split, cancel);
                }
            }
        }
    }
    std::vector<DiskCleanupResult> listed;
    for (auto& results : byRule) {
        for (auto& result : results) {
            listed.push_back(std::move(result));
        }
    }
    return finalMerge(std::move(listed), cancel);
}

}  // namespace brimvale
