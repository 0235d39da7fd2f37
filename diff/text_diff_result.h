#pragma once

#include "core/cancellation_token.h"
#include "diff/text_diff_document.h"
#include "diff/text_diff_options.h"
#include "diff/text_diff_spans.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// A half-open range of row indices.
struct TextDiffRange {
    int lowerBound = 0;
    int upperBound = 0;

    int count() const { return upperBound - lowerBound; }
    bool contains(int index) const { return index >= lowerBound && index < upperBound; }
    friend bool operator==(const TextDiffRange&, const TextDiffRange&) = default;
};

// A modified line's spans, or none: a pointer's room in each of a result's lines, where an
// optional list took four (two million rows held 96 MB of empty ones).
class TextDiffLineSpans {
public:
    TextDiffLineSpans() = default;
    // Implicit, as an optional's.
    TextDiffLineSpans(std::nullopt_t) {}
    TextDiffLineSpans(std::vector<TextDiffSpan> spans)
        : spans_(std::make_unique<std::vector<TextDiffSpan>>(std::move(spans))) {}
    TextDiffLineSpans(const TextDiffLineSpans& other)
        : spans_(other.spans_ ? std::make_unique<std::vector<TextDiffSpan>>(*other.spans_) : nullptr) {}
    TextDiffLineSpans(TextDiffLineSpans&&) noexcept = default;
    TextDiffLineSpans& operator=(const TextDiffLineSpans& other) {
        if (this != &other) {
            spans_ = other.spans_ ? std::make_unique<std::vector<TextDiffSpan>>(*other.spans_) : nullptr;
        }
        return *this;
    }
    TextDiffLineSpans& operator=(TextDiffLineSpans&&) noexcept = default;
    ~TextDiffLineSpans() = default;

    bool has_value() const { return spans_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::vector<TextDiffSpan>& operator*() const { return *spans_; }
    const std::vector<TextDiffSpan>* operator->() const { return spans_.get(); }

    friend bool operator==(const TextDiffLineSpans& a, const TextDiffLineSpans& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }

private:
    std::unique_ptr<std::vector<TextDiffSpan>> spans_;
};

// One side of a row.
struct TextDiffLine {
    // 1-based line number in its text.
    int number = 0;
    QString text;
    // Only on the two lines of a modified row.
    TextDiffLineSpans spans;

    friend bool operator==(const TextDiffLine&, const TextDiffLine&) = default;
};

// One aligned row. A removed row has only a left line, an added row only a right line, a modified
// row both; an unchanged row has both, except in blank-line mode, where a blank line that faces
// nothing is an unchanged row with one side.
struct TextDiffRow {
    enum class Kind { unchanged, removed, added, modified };

    Kind kind = Kind::unchanged;
    std::optional<TextDiffLine> left;
    std::optional<TextDiffLine> right;

    friend bool operator==(const TextDiffRow&, const TextDiffRow&) = default;
};

// A maximal run of changed rows.
struct TextDiffHunk {
    TextDiffRange rows;
    int added = 0;
    int removed = 0;
    int modified = 0;

    static std::vector<TextDiffHunk> hunks(const std::vector<TextDiffRow>& rows);

    friend bool operator==(const TextDiffHunk&, const TextDiffHunk&) = default;
};

// Why two texts that differ show no change.
enum class TextDiffIgnoredDifference { options, lineEndings, finalNewline };

struct TextDiffResult {
    std::vector<TextDiffRow> rows;
    std::vector<TextDiffHunk> hunks;
    TextDiffDocument left;
    TextDiffDocument right;
    // Empty unless there are no hunks and the texts are not identical.
    std::vector<TextDiffIgnoredDifference> ignoredDifferences;

    // Compares two texts line by line. Pure and safe to run on any thread; throws
    // CancellationError (and returns nothing) once `cancellation` is cancelled.
    static TextDiffResult compare(const QString& left, const QString& right, const TextDiffOptions& options,
                                  const CancellationToken& cancellation = {});

    // The hunk holding `row`, else the nearer of the hunks around it (the earlier on a tie);
    // none without hunks.
    std::optional<int> hunkIndex(int nearestRow) const;
};

}  // namespace brimvale
