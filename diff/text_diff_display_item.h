#pragma once

#include "diff/text_diff_result.h"

#include <QHashFunctions>
#include <QSet>

#include <vector>

namespace brimvale {

// One entry of the list that shows a result: a row (index into the result's rows) or a fold
// (a collapsed run of unchanged rows). It is its own identity.
struct TextDiffDisplayItem {
    enum class Kind { row, fold };

    Kind kind = Kind::row;
    // The row index of a row item; the first row of a fold.
    int rowIndex = 0;
    // The folded rows; empty for a row item.
    TextDiffRange foldRange;

    static TextDiffDisplayItem row(int index) { return {Kind::row, index, {}}; }
    static TextDiffDisplayItem fold(TextDiffRange range) { return {Kind::fold, range.lowerBound, range}; }

    // Rows start..<end: one fold when the run has at least `minimumFold` rows and `start` was not
    // expanded, otherwise one row item each; nothing for an empty run.
    static void appendUnchangedRun(int start, int end, int minimumFold, const QSet<int>& expanded,
                                   std::vector<TextDiffDisplayItem>& items);

    friend bool operator==(const TextDiffDisplayItem&, const TextDiffDisplayItem&) = default;
};

inline std::size_t qHash(const TextDiffDisplayItem& item, std::size_t seed = 0) {
    return qHashMulti(seed, int(item.kind), item.rowIndex, item.foldRange.upperBound);
}

}  // namespace brimvale
