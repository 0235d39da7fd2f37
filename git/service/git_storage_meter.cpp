/*
 * Keeps one entry per common Git directory with the last known sizes and fills it by walking the
 * folders on a serial queue. A request copies the figures the entry has; when they are out of date
 * it also gives the entry a new generation and queues a walk that carries it. A walk writes only
 * while its generation is still the entry's, so an overtaken walk stops without touching newer
 * figures. The mutex guards the map and is not held while folders are walked.
 */
#include "git/service/git_storage_meter.h"

#include "platform/dispatch/serial_queue.h"

#include <QFile>
#include <QSet>
#include <QUuid>

#include <fts.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace brimvale {
namespace {

using Clock = std::chrono::steady_clock;

struct Measurement {
    // Absent when no walk of these paths has finished, or when the last one failed for some root.
    std::optional<std::int64_t> total;
    // Keyed by the path as it was passed in, not its resolved form. The common directory has a
    // size here too.
    std::map<QString, std::int64_t> sizes;
};

struct MeterEntry {
    // The worktree paths the entry was made for; a different list replaces the entry.
    QStringList paths;
    // Names the one walk that may write here.
    QUuid generation;
    Measurement measurement;
    // Empty while a walk is queued or running.
    std::optional<Clock::time_point> completed;
    bool stale = false;
};

QString resolvedOrSamePath(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

}  // namespace

// Held through a shared pointer that each queued walk copies, so the map and mutex outlive the
// meter for as long as a walk needs them.
struct GitStorageMeter::State {
    std::mutex mutex;
    std::map<QString, MeterEntry> entries;
    std::chrono::milliseconds interval;
    SerialQueue worker{QStringLiteral("Brimvale.git.storage")};

    // Takes the mutex itself, so it must not be called with the mutex held.
    bool current(const QString& common, const QUuid& generation) {
        std::scoped_lock lock(mutex);
        const auto found = entries.find(common);
        return found != entries.end() && found->second.generation == generation;
    }

    static void measure(const std::shared_ptr<State>& state, const QString& common, const QStringList& paths,
                        const QUuid& generation) {
        // The walk may have been overtaken while it waited in the queue.
        if (!state->current(common, generation)) {
            return;
        }
        QStringList roots = paths;
        // With the main worktree /r and the common directory /r/.git, the roots are /r/.git, then
        // /r, then the linked worktrees.
        if (!paths.contains(common)) {
            roots.prepend(common);
        }
        // The walk builds its paths from a resolved root and follows no links, so a root nested in
        // another one can be found by comparing plain paths.
        QSet<QString> resolvedRoots;
        QStringList resolved;
        for (const QString& root : roots) {
            resolved << resolvedOrSamePath(root);
            resolvedRoots.insert(resolved.back());
        }
        // Device and inode together identify a file. This set lasts across the roots, while `own`
        // below starts empty for each.
        std::set<std::pair<dev_t, ino_t>> shared;
        std::int64_t grandTotal = 0;
        bool totalValid = true;
        for (qsizetype i = 0; i < roots.size(); ++i) {
            if (!state->current(common, generation)) {
                return;
            }
            const QByteArray native = QFile::encodeName(resolved[i]);
            char* argv[] = {const_cast<char*>(native.constData()), nullptr};
            // FTS_PHYSICAL reports links as themselves. FTS_NOCHDIR leaves the working directory
            // alone, which the whole process shares.
            FTS* walk = ::fts_open(argv, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
            std::optional<std::int64_t> rootSize;
            if (walk != nullptr) {
                std::int64_t size = 0;
                std::int64_t unique = 0;
                std::set<std::pair<dev_t, ino_t>> own;
                bool seen = false;
                bool failed = false;
                while (FTSENT* entry = ::fts_read(walk)) {
                    if (entry->fts_level == FTS_ROOTLEVEL) {
                        // A directory is visited before and after its contents; the root's second
                        // visit adds nothing.
                        if (entry->fts_info == FTS_DP) {
                            continue;
                        }
                        // A root that is missing, unreadable or not a directory fails this root.
                        // Unreadable entries further down are just skipped.
                        if (entry->fts_info != FTS_D) {
                            failed = true;
                            break;
                        }
                        seen = true;
                    } else if (entry->fts_info == FTS_D &&
                               resolvedRoots.contains(QFile::decodeName(entry->fts_path))) {
                        ::fts_set(walk, entry, FTS_SKIP);
                        // Another root is measured in its own pass: walking /r leaves out /r/.git,
                        // whose blocks would otherwise be counted twice.
                        continue;
                    }
                    switch (entry->fts_info) {
                    // FTS_DP is a directory's second visit, its blocks having been added on the
                    // first; the others are errors, missing stat data or a directory cycle.
                    case FTS_DP:
                    case FTS_DNR:
                    case FTS_ERR:
                    case FTS_NS:
                    case FTS_NSOK:
                    case FTS_DC:
                        continue;
                    default:
                        break;
                    }
                    const struct stat* status = entry->fts_statp;
                    // st_blocks counts units of 512 bytes, so 8 blocks are 4096 bytes. A sparse
                    // file counts for what it occupies, not for its length.
                    const std::int64_t bytes = static_cast<std::int64_t>(status->st_blocks) * 512;
                    // The link count of a directory can exceed 1 because of its subfolders, so it
                    // says nothing about hard links.
                    if (S_ISDIR(status->st_mode) || status->st_nlink <= 1) {
                        size += bytes;
                        unique += bytes;
                    } else {
                        const std::pair<dev_t, ino_t> id{status->st_dev, status->st_ino};
                        if (own.insert(id).second) {
                            size += bytes;
                        }
                        if (shared.insert(id).second) {
                            unique += bytes;
                        }
                    }
                }
                ::fts_close(walk);
                if (seen && !failed) {
                    rootSize = size;
                    if (totalValid) {
                        grandTotal += unique;
                    }
                }
            }
            // One failed root leaves the total unknown, but the roots after it still get their own
            // sizes.
            if (!rootSize) {
                totalValid = false;
                grandTotal = 0;
            }
            // Sizes are published root by root, so callers see them before the walk ends. The
            // generation is compared under the same lock as the write, leaving no gap for a newer
            // walk.
            std::scoped_lock lock(state->mutex);
            auto found = state->entries.find(common);
            if (found == state->entries.end() || found->second.generation != generation) {
                return;
            }
            if (rootSize) {
                found->second.measurement.sizes[roots[i]] = *rootSize;
            } else {
                found->second.measurement.sizes.erase(roots[i]);
            }
        }
        std::scoped_lock lock(state->mutex);
        auto found = state->entries.find(common);
        if (found == state->entries.end() || found->second.generation != generation) {
            return;
        }
        found->second.measurement.total = totalValid ? std::optional<std::int64_t>(grandTotal) : std::nullopt;
        // Ends the calculating state; the interval is counted from here, not from the start of the
        // walk.
        found->second.completed = Clock::now();
    }
};

GitStorageMeter::GitStorageMeter(std::chrono::milliseconds interval) : state_(std::make_shared<State>()) {
    state_->interval = interval;
}

GitStorageMeter::~GitStorageMeter() = default;

GitStorage GitStorageMeter::storage(const QString& commonDirectory, const std::vector<GitWorktree>& worktrees) {
    QStringList paths;
    for (const GitWorktree& worktree : worktrees) {
        if (!worktree.prunable) {
            paths << worktree.path;
        }
    }
    Measurement measurement;
    bool calculating = false;
    {
        std::scoped_lock lock(state_->mutex);
        auto found = state_->entries.find(commonDirectory);
        bool start = false;
        // The same paths in a different order count as a different list.
        if (found != state_->entries.end() && found->second.paths == paths) {
            MeterEntry& entry = found->second;
            // `completed` is empty during a walk, so polling does not start a second one. With the
            // default interval a walk is due again 60 seconds after the last one ended.
            start = entry.completed &&
                    (entry.stale || Clock::now() - *entry.completed >= state_->interval);
        } else {
            MeterEntry fresh;
            fresh.paths = paths;
            // Sizes of paths that remain are shown while the new walk runs. The old total is not
            // carried over, as it belongs to another set of paths.
            if (found != state_->entries.end()) {
                for (const auto& [path, size] : found->second.measurement.sizes) {
                    if (paths.contains(path)) {
                        fresh.measurement.sizes[path] = size;
                    }
                }
            }
            found = state_->entries.insert_or_assign(commonDirectory, std::move(fresh)).first;
            start = true;
        }
        MeterEntry& entry = found->second;
        if (start) {
            entry.completed.reset();
            entry.stale = false;
            entry.generation = QUuid::createUuid();
            const std::shared_ptr<State> state = state_;
            const QUuid generation = entry.generation;
            state_->worker.async([state, commonDirectory, paths, generation] {
                State::measure(state, commonDirectory, paths, generation);
            });
        }
        measurement = entry.measurement;
        calculating = !entry.completed.has_value();
    }
    GitStorage storage;
    storage.calculating = calculating;
    // The total is withheld when a prunable worktree was left out, or when a worktree is the
    // common directory itself, as in a bare repository.
    if (static_cast<std::size_t>(paths.size()) == worktrees.size() && !paths.contains(commonDirectory)) {
        storage.totalBytes = measurement.total;
    }
    for (GitWorktree worktree : worktrees) {
        worktree.bytes.reset();
        if (!worktree.prunable && worktree.path != commonDirectory) {
            const auto size = measurement.sizes.find(worktree.path);
            if (size != measurement.sizes.end()) {
                worktree.bytes = size->second;
            }
        }
        storage.worktrees.push_back(std::move(worktree));
    }
    return storage;
}

void GitStorageMeter::markStale(const QString& commonDirectory) {
    std::scoped_lock lock(state_->mutex);
    const auto found = state_->entries.find(commonDirectory);
    // An unknown directory needs no mark, since its first request starts a walk anyway. A mark set
    // during a walk waits until that walk has completed.
    if (found != state_->entries.end()) {
        found->second.stale = true;
    }
}

}  // namespace brimvale
