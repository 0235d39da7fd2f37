#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// The records of the Git feature: a host's repository list, status snapshots, branches, commits,
// worktrees, directory entries and deletion reviews. Each is one JSON object whose keys are written
// in the order the fields are declared; absent optionals are left out, never null; a missing
// non-optional member or a wrong JSON type throws json::JsonError, and with it every record that
// holds it. Unknown keys are ignored.
namespace brimvale {

struct GitRepository {
    QString id;
    QString name;
    QString path;

    friend bool operator==(const GitRepository&, const GitRepository&) = default;
};

struct GitFolder {
    QString name;
    QString path;

    friend bool operator==(const GitFolder&, const GitFolder&) = default;
};

struct GitChange {
    QString path;
    std::optional<QString> originalPath;
    QString index;     // one character of git's porcelain status; " " means unchanged
    QString worktree;  // the same for the working tree

    friend bool operator==(const GitChange&, const GitChange&) = default;
};

struct GitSync {
    QString status;  // "ready", "noUpstream", "noOrigin", "missingUpstream", "detached", "unborn"
    std::optional<QString> upstream;
    std::optional<std::int64_t> ahead;
    std::optional<std::int64_t> behind;
    std::optional<std::int64_t> fetchedAt;  // whole seconds since 1970
    std::optional<bool> unpublished;

    friend bool operator==(const GitSync&, const GitSync&) = default;
};

struct GitBranch {
    QString name;
    bool current = false;
    bool remote = false;
    QString upstream;
    QString tracking;
    std::optional<QString> worktreePath;
    std::optional<bool> worktreeIsMain;
    std::optional<QString> tip;

    // "remote:" or "local:" followed by the name, so a local branch and origin's of one name differ.
    QString id() const;

    friend bool operator==(const GitBranch&, const GitBranch&) = default;
};

struct GitWorktree {
    QString path;
    std::optional<QString> branch;
    std::optional<QString> head;
    bool main = false;
    bool current = false;
    bool locked = false;
    bool prunable = false;
    std::optional<std::int64_t> bytes;
    // Why it is locked, as `git worktree lock --reason` gave it; absent without one.
    std::optional<QString> lockReason;

    friend bool operator==(const GitWorktree&, const GitWorktree&) = default;
};

struct GitStorage {
    std::optional<std::int64_t> totalBytes;
    bool calculating = false;
    std::vector<GitWorktree> worktrees;

    friend bool operator==(const GitStorage&, const GitStorage&) = default;
};

struct GitSnapshot {
    static constexpr int kListLimit = 250;

    QString branch;
    std::vector<GitChange> changes;
    std::vector<GitBranch> branches;
    std::optional<QString> notice;
    std::optional<GitSync> sync;
    std::optional<QString> worktreeHead;
    std::optional<std::int64_t> unstagedCount;
    std::optional<GitStorage> storage;

    // Whether the current branch still has to be published to origin: the host then pushes with
    // --set-upstream.
    bool needsPublish() const;

    friend bool operator==(const GitSnapshot&, const GitSnapshot&) = default;
};

struct GitCommit {
    QString hash;
    QString shortHash;
    QString subject;
    QString author;
    std::optional<std::int64_t> timestamp;
    std::optional<QString> relativeTime;
    std::optional<std::vector<QString>> parents;
    std::optional<std::vector<QString>> refs;
    std::optional<bool> isHead;
    std::optional<QString> syncState;  // "incoming" or "outgoing"

    friend bool operator==(const GitCommit&, const GitCommit&) = default;
};

struct GitDirectoryEntry {
    enum class Kind { directory, file, link, repository, other };

    QString name;
    Kind kind = Kind::other;
    std::optional<bool> ignored;

    friend bool operator==(const GitDirectoryEntry&, const GitDirectoryEntry&) = default;
};

struct GitDeleteTarget {
    std::optional<QString> branch;
    std::optional<QString> path;
    std::optional<QString> head;
    bool deleteBranch = false;
    std::optional<QString> state;
    std::optional<std::int64_t> lost;

    friend bool operator==(const GitDeleteTarget&, const GitDeleteTarget&) = default;
};

struct GitDeleteReport {
    std::optional<QString> base;
    std::optional<std::int64_t> unmerged;
    std::optional<std::vector<QString>> commits;
    std::optional<bool> contentInBase;
    std::optional<std::int64_t> onlyHere;
    std::optional<std::int64_t> uncommitted;
    std::optional<std::vector<QString>> files;
    std::optional<std::int64_t> submodules;
    std::optional<std::vector<QString>> repositories;
    std::optional<std::int64_t> repositoryCount;
    std::optional<QString> state;
    std::optional<bool> missing;
    std::optional<QString> blocked;

    // Whether deleting the target destroys work: commits found nowhere else (unless their content
    // is already in the base), uncommitted items, submodule data, nested repositories, or a state
    // that could not be read.
    bool losesWork() const;

    friend bool operator==(const GitDeleteReport&, const GitDeleteReport&) = default;
};

#define BRIMVALE_GIT_RECORD_JSON(Type)                                 \
    void to_json(nlohmann::json& value, const Type& record);          \
    void to_json(nlohmann::ordered_json& value, const Type& record);  \
    void from_json(const nlohmann::json& value, Type& record);

BRIMVALE_GIT_RECORD_JSON(GitRepository)
BRIMVALE_GIT_RECORD_JSON(GitFolder)
BRIMVALE_GIT_RECORD_JSON(GitChange)
BRIMVALE_GIT_RECORD_JSON(GitSync)
BRIMVALE_GIT_RECORD_JSON(GitBranch)
BRIMVALE_GIT_RECORD_JSON(GitWorktree)
BRIMVALE_GIT_RECORD_JSON(GitStorage)
BRIMVALE_GIT_RECORD_JSON(GitSnapshot)
BRIMVALE_GIT_RECORD_JSON(GitCommit)
BRIMVALE_GIT_RECORD_JSON(GitDirectoryEntry)
BRIMVALE_GIT_RECORD_JSON(GitDeleteTarget)
BRIMVALE_GIT_RECORD_JSON(GitDeleteReport)

#undef BRIMVALE_GIT_RECORD_JSON

// The text of a byte count in the storage displays: "< 0.01 MB" for 1 to 9,999 bytes, otherwise
// decimal megabytes below 10^9 bytes and gigabytes from there, with up to two fraction digits
// in the locale given (a QLocale name such as "en_US").
QString formatStorageSize(std::int64_t bytes, const QString& localeName);

}  // namespace brimvale
