/*
 * Builds the repository snapshot and answers status and diff requests from it. Short git runs
 * collect branches, worktrees, head and upstream state while a separate status run lists the
 * changes; the two are joined before the lists are cut and the storage figures added. A diff takes
 * a new snapshot first and goes on only with a path which that snapshot lists as changed:
 * untracked files are read from disk, the others go through git.
 */
#include "git/service/git_failure.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_request_handler.h"

#include "core/path_bytes.h"
#include "git/model/git_preview_words.h"

#include <QFile>
#include <QtGlobal>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <exception>

namespace brimvale::git_operations {
namespace {

const QString kListNotice = QStringLiteral(QT_TRANSLATE_NOOP(
    "Localizable",
    "Showing the first 250 files and branches. Use an external Git tool for larger repositories."));

// With a null buffer realpath allocates its result, so it is copied and then released with free.
// Empty stands for any failure, such as a missing file.
QByteArray resolvedOrEmpty(const QByteArray& path) {
    char* resolved = ::realpath(path.constData(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    const QByteArray result(resolved);
    ::free(resolved);
    return result;
}

// The first bytes of an untracked file for its preview, read without following a link out of the
// repository. The name goes to the system as its own bytes (core/path_bytes.h).
QString untrackedPreview(const QString& repository, const QString& path) {
    // Both sides are resolved, since the repository's own path may run through a link and would
    // then never be a prefix of the resolved file.
    const QByteArray resolved = resolvedOrEmpty(QFile::encodeName(repository) + '/' + pathToBytes(path));
    const QByteArray root = resolvedOrEmpty(QFile::encodeName(repository));
    // The added slash keeps a sibling folder out: with the root /a/repo, the path /a/repo2/x
    // starts with /a/repo but not with /a/repo/. A link whose target stays inside the repository
    // is followed.
    if (resolved.isEmpty() || root.isEmpty() || !resolved.startsWith(root + '/')) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Cannot preview a symbolic link outside the repository.")));
    }
    const int fd = ::open(resolved.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw GitFailure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status = {};
    // Opening a directory for reading succeeds, so a directory has to be turned away here and not
    // by the open.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw GitFailure(QString::fromLocal8Bit(std::strerror(EISDIR)));
    }
    QByteArray bytes(GitRunOptions::kPreviewLimit, Qt::Uninitialized);
    qsizetype filled = 0;
    // One read may return fewer bytes than asked for, so reading goes on until the buffer is full
    // or the file ends. An interrupted call is repeated; another error ends the loop with what was
    // read up to then.
    while (filled < bytes.size()) {
        const ssize_t count =
            ::read(fd, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        filled += count;
    }
    ::close(fd);
    bytes.truncate(filled);
    // A NUL byte marks the content as binary; just the bytes read for the preview are looked at.
    if (bytes.contains('\0')) {
        return QString::fromUtf8(gitBinaryPreview());
    }
    QString text = QString::fromUtf8(bytes);
    // The file's length is not consulted: a full buffer gets the extra line, so a file of exactly
    // kPreviewLimit bytes has it as well.
    if (bytes.size() == GitRunOptions::kPreviewLimit) {
        text += u'\n' + QString::fromUtf8(gitTruncatedPreviewLine());
    }
    return text;
}

}  // namespace

GitSnapshot makeSnapshot(GitRequestContext& context, const QString& repository) {
    const GitRunContext& run = context.run;
    // On a large tree the status takes longest by far: it runs beside the short reads below, and
    // its failure (a folder that is no longer a repository) is still the one reported first.
    GitPendingRun status(run, repository, git_readers::changesArguments());
    GitSnapshot snapshot;
    std::vector<GitBranch> branches;
    QString common;
    std::vector<GitWorktree> worktrees;
    std::exception_ptr failure;
    try {
        common = git_readers::commonGitDirectory(run, repository);
        worktrees = repositoryWorktrees(context, repository, common);
        // One line per ref with five fields separated by tabs (%09). Git allows no control
        // characters in ref names, so a name cannot break the fields apart.
        const QString listing = runGitProcess(
            run, repository,
            {QStringLiteral("for-each-ref"),
             QStringLiteral(
                 "--format=%(refname)%09%(HEAD)%09%(upstream:short)%09%(upstream:track)%09%(objectname)"),
             QStringLiteral("refs/heads"), QStringLiteral("refs/remotes/origin")});
        for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (auto branch = git_readers::parseBranchLine(line, worktrees)) {
                branches.push_back(std::move(*branch));
            }
        }

        // Stays in place unless the head turns out to be a ref under refs/heads/.
        snapshot.branch = QStringLiteral("Detached HEAD");
        try {
            const QString head = git_readers::headReference(run, repository);
            if (head.startsWith(QLatin1String("refs/heads/"))) {
                // The prefix has 11 characters, so refs/heads/feature/x becomes feature/x.
                snapshot.branch = head.mid(11);
            }
            snapshot.worktreeHead = head;
        } catch (const GitFailure&) {
            // A head that cannot be read does not fail the snapshot. The cancellation check comes
            // here so that a cancelled request is not taken for such a head.
            checkCancelled(run);
        }
        // On the branch main this looks for a remote branch named origin/main. A detached head
        // finds none, because a ref name cannot contain the space in that label.
        const bool published = std::any_of(branches.begin(), branches.end(), [&](const GitBranch& b) {
            return b.remote && b.name == QStringLiteral("origin/") + snapshot.branch;
        });
        snapshot.sync = git_readers::upstreamSync(run, repository, published);
    } catch (...) {
        failure = std::current_exception();
    }
    // If wait throws, the stored exception is never rethrown, which is what puts the status
    // failure first.
    std::vector<GitChange> changes = git_readers::parsePorcelainStatus(status.wait());
    if (failure) {
        std::rethrow_exception(failure);
    }

    // Counted before the list is cut, so the number covers changes that are not sent. A space in
    // the worktree column means the file differs in the index alone.
    const std::int64_t unstaged = std::count_if(changes.begin(), changes.end(),
                                                [](const GitChange& c) { return c.worktree != QLatin1String(" "); });
    if (changes.size() > GitSnapshot::kListLimit || branches.size() > GitSnapshot::kListLimit) {
        snapshot.notice = kListNotice;
    }
    // resize would also lengthen a short list, hence the min.
    changes.resize(std::min<std::size_t>(changes.size(), GitSnapshot::kListLimit));
    branches.resize(std::min<std::size_t>(branches.size(), GitSnapshot::kListLimit));
    snapshot.changes = std::move(changes);
    snapshot.branches = std::move(branches);
    snapshot.unstagedCount = unstaged;
    if (context.storageMeter != nullptr) {
        snapshot.storage = context.storageMeter->storage(common, worktrees);
    }
    return snapshot;
}

GitWire snapshotOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    if (request.op == QLatin1String("refreshStorage")) {
        const QString common = git_readers::commonGitDirectory(context.run, repository);
        if (context.storageMeter != nullptr) {
            // Marked before the snapshot below asks for storage, so that this very request starts
            // a new walk unless one is still running.
            context.storageMeter->markStale(common);
        }
    }
    GitWire reply = GitWire::resultFor(request);
    reply.snapshot = makeSnapshot(context, repository);
    return reply;
}

GitWire diffOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    const GitSnapshot snapshot = makeSnapshot(context, repository);
    // A request without a path matches nothing, and neither does a change beyond the snapshot's
    // list limit.
    const auto change = std::find_if(snapshot.changes.begin(), snapshot.changes.end(),
                                     [&](const GitChange& c) { return request.path && c.path == *request.path; });
    if (change == snapshot.changes.end()) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The file status changed. Refresh the repository.")));
    }
    GitWire reply = GitWire::resultFor(request);
    if (change->index == QLatin1String("?")) {
        reply.text = untrackedPreview(repository, change->path);
        return reply;
    }
    // The first two options keep git from running configured diff programs and text converters;
    // the last keeps colour codes out of the reply.
    QStringList arguments{QStringLiteral("diff"), QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv"),
                          QStringLiteral("--no-color")};
    // An absent flag compares unequal to true and gives the unstaged diff; --cached compares the
    // index with the last commit.
    if (request.staged == true) {
        arguments << QStringLiteral("--cached");
    }
    // The double dash ends the options, so a file named like an option or a branch is still taken
    // as a path.
    arguments << QStringLiteral("--") << change->path;
    GitRunOptions options;
    options.preview = true;
    reply.text = runGitProcess(context.run, repository, arguments, options);
    return reply;
}

}  // namespace brimvale::git_operations
