#pragma once

#include "link/wire/git_values.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// The payload of every "git" message: a request, its result, a credential prompt, the answer to
// one, or a cancellation. Keys are written in the order of the fields; absent optionals are left
// out. Decoding is strict: a missing "op" or "requestID", a wrong JSON type, a directory entry of
// an unknown kind or "fileData" that is not standard padded Base64 throws json::JsonError.
struct GitWire {
    QString op;
    QString requestID;
    std::optional<QString> repositoryID;
    std::optional<QString> path;
    std::optional<QString> branch;
    std::optional<QString> text;
    std::optional<std::vector<QString>> files;
    std::optional<bool> staged;
    std::optional<std::vector<GitRepository>> repositories;
    std::optional<GitSnapshot> snapshot;
    std::optional<std::vector<GitCommit>> commits;
    std::optional<std::vector<GitFolder>> folders;
    std::optional<QString> parent;
    std::optional<QString> error;
    std::optional<bool> graph;
    std::optional<bool> allBranches;
    std::optional<QString> remoteURL;
    std::optional<QString> directoryName;
    std::optional<bool> authentication;
    std::optional<QString> promptID;
    std::optional<QString> prompt;
    std::optional<QString> secret;
    std::optional<bool> cancelled;
    std::optional<std::vector<GitDirectoryEntry>> entries;
    std::optional<QString> cursor;
    std::optional<bool> showIgnored;
    std::optional<QByteArray> fileData;
    std::optional<QString> fileVersion;
    std::optional<QString> fileIssue;
    std::optional<QString> worktreeHead;
    std::optional<GitChange> fileChange;
    std::optional<std::vector<GitDeleteTarget>> targets;
    std::optional<std::vector<QString>> failures;
    std::optional<bool> force;
    std::optional<std::vector<GitDeleteReport>> deleteReports;

    // A new message: op given, a fresh request id (upper-case UUID), every optional absent.
    static GitWire make(const QString& op);
    // The reply skeleton of a request: op "result" and the request's id, nothing else.
    static GitWire resultFor(const GitWire& request);
    // A failed request's reply: "result", the id and the sentence; "fileIssue" "conflict" when
    // the failure was a changed file.
    static GitWire failureFor(const QString& requestID, const QString& message, bool conflict = false);

    friend bool operator==(const GitWire&, const GitWire&) = default;
};

void to_json(nlohmann::json& value, const GitWire& wire);
void to_json(nlohmann::ordered_json& value, const GitWire& wire);
void from_json(const nlohmann::json& value, GitWire& wire);

// The compact JSON text of a wire, keys in field order (what travels and what size limits count).
QByteArray encodeGitWire(const GitWire& wire);

namespace git_wire {

inline constexpr char kResult[] = "result";
inline constexpr char kAuthPrompt[] = "authPrompt";
inline constexpr char kAuthResponse[] = "authResponse";
inline constexpr char kCancel[] = "cancel";

// A request id longer than this is refused with "Invalid request.".
inline constexpr qsizetype kMaxRequestIDLength = 64;

// The peer may use Git at all: a known platform and "gitRepositoriesV1" announced.
bool supportsGitRepositories(const std::optional<QString>& platform,
                             const std::optional<QStringList>& capabilities);
// The peer may use the working-tree file operations: a "macos" peer with both capabilities.
bool supportsGitWorktreeFiles(const std::optional<QString>& platform,
                              const std::optional<QStringList>& capabilities);
bool isWorktreeFileOperation(const QString& op);
// Only these requests register for cancellation on the host.
bool isCancellableOperation(const QString& op);
// The commits of a "history" result: its "commits", or else those read back from its "text".
std::vector<GitCommit> historyCommits(const GitWire& result);

}  // namespace git_wire

}  // namespace brimvale
