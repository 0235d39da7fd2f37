/*
 * Builds, writes and reads the single message type that carries Git requests and their results. A
 * request gets a fresh ID from make, and resultFor or failureFor puts that ID into the answer,
 * which is how the two are matched. Writing passes through one encode template, with encodeGitWire
 * producing the bytes in a fixed key order; from_json does the reverse and rejects a message with
 * a bad member. The helpers in git_wire decide from a peer's platform and capabilities what it
 * supports, classify operations by name, and get commits out of a history result.
 */
#include "link/wire/git_wire.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/git_commit_log.h"
#include "platform/crypto/base64.h"

#include <QUuid>

namespace brimvale {
namespace {

using json::writeIfPresent;

// Only op and requestID are sure to appear; every other key depends on its member being set. A new
// member needs a line here and one in from_json: since readers ignore unknown keys, a forgotten
// reader line drops the value without an error.
template <typename Json>
Json encode(const GitWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["requestID"] = wire.requestID;
    writeIfPresent(value, "repositoryID", wire.repositoryID);
    writeIfPresent(value, "path", wire.path);
    writeIfPresent(value, "branch", wire.branch);
    writeIfPresent(value, "text", wire.text);
    writeIfPresent(value, "files", wire.files);
    writeIfPresent(value, "staged", wire.staged);
    writeIfPresent(value, "repositories", wire.repositories);
    writeIfPresent(value, "snapshot", wire.snapshot);
    writeIfPresent(value, "commits", wire.commits);
    writeIfPresent(value, "folders", wire.folders);
    writeIfPresent(value, "parent", wire.parent);
    writeIfPresent(value, "error", wire.error);
    writeIfPresent(value, "graph", wire.graph);
    writeIfPresent(value, "allBranches", wire.allBranches);
    writeIfPresent(value, "remoteURL", wire.remoteURL);
    writeIfPresent(value, "directoryName", wire.directoryName);
    writeIfPresent(value, "authentication", wire.authentication);
    writeIfPresent(value, "promptID", wire.promptID);
    writeIfPresent(value, "prompt", wire.prompt);
    writeIfPresent(value, "secret", wire.secret);
    writeIfPresent(value, "cancelled", wire.cancelled);
    writeIfPresent(value, "entries", wire.entries);
    writeIfPresent(value, "cursor", wire.cursor);
    writeIfPresent(value, "showIgnored", wire.showIgnored);
    // File contents are arbitrary bytes, which a JSON string cannot hold, so they travel as Base64
    // text. The test is for presence: an empty file still writes its key and differs from no file
    // at all.
    if (wire.fileData) {
        value["fileData"] = Base64::encode(*wire.fileData);
    }
    writeIfPresent(value, "fileVersion", wire.fileVersion);
    writeIfPresent(value, "fileIssue", wire.fileIssue);
    writeIfPresent(value, "worktreeHead", wire.worktreeHead);
    writeIfPresent(value, "fileChange", wire.fileChange);
    writeIfPresent(value, "targets", wire.targets);
    writeIfPresent(value, "failures", wire.failures);
    writeIfPresent(value, "force", wire.force);
    writeIfPresent(value, "deleteReports", wire.deleteReports);
    return value;
}

// A peer that sent no list is treated like one that lacks the capability. The name must match
// exactly, including case.
bool contains(const std::optional<QStringList>& list, QLatin1String name) {
    return list && list->contains(name);
}

}  // namespace

GitWire GitWire::make(const QString& op) {
    GitWire wire;
    wire.op = op;
    // A random UUID in upper case with hyphens and no braces, 36 characters long. Answers repeat
    // this text as it stands, so a comparison should not have to deal with another spelling.
    wire.requestID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return wire;
}

// Copies nothing but the ID. The caller fills in the members that the operation returns.
GitWire GitWire::resultFor(const GitWire& request) {
    GitWire wire;
    wire.op = QLatin1String(git_wire::kResult);
    wire.requestID = request.requestID;
    return wire;
}

// Needs only the request's ID, not the request. The error member is set even when the message is
// empty, so the presence of error marks a failure, not its text.
GitWire GitWire::failureFor(const QString& requestID, const QString& message, bool conflict) {
    GitWire wire;
    wire.op = QLatin1String(git_wire::kResult);
    wire.requestID = requestID;
    wire.error = message;
    // Adds a fixed word next to the readable message, so the receiver can recognise a conflict
    // without parsing that message.
    if (conflict) {
        wire.fileIssue = QStringLiteral("conflict");
    }
    return wire;
}

void to_json(nlohmann::json& value, const GitWire& wire) {
    value = encode<nlohmann::json>(wire);
}

// Keeps the key order of encode when a wire is placed inside a larger ordered document; the
// overload above yields keys sorted by name.
void to_json(nlohmann::ordered_json& value, const GitWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

// Nested records are read by their own from_json, so one commit without a subject fails the whole
// message. Members are assigned along the way, and a wire whose reading threw is only partly
// filled.
void from_json(const nlohmann::json& value, GitWire& wire) {
    json::requireObject(value, {});
    wire.op = json::required<QString>(value, "op");
    wire.requestID = json::required<QString>(value, "requestID");
    wire.repositoryID = json::optional<QString>(value, "repositoryID");
    wire.path = json::optional<QString>(value, "path");
    wire.branch = json::optional<QString>(value, "branch");
    wire.text = json::optional<QString>(value, "text");
    wire.files = json::optional<std::vector<QString>>(value, "files");
    wire.staged = json::optional<bool>(value, "staged");
    wire.repositories = json::optional<std::vector<GitRepository>>(value, "repositories");
    wire.snapshot = json::optional<GitSnapshot>(value, "snapshot");
    wire.commits = json::optional<std::vector<GitCommit>>(value, "commits");
    wire.folders = json::optional<std::vector<GitFolder>>(value, "folders");
    wire.parent = json::optional<QString>(value, "parent");
    wire.error = json::optional<QString>(value, "error");
    wire.graph = json::optional<bool>(value, "graph");
    wire.allBranches = json::optional<bool>(value, "allBranches");
    wire.remoteURL = json::optional<QString>(value, "remoteURL");
    wire.directoryName = json::optional<QString>(value, "directoryName");
    wire.authentication = json::optional<bool>(value, "authentication");
    wire.promptID = json::optional<QString>(value, "promptID");
    wire.prompt = json::optional<QString>(value, "prompt");
    wire.secret = json::optional<QString>(value, "secret");
    wire.cancelled = json::optional<bool>(value, "cancelled");
    wire.entries = json::optional<std::vector<GitDirectoryEntry>>(value, "entries");
    wire.cursor = json::optional<QString>(value, "cursor");
    wire.showIgnored = json::optional<bool>(value, "showIgnored");
    // The assignment below happens only when the key is there, so a reused wire has to lose its
    // old bytes first. The other members need no reset because they are assigned in either case.
    wire.fileData.reset();
    if (const auto text = json::optional<QString>(value, "fileData")) {
        auto bytes = Base64::decode(QStringView(*text));
        // Text that does not decode rejects the message; leaving fileData empty would look like a
        // message that carried no file.
        if (!bytes) {
            json::detail::throwNotValid("fileData");
        }
        wire.fileData = std::move(*bytes);
    }
    wire.fileVersion = json::optional<QString>(value, "fileVersion");
    wire.fileIssue = json::optional<QString>(value, "fileIssue");
    wire.worktreeHead = json::optional<QString>(value, "worktreeHead");
    wire.fileChange = json::optional<GitChange>(value, "fileChange");
    wire.targets = json::optional<std::vector<GitDeleteTarget>>(value, "targets");
    wire.failures = json::optional<std::vector<QString>>(value, "failures");
    wire.force = json::optional<bool>(value, "force");
    wire.deleteReports = json::optional<std::vector<GitDeleteReport>>(value, "deleteReports");
}

// Uses ordered_json so that the keys leave in the order encode sets them, starting with op and
// requestID.
QByteArray encodeGitWire(const GitWire& wire) {
    return json::dump(encode<nlohmann::ordered_json>(wire));
}

namespace git_wire {

bool supportsGitRepositories(const std::optional<QString>& platform,
                             const std::optional<QStringList>& capabilities) {
    static const QStringList platforms{QStringLiteral("macos"), QStringLiteral("windows"),
                                       QStringLiteral("ios"), QStringLiteral("android")};
    // An absent platform becomes an empty string, which is not in the list, so it counts as
    // unsupported. Platform names are compared exactly: "macos" passes, "macOS" does not.
    return platforms.contains(platform.value_or(QString())) &&
           contains(capabilities, QLatin1String("gitRepositoriesV1"));
}

// Narrower than supportsGitRepositories: it needs macOS and both capabilities, so whenever it is
// true the other is true for the same arguments. An absent platform compares unequal and gives
// false.
bool supportsGitWorktreeFiles(const std::optional<QString>& platform,
                              const std::optional<QStringList>& capabilities) {
    return platform == QStringLiteral("macos") && contains(capabilities, QLatin1String("gitRepositoriesV1")) &&
           contains(capabilities, QLatin1String("gitWorktreeFilesV1"));
}

// Matches exact names; a new file operation has to be added here to be classed with these four.
bool isWorktreeFileOperation(const QString& op) {
    return op == QLatin1String("listDirectory") || op == QLatin1String("readFile") ||
           op == QLatin1String("saveFile") || op == QLatin1String("fileStatus");
}

bool isCancellableOperation(const QString& op) {
    return op == QLatin1String("inspectDelete");
}

// Prefers the structured list and falls back to the two-line history text for results that carry
// no list.
std::vector<GitCommit> historyCommits(const GitWire& result) {
    // A list that is present but empty is a valid answer and ends here, without looking at the
    // text.
    if (result.commits) {
        return *result.commits;
    }
    // Commits read from text have the short leading token as their hash, not the full one. A
    // result with neither commits nor text yields an empty vector, since the parser skips what
    // does not fit instead of failing.
    return git_log::commitsFromHistoryText(result.text.value_or(QString()));
}

}  // namespace git_wire

}  // namespace brimvale
