/*
 * Turns deletion targets and the reports about them into the rules and wording of a delete review,
 * without touching any widget. gitReviewPairs() joins the two lists by position, and two
 * predicates read those pairs to decide whether anything can be deleted and whether work is at
 * risk. gitReportLines() walks one target and its report in a fixed order: what is deleted, what
 * happens to the commits, then what happens to the working tree. Small helpers build the single
 * lines in the caller's locale. No state is kept between calls.
 */
#include "git/views/git_delete_review_rules.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "git/workspace/git_workspace_model.h"

namespace brimvale {
namespace {

using Line = GitReportLine;
using Kind = GitReportLine::Kind;
using Tone = GitReportLine::Tone;

// Keeps its own copy of the locale, so the helpers below need only this one object for their
// lookups. format() translates the key first and fills the placeholders afterwards, which means
// the arguments never become part of the lookup key.
class ReportWording {
public:
    explicit ReportWording(const QLocale& locale) : locale_(locale) {}

    QString text(const char* key) const { return localizedStringForLocale(QString::fromUtf8(key), locale_); }
    QString format(const char* key, std::vector<LocalizedArgument> arguments) const {
        return formatLocalized(text(key), arguments);
    }
    // For messages that come with the report instead of as a key from this code: the model's
    // helper gets the message and a callback that looks up one line in this locale.
    QString lines(const QString& message) const {
        return GitWorkspaceModel::localizedMessage(
            message, [this](const QString& line) { return localizedStringForLocale(line, locale_); });
    }

private:
    QLocale locale_;
};

Line warning(QString text, const char* symbol, Tone tone) {
    return Line{Kind::warning, std::move(text), QString::fromLatin1(symbol), tone, {}};
}

Line moreLine(const ReportWording& wording, std::int64_t more) {
    return Line{Kind::more, wording.format(QT_TRANSLATE_NOOP("Localizable", "\u2026"
                                                                               "and %lld more"), {LocalizedArgument(more)}),
                QString(), Tone::secondary, {}};
}

// The list line is added even when it has no entries, and absent entries count as none. The total
// may exceed what was sent: 10 entries with a total of 12 give the list and a line for 2 more,
// while a total of 10 or less adds nothing after the list.
void addList(std::vector<Line>& lines, const ReportWording& wording, const std::optional<std::vector<QString>>& entries,
             std::int64_t total) {
    Line list{Kind::list, QString(), QString(), Tone::secondary, {}};
    for (const QString& entry : entries.value_or(std::vector<QString>{})) {
        list.entries << entry;
    }
    // Pushes a copy, because the number of entries is still read below.
    lines.push_back(list);
    if (total > list.entries.size()) {
        lines.push_back(moreLine(wording, total - list.entries.size()));
    }
}

// One and several are separate full sentences, so a translation can change more than the noun.
// Callers check that the count is at least 1; a zero would take the plural text.
void addOnlyHere(std::vector<Line>& lines, const ReportWording& wording, std::int64_t count) {
    lines.push_back(warning(
        count == 1
            ? wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld commit is not on any other branch, origin branch or tag."),
                             {LocalizedArgument(count)})
            : wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld commits are not on any other branch, origin branch or tag."),
                             {LocalizedArgument(count)}),
        "exclamationmark.octagon.fill", Tone::red));
}

// Does not look at blocked, so the caller has to rule that out first. Unmerged commits count as a
// risk even when contentInBase says their changes are in the base; an absent count adds no risk of
// its own.
bool unblockedRisk(const GitDeleteReport& report) {
    return report.losesWork() || (report.unmerged && *report.unmerged > 0);
}

}  // namespace

std::vector<GitReviewedPair> gitReviewPairs(const std::vector<GitDeleteTarget>& targets,
                                            const std::optional<std::vector<GitDeleteReport>>& reports) {
    std::vector<GitReviewedPair> pairs;
    // The size check also keeps the indexing below in range. With 3 targets and 2 reports the
    // result is empty, not two pairs.
    if (!reports || reports->size() != targets.size()) {
        return pairs;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        pairs.emplace_back(targets[i], (*reports)[i]);
    }
    return pairs;
}

// An empty list gives false, so a review whose reports are absent or do not match its targets
// cannot be confirmed.
bool gitReviewHasDeletableItem(const std::vector<GitReviewedPair>& pairs) {
    return std::any_of(pairs.begin(), pairs.end(), [](const GitReviewedPair& pair) { return !pair.second.blocked; });
}

// Blocked pairs are passed over: a blocked branch with 5 unmerged commits does not make this true
// by itself.
bool gitReviewRisksWork(const std::vector<GitReviewedPair>& pairs) {
    return std::any_of(pairs.begin(), pairs.end(),
                       [](const GitReviewedPair& pair) { return !pair.second.blocked && unblockedRisk(pair.second); });
}

// Returns the untranslated key; callers look it up in their own locale. An empty list gets the
// same general title as several targets, so front() below is reached only with exactly one
// element.
QString gitReviewTitle(const std::vector<GitDeleteTarget>& targets) {
    if (targets.size() != 1) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Delete selected items?"));
    }
    const GitDeleteTarget& target = targets.front();
    if (!target.path) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Delete local branch?"));
    }
    // deleteBranch alone is not enough: without a branch name the title speaks only of the
    // worktree.
    if (target.deleteBranch && target.branch) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Delete worktree and branch?"));
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Delete worktree?"));
}

// Lines appear on screen in the order they are pushed. An absent count adds no line of its own, so
// a report with few values gives a short row instead of one full of zeros.
std::vector<GitReportLine> gitReportLines(const GitDeleteTarget& target, const GitDeleteReport& report,
                                          const QLocale& locale) {
    const ReportWording wording(locale);
    std::vector<Line> lines;
    if (target.path) {
        lines.push_back(Line{Kind::item, *target.path, QStringLiteral("folder"), Tone::normal, {}});
    }
    if (target.branch) {
        lines.push_back(Line{Kind::item, *target.branch, QStringLiteral("arrow.triangle.branch"), Tone::normal, {}});
        // Said only for a worktree that goes without its branch. A target with no path is the
        // branch itself, so nothing would be kept.
        if (target.path && !target.deleteBranch) {
            lines.push_back(warning(wording.text(QT_TRANSLATE_NOOP("Localizable", "The branch is kept.")), "checkmark.circle",
                                    Tone::secondary));
        }
    } else if (target.head) {
        // Without a branch the commit stands in for the name, cut to its first 7 characters:
        // "0123456789ab" shows as "0123456". A shorter head is shown whole.
        lines.push_back(Line{Kind::item,
                             wording.text(QT_TRANSLATE_NOOP("Localizable", "Detached HEAD")) + QStringLiteral(" \u00b7 ") +
                                 target.head->left(7),
                             QStringLiteral("smallcircle.filled.circle"), Tone::normal, {}});
    }
    // A blocked target shows the reason after its item lines and then stops, since the steps below
    // describe a deletion that it is not up for.
    if (report.blocked) {
        lines.push_back(warning(wording.lines(*report.blocked), "xmark.octagon", Tone::red));
        return lines;
    }

    // What happens to the commits.
    if (report.missing.value_or(false)) {
        // This does not end the report: the commit and working tree steps still run, which is why
        // the first text can point to work listed below.
        lines.push_back(warning(
            report.losesWork()
                ? wording.text(QT_TRANSLATE_NOOP("Localizable", "The folder no longer exists. Git's record of this worktree "
                                                                "is removed, and the work listed below is lost."))
                : wording.text(QT_TRANSLATE_NOOP("Localizable",
                                                 "The folder no longer exists. Only Git's record of this worktree is removed.")),
            "info.circle", Tone::secondary));
    }
    const QString base = report.base.value_or(QString());
    // These cases exclude one another and their order matters. With no base but a known onlyHere,
    // unmerged is not consulted at all. If neither count is present, no line about commits
    // appears.
    if (!report.base && report.onlyHere) {
        lines.push_back(warning(wording.text(QT_TRANSLATE_NOOP("Localizable", "No main branch was found to compare with.")),
                                "questionmark.circle", Tone::secondary));
        if (*report.onlyHere >= 1) {
            addOnlyHere(lines, wording, *report.onlyHere);
        }
    } else if (report.unmerged && *report.unmerged == 0) {
        lines.push_back(warning(wording.format(QT_TRANSLATE_NOOP("Localizable", "Merged into %@."), {LocalizedArgument(base)}),
                                "checkmark.circle.fill", Tone::green));
        // An absent contentInBase counts as false. When it is true, the only-here warning is
        // dropped, here and in the unmerged case below.
        if (!report.contentInBase.value_or(false) && report.onlyHere && *report.onlyHere >= 1) {
            addOnlyHere(lines, wording, *report.onlyHere);
        }
    } else if (report.unmerged && *report.unmerged >= 1) {
        const std::int64_t count = *report.unmerged;
        lines.push_back(warning(
            count == 1 ? wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld commit is not in %@"),
                                        {LocalizedArgument(count), LocalizedArgument(base)})
                       : wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld commits are not in %@"),
                                        {LocalizedArgument(count), LocalizedArgument(base)}),
            "exclamationmark.triangle.fill", Tone::orange));
        addList(lines, wording, report.commits, count);
        // Content found in the base takes the place of the only-here warning: with 3 unmerged
        // commits the row says that their changes already appear there, and not that they are on
        // no other branch.
        if (report.contentInBase.value_or(false)) {
            lines.push_back(warning(
                wording.format(QT_TRANSLATE_NOOP("Localizable", "Their changes already appear in %@ (rebased or squash-merged)."),
                               {LocalizedArgument(base)}),
                "checkmark.circle", Tone::secondary));
        } else if (report.onlyHere && *report.onlyHere >= 1) {
            addOnlyHere(lines, wording, *report.onlyHere);
        }
    }

    // What happens to the working tree.
    if (report.uncommitted && *report.uncommitted >= 1) {
        const std::int64_t count = *report.uncommitted;
        lines.push_back(warning(
            count == 1 ? wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld uncommitted or untracked item will be deleted."),
                                        {LocalizedArgument(count)})
                       : wording.format(QT_TRANSLATE_NOOP("Localizable", "%lld uncommitted or untracked items will be deleted."),
                                        {LocalizedArgument(count)}),
            "exclamationmark.octagon.fill", Tone::red));
        addList(lines, wording, report.files, count);
    } else if (report.state == QLatin1String("unknown")) {
        // Reached when the count is absent or 0. The tone is orange instead of red because files
        // may or may not exist; a count of 1 or more takes the case above whatever the state says.
        lines.push_back(warning(
            wording.text(QT_TRANSLATE_NOOP("Localizable", "Could not check for uncommitted files. Any that exist will be deleted.")),
            "exclamationmark.octagon.fill", Tone::orange));
    }
    if (report.submodules && *report.submodules >= 1) {
        const std::int64_t count = *report.submodules;
        lines.push_back(warning(
            count == 1 ? wording.format(QT_TRANSLATE_NOOP("Localizable", "Contains %lld submodule. Its local data, including "
                                                                         "unpushed commits, is deleted too."),
                                        {LocalizedArgument(count)})
                       : wording.format(QT_TRANSLATE_NOOP("Localizable", "Contains %lld submodules. Their local data, including "
                                                                         "unpushed commits, is deleted too."),
                                        {LocalizedArgument(count)}),
            "exclamationmark.octagon.fill", Tone::red));
    }
    // Absent names become an empty list, so a count without names still gets its line below.
    const std::vector<QString> repositories = report.repositories.value_or(std::vector<QString>{});
    for (const QString& repository : repositories) {
        lines.push_back(warning(
            wording.format(QT_TRANSLATE_NOOP("Localizable", "%@ is a separate Git repository. Its history is deleted too."),
                           {LocalizedArgument(repository)}),
            "exclamationmark.octagon.fill", Tone::red));
    }
    // The names are separate warnings instead of one list line, so addList() does not fit and the
    // rest is worked out here: a count of 5 with 3 names gives a line for 2 more. The casts keep
    // the arithmetic signed.
    if (report.repositoryCount && *report.repositoryCount > static_cast<std::int64_t>(repositories.size())) {
        lines.push_back(moreLine(wording, *report.repositoryCount - static_cast<std::int64_t>(repositories.size())));
    }
    return lines;
}

}  // namespace brimvale
