/*
 * Answers questions about a repository by running git and turning its output into changes,
 * worktrees, a HEAD reference or the state of the upstream. Nothing is cached: the functions share
 * only the run context passed in, and those that need several runs see the repository as it is at
 * each one. Where a failing git is itself an answer, the failure is caught and the scopes are
 * checked again, so that an ended session is not mistaken for one.
 */
#include "git/service/git_repository_readers.h"

#include "git/service/git_failure.h"

#include <QFile>
#include <QRegularExpression>

#include <stdlib.h>
#include <sys/stat.h>

namespace brimvale::git_readers {
namespace {

// Falls back to the path as given when it cannot be resolved, so comparisons still work on the
// plain text of a folder that is gone.
QString resolvedPath(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

// With acceptsExitOne, a command that exits with 1 and prints nothing yields an empty string,
// which callers read as "no such thing".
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
        // The failure may come from an ended scope and not from git's answer; this throws in that
        // case, or upstreamSync would report a cancelled run as "detached".
        checkCancelled(context);
        return false;
    }
}

}  // namespace

// Gives the metadata directory that all worktrees of a repository share, as a real path.
// listWorktrees compares against it without resolving it again.
QString commonGitDirectory(const GitRunContext& context, const QString& repository) {
    const QString output = runGitProcess(context, repository,
                                         {QStringLiteral("rev-parse"), QStringLiteral("--path-format=absolute"),
                                          QStringLiteral("--git-common-dir")});
    // Anything but an absolute path ending in a newline is not a usable answer, and chopping its
    // last character would corrupt it.
    if (!output.startsWith(QLatin1Char('/')) || !output.endsWith(QLatin1Char('\n'))) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The Git metadata directory is no longer available.")));
    }
    return resolvedPath(output.chopped(1));
}

// The options fix the format parsePorcelainStatus reads, so both change together. With -z the
// names are separated by NUL and not quoted, and files inside untracked folders are listed one by
// one. The "--" keeps a path that starts with "-" from being taken as an option.
QStringList changesArguments(const std::optional<QString>& path) {
    QStringList arguments{QStringLiteral("status"), QStringLiteral("--porcelain=v1"), QStringLiteral("-z"),
                          QStringLiteral("--untracked-files=all")};
    if (path) {
        arguments << QStringLiteral("--") << *path;
    }
    return arguments;
}

std::vector<GitChange> readChanges(const GitRunContext& context, const QString& repository,
                                   const std::optional<QString>& path) {
    // Bytes, so that names which are not UTF-8 keep every byte (core/path_bytes.h).
    return parsePorcelainStatus(runGitProcessBytes(context, repository, changesArguments(path)));
}

// Lists the worktrees and corrects the main one when git names the metadata directory in place of
// its folder. For example, with the metadata in "/meta/app.git" and the files in "/work/app", the
// first entry may read "/meta/app.git"; a candidate "/work/app" that leads back to that directory
// replaces it. Without a matching candidate the list stays as git gave it.
std::vector<GitWorktree> listWorktrees(const GitRunContext& context, const QString& repository,
                                       const QString& commonDirectory,
                                       const std::function<std::vector<QString>()>& registeredFolders) {
    std::vector<GitWorktree> worktrees =
        parseWorktreeList(runGitProcess(context, repository,
                                        {QStringLiteral("worktree"), QStringLiteral("list"),
                                         QStringLiteral("--porcelain"), QStringLiteral("-z")}),
                          repository);
    // The usual case ends here, so the registered folders are fetched only when there is a path to
    // correct.
    if (commonDirectory.isEmpty() || worktrees.empty() || !worktrees.front().main ||
        resolvedPath(worktrees.front().path) != commonDirectory) {
        return worktrees;
    }
    QStringList candidates{repository};
    if (registeredFolders) {
        for (const QString& folder : registeredFolders()) {
            candidates << folder;
        }
    }
    for (const QString& candidate : candidates) {
        struct stat status = {};
        // Without a ".git" of its own the candidate is passed over, since git would search upwards
        // and answer for an enclosing repository. It may be a file or a folder, so only its
        // existence counts.
        if (::lstat(QFile::encodeName(candidate + QStringLiteral("/.git")).constData(), &status) != 0) {
            continue;
        }
        QString gitDirectory;
        try {
            // A linked worktree reports its private directory below the common one, so it fails
            // the comparison and is not taken for the main folder.
            gitDirectory = runGitProcess(context, candidate, {QStringLiteral("rev-parse"), QStringLiteral("--absolute-git-dir")});
        } catch (const GitFailure&) {
            checkCancelled(context);
            continue;
        }
        if (!gitDirectory.endsWith(QLatin1Char('\n')) || resolvedPath(gitDirectory.chopped(1)) != commonDirectory) {
            continue;
        }
        GitWorktree& main = worktrees.front();
        main.path = resolvedPath(candidate);
        // Worked out again because the path it depends on has just changed.
        main.current = main.path == resolvedPath(repository);
        break;
    }
    return worktrees;
}

// Gives the full name of the checked-out branch, such as "refs/heads/main", or the commit hash
// when HEAD is detached. A branch without commits still gives its name, as symbolic-ref does not
// need the commit to exist.
QString headReference(const GitRunContext& context, const QString& repository) {
    const QString symbolic = trimmedRun(
        context, repository, {QStringLiteral("symbolic-ref"), QStringLiteral("--quiet"), QStringLiteral("HEAD")}, true);
    if (!symbolic.isEmpty()) {
        return symbolic;
    }
    return trimmedRun(context, repository,
                      {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD")});
}

// Goes through the states in order and returns at the first that applies: detached, unborn, no
// upstream or no origin, missing upstream, ready. Each later check relies on the earlier ones
// having passed.
GitSync upstreamSync(const GitRunContext& context, const QString& repository, bool published) {
    GitSync sync;
    sync.status = QStringLiteral("noUpstream");
    sync.unpublished = false;

    QString fetchHead = trimmedRun(context, repository,
                                   {QStringLiteral("rev-parse"), QStringLiteral("--git-path"), QStringLiteral("FETCH_HEAD")});
    // Git may answer relative to the repository, while stat would look from the working directory
    // of this process.
    if (!fetchHead.startsWith(QLatin1Char('/'))) {
        fetchHead = repository + QLatin1Char('/') + fetchHead;
    }
    struct stat status = {};
    // An empty file records no fetch, so its time is not used.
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
    // A branch without commits has a name but no commit to compare, so this follows the branch
    // check.
    if (!succeeds(context, repository, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD")})) {
        sync.status = QStringLiteral("unborn");
        return sync;
    }
    const QStringList remotes =
        runGitProcess(context, repository, {QStringLiteral("remote")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool hasOrigin = remotes.contains(QStringLiteral("origin"));
    // Without a remote named origin the branch is not called unpublished; for a detached or unborn
    // HEAD the value stays false.
    sync.unpublished = hasOrigin && !published;

    const QString upstream = trimmedRun(context, repository,
                                        {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(upstream:short)"),
                                         QStringLiteral("refs/heads/") + branch});
    if (upstream.isEmpty()) {
        sync.status = hasOrigin ? QStringLiteral("noUpstream") : QStringLiteral("noOrigin");
        return sync;
    }
    sync.upstream = upstream;
    // An upstream can be configured while its remote branch is gone, for instance after a pruning
    // fetch. Its name is already stored, so the caller can still show it.
    if (!succeeds(context, repository, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("@{upstream}")})) {
        sync.status = QStringLiteral("missingUpstream");
        return sync;
    }
    // The three dots count the commits on each side that the other lacks, HEAD's first: "2", a tab
    // and "5" mean 2 ahead and 5 behind.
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
    // Any other shape is reported as a failure, since the two values below are read by position.
    if (numbers.size() != 2) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Could not compare this branch with its upstream.")));
    }
    sync.status = QStringLiteral("ready");
    sync.ahead = numbers[0];
    sync.behind = numbers[1];
    return sync;
}

}  // namespace brimvale::git_readers
