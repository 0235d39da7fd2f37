#pragma once

#include "git/views/git_diff_view.h"

#include <QRegularExpression>
#include <QStringList>

namespace brimvale::git_testing {

// How many lines of the diff's first hunk the change preview shows wholly, below the hunk's
// header; 0 when the header itself is out of view.
inline int hunkLinesInView(const GitDiffView& diff) {
    const QStringList rows = gitDiffRows(diff.text());
    const auto shown = diff.wholeRowsInView();
    const qsizetype hunk = rows.indexOf(QRegularExpression(QStringLiteral("@@.*")));
    if (!shown || hunk < 0 || hunk < shown->first || hunk > shown->second) {
        return 0;
    }
    return shown->second - static_cast<int>(hunk);
}

}  // namespace brimvale::git_testing
