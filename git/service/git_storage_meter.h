#pragma once

#include "link/wire/git_values.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace brimvale {

// Measures the disk space of repositories in the background ("Brimvale.git.storage"), caches the
// figures per common Git directory and hands out the cached ones at once, flagged `calculating`
// while a walk runs. Sizes are allocated blocks; a file with several hard links counts once per
// worktree and once in the total. Thread-safe.
class GitStorageMeter {
public:
    explicit GitStorageMeter(std::chrono::milliseconds interval = std::chrono::seconds(60));
    ~GitStorageMeter();
    GitStorageMeter(const GitStorageMeter&) = delete;
    GitStorageMeter& operator=(const GitStorageMeter&) = delete;

    // Never waits for a walk; starts one when there is no fresh measurement for these worktrees.
    GitStorage storage(const QString& commonDirectory, const std::vector<GitWorktree>& worktrees);
    // The next storage() of this repository measures again.
    void markStale(const QString& commonDirectory);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace brimvale
