/*
 * Turns one run of unchanged rows into display items, appended behind what the list already holds.
 */
#include "diff/text_diff_display_item.h"

namespace brimvale {

void TextDiffDisplayItem::appendUnchangedRun(int start, int end, int minimumFold, const QSet<int>& expanded,
                                             std::vector<TextDiffDisplayItem>& items) {
    if (end <= start) {
        return;
    }
    // With minimumFold 8, rows 10..<18 make one fold, 10..<17 seven row items.
    if (end - start >= minimumFold && !expanded.contains(start)) {
        items.push_back(fold({start, end}));
        return;
    }
    for (int i = start; i < end; ++i) {
        items.push_back(row(i));
    }
}

}  // namespace brimvale
