/*
 * Turns the NUL-separated or tab-separated text that git prints for status, worktrees and branches
 * into wire values. The worktree list is parsed before the branches, because parseBranchLine looks
 * up in it where a local branch is checked out.
 */
#include "git/service/git_porcelain_parsers.h"

#include "core/path_bytes.h"

#include <QFile>
#include <QStringList>

#include <stdlib.h>

namespace brimvale::git_readers {

// A reason is the user's own text: enough of it to read, bounded.
constexpr qsizetype kLongestLockReason = 200;
namespace {

// A path that cannot be resolved, such as a worktree folder that was deleted, is compared as it
// was given.
QString resolvedOrSame(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

}  // namespace

std::vector<GitChange> parsePorcelainStatus(const QByteArray& output) {
    const QList<QByteArray> pieces = output.split('\0');
    std::vector<GitChange> changes;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces[i];
        // The shortest record has four bytes: two status letters, a space and a path of one byte.
        // This also drops the empty piece after the last NUL.
        if (piece.isEmpty() || piece.size() < 4) {
            continue;
        }
        GitChange change;
        change.index = QChar(static_cast<uchar>(piece[0]));
        change.worktree = QChar(static_cast<uchar>(piece[1]));
        change.path = pathFromBytes(piece.mid(3));
        // Either column can report the rename or copy. "R  new", NUL, "old" gives the path "new"
        // and the original path "old".
        const bool renamed = change.index == QLatin1String("R") || change.index == QLatin1String("C") ||
                             change.worktree == QLatin1String("R") || change.worktree == QLatin1String("C");
        if (renamed) {
            // The source follows as a piece of its own; empty pieces never stand for a path.
            qsizetype next = i + 1;
            while (next < pieces.size() && pieces[next].isEmpty()) {
                ++next;
            }
            if (next < pieces.size()) {
                change.originalPath = pathFromBytes(pieces[next]);
                // Steps over the source; otherwise the next round would read "old.txt" as a record
                // with the status letters "o" and "l".
                i = next;
            }
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<GitWorktree> parseWorktreeList(const QString& output, const QString& repository) {
    const QString repositoryResolved = resolvedOrSame(repository);
    std::vector<GitWorktree> worktrees;
    std::optional<GitWorktree> building;
    bool bare = false;
    bool first = true;
    // Empty parts must be kept, because an empty field is what ends a record.
    for (const QString& field : output.split(QChar(0), Qt::KeepEmptyParts)) {
        if (field.startsWith(QLatin1String("worktree "))) {
            building = GitWorktree{};
            building->path = field.mid(9);
            // A bare first record uses up this flag although it is left out below, so no later
            // worktree is then taken for the main one.
            building->main = first;
            // Both sides are resolved, so a repository opened through a symbolic link still
            // matches its worktree.
            building->current = resolvedOrSame(building->path) == repositoryResolved;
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
            // "locked on a disk" gives "on a disk". A bare "locked" has six characters, so mid(7)
            // is empty and no reason is set.
            if (const QString reason = field.mid(7).trimmed(); !reason.isEmpty()) {
                building->lockReason = reason.left(kLongestLockReason);
            }
        } else if (field == QLatin1String("prunable") || field.startsWith(QLatin1String("prunable "))) {
            building->prunable = true;
        } else if (field == QLatin1String("bare")) {
            bare = true;
        } else if (field.isEmpty()) {
            // A worktree is added only when its closing empty field arrives; a last record that
            // was cut off before it is dropped.
            if (!bare) {
                worktrees.push_back(*building);
            }
            building.reset();
        }
    }
    return worktrees;
}

std::optional<GitBranch> parseBranchLine(const QString& line, const std::vector<GitWorktree>& worktrees) {
    // Empty columns must be kept: a branch without an upstream has two of them and still needs to
    // count five fields.
    const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    // origin/HEAD only names origin's default branch; a local branch may be called HEAD.
    if (fields.size() != 5 || (fields[0].startsWith(QLatin1String("refs/remotes/")) &&
                               fields[0].endsWith(QLatin1String("/HEAD")))) {
        return std::nullopt;
    }
    GitBranch branch;
    branch.remote = fields[0].startsWith(QLatin1String("refs/remotes/"));
    // The prefixes "refs/remotes/" and "refs/heads/" are 13 and 11 characters long; a remote
    // branch keeps its remote's name, as in "origin/main".
    branch.name = fields[0].mid(branch.remote ? 13 : 11);
    branch.current = fields[1] == QLatin1String("*");
    branch.upstream = fields[2];
    branch.tracking = fields[3];
    // The tip and the worktree are filled in for local branches only.
    if (!branch.remote) {
        branch.tip = fields[4];
        for (const GitWorktree& worktree : worktrees) {
            // A worktree for which git listed no branch, as with a detached HEAD, has none to
            // compare and is passed over.
            if (worktree.branch && *worktree.branch == branch.name) {
                branch.worktreePath = worktree.path;
                branch.worktreeIsMain = worktree.main;
                break;
            }
        }
    }
    return branch;
}

}  // namespace brimvale::git_readers
