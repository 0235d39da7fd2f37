/*
 * Turns the Git records into JSON and back, and derives a few answers from them: a branch's
 * identity, whether a branch must be published, whether a deletion loses work, and how a byte
 * count reads. Writing enters through pairs of to_json overloads generated by a macro; both
 * overloads of a pair call one encoder template, so sorted and ordered JSON carry the same keys
 * and values. Reading enters through from_json, which fills a record member by member and throws
 * when a required one is missing. Records that hold other records reach the converters of those
 * records through the JSON library's overload lookup.
 */
#include "link/wire/git_values.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <QLocale>

namespace brimvale {
namespace {

using json::writeIfPresent;

// Json is nlohmann::json or nlohmann::ordered_json. The first sorts keys by name, the second keeps
// insertion order, so the order of statements in these encoders is the order of keys in ordered
// output: here id, name, path. Moving a line changes the bytes written, though not the meaning of
// the object.
template <typename Json>
Json encodeRepository(const GitRepository& record) {
    Json value = Json::object();
    value["id"] = record.id;
    value["name"] = record.name;
    value["path"] = record.path;
    return value;
}

template <typename Json>
Json encodeFolder(const GitFolder& record) {
    Json value = Json::object();
    value["name"] = record.name;
    value["path"] = record.path;
    return value;
}

// Without an originalPath the object has three keys; with one, that key comes second. The index
// and worktree keys are written even when they hold a single space, since the reader requires
// both.
template <typename Json>
Json encodeChange(const GitChange& record) {
    Json value = Json::object();
    value["path"] = record.path;
    writeIfPresent(value, "originalPath", record.originalPath);
    value["index"] = record.index;
    value["worktree"] = record.worktree;
    return value;
}

// Only status is sure to appear. Presence decides about the rest, not value: an ahead of 0 is
// still written, so "zero commits ahead" and "no count given" stay distinct for the reader.
template <typename Json>
Json encodeSync(const GitSync& record) {
    Json value = Json::object();
    value["status"] = record.status;
    writeIfPresent(value, "upstream", record.upstream);
    writeIfPresent(value, "ahead", record.ahead);
    writeIfPresent(value, "behind", record.behind);
    writeIfPresent(value, "fetchedAt", record.fetchedAt);
    writeIfPresent(value, "unpublished", record.unpublished);
    return value;
}

// The upstream and tracking members are plain strings, so their keys are written even when the
// strings are empty, and the reader throws if either key is missing.
template <typename Json>
Json encodeBranch(const GitBranch& record) {
    Json value = Json::object();
    value["name"] = record.name;
    value["current"] = record.current;
    value["remote"] = record.remote;
    value["upstream"] = record.upstream;
    value["tracking"] = record.tracking;
    writeIfPresent(value, "worktreePath", record.worktreePath);
    writeIfPresent(value, "worktreeIsMain", record.worktreeIsMain);
    writeIfPresent(value, "tip", record.tip);
    return value;
}

template <typename Json>
Json encodeWorktree(const GitWorktree& record) {
    Json value = Json::object();
    value["path"] = record.path;
    writeIfPresent(value, "branch", record.branch);
    writeIfPresent(value, "head", record.head);
    value["main"] = record.main;
    value["current"] = record.current;
    value["locked"] = record.locked;
    // In ordered output the reason follows the locked flag, although the struct declares it last:
    // the layout comes from the statements here, not from the fields.
    writeIfPresent(value, "lockReason", record.lockReason);
    value["prunable"] = record.prunable;
    writeIfPresent(value, "bytes", record.bytes);
    return value;
}

template <typename Json>
Json encodeStorage(const GitStorage& record) {
    Json value = Json::object();
    writeIfPresent(value, "totalBytes", record.totalBytes);
    value["calculating"] = record.calculating;
    // The vector is converted element by element with the same Json type, so nested worktrees keep
    // their key order too. An empty vector becomes an empty array and not a missing key, which the
    // reader would reject.
    value["worktrees"] = record.worktrees;
    return value;
}

// GitSnapshot::kListLimit is not applied here: changes and branches are written at whatever length
// the record holds.
template <typename Json>
Json encodeSnapshot(const GitSnapshot& record) {
    Json value = Json::object();
    value["branch"] = record.branch;
    value["changes"] = record.changes;
    value["branches"] = record.branches;
    writeIfPresent(value, "notice", record.notice);
    writeIfPresent(value, "sync", record.sync);
    writeIfPresent(value, "worktreeHead", record.worktreeHead);
    writeIfPresent(value, "unstagedCount", record.unstagedCount);
    writeIfPresent(value, "storage", record.storage);
    return value;
}

template <typename Json>
Json encodeCommit(const GitCommit& record) {
    Json value = Json::object();
    value["hash"] = record.hash;
    value["shortHash"] = record.shortHash;
    value["subject"] = record.subject;
    value["author"] = record.author;
    writeIfPresent(value, "timestamp", record.timestamp);
    writeIfPresent(value, "relativeTime", record.relativeTime);
    // An optional vector keeps two cases apart: no key means the parents were not given, an empty
    // array means they were given and there are none, as for a root commit.
    writeIfPresent(value, "parents", record.parents);
    writeIfPresent(value, "refs", record.refs);
    writeIfPresent(value, "isHead", record.isHead);
    writeIfPresent(value, "syncState", record.syncState);
    return value;
}

// The one table of kind spellings, used for writing and, run in reverse, for reading. The names
// must stay distinct, or the reader could not tell two kinds apart.
const char* kindName(GitDirectoryEntry::Kind kind) {
    switch (kind) {
    case GitDirectoryEntry::Kind::directory:
        return "directory";
    case GitDirectoryEntry::Kind::file:
        return "file";
    case GitDirectoryEntry::Kind::link:
        return "link";
    case GitDirectoryEntry::Kind::repository:
        return "repository";
    case GitDirectoryEntry::Kind::other:
        // Leaves the switch so that the final return covers this kind and also a value outside the
        // enumerators.
        break;
    }
    return "other";
}

template <typename Json>
Json encodeEntry(const GitDirectoryEntry& record) {
    Json value = Json::object();
    value["name"] = record.name;
    value["kind"] = kindName(record.kind);
    writeIfPresent(value, "ignored", record.ignored);
    return value;
}

template <typename Json>
Json encodeTarget(const GitDeleteTarget& record) {
    Json value = Json::object();
    writeIfPresent(value, "branch", record.branch);
    writeIfPresent(value, "path", record.path);
    writeIfPresent(value, "head", record.head);
    value["deleteBranch"] = record.deleteBranch;
    writeIfPresent(value, "state", record.state);
    writeIfPresent(value, "lost", record.lost);
    return value;
}

template <typename Json>
Json encodeReport(const GitDeleteReport& record) {
    // Starting from an object matters most here, where no member is mandatory: a report with
    // nothing set is written as an empty object, while a default-constructed Json would be null.
    Json value = Json::object();
    writeIfPresent(value, "base", record.base);
    writeIfPresent(value, "unmerged", record.unmerged);
    writeIfPresent(value, "commits", record.commits);
    writeIfPresent(value, "contentInBase", record.contentInBase);
    writeIfPresent(value, "onlyHere", record.onlyHere);
    writeIfPresent(value, "uncommitted", record.uncommitted);
    writeIfPresent(value, "files", record.files);
    writeIfPresent(value, "submodules", record.submodules);
    writeIfPresent(value, "repositories", record.repositories);
    writeIfPresent(value, "repositoryCount", record.repositoryCount);
    writeIfPresent(value, "state", record.state);
    writeIfPresent(value, "missing", record.missing);
    writeIfPresent(value, "blocked", record.blocked);
    return value;
}

}  // namespace

QString GitBranch::id() const {
    // A local main gives "local:main" and origin's gives "remote:origin/main". The prefix also
    // separates that remote entry from a local branch that happens to be named origin/main.
    return (remote ? QStringLiteral("remote:") : QStringLiteral("local:")) + name;
}

// Takes the explicit flag when there is one and otherwise works the answer out from the sync
// status and the branch list. For branch "topic" with status "noUpstream", a current local entry
// and no remote "origin/topic", the result is true; once "origin/topic" is listed, it is false.
bool GitSnapshot::needsPublish() const {
    // Tests that the flag is present, not that it is true: an explicit false also ends the search
    // here and overrides what the branch list would suggest.
    if (sync && sync->unpublished) {
        return *sync->unpublished;
    }
    // A snapshot without sync gets an empty status, which matches neither name below, so it never
    // asks for publishing.
    const QString status = sync ? sync->status : QString();
    if (status != QLatin1String("noUpstream") && status != QLatin1String("missingUpstream")) {
        return false;
    }
    // There must be a local branch to push. Remote entries are left out, so one marked current
    // does not count.
    const bool hasCurrentLocal = std::any_of(branches.begin(), branches.end(),
                                             [](const GitBranch& b) { return b.current && !b.remote; });
    if (!hasCurrentLocal) {
        return false;
    }
    // Remote entries carry the remote's name in front, so the snapshot's branch is compared in
    // that form. The remote flag is checked as well, because a local branch may bear the same
    // name.
    const QString published = QStringLiteral("origin/") + branch;
    return std::none_of(branches.begin(), branches.end(),
                        [&](const GitBranch& b) { return b.remote && b.name == published; });
}

// One reason is enough, and an absent member adds none, so an empty report gives false. Two
// commits found only here give true, unless contentInBase is true and nothing else applies. The
// unmerged, commits, files, missing and blocked members have no part in the answer.
bool GitDeleteReport::losesWork() const {
    // Comparing the optional with true makes an absent contentInBase count like false: unless the
    // content is known to be in the base, the commits count as lost.
    return (onlyHere && *onlyHere >= 1 && contentInBase != true) || (uncommitted && *uncommitted > 0) ||
           (submodules && *submodules > 0) || (repositories && !repositories->empty()) ||
           (repositoryCount && *repositoryCount > 0) || (state && *state == QLatin1String("unknown"));
}

// Defines the two overloads the header declares for a record. They are ordinary functions in the
// record's namespace, where the JSON library finds them by argument-dependent lookup, and they
// instantiate the encoder for each JSON type. A record nested in ordered output needs its
// ordered_json overload.
#define BRIMVALE_GIT_RECORD_TO_JSON(Type, encoder)                     \
    void to_json(nlohmann::json& value, const Type& record) {          \
        value = encoder<nlohmann::json>(record);                       \
    }                                                                  \
    void to_json(nlohmann::ordered_json& value, const Type& record) {  \
        value = encoder<nlohmann::ordered_json>(record);               \
    }

// A new record needs a line here, its declaration in the header and a from_json below. Each
// encoder must match its type, since the macro pairs them by position only.
BRIMVALE_GIT_RECORD_TO_JSON(GitRepository, encodeRepository)
BRIMVALE_GIT_RECORD_TO_JSON(GitFolder, encodeFolder)
BRIMVALE_GIT_RECORD_TO_JSON(GitChange, encodeChange)
BRIMVALE_GIT_RECORD_TO_JSON(GitSync, encodeSync)
BRIMVALE_GIT_RECORD_TO_JSON(GitBranch, encodeBranch)
BRIMVALE_GIT_RECORD_TO_JSON(GitWorktree, encodeWorktree)
BRIMVALE_GIT_RECORD_TO_JSON(GitStorage, encodeStorage)
BRIMVALE_GIT_RECORD_TO_JSON(GitSnapshot, encodeSnapshot)
BRIMVALE_GIT_RECORD_TO_JSON(GitCommit, encodeCommit)
BRIMVALE_GIT_RECORD_TO_JSON(GitDirectoryEntry, encodeEntry)
BRIMVALE_GIT_RECORD_TO_JSON(GitDeleteTarget, encodeTarget)
BRIMVALE_GIT_RECORD_TO_JSON(GitDeleteReport, encodeReport)

#undef BRIMVALE_GIT_RECORD_TO_JSON

void from_json(const nlohmann::json& value, GitRepository& record) {
    // Members are assigned as they are read, here and in the readers below. If "path" is missing,
    // id and name have already been overwritten when the exception leaves, so a record whose
    // reading failed should be discarded.
    json::requireObject(value, {});
    record.id = json::required<QString>(value, "id");
    record.name = json::required<QString>(value, "name");
    record.path = json::required<QString>(value, "path");
}

void from_json(const nlohmann::json& value, GitFolder& record) {
    json::requireObject(value, {});
    record.name = json::required<QString>(value, "name");
    record.path = json::required<QString>(value, "path");
}

void from_json(const nlohmann::json& value, GitChange& record) {
    json::requireObject(value, {});
    record.path = json::required<QString>(value, "path");
    // The result is assigned whether or not the key is there, so an old value in a reused record
    // does not survive a missing key.
    record.originalPath = json::optional<QString>(value, "originalPath");
    record.index = json::required<QString>(value, "index");
    record.worktree = json::required<QString>(value, "worktree");
}

void from_json(const nlohmann::json& value, GitSync& record) {
    json::requireObject(value, {});
    // The text is not compared with the known statuses. For one it does not know, needsPublish
    // answers false unless the unpublished flag says otherwise.
    record.status = json::required<QString>(value, "status");
    record.upstream = json::optional<QString>(value, "upstream");
    record.ahead = json::optional<std::int64_t>(value, "ahead");
    record.behind = json::optional<std::int64_t>(value, "behind");
    record.fetchedAt = json::optional<std::int64_t>(value, "fetchedAt");
    record.unpublished = json::optional<bool>(value, "unpublished");
}

void from_json(const nlohmann::json& value, GitBranch& record) {
    json::requireObject(value, {});
    record.name = json::required<QString>(value, "name");
    record.current = json::required<bool>(value, "current");
    record.remote = json::required<bool>(value, "remote");
    record.upstream = json::required<QString>(value, "upstream");
    record.tracking = json::required<QString>(value, "tracking");
    record.worktreePath = json::optional<QString>(value, "worktreePath");
    record.worktreeIsMain = json::optional<bool>(value, "worktreeIsMain");
    record.tip = json::optional<QString>(value, "tip");
}

void from_json(const nlohmann::json& value, GitWorktree& record) {
    json::requireObject(value, {});
    record.path = json::required<QString>(value, "path");
    record.branch = json::optional<QString>(value, "branch");
    record.head = json::optional<QString>(value, "head");
    record.main = json::required<bool>(value, "main");
    record.current = json::required<bool>(value, "current");
    record.locked = json::required<bool>(value, "locked");
    record.lockReason = json::optional<QString>(value, "lockReason");
    record.prunable = json::required<bool>(value, "prunable");
    record.bytes = json::optional<std::int64_t>(value, "bytes");
}

void from_json(const nlohmann::json& value, GitStorage& record) {
    json::requireObject(value, {});
    record.totalBytes = json::optional<std::int64_t>(value, "totalBytes");
    record.calculating = json::required<bool>(value, "calculating");
    record.worktrees = json::required<std::vector<GitWorktree>>(value, "worktrees");
}

void from_json(const nlohmann::json& value, GitSnapshot& record) {
    json::requireObject(value, {});
    record.branch = json::required<QString>(value, "branch");
    record.changes = json::required<std::vector<GitChange>>(value, "changes");
    record.branches = json::required<std::vector<GitBranch>>(value, "branches");
    record.notice = json::optional<QString>(value, "notice");
    // Absent sync is fine, but a sync object that is there must be complete: one without a status
    // throws and takes the whole snapshot with it.
    record.sync = json::optional<GitSync>(value, "sync");
    record.worktreeHead = json::optional<QString>(value, "worktreeHead");
    record.unstagedCount = json::optional<std::int64_t>(value, "unstagedCount");
    record.storage = json::optional<GitStorage>(value, "storage");
}

void from_json(const nlohmann::json& value, GitCommit& record) {
    json::requireObject(value, {});
    record.hash = json::required<QString>(value, "hash");
    record.shortHash = json::required<QString>(value, "shortHash");
    record.subject = json::required<QString>(value, "subject");
    record.author = json::required<QString>(value, "author");
    record.timestamp = json::optional<std::int64_t>(value, "timestamp");
    record.relativeTime = json::optional<QString>(value, "relativeTime");
    record.parents = json::optional<std::vector<QString>>(value, "parents");
    record.refs = json::optional<std::vector<QString>>(value, "refs");
    record.isHead = json::optional<bool>(value, "isHead");
    // Other words than "incoming" and "outgoing" are accepted here and passed on as they are.
    record.syncState = json::optional<QString>(value, "syncState");
}

void from_json(const nlohmann::json& value, GitDirectoryEntry& record) {
    json::requireObject(value, {});
    record.name = json::required<QString>(value, "name");
    const QString kind = json::required<QString>(value, "kind");
    using Kind = GitDirectoryEntry::Kind;
    bool known = false;
    // Compares the text with the spelling the encoder writes for each kind, so both directions
    // share kindName. A new enumerator has to be added to this list and to that switch; without
    // the list entry its name would be written but refused on reading.
    for (Kind candidate : {Kind::directory, Kind::file, Kind::link, Kind::repository, Kind::other}) {
        if (kind == QLatin1String(kindName(candidate))) {
            record.kind = candidate;
            known = true;
        }
    }
    // An unlisted word such as "folder" is rejected instead of being read as Kind::other, which
    // only the text "other" selects.
    if (!known) {
        json::detail::throwNotValid("kind");
    }
    record.ignored = json::optional<bool>(value, "ignored");
}

void from_json(const nlohmann::json& value, GitDeleteTarget& record) {
    json::requireObject(value, {});
    record.branch = json::optional<QString>(value, "branch");
    record.path = json::optional<QString>(value, "path");
    record.head = json::optional<QString>(value, "head");
    record.deleteBranch = json::required<bool>(value, "deleteBranch");
    record.state = json::optional<QString>(value, "state");
    record.lost = json::optional<std::int64_t>(value, "lost");
}

void from_json(const nlohmann::json& value, GitDeleteReport& record) {
    json::requireObject(value, {});
    record.base = json::optional<QString>(value, "base");
    record.unmerged = json::optional<std::int64_t>(value, "unmerged");
    record.commits = json::optional<std::vector<QString>>(value, "commits");
    record.contentInBase = json::optional<bool>(value, "contentInBase");
    record.onlyHere = json::optional<std::int64_t>(value, "onlyHere");
    record.uncommitted = json::optional<std::int64_t>(value, "uncommitted");
    record.files = json::optional<std::vector<QString>>(value, "files");
    record.submodules = json::optional<std::int64_t>(value, "submodules");
    record.repositories = json::optional<std::vector<QString>>(value, "repositories");
    record.repositoryCount = json::optional<std::int64_t>(value, "repositoryCount");
    record.state = json::optional<QString>(value, "state");
    record.missing = json::optional<bool>(value, "missing");
    record.blocked = json::optional<QString>(value, "blocked");
}

// The unit is chosen from the exact byte count and the rounding comes afterwards: 1,500,000 bytes
// give "1.5 MB", 1,000,000,000 give "1 GB", while 999,999,999 stay in megabytes and round to
// "1,000 MB" in en_US.
QString formatStorageSize(std::int64_t bytes, const QString& localeName) {
    // Sizes that are small but not zero get their own text so that they do not read as nothing:
    // 4,000 bytes would round to "0 MB". Zero skips this case and does give "0 MB"; 10,000 bytes
    // are the first to give "0.01 MB".
    if (bytes >= 1 && bytes <= 9999) {
        return QStringLiteral("< 0.01 MB");
    }
    const bool gigabytes = bytes >= 1'000'000'000;
    const double value = static_cast<double>(bytes) / (gigabytes ? 1e9 : 1e6);
    QLocale locale(localeName);
    QString number = locale.toString(value, 'f', 2);
    // Up to two fraction digits: trailing zeros, and then a bare separator, are dropped.
    const QString separator = locale.decimalPoint();
    // Zeros may be stripped only behind a decimal separator; without this check a whole number
    // such as 100 would shrink to 1. With it, "100.00" loses two zeros, the loop stops at the
    // separator, and the separator goes next.
    if (number.contains(separator)) {
        while (number.endsWith(locale.zeroDigit())) {
            // The zero digit is the locale's own and can take two UTF-16 units in some scripts, so
            // its size is removed rather than one character.
            number.chop(locale.zeroDigit().size());
        }
        if (number.endsWith(separator)) {
            number.chop(separator.size());
        }
    }
    return number + (gigabytes ? QStringLiteral(" GB") : QStringLiteral(" MB"));
}

}  // namespace brimvale
