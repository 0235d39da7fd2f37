/*
 * Answers a request for a repository's commit history in one of two forms. The plain form holds up
 * to 40 commits from HEAD; the graph form holds up to 100, joined by hash with branch names, the
 * HEAD mark and the sync state, and carries a snapshot too. Git's output is parsed by git_log, and
 * a failed run leaves as an exception, except for the first probe of HEAD, whose failure can mean
 * that there is no commit yet.
 */
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"
#include "link/wire/git_commit_log.h"

#include <QHash>

#include <optional>

namespace brimvale::git_operations {

GitWire historyOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    const GitRunContext& run = context.run;
    GitWire reply = GitWire::resultFor(request);
    try {
        runGitProcess(run, repository,
                      {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"), QStringLiteral("HEAD")});
    } catch (const GitFailure&) {
        // A cancelled run also arrives as a GitFailure; an ended request must leave here and not
        // be taken for a repository without commits.
        checkCancelled(run);
        // No commit yet; a folder that is no longer a repository fails here instead.
        runGitProcess(run, repository, {QStringLiteral("status"), QStringLiteral("--porcelain")});
        // Plain and graph requests both end here when there is no commit, so this reply has
        // neither the graph flag nor a snapshot.
        reply.commits = std::vector<GitCommit>{};
        reply.text = QString();
        return reply;
    }
    // With preview set, a log beyond the size limit is cut and closed with a marker line; without
    // it the run would fail as too large.
    GitRunOptions preview;
    preview.preview = true;
    // An absent flag counts as false, so a request without it gets the plain list.
    if (request.graph != true) {
        const auto commits = git_log::parsePlainLog(runGitProcess(
            run, repository,
            {QStringLiteral("log"), QStringLiteral("-40"), QStringLiteral("-z"), QLatin1String(git_log::kPlainFormat),
             QStringLiteral("--no-decorate")},
            preview));
        reply.commits = commits;
        reply.text = git_log::historyText(commits);
        return reply;
    }

    // The closing "--" tells git that what stands before it are revisions; otherwise a file named
    // HEAD in the folder would make the argument ambiguous.
    const auto logArguments = [](const QStringList& revisions) {
        return QStringList{QStringLiteral("log"),
                           QStringLiteral("--date-order"),
                           QStringLiteral("-100"),
                           QStringLiteral("-z"),
                           QLatin1String(git_log::kGraphFormat),
                           QStringLiteral("--no-decorate")} +
               revisions + QStringList{QStringLiteral("--")};
    };
    // The log of a long history takes longest: over all branches it needs nothing of the snapshot,
    // so it runs beside the snapshot's reads.
    const bool allBranches = request.allBranches.value_or(true);
    // Should makeSnapshot throw while this log is still running, destroying the pending run stops
    // git.
    std::optional<GitPendingRun> log;
    if (allBranches) {
        // HEAD is named beside the branches so that commits on a detached HEAD are listed too.
        log.emplace(
            run, repository,
            logArguments({QStringLiteral("--branches"), QStringLiteral("--remotes"), QStringLiteral("HEAD")}),
            preview);
    }
    const GitSnapshot snapshot = makeSnapshot(context, repository);
    const QString head = runGitProcess(run, repository, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")}).trimmed();
    const bool ready = snapshot.sync && snapshot.sync->status == QLatin1String("ready");
    if (!allBranches) {
        QStringList revisions{QStringLiteral("HEAD")};
        // "@{upstream}" fails to resolve on a branch without an upstream and would fail the whole
        // log, so it is used only when the snapshot reports "ready".
        if (ready) {
            revisions << QStringLiteral("@{upstream}");
        }
        log.emplace(run, repository, logArguments(revisions), preview);
    }
    std::vector<GitCommit> commits = git_log::parseGraphLog(QString::fromUtf8(log->wait()));

    QHash<QString, std::vector<QString>> names;
    const QString refs = runGitProcess(run, repository,
                                       {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(objectname)%09%(refname)"),
                                        QStringLiteral("refs/heads"), QStringLiteral("refs/remotes")});
    for (const QString& line : refs.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (parts.size() != 2 || (parts[1].startsWith(QLatin1String("refs/remotes/")) &&
                                  parts[1].endsWith(QLatin1String("/HEAD")))) {
            continue;
        }
        const QString& ref = parts[1];
        // Cuts the prefix by its length: "refs/heads/main" gives "main" (11),
        // "refs/remotes/origin/main" gives "origin/main" (13). Several names may gather on one
        // commit.
        names[parts[0]].push_back(ref.startsWith(QLatin1String("refs/heads/")) ? ref.mid(11) : ref.mid(13));
    }
    QHash<QString, QString> marks;
    if (ready) {
        // Lists the commits that just one side has: "<" marks those of HEAD, ">" those of the
        // upstream. Commits past the first 5000 get no mark.
        const QString sides = runGitProcess(run, repository,
                                            {QStringLiteral("rev-list"), QStringLiteral("--left-right"),
                                             QStringLiteral("--max-count=5000"), QStringLiteral("HEAD...@{upstream}"),
                                             QStringLiteral("--")});
        for (const QString& line : sides.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            marks.insert(line.mid(1), line.startsWith(QLatin1Char('<')) ? QStringLiteral("outgoing")
                                                                          : QStringLiteral("incoming"));
        }
    }
    for (GitCommit& commit : commits) {
        commit.refs = names.value(commit.hash);
        commit.isHead = commit.hash == head;
        // The sync state is set only for a marked commit, so one that both sides share keeps the
        // field as the parser left it.
        if (marks.contains(commit.hash)) {
            commit.syncState = marks.value(commit.hash);
        }
    }
    reply.commits = commits;
    reply.graph = true;
    reply.snapshot = snapshot;
    reply.text = git_log::historyText(commits);
    return reply;
}

}  // namespace brimvale::git_operations
