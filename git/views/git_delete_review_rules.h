#pragma once

#include "link/wire/git_values.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

using GitReviewedPair = std::pair<GitDeleteTarget, GitDeleteReport>;

// Each target with the report at its position; none unless there is exactly one report per
// target (targets and reports are never matched by name).
std::vector<GitReviewedPair> gitReviewPairs(const std::vector<GitDeleteTarget>& targets,
                                            const std::optional<std::vector<GitDeleteReport>>& reports);
// Some item is not blocked.
bool gitReviewHasDeletableItem(const std::vector<GitReviewedPair>& pairs);
// Some unblocked item loses work or holds commits that are not in the main branch.
bool gitReviewRisksWork(const std::vector<GitReviewedPair>& pairs);
// The review's title key for its targets.
QString gitReviewTitle(const std::vector<GitDeleteTarget>& targets);

// One line of a report row.
struct GitReportLine {
    enum class Kind { item, warning, list, more };
    enum class Tone { normal, secondary, red, orange, green };
    Kind kind = Kind::item;
    QString text;        // item and warning lines, and the "more" line
    QString symbol;      // item and warning lines
    Tone tone = Tone::normal;
    QStringList entries; // list lines, shown as sent

    friend bool operator==(const GitReportLine&, const GitReportLine&) = default;
};

// What one report row shows for a target and its report, in order, in the locale's texts.
std::vector<GitReportLine> gitReportLines(const GitDeleteTarget& target, const GitDeleteReport& report,
                                          const QLocale& locale);

}  // namespace brimvale
