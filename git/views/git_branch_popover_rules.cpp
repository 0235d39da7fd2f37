/*
 * Turns an optional repository snapshot into filtered rows, deletion targets and localized texts.
 * The functions keep no state: each works from its arguments and returns new values, so rows are
 * copies that do not point into the snapshot. Anything that reads worktrees first goes through
 * gitSnapshotHasStorage, and the fixed wording is looked up through popoverText.
 */
#include "git/views/git_branch_popover_rules.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

namespace brimvale {
namespace {

// An empty search matches everything; otherwise "REL" finds "fix/release-2", as the match may
// start anywhere.
bool holdsSearch(const QString& text, const QString& search) {
    return search.isEmpty() || text.contains(search, Qt::CaseInsensitive);
}

QString popoverText(const char* key, const QLocale& locale) {
    // The key must be read as UTF-8, since "Calculating…" holds a character outside ASCII.
    return localizedStringForLocale(QString::fromUtf8(key), locale);
}

}  // namespace

std::vector<GitBranch> gitPopoverBranches(const std::optional<GitSnapshot>& snapshot, bool remote, const QString& search) {
    std::vector<GitBranch> rows;
    if (!snapshot) {
        // No snapshot and no match both give an empty list, so a caller can't tell them apart from
        // the result.
        return rows;
    }
    for (const GitBranch& branch : snapshot->branches) {
        if (branch.remote == remote && holdsSearch(branch.name, search)) {
            rows.push_back(branch);
        }
    }
    return rows;
}

bool gitSnapshotHasStorage(const std::optional<GitSnapshot>& snapshot) {
    // The snapshot is tested first because reading storage through an empty optional is undefined.
    return snapshot && snapshot->storage.has_value();
}

std::vector<GitWorktree> gitDetachedWorktrees(const std::optional<GitSnapshot>& snapshot, const QString& search) {
    std::vector<GitWorktree> rows;
    if (!gitSnapshotHasStorage(snapshot)) {
        return rows;
    }
    for (const GitWorktree& worktree : snapshot->storage->worktrees) {
        // A worktree with no branch counts as detached, and its path is searched because it has no
        // branch name.
        if (!worktree.branch && holdsSearch(worktree.path, search)) {
            rows.push_back(worktree);
        }
    }
    return rows;
}

GitDeleteTarget gitBranchDeleteTarget(const GitBranch& branch) {
    GitDeleteTarget target;
    target.branch = branch.name;
    target.path = branch.worktreePath;
    target.head = branch.tip;
    // Set only when a worktree goes along with the branch. A branch without one gives a target
    // with its name, no path and false here.
    target.deleteBranch = branch.worktreePath.has_value();
    return target;
}

GitDeleteTarget gitWorktreeDeleteTarget(const GitWorktree& worktree) {
    GitDeleteTarget target;
    target.branch = worktree.branch;
    target.path = worktree.path;
    target.head = worktree.head;
    target.deleteBranch = false;
    return target;
}

// The path must match exactly, including case. Missing storage and an unknown path both give
// nullopt.
std::optional<GitWorktree> gitWorktreeAt(const std::optional<GitSnapshot>& snapshot, const QString& path) {
    if (!gitSnapshotHasStorage(snapshot)) {
        return std::nullopt;
    }
    for (const GitWorktree& worktree : snapshot->storage->worktrees) {
        if (worktree.path == path) {
            return worktree;
        }
    }
    return std::nullopt;
}

QString gitWorktreeSizeText(const std::optional<std::int64_t>& bytes, bool calculating, const QLocale& locale) {
    // A known size wins even while calculating, and 0 bytes is a known size, as only presence is
    // tested.
    if (bytes) {
        return formatStorageSize(*bytes, locale.name());
    }
    return calculating ? popoverText(QT_TRANSLATE_NOOP("Localizable", "Calculating\u2026"), locale)
                       : popoverText(QT_TRANSLATE_NOOP("Localizable", "Unavailable"), locale);
}

QString gitWorktreeLine(bool main, const QString& path, const QLocale& locale) {
    return (main ? popoverText(QT_TRANSLATE_NOOP("Localizable", "Main worktree"), locale)
                 : popoverText(QT_TRANSLATE_NOOP("Localizable", "Worktree"), locale)) +
           QStringLiteral(" \u00b7 ") + path;
}

QString gitDetachedTitle(const std::optional<QString>& head, const QLocale& locale) {
    // A head of "3f9c2ab71d" shows as "3f9c2ab"; without a head the title ends after the
    // separator.
    return popoverText(QT_TRANSLATE_NOOP("Localizable", "Detached HEAD"), locale) + QStringLiteral(" \u00b7 ") +
           (head ? head->left(7) : QString());
}

QString gitSwitchHelp(const GitBranch& branch, const QLocale& locale) {
    return branch.worktreePath
               ? popoverText(QT_TRANSLATE_NOOP("Localizable", "This branch is already checked out in another worktree"), locale)
               : popoverText(QT_TRANSLATE_NOOP("Localizable", "Switch branch"), locale);
}

QString gitBranchTrashHelp(const GitBranch& branch, const QLocale& locale) {
    // Tested before worktreePath, or a main worktree with a path would be described as deletable.
    // An unset flag counts as not main.
    if (branch.worktreeIsMain.value_or(false)) {
        return popoverText(QT_TRANSLATE_NOOP("Localizable", "The main worktree cannot be deleted"), locale);
    }
    return branch.worktreePath ? popoverText(QT_TRANSLATE_NOOP("Localizable", "Delete worktree and local branch"), locale)
                               : popoverText(QT_TRANSLATE_NOOP("Localizable", "Delete local branch"), locale);
}

QString gitSwitchName(const GitBranch& branch, const QLocale& locale) {
    return formatLocalized(branch.remote ? popoverText(QT_TRANSLATE_NOOP("Localizable", "Check out %@"), locale)
                                         : popoverText(QT_TRANSLATE_NOOP("Localizable", "Switch to %@"), locale),
                           {LocalizedArgument(branch.name)});
}

QString gitBranchTrashName(const GitBranch& branch, const QLocale& locale) {
    // Keep this condition the same as in gitBranchTrashHelp, whose refusal sentence is reused here
    // without a branch name.
    if (branch.worktreeIsMain.value_or(false)) {
        return gitBranchTrashHelp(branch, locale);
    }
    return formatLocalized(
        branch.worktreePath
            ? popoverText(QT_TRANSLATE_NOOP("Localizable", "Delete worktree and local branch %@"), locale)
            : popoverText(QT_TRANSLATE_NOOP("Localizable", "Delete local branch %@"), locale),
        {LocalizedArgument(branch.name)});
}

}  // namespace brimvale
