/*
 * Answers the requests that list, read, save, diff and discard files in a repository's working
 * tree. Git runs supply the facts git owns (metadata directories, ignore rules, change list,
 * head), while GitWorkingTree touches the files themselves. An operation builds that tree from the
 * metadata directories, checks path and head, and only then reads or changes anything. The head
 * ties the steps together: when it differs from the one the client named, the request fails rather
 * than mixing two states.
 */
#include "core/path_bytes.h"
#include "git/model/git_preview_words.h"
#include "git/service/git_failure.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_request_handler.h"
#include "git/service/git_working_tree.h"

#include <QSet>
#include <QtGlobal>

#include <algorithm>

namespace brimvale::git_operations {
namespace {

const QString kChoosePath =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a path inside the selected repository."));

// The git directory and the common directory, each an absolute path printed with a line feed.
QStringList metadataDirectories(const GitRunContext& run, const QString& repository) {
    QStringList paths;
    // In a linked worktree the two answers differ: its own directory under the main one, and the
    // shared main directory. In an ordinary repository they are the same path.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("rev-parse"), QStringLiteral("--absolute-git-dir")},
          QStringList{QStringLiteral("rev-parse"), QStringLiteral("--path-format=absolute"), QStringLiteral("--git-common-dir")}}) {
        const QString output = runGitProcess(run, repository, arguments);
        // Only the one line feed git adds is cut, so "/r/.git\n" becomes "/r/.git" and a directory
        // name that itself ends in a line feed stays intact.
        if (output.isEmpty() || !output.startsWith(QLatin1Char('/')) || !output.endsWith(QLatin1Char('\n'))) {
            throw GitFailure(QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable", "The Git metadata directory is no longer available.")));
        }
        paths << output.chopped(1);
    }
    return paths;
}

// Returns the subset of the paths that git ignores, spelled as the caller gave them, so callers
// can look up their own strings in the set.
QSet<QString> ignoredPaths(const GitRunContext& run, const QString& repository, const QStringList& paths) {
    if (paths.isEmpty()) {
        return {};
    }
    QByteArray input;
    for (const QString& path : paths) {
        // The leading "./" keeps a name that starts with a colon from being taken as pathspec
        // magic. Git echoes each path as it was given, so "build" goes out as "./build", comes
        // back the same, and loses the two characters below.
        input += "./" + pathToBytes(path) + '\0';
    }
    GitRunOptions options;
    options.input = input;
    // check-ignore exits with one when none of the paths is ignored, which is an ordinary answer
    // here.
    options.acceptsExitOne = true;
    const QString output = runGitProcess(
        run, repository, {QStringLiteral("check-ignore"), QStringLiteral("-z"), QStringLiteral("--stdin")}, options);
    QSet<QString> ignored;
    for (const QString& piece : output.split(QChar(0), Qt::SkipEmptyParts)) {
        ignored.insert(piece.mid(2));
    }
    return ignored;
}

// The limit counts UTF-8 bytes, not characters: 2048 two-byte letters just fit, 2049 do not.
bool usableFilePath(const std::optional<QString>& path) {
    return path && !path->isEmpty() && path->toUtf8().size() <= 4096 && !path->contains(QChar(0));
}

// Without an expected head any current head is accepted; the returned value is then what later
// rereads are compared with.
QString requireHead(const GitRunContext& run, const QString& repository, const std::optional<QString>& expected) {
    const QString head = git_readers::headReference(run, repository);
    if (expected && *expected != head) {
        throw GitFileConflict();
    }
    return head;
}

// The caller has already checked that the path is present. A path without a change yields a reply
// with neither change nor text.
GitWire fileStatus(GitRequestContext& context, const GitWire& request, const QString& repository,
                   const GitWorkingTree& tree) {
    const GitRunContext& run = context.run;
    const QString path = *request.path;
    const QString head = requireHead(run, repository, request.worktreeHead);
    GitWire reply = GitWire::resultFor(request);
    const auto changes = git_readers::readChanges(run, repository, path);
    const auto change = std::find_if(changes.begin(), changes.end(), [&](const GitChange& c) { return c.path == path; });
    if (change != changes.end()) {
        reply.fileChange = *change;
        if (request.staged) {
            reply.staged = request.staged;
            // Picks the side that has something to show. With index "M" and a clean worktree the
            // staged diff is used even if the client asked for the unstaged one; with "M" on both
            // sides the client's choice decides; with a clean index it is always the worktree
            // diff.
            const bool stagedView = change->index != QLatin1String(" ") && change->index != QLatin1String("?") &&
                                    (*request.staged || change->worktree == QLatin1String(" "));
            // An untracked file has nothing to be diffed against, so its content serves as the
            // preview. If the read reports an issue, the text stays unset.
            if (change->index == QLatin1String("?")) {
                const auto read = tree.read(path, head, [&] { return requireHead(run, repository, request.worktreeHead); });
                reply.staged = false;
                if (!read.issue) {
                    QString text = QString::fromUtf8(read.data.left(GitRunOptions::kPreviewLimit));
                    if (read.data.size() > GitRunOptions::kPreviewLimit) {
                        text += u'\n' + QString::fromUtf8(gitTruncatedPreviewLine());
                    }
                    reply.text = text;
                }
            } else {
                // A deleted file cannot be opened, yet its diff is still wanted, so the check is
                // skipped for it.
                const bool gone = change->worktree == QLatin1String("D") ||
                                  (change->index == QLatin1String("D") && change->worktree == QLatin1String(" "));
                if (!gone) {
                    tree.checkOpenable(path);
                }
                // External diff drivers and text converters from the user's configuration are kept
                // out, so the text is git's own plain diff.
                QStringList arguments{QStringLiteral("diff"), QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv"),
                                      QStringLiteral("--no-color")};
                if (stagedView) {
                    arguments << QStringLiteral("--cached");
                }
                // The double dash makes git take a name such as "-p" as a path, not an option.
                arguments << QStringLiteral("--") << path;
                GitRunOptions preview;
                preview.preview = true;
                reply.text = runGitProcess(run, repository, arguments, preview);
                reply.staged = stagedView;
            }
        }
    }
    // The change list and the diff come from separate git runs; the same head before and after
    // shows that no commit or checkout moved it in between.
    const QString after = git_readers::headReference(run, repository);
    if ((request.worktreeHead && *request.worktreeHead != after) || after != head) {
        throw GitFileConflict();
    }
    return reply;
}

}  // namespace

GitWire workingTreeOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    const GitRunContext& run = context.run;
    const GitWorkingTree tree(repository, metadataDirectories(run, repository));
    GitWire reply = GitWire::resultFor(request);
    if (request.op == QLatin1String("listDirectory")) {
        const QString path = request.path.value_or(QString());
        auto [entries, cursor] = tree.list(path, request.cursor);
        // Entry names are relative to the listed directory, but the ignore check needs them from
        // the repository root: "a.c" in "src" becomes "src/a.c".
        const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('/');
        QStringList names;
        for (const GitDirectoryEntry& entry : entries) {
            names << prefix + entry.name;
        }
        const QSet<QString> ignored = ignoredPaths(run, repository, names);
        std::vector<GitDirectoryEntry> shown;
        for (GitDirectoryEntry& entry : entries) {
            if (ignored.contains(prefix + entry.name)) {
                if (request.showIgnored != true) {
                    continue;
                }
                entry.ignored = true;
            }
            shown.push_back(std::move(entry));
        }
        reply.entries = std::move(shown);
        // The cursor belongs to the unfiltered page, so a page can come back short or empty while
        // more entries follow.
        reply.cursor = cursor;
        return reply;
    }
    if (!usableFilePath(request.path)) {
        throw GitFailure(kChoosePath);
    }
    const QString path = *request.path;
    if (request.op == QLatin1String("fileStatus")) {
        return fileStatus(context, request, repository, tree);
    }
    tree.checkOpenable(path);
    const bool ignored = ignoredPaths(run, repository, {path}).contains(path);
    if (request.op == QLatin1String("readFile")) {
        // Reading an ignored file is answered with an issue, while saving one fails.
        if (ignored) {
            reply.fileIssue = QStringLiteral("ignored");
            return reply;
        }
        const QString head = requireHead(run, repository, request.worktreeHead);
        const auto read = tree.read(path, head, [&] { return requireHead(run, repository, request.worktreeHead); });
        if (read.issue) {
            reply.fileIssue = read.issue;
        } else {
            reply.fileData = read.data;
            reply.fileVersion = read.version;
        }
        // Sent even when the read had an issue, so the client knows which head the answer belongs
        // to.
        reply.worktreeHead = head;
        return reply;
    }
    // "saveFile"
    if (ignored) {
        throw GitFailure(QStringLiteral("Ignored files are available as file information only."));
    }
    // Only presence and length are checked here; the comparison with the file on disk is left to
    // the save.
    if (!request.fileData || !request.fileVersion || request.fileVersion->toUtf8().size() != 64) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Open the file before saving it.")));
    }
    reply.fileVersion = tree.save(
        path, *request.fileData, *request.fileVersion, request.worktreeHead,
        [&] { return git_readers::headReference(run, repository); }, [&] { checkCancelled(run); });
    return reply;
}

// Unlike the file operations, this one insists on a head from the client. All targets are sorted
// and checked before the first change, so one refused path stops the whole batch.
GitWire discardOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    const GitRunContext& run = context.run;
    if (!request.worktreeHead || git_readers::headReference(run, repository) != *request.worktreeHead) {
        throw GitFailure(kStatusChanged);
    }
    std::vector<GitChange> targets;
    for (const GitChange& change : git_readers::readChanges(run, repository)) {
        // A blank worktree column means the file matches the index; purely staged changes are
        // therefore left alone.
        if (change.worktree != QLatin1String(" ")) {
            targets.push_back(change);
        }
    }
    if (request.op == QLatin1String("discard")) {
        // A request without a path matches nothing and fails like a change that has since
        // vanished.
        const auto found = std::find_if(targets.begin(), targets.end(),
                                        [&](const GitChange& c) { return request.path && c.path == *request.path; });
        if (found == targets.end()) {
            throw GitFailure(kStatusChanged);
        }
        targets = {*found};
    }
    if (!targets.empty()) {
        static const QStringList conflicts{QStringLiteral("DD"), QStringLiteral("AU"), QStringLiteral("UD"),
                                           QStringLiteral("UA"), QStringLiteral("DU"), QStringLiteral("AA"),
                                           QStringLiteral("UU")};
        QStringList restore;
        QStringList remove;
        QStringList erase;
        for (const GitChange& change : targets) {
            // git lists an untracked nested repository as its folder, with a trailing slash.
            if (change.path.endsWith(QLatin1Char('/'))) {
                throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "A folder or submodule blocks discarding these changes.")));
            }
            if (conflicts.contains(change.index + change.worktree)) {
                throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "Resolve merge conflicts before discarding these changes.")));
            }
            if (change.worktree == QLatin1String("?")) {
                erase << change.path;
            } else if (change.worktree == QLatin1String("A") || change.worktree == QLatin1String("R") ||
                       change.worktree == QLatin1String("C")) {
                // If "a.txt" became "b.txt", the old name is restored, and the new one leaves both
                // index and disk.
                if (change.worktree == QLatin1String("R") && change.originalPath) {
                    restore << *change.originalPath;
                }
                remove << change.path;
                erase << change.path;
            } else {
                // Restoring takes the content from the index, so a file with staged and unstaged
                // edits returns to its staged version.
                restore << change.path;
            }
        }
        const GitWorkingTree tree(repository, metadataDirectories(run, repository));
        for (const QString& path : restore) {
            // A missing file is allowed here because bringing back a deleted one is part of
            // restoring; paths to erase must exist.
            tree.checkDiscardable(path, true);
        }
        for (const QString& path : erase) {
            tree.checkDiscardable(path, false);
        }
        // Listing and checking took time, so the head is compared once more just before the first
        // change.
        if (git_readers::headReference(run, repository) != *request.worktreeHead) {
            throw GitFailure(kStatusChanged);
        }
        // Ending each path with a zero byte matches the pathspec option used below and lets names
        // contain line feeds or quotes.
        const auto nulList = [](const QStringList& paths) {
            QByteArray bytes;
            for (const QString& path : paths) {
                bytes += pathToBytes(path) + '\0';
            }
            return bytes;
        };
        // Restoring runs first, so the original of a renamed file is back before its new name is
        // removed.
        if (!restore.isEmpty()) {
            GitRunOptions options;
            options.input = nulList(restore);
            runGitProcess(run, repository,
                          {QStringLiteral("restore"), QStringLiteral("--worktree"), QStringLiteral("--no-recurse-submodules"),
                           QStringLiteral("--pathspec-from-file=-"), QStringLiteral("--pathspec-file-nul")},
                          options);
        }
        if (!remove.isEmpty()) {
            GitRunOptions options;
            options.input = nulList(remove);
            runGitProcess(run, repository,
                          {QStringLiteral("rm"), QStringLiteral("--cached"), QStringLiteral("--quiet"),
                           QStringLiteral("--pathspec-from-file=-"), QStringLiteral("--pathspec-file-nul")},
                          options);
        }
        for (const QString& path : erase) {
            // Asked before each file, so an ended request stops between two removals; what was
            // already discarded stays discarded.
            checkCancelled(run);
            tree.removeFile(path);
        }
    }
    GitWire reply = GitWire::resultFor(request);
    // Taken last, so the client sees the state after the discard, also when there was nothing to
    // do.
    reply.snapshot = makeSnapshot(context, repository);
    return reply;
}

}  // namespace brimvale::git_operations
