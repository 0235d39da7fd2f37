/*
 * Decides what the Git workspace page shows and allows, in functions that work from their
 * arguments and keep no state. A GitSnapshot becomes the counts and button states of the action
 * bar and the staged and unstaged lists; smaller rules settle the target line, the commit and
 * open-in-files offers and the size text. Where the snapshot is optional, each rule has an answer
 * without one.
 */
#include "git/views/git_workspace_rules.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

namespace brimvale {

GitActionBarState GitActionBarState::make(const std::optional<GitSnapshot>& snapshot) {
    GitActionBarState state;
    if (!snapshot) {
        // The untranslated key is stored; QT_TRANSLATE_NOOP just marks it for the translation
        // files.
        state.branchTitle = QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Branches"));
        return state;
    }
    state.branchTitle = snapshot->branch;
    state.publishes = snapshot->needsPublish();
    const std::optional<GitSync>& sync = snapshot->sync;
    if (!sync) {
        return state;
    }
    state.pullCount = sync->behind;
    state.pushCount = state.publishes ? std::nullopt : sync->ahead;
    // A missing count is taken as neither ahead nor behind, the same as 0.
    const bool ahead = sync->ahead && *sync->ahead > 0;
    const bool behind = sync->behind && *sync->behind > 0;
    state.diverged = ahead && behind;
    const bool ready = sync->status == QLatin1String("ready");
    state.canFetch = sync->status != QLatin1String("noOrigin");

    state.canPull = ready && !ahead && behind;

    // This case comes first: a branch to publish or without an upstream may be pushed whatever the
    // counts say. After it, push needs the ready status, nothing behind and a commit ahead: 2
    // ahead and 0 behind allows it, 2 ahead and 3 behind does not.
    if (state.publishes || sync->status == QLatin1String("noUpstream")) {
        state.canPush = true;
    } else if (!ready || (sync->behind && *sync->behind != 0)) {
        state.canPush = false;
    } else {
        state.canPush = ahead;
    }
    return state;
}

QString gitTargetLine(bool remote, const QString& computerName, const std::optional<GitSnapshot>& snapshot,
                      const QLocale& locale) {
    const QString kind =
        localizedStringForLocale(remote ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                                        : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This computer")),
                                 locale);
    const QString where = kind + QStringLiteral(" \u00b7 ") + computerName;
    // Without a branch (no snapshot, or a folder that is gone) the line ends at the computer.
    if (!snapshot || snapshot->branch.isEmpty()) {
        return formatLocalized(
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Target: %@")), locale),
            {LocalizedArgument(where)});
    }
    return formatLocalized(
        localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Target: %@ \u00b7 %@")),
                                 locale),
        {LocalizedArgument(where), LocalizedArgument(snapshot->branch)});
}

QString gitTargetIcon(bool remote) {
    return remote ? QStringLiteral("desktopcomputer") : QStringLiteral("laptopcomputer");
}

GitChangeLists GitChangeLists::make(const std::optional<GitSnapshot>& snapshot) {
    GitChangeLists lists;
    if (!snapshot) {
        return lists;
    }
    for (const GitChange& change : snapshot->changes) {
        // The two columns are judged separately, so one change can be in both lists: M in both
        // puts it in each, while ? in both makes it unstaged alone.
        if (change.index != QLatin1String(" ") && change.index != QLatin1String("?")) {
            lists.staged.push_back(change);
        }
        if (change.worktree != QLatin1String(" ")) {
            lists.unstaged.push_back(change);
        }
    }
    // The snapshot's own count wins over the list's size, so the two can differ.
    lists.unstagedCount = snapshot->unstagedCount.value_or(static_cast<std::int64_t>(lists.unstaged.size()));
    return lists;
}

bool gitCommitAllowed(bool busy, const QString& message, std::int64_t stagedCount) {
    return !busy && !message.trimmed().isEmpty() && stagedCount > 0;
}

bool gitOffersOpenInFiles(const std::optional<QString>& selectedPath, bool supportsFiles,
                          const std::optional<GitSnapshot>& snapshot) {
    if (!selectedPath || !supportsFiles || !snapshot) {
        return false;
    }
    // The first change with the path decides. A path that is not among the changes falls through
    // to false.
    for (const GitChange& change : snapshot->changes) {
        if (change.path == *selectedPath) {
            const bool deletedInTree = change.worktree == QLatin1String("D");
            // A deletion in the index counts only while the worktree column is blank; with another
            // mark there, such as M, the file is still offered.
            const bool deletedInIndexOnly =
                change.index == QLatin1String("D") && change.worktree == QLatin1String(" ");
            return !deletedInTree && !deletedInIndexOnly;
        }
    }
    return false;
}

QString gitProjectTotalText(const GitStorage& storage, const QLocale& locale) {
    return localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Project total")),
                                    locale) +
           QStringLiteral(" \u00b7 ") + gitProjectSizeText(storage, locale);
}

QString gitProjectSizeText(const GitStorage& storage, const QLocale& locale) {
    QString size;
    // A known total comes first, so it stays on show even while calculating is set.
    if (storage.totalBytes) {
        size = formatStorageSize(*storage.totalBytes, locale.name());
    } else if (storage.calculating) {
        size = localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Calculating\u2026")),
                                        locale);
    } else {
        size =
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Unavailable")), locale);
    }
    return size;
}

}  // namespace brimvale
