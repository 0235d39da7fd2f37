/*
 * Gathers the facts that forbid deleting a local branch: an unusable name, a symbolic ref pointing
 * at it, or a rebase or bisect under way. Names and aliases are checked by running git, which can
 * throw, while the busy branches are read straight from files in the git directories. Aliases and
 * busy branches are both keyed by the short name without "refs/heads/", so callers must look them
 * up in that form.
 */
#include "git/service/git_branch_safety.h"

#include "git/service/git_failure.h"
#include "git/service/git_paths.h"

#include <QDir>
#include <QFile>

namespace brimvale::git_deletion {
namespace {

// Strips the 11 characters of "refs/heads/", so "refs/heads/topic" is stored as "topic". Other
// text is passed over, such as the "detached HEAD" that git writes when a rebase did not start on
// a branch.
void addHeadName(std::set<QString>& names, const std::optional<QString>& line) {
    if (line && line->startsWith(QLatin1String("refs/heads/"))) {
        names.insert(line->mid(11));
    }
}

}  // namespace

void validateBranchName(const GitRunContext& context, const QString& repository, const QString& name) {
    if (name.isEmpty() || name.toUtf8().size() > 1024 || name.contains(QChar(0))) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Invalid branch name.")));
    }
    const QString ref = QStringLiteral("refs/heads/") + name;
    runGitProcess(context, repository, {QStringLiteral("check-ref-format"), ref});
    // Such a name only ever reaches git after "--" or with its prefix written out; one that is not
    // a branch here is refused as git branch would refuse it.
    if (name.startsWith(QLatin1Char('-'))) {
        try {
            // With "--verify", show-ref wants the full ref name and matches it exactly, so
            // "refs/heads/-x" is not satisfied by a tag or remote branch ending in "-x".
            runGitProcess(
                context, repository,
                {QStringLiteral("show-ref"), QStringLiteral("--verify"), QStringLiteral("--quiet"), ref});
        } catch (const GitFailure&) {
            checkCancelled(context);
            throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Invalid branch name.")));
        }
    }
}

BranchAliases branchAliases(const GitRunContext& context, const QString& repository) {
    // Ref names contain neither NUL nor line breaks, so both separators are unambiguous. For an
    // ordinary ref the part after the NUL is empty and fails the prefix test below.
    const QString output = runGitProcess(context, repository,
                                         {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname)%00%(symref)"),
                                          QStringLiteral("refs/heads"), QStringLiteral("refs/remotes"),
                                          QStringLiteral("refs/tags")});
    BranchAliases aliases;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype separator = line.indexOf(QChar(0));
        if (separator < 0) {
            continue;
        }
        const QString target = line.mid(separator + 1);
        if (target.startsWith(QLatin1String("refs/heads/"))) {
            // A line with "refs/heads/alias" and "refs/heads/main" adds "refs/heads/alias" under
            // "main". The usual "refs/remotes/origin/HEAD" points into refs/remotes and is not
            // recorded.
            aliases[target.mid(11)].push_back(line.left(separator));
        }
    }
    return aliases;
}

void checkNoAlias(const GitRunContext& context, const QString& repository, const QString& name,
                  const std::optional<BranchAliases>& aliases) {
    // A caller that checks many branches passes the map it has already read; without one, git is
    // run for this call.
    const BranchAliases map = aliases ? *aliases : branchAliases(context, repository);
    const auto entry = map.find(name);
    if (entry == map.end() || entry->second.empty()) {
        return;
    }
    QStringList names(entry->second.begin(), entry->second.end());
    throw GitFailure(
        QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Another branch is an alias of this branch. Delete the alias first.")) +
        u'\n' + names.join(QStringLiteral(", ")));
}

std::set<QString> busyBranches(const QString& commonDirectory) {
    // The main worktree keeps its state in the common directory itself, each linked one in its own
    // folder under "worktrees".
    QStringList folders{commonDirectory};
    const QDir worktrees(commonDirectory + QStringLiteral("/worktrees"));
    if (worktrees.exists()) {
        for (const QString& name : worktrees.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            folders << worktrees.path() + QLatin1Char('/') + name;
        }
    }
    std::set<QString> busy;
    for (const QString& folder : folders) {
        // During a rebase HEAD is detached, so the worktree list does not show the branch; only
        // head-name still tells which one it is. Git uses one of these two folders depending on
        // the rebase backend.
        addHeadName(busy, git_paths::readFirstLine(folder + QStringLiteral("/rebase-merge/head-name")));
        addHeadName(busy, git_paths::readFirstLine(folder + QStringLiteral("/rebase-apply/head-name")));
        // Holds what was checked out when the bisect began, as a short branch name without prefix,
        // so it is inserted unchanged.
        const std::optional<QString> bisect = git_paths::readFirstLine(folder + QStringLiteral("/BISECT_START"));
        if (bisect && !bisect->isEmpty()) {
            busy.insert(*bisect);
        }
        QFile updates(folder + QStringLiteral("/rebase-merge/update-refs"));
        if (updates.open(QIODevice::ReadOnly)) {
            // Three lines per ref: its name, its old and its new commit.
            const QStringList lines = QString::fromUtf8(updates.readAll()).split(QLatin1Char('\n'));
            // Two refs give six lines and, after the final line break, an empty seventh: the loop
            // visits 0, 3 and 6, and addHeadName ignores the empty one.
            for (qsizetype i = 0; i < lines.size(); i += 3) {
                addHeadName(busy, lines[i]);
            }
        }
    }
    return busy;
}

}  // namespace brimvale::git_deletion
