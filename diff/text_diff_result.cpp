/*
 * Compares two texts line by line and derives aligned rows, hunks and the reasons for hidden
 * differences. compare gives each line an integer id, matches the ids into anchors, which are
 * index pairs of matching lines, and has RowBuilder lay out the gaps between them. Hunks are then
 * grouped from the finished rows. ignoredDifferencesOf reads those hunks, so it has to run last.
 */
#include "diff/text_diff_result.h"

#include "diff/sequence_matcher.h"
#include "diff/text_diff_characters.h"
#include "diff/text_diff_key.h"

#include <algorithm>

namespace brimvale {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// Works in two passes so that blank lines cannot decide how the other lines are aligned. The first
// matches only the nonblank lines; the second matches the full slices between those anchors, which
// brings the blank lines back in.
Pairs anchorsIgnoringBlankLines(const std::vector<int>& leftIds, const std::vector<int>& rightIds,
                                const std::vector<bool>& leftBlank, const std::vector<bool>& rightBlank,
                                const CancellationToken& cancellation) {
    std::vector<int> leftIndex;
    std::vector<int> rightIndex;
    std::vector<int> leftKept;
    std::vector<int> rightKept;
    for (std::size_t i = 0; i < leftIds.size(); ++i) {
        if (!leftBlank[i]) {
            leftIndex.push_back(static_cast<int>(i));
            leftKept.push_back(leftIds[i]);
        }
    }
    for (std::size_t i = 0; i < rightIds.size(); ++i) {
        if (!rightBlank[i]) {
            rightIndex.push_back(static_cast<int>(i));
            rightKept.push_back(rightIds[i]);
        }
    }
    Pairs coarse;
    for (const auto& [s, t] : matchSequences(leftKept, rightKept, kLineCostLimit, cancellation)) {
        coarse.emplace_back(leftIndex[at(s)], rightIndex[at(t)]);
    }
    // An end marker just past both texts, so that the loop also refines the lines after the last
    // real anchor. It is never copied to the refined pairs.
    coarse.emplace_back(static_cast<int>(leftIds.size()), static_cast<int>(rightIds.size()));

    Pairs refined;
    int x = 0;
    int y = 0;
    for (std::size_t index = 0; index < coarse.size(); ++index) {
        const auto [ax, ay] = coarse[index];
        if (ax > x && ay > y) {
            const std::vector<int> leftSlice(leftIds.begin() + x, leftIds.begin() + ax);
            const std::vector<int> rightSlice(rightIds.begin() + y, rightIds.begin() + ay);
            for (const auto& [s, t] : matchSequences(leftSlice, rightSlice, kLineCostLimit, cancellation)) {
                // Matches within a slice count from the slice's start, so the offsets turn them
                // back into indices of the whole text.
                refined.emplace_back(x + s, y + t);
            }
        }
        if (index + 1 < coarse.size()) {
            refined.emplace_back(ax, ay);
        }
        x = ax + 1;
        y = ay + 1;
    }
    return refined;
}

// The text is a QString, which shares its data, so a row does not copy the characters.
TextDiffLine lineOf(const TextDiffDocument& document, int index) {
    return {index + 1, document.lines[at(index)], std::nullopt};
}

// Walks the anchors in ascending order, writing the rows of the gap before each one and then the
// anchor's own row. It holds references to the caller's data, which must outlive it, and build
// moves the rows out, so one builder serves one build.
class RowBuilder {
public:
    RowBuilder(const TextDiffDocument& left, const TextDiffDocument& right, const TextDiffOptions& options,
               const std::vector<bool>& leftBlank, const std::vector<bool>& rightBlank,
               const CancellationToken& cancellation)
        : left_(left),
          right_(right),
          options_(options),
          leftBlank_(leftBlank),
          rightBlank_(rightBlank),
          cancellation_(cancellation) {}

    std::vector<TextDiffRow> build(Pairs anchors) {
        const int leftCount = static_cast<int>(left_.lines.size());
        const int rightCount = static_cast<int>(right_.lines.size());
        anchors.emplace_back(leftCount, rightCount);
        // The exact row count: a row per anchor and the longer side of every gap (a gap's
        // blank lines in blank-line mode may take more; the vector then grows once). Rows are
        // large, so growing the vector while filling it would move and fault in the whole list
        // again.
        std::size_t count = anchors.size() - 1;
        int previousLeft = 0;
        int previousRight = 0;
        for (const auto& [ax, ay] : anchors) {
            // With 5 left and 7 right lines and anchors (0,0) and (3,4), the gaps add 0, 3 and 2
            // rows to the 2 anchor rows, which makes 7.
            count += static_cast<std::size_t>(std::max(ax - previousLeft, ay - previousRight));
            previousLeft = ax + 1;
            previousRight = ay + 1;
        }
        rows_.reserve(count);
        int li = 0;
        int ri = 0;
        for (std::size_t index = 0; index < anchors.size(); ++index) {
            if (index % 1024 == 0) {
                cancellation_.throwIfCancelled();
            }
            const auto [ax, ay] = anchors[index];
            if (options_.ignoresBlankLines) {
                gapIgnoringBlankLines(li, ax, ri, ay);
            } else {
                gap(li, ax, ri, ay);
            }
            // The last entry is the end marker and has no lines behind it; reading them would go
            // past both lists.
            if (index + 1 < anchors.size()) {
                rows_.push_back({TextDiffRow::Kind::unchanged, lineOf(left_, ax), lineOf(right_, ay)});
                li = ax + 1;
                ri = ay + 1;
            }
        }
        return std::move(rows_);
    }

private:
    // Pairs the lines of a gap in order, whatever their content, and leaves the rest of the longer
    // side as removed or added. Three left lines against two right ones give two modified rows and
    // one removed row.
    void gap(int li, int leftEnd, int ri, int rightEnd) {
        while (li < leftEnd) {
            if (ri < rightEnd) {
                modified(li++, ri++);
            } else {
                rows_.push_back({TextDiffRow::Kind::removed, lineOf(left_, li++), std::nullopt});
            }
        }
        while (ri < rightEnd) {
            rows_.push_back({TextDiffRow::Kind::added, std::nullopt, lineOf(right_, ri++)});
        }
    }

    // Two blank lines that meet share an unchanged row. A blank line facing a nonblank one takes a
    // row alone and advances only its own side, so the nonblank line waits for the next partner.
    // With a blank line and "a" on the left and "b" on the right, the blank comes first, then "a"
    // and "b" form a modified row.
    void gapIgnoringBlankLines(int li, int leftEnd, int ri, int rightEnd) {
        while (li < leftEnd) {
            if (leftBlank_[at(li)]) {
                if (ri < rightEnd && rightBlank_[at(ri)]) {
                    rows_.push_back(
                        {TextDiffRow::Kind::unchanged, lineOf(left_, li++), lineOf(right_, ri++)});
                } else {
                    rows_.push_back({TextDiffRow::Kind::unchanged, lineOf(left_, li++), std::nullopt});
                }
            } else if (ri < rightEnd) {
                if (rightBlank_[at(ri)]) {
                    rows_.push_back({TextDiffRow::Kind::unchanged, std::nullopt, lineOf(right_, ri++)});
                } else {
                    modified(li++, ri++);
                }
            } else {
                rows_.push_back({TextDiffRow::Kind::removed, lineOf(left_, li++), std::nullopt});
            }
        }
        while (ri < rightEnd) {
            const auto kind = rightBlank_[at(ri)] ? TextDiffRow::Kind::unchanged : TextDiffRow::Kind::added;
            rows_.push_back({kind, std::nullopt, lineOf(right_, ri++)});
        }
    }

    void modified(int li, int ri) {
        TextDiffLine leftLine = lineOf(left_, li);
        TextDiffLine rightLine = lineOf(right_, ri);
        auto [leftSpans, rightSpans] = inlineSpans(leftLine.text, rightLine.text, options_, cancellation_);
        leftLine.spans = std::move(leftSpans);
        rightLine.spans = std::move(rightSpans);
        rows_.push_back({TextDiffRow::Kind::modified, std::move(leftLine), std::move(rightLine)});
    }

    const TextDiffDocument& left_;
    const TextDiffDocument& right_;
    const TextDiffOptions& options_;
    const std::vector<bool>& leftBlank_;
    const std::vector<bool>& rightBlank_;
    const CancellationToken& cancellation_;
    std::vector<TextDiffRow> rows_;
};

// Expects the hunks to be filled in already, and gives an empty list when there are some or when
// the texts are identical.
std::vector<TextDiffIgnoredDifference> ignoredDifferencesOf(const TextDiffResult& result, const QString& left,
                                                            const QString& right) {
    std::vector<TextDiffIgnoredDifference> list;
    if (!result.hunks.empty() || left == right) {
        return list;
    }
    // The lines differ, yet no row counts as changed, so an option must have hidden it. An extra
    // blank line in blank-line mode is one such case.
    if (result.left.lines != result.right.lines) {
        list.push_back(TextDiffIgnoredDifference::options);
    }
    if (result.left.lineEnding && result.right.lineEnding &&
        *result.left.lineEnding != *result.right.lineEnding) {
        list.push_back(TextDiffIgnoredDifference::lineEndings);
    }
    // A side without lines is left out, as it has no last line whose break could differ.
    if (result.left.endsWithNewline != result.right.endsWithNewline && !result.left.lines.empty() &&
        !result.right.lines.empty()) {
        list.push_back(TextDiffIgnoredDifference::finalNewline);
    }
    // The texts differ but no check above found the cause. Some reason must be given, since an
    // empty list would be shown as identical texts.
    if (list.empty()) {
        list.push_back(TextDiffIgnoredDifference::lineEndings);
    }
    return list;
}

// The flags match the lines in number even when not needed, so they can be indexed by line either
// way; the test of each line is skipped then.
std::vector<bool> blankFlags(const std::vector<QString>& lines, bool needed) {
    std::vector<bool> flags(lines.size(), false);
    if (needed) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            flags[i] = text_diff::isBlank(lines[i]);
        }
    }
    return flags;
}

}  // namespace

std::vector<TextDiffHunk> TextDiffHunk::hunks(const std::vector<TextDiffRow>& rows) {
    std::vector<TextDiffHunk> hunks;
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const auto kind = rows[at(index)].kind;
        if (kind == TextDiffRow::Kind::unchanged) {
            continue;
        }
        // An unchanged row moves the index past the last hunk's end, so the next changed row opens
        // a new hunk. Changed rows 1, 2 and 4 give the ranges [1, 3) and [4, 5).
        if (hunks.empty() || hunks.back().rows.upperBound != index) {
            hunks.push_back({{index, index}, 0, 0, 0});
        }
        TextDiffHunk& hunk = hunks.back();
        hunk.rows.upperBound = index + 1;
        if (kind == TextDiffRow::Kind::removed) {
            ++hunk.removed;
        } else if (kind == TextDiffRow::Kind::added) {
            ++hunk.added;
        } else {
            ++hunk.modified;
        }
    }
    return hunks;
}

TextDiffResult TextDiffResult::compare(const QString& left, const QString& right,
                                       const TextDiffOptions& options,
                                       const CancellationToken& cancellation) {
    TextDiffResult result;
    result.left = TextDiffDocument::parsing(left);
    result.right = TextDiffDocument::parsing(right);
    // Both sides share one table, because matching compares left ids with right ids and equal keys
    // must have the same id in both lists.
    TextDiffKeyTable table(result.left.lines.size() + result.right.lines.size());
    const auto leftIds = keyIDs(result.left.lines, options, table);
    const auto rightIds = keyIDs(result.right.lines, options, table);
    cancellation.throwIfCancelled();

    const auto leftBlank = blankFlags(result.left.lines, options.ignoresBlankLines);
    const auto rightBlank = blankFlags(result.right.lines, options.ignoresBlankLines);
    Pairs anchors = options.ignoresBlankLines
                        ? anchorsIgnoringBlankLines(leftIds, rightIds, leftBlank, rightBlank, cancellation)
                        : matchSequences(leftIds, rightIds, kLineCostLimit, cancellation);
    result.rows = RowBuilder(result.left, result.right, options, leftBlank, rightBlank, cancellation)
                      .build(std::move(anchors));
    result.hunks = TextDiffHunk::hunks(result.rows);
    result.ignoredDifferences = ignoredDifferencesOf(result, left, right);
    return result;
}

std::optional<int> TextDiffResult::hunkIndex(int nearestRow) const {
    if (hunks.empty()) {
        return std::nullopt;
    }
    const int r = nearestRow;
    // The hunks are in ascending order and do not overlap, so a binary search finds the first one
    // that ends after the row. If that one does not hold the row, only it and the hunk before it
    // can be nearest.
    const auto found = std::partition_point(
        hunks.begin(), hunks.end(), [r](const TextDiffHunk& hunk) { return hunk.rows.upperBound <= r; });
    if (found != hunks.end() && found->rows.contains(r)) {
        return static_cast<int>(found - hunks.begin());
    }
    // Counts rows to the hunk's nearest row. For the range [4, 7), row 2 is 2 away and row 9 is 3
    // away, as the last row inside is 6.
    const auto distance = [r](const TextDiffHunk& hunk) {
        if (r < hunk.rows.lowerBound) {
            return hunk.rows.lowerBound - r;
        }
        return std::max(0, r - (hunk.rows.upperBound - 1));
    };
    std::optional<int> best;
    int bestDistance = 0;
    if (found != hunks.begin()) {
        best = static_cast<int>(found - hunks.begin()) - 1;
        bestDistance = distance(*(found - 1));
    }
    if (found != hunks.end()) {
        const int d = distance(*found);
        // Strictly less, so that the earlier hunk wins a tie. Between [0, 2) and [5, 6), row 3 is
        // 2 away from both and gets index 0.
        if (!best || d < bestDistance) {
            best = static_cast<int>(found - hunks.begin());
        }
    }
    return best;
}

}  // namespace brimvale
