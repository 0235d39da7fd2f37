#pragma once

#include "git/service/git_authenticate.h"
#include "git/service/git_request_scope.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace brimvale {

// What one git run takes from the request it serves.
struct GitRunContext {
    QString executable = QStringLiteral("/usr/bin/git");
    // The base environment; inherited GIT_* variables are dropped from it at every run.
    QProcessEnvironment environment;
    // The caller's session scope: present for a peer's request, which then never runs programs the
    // repository configures (hooks, fsmonitor, filter drivers, its own ssh command or helpers).
    GitRequestScopePtr activeScope;
    // The per-request scope of a deletion review.
    GitRequestScopePtr requestScope;
    // Present when the requester answers credential prompts.
    GitAuthenticate authentication;
    QString requestID;

    std::chrono::milliseconds localDeadline{std::chrono::seconds(90)};
    std::chrono::milliseconds longDeadline{std::chrono::seconds(600)};

    bool isPeerRequest() const { return activeScope != nullptr; }
};

struct GitRunOptions {
    static constexpr qsizetype kOutputLimit = 512'000;
    static constexpr qsizetype kPreviewLimit = 24'000;
    static constexpr qsizetype kErrorLimit = 12'000;
    static constexpr qsizetype kInputErrorLimit = 1'024;

    // Standard output cut at kPreviewLimit and marked, instead of failing when too large.
    bool preview = false;
    // A transfer: protocol allow-list, the long deadline.
    bool network = false;
    std::optional<QByteArray> input;
    bool acceptsExitOne = false;
    qsizetype outputLimit = kOutputLimit;
};

// Throws GitFailure "The remote session ended. Reconnect and refresh." once the session scope has
// ended, else "The review was cancelled." once the review scope has.
void checkCancelled(const GitRunContext& context);

// Runs `git --no-pager -C <path> <arguments>` and returns its standard output (UTF-8, invalid
// sequences replaced). Blocks the calling thread (the service's queue) for the whole run, polling
// every 100 ms for ended scopes and credential prompts. Throws GitFailure with the sentence the
// user sees, or ProcessError when git cannot be started.
QString runGitProcess(const GitRunContext& context, const QString& path, const QStringList& arguments,
                      const GitRunOptions& options = {});

// The "-c" options that keep a peer's run of `command` from starting any program the repository
// configures (hooks, fsmonitor, signing programs, editors, external diff, ssh command, credential
// helpers); the filter drivers are read from the repository and added on top.
QStringList peerRunOptions(const QString& command, bool network);

// The same, with standard output as git wrote it (for names that are not UTF-8). Arguments that
// hold kept bytes (core/path_bytes.h) reach git as those bytes.
QByteArray runGitProcessBytes(const GitRunContext& context, const QString& path, const QStringList& arguments,
                              const GitRunOptions& options = {});

// A git run started now and waited for later, so that a long one (the status of a large tree,
// the history log) runs beside the short ones a request needs as well. The constructor throws as
// runGitProcess does before git starts; wait() once, for the output or the failure. A run never
// waited for is stopped when this goes.
class GitPendingRun {
public:
    GitPendingRun(const GitRunContext& context, const QString& path, const QStringList& arguments,
                  const GitRunOptions& options = {});
    ~GitPendingRun();
    GitPendingRun(const GitPendingRun&) = delete;
    GitPendingRun& operator=(const GitPendingRun&) = delete;

    QByteArray wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The command line and environment a run uses (exposed for tests): the hardening options of a peer
// request come before the caller's arguments.
QProcessEnvironment gitChildEnvironment(const GitRunContext& context, const QStringList& arguments,
                                        bool network, const QString& askPassDirectory,
                                        const QString& askPassHelper);

}  // namespace brimvale
