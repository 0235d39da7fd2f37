#include "git/service/git_repository_readers.h"

#include "git/service/git_failure.h"

#include <QFile>
#include <QRegularExpression>

#include <stdlib.h>
#include <sys/stat.h>

namespace brimvale::git_readers {
namespace {

QString resolvedPath(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

QString trimmedRun(const GitRunContext& context, const QString& repository, const QStringList& arguments,
                   bool acceptsExitOne = false) {
    GitRunOptions options;
    options.acceptsExitOne = acceptsExitOne;
    return runGitProcess(context, repository, arguments, options).trimmed();
}

// Succeeds or throws; failures some callers treat as an answer.
bool succeeds(const GitRunContext& context, const QString& repository, const QStringList& arguments,
              QString* output = nullptr) {
    try {
        const QString text = runGitProcess(context, repository, arguments);
        if (output != nullptr) {
            *output = text.trimmed();
        }
        return true;
    } catch (const GitFailure&) {
        checkCancelled(context);
        return false;
    }
}

}  // namespace

QString commonGitDirectory(const GitRunContext& context, const QString& repository) {
    const QString output = runGitProcess(context, repository,
                                         {QStringLiteral("rev-parse"), QStringLiteral("--path-format=absolute"),
                                          QStringLiteral("--git-common-dir")});
    if (!output.startsWith(QLatin1Char('/')) || !output.endsWith(QLatin1Char('\n'))) {
        throw GitFailure(QStringLiteral("The Git metadata directory is no longer available."));
    }
    return resolvedPath(output.chopped(1));
}

std::vector<GitChange> parsePorcelainStatus(const QByteArray& output) {
    const QList<QByteArray> pieces = output.split('\0');
    std::vector<GitChange> changes;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces[i];
        if (piece.isEmpty() || piece.size() < 4) {
            continue;
        }
        GitChange change;
        change.index = QChar(static_cast<uchar>(piece[0]));
        change.worktree = QChar(static_cast<uchar>(piece[1]));
        change.path = QString::fromUtf8(piece.mid(3));
        const bool renamed = change.index == QLatin1String("R") || change.index == QLatin1String("C") ||
                             change.worktree == QLatin1String("R") || change.worktree == QLatin1String("C");
        if (renamed) {
            // The source follows as a piece of its own; empty pieces never stand for a path.
            qsizetype next = i + 1;
            while (next < pieces.size() && pieces[next].isEmpty()) {
                ++next;
            }
            if (next < pieces.size()) {
                change.originalPath = QString::fromUtf8(pieces[next]);
                i = next;
            }
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<GitChange> readChanges(const GitRunContext& context, const QString& repository,
                                   const std::optional<QString>& path) {
    QStringList arguments{QStringLiteral("status"), QStringLiteral("--porcelain=v1"), QStringLiteral("-z"),
                          QStringLiteral("--untracked-files=all")};
    if (path) {
        arguments << QStringLiteral("--") << *path;
    }
    // The runner's text replaced invalid bytes; the status letters are single bytes either way.
    return parsePorcelainStatus(runGitProcess(context, repository, arguments).toUtf8());
}

std::vector<GitWorktree> parseWorktreeList(const QString& output, const QString& repository) {
    const QString repositoryResolved = resolvedPath(repository);
    std::vector<GitWorktree> worktrees;
    std::optional<GitWorktree> building;
    bool bare = false;
    bool first = true;
    for (const QString& field : output.split(QChar(0), Qt::KeepEmptyParts)) {
        if (field.startsWith(QLatin1String("worktree "))) {
            building = GitWorktree{};
            building->path = field.mid(9);
            building->main = first;
            building->current = resolvedPath(building->path) == repositoryResolved;
            first = false;
            bare = false;
        } else if (!building) {
            continue;
        } else if (field.startsWith(QLatin1String("branch refs/heads/"))) {
            building->branch = field.mid(18);
        } else if (field.startsWith(QLatin1String("HEAD "))) {
            building->head = field.mid(5);
        } else if (field == QLatin1String("locked") || field.startsWith(QLatin1String("locked "))) {
            building->locked = true;
        } else if (field == QLatin1String("prunable") || field.startsWith(QLatin1String("prunable "))) {
            building->prunable = true;
        } else if (field == QLatin1String("bare")) {
            bare = true;
        } else if (field.isEmpty()) {
            if (!bare) {
                worktrees.push_back(*building);
            }
            building.reset();
        }
    }
    return worktrees;
}

std::vector<GitWorktree> listWorktrees(const GitRunContext& context, const QString& repository) {
    return parseWorktreeList(runGitProcess(context, repository,
                                           {QStringLiteral("worktree"), QStringLiteral("list"),
                                            QStringLiteral("--porcelain"), QStringLiteral("-z")}),
                             repository);
}

std::optional<GitBranch> parseBranchLine(const QString& line, const std::vector<GitWorktree>& worktrees) {
    const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    if (fields.size() != 5 || fields[0].endsWith(QLatin1String("/HEAD"))) {
        return std::nullopt;
    }
    GitBranch branch;
    branch.remote = fields[0].startsWith(QLatin1String("refs/remotes/"));
    branch.name = fields[0].mid(branch.remote ? 13 : 11);
    branch.current = fields[1] == QLatin1String("*");
    branch.upstream = fields[2];
    branch.tracking = fields[3];
    if (!branch.remote) {
        branch.tip = fields[4];
        for (const GitWorktree& worktree : worktrees) {
            if (worktree.branch && *worktree.branch == branch.name) {
                branch.worktreePath = worktree.path;
                branch.worktreeIsMain = worktree.main;
                break;
            }
        }
    }
    return branch;
}

QString headReference(const GitRunContext& context, const QString& repository) {
    const QString symbolic = trimmedRun(
        context, repository, {QStringLiteral("symbolic-ref"), QStringLiteral("--quiet"), QStringLiteral("HEAD")}, true);
    if (!symbolic.isEmpty()) {
        return symbolic;
    }
    return trimmedRun(context, repository,
                      {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD")});
}

GitSync upstreamSync(const GitRunContext& context, const QString& repository, bool published) {
    GitSync sync;
    sync.status = QStringLiteral("noUpstream");
    sync.unpublished = false;

    QString fetchHead = trimmedRun(context, repository,
                                   {QStringLiteral("rev-parse"), QStringLiteral("--git-path"), QStringLiteral("FETCH_HEAD")});
    if (!fetchHead.startsWith(QLatin1Char('/'))) {
        fetchHead = repository + QLatin1Char('/') + fetchHead;
    }
    struct stat status = {};
    if (::stat(QFile::encodeName(fetchHead).constData(), &status) == 0 && status.st_size >= 1) {
        sync.fetchedAt = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    }

    QString branch;
    if (!succeeds(context, repository,
                  {QStringLiteral("symbolic-ref"), QStringLiteral("--quiet"), QStringLiteral("--short"), QStringLiteral("HEAD")},
                  &branch)) {
        sync.status = QStringLiteral("detached");
        return sync;
    }
    if (!succeeds(context, repository, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD")})) {
        sync.status = QStringLiteral("unborn");
        return sync;
    }
    const QStringList remotes =
        runGitProcess(context, repository, {QStringLiteral("remote")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool hasOrigin = remotes.contains(QStringLiteral("origin"));
    sync.unpublished = hasOrigin && !published;

    const QString upstream = trimmedRun(context, repository,
                                        {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(upstream:short)"),
                                         QStringLiteral("refs/heads/") + branch});
    if (upstream.isEmpty()) {
        sync.status = hasOrigin ? QStringLiteral("noUpstream") : QStringLiteral("noOrigin");
        return sync;
    }
    sync.upstream = upstream;
    if (!succeeds(context, repository, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("@{upstream}")})) {
        sync.status = QStringLiteral("missingUpstream");
        return sync;
    }
    const QString counts = runGitProcess(context, repository,
                                         {QStringLiteral("rev-list"), QStringLiteral("--left-right"), QStringLiteral("--count"),
                                          QStringLiteral("HEAD...@{upstream}"), QStringLiteral("--")});
    std::vector<std::int64_t> numbers;
    for (const QString& piece : counts.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok);
        if (ok) {
            numbers.push_back(number);
        }
    }
    if (numbers.size() != 2) {
        throw GitFailure(QStringLiteral("Could not compare this branch with its upstream."));
    }
    sync.status = QStringLiteral("ready");
    sync.ahead = numbers[0];
    sync.behind = numbers[1];
    return sync;
}

}  // namespace brimvale::git_readers
