#pragma once

#include "git/views/git_diff_view.h"

#include <QRegularExpression>
#include <QStringList>

namespace brimvale::git_testing {

// How many lines the diff's hunks add or remove the change preview shows wholly, from the first
// of them on; 0 when that first one is out of view.
inline int changedLinesInView(const GitDiffView& diff) {
    const QStringList rows = gitDiffRows(diff.text());
    const auto shown = diff.wholeRowsInView();
    const qsizetype hunk = rows.indexOf(QRegularExpression(QStringLiteral("@@.*")));
    if (!shown || hunk < 0) {
        return 0;
    }
    const auto isChange = [&](qsizetype row) {
        return row > hunk && gitDiffLineKind(rows[row]) != GitDiffLineKind::neutral;
    };
    qsizetype first = hunk + 1;
    while (first < rows.size() && !isChange(first)) {
        ++first;
    }
    if (first < shown->first || first > shown->second) {
        return 0;
    }
    int count = 0;
    for (qsizetype row = first; row <= shown->second; ++row) {
        count += isChange(row) ? 1 : 0;
    }
    return count;
}

}  // namespace brimvale::git_testing
