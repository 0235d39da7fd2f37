// The text diff engine on a pair of texts under one set of options. The first byte picks the
// options; the rest is the left text, a NUL byte, and the right text (all left without one).
#include "diff/text_diff_result.h"
#include "fuzz/fuzz_check.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using brimvale::TextDiffDocument;
using brimvale::TextDiffHunk;
using brimvale::TextDiffLine;
using brimvale::TextDiffOptions;
using brimvale::TextDiffResult;
using brimvale::TextDiffRow;

// A line faces nothing, or its spans give its text back.
void checkLine(const TextDiffLine& line, bool modified) {
    // Spans must be present exactly when the row is modified, so a removed, added or unchanged
    // line that carries spans fails here too.
    BRIMVALE_FUZZ_CHECK(line.spans.has_value() == modified);
    if (line.spans) {
        QString joined;
        for (const auto& span : *line.spans) {
            joined += span.text;
        }
        BRIMVALE_FUZZ_CHECK(joined == line.text);
    }
}

}  // namespace

// A return of 0 means the input held up, since a broken property aborts inside the check macro and
// never gets back here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no option byte, so this must come before data[0] is read.
    if (size == 0 || size > 64 * 1024) {
        return 0;
    }
    TextDiffOptions options;
    // Each of the low four bits switches one option and the higher bits are ignored: a first byte
    // of 5 sets this one and ignoresCase.
    options.ignoresLeadingTrailingWhitespace = (data[0] & 1) != 0;
    options.ignoresAllWhitespace = (data[0] & 2) != 0;
    options.ignoresCase = (data[0] & 4) != 0;
    options.ignoresBlankLines = (data[0] & 8) != 0;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t rest = size - 1;
    // Only the first NUL splits, so later ones stay in the right text. After the option byte, "a",
    // NUL, "b" gives rest 3, leftSize 1 and a right length of 3 - 1 - 1 = 1.
    const auto* split = static_cast<const char*>(std::memchr(bytes, 0, rest));
    const std::size_t leftSize = split ? static_cast<std::size_t>(split - bytes) : rest;
    const QString left = QString::fromUtf8(bytes, static_cast<qsizetype>(leftSize));
    const QString right =
        split ? QString::fromUtf8(split + 1, static_cast<qsizetype>(rest - leftSize - 1)) : QString();

    const TextDiffResult result = TextDiffResult::compare(left, right, options);
    BRIMVALE_FUZZ_CHECK(result.left == TextDiffDocument::parsing(left));
    BRIMVALE_FUZZ_CHECK(result.right == TextDiffDocument::parsing(right));

    // Every line of each side is in exactly one row, in text order, with its own text.
    std::size_t nextLeft = 0;
    std::size_t nextRight = 0;
    // With an option active, an unchanged row may pair lines whose text differs, so exact equality
    // is asked for only without one.
    const bool plain = options.activeCount() == 0;
    for (const TextDiffRow& row : result.rows) {
        const bool modified = row.kind == TextDiffRow::Kind::modified;
        switch (row.kind) {
            case TextDiffRow::Kind::removed:
                BRIMVALE_FUZZ_CHECK(row.left && !row.right);
                break;
            case TextDiffRow::Kind::added:
                BRIMVALE_FUZZ_CHECK(!row.left && row.right);
                break;
            case TextDiffRow::Kind::modified:
                BRIMVALE_FUZZ_CHECK(row.left && row.right);
                break;
            case TextDiffRow::Kind::unchanged:
                BRIMVALE_FUZZ_CHECK(row.left || row.right);
                // An unchanged row may lack a side only when blank lines are ignored; the plain
                // comparison below relies on this before it dereferences both sides.
                BRIMVALE_FUZZ_CHECK((row.left && row.right) || options.ignoresBlankLines);
                if (plain) {
                    BRIMVALE_FUZZ_CHECK(row.left->text.toUtf8() == row.right->text.toUtf8());
                }
                break;
        }
        if (row.left) {
            // Line numbers count from 1 and nextLeft from 0, so the first left line has number 1
            // and is lines[0].
            BRIMVALE_FUZZ_CHECK(row.left->number == static_cast<int>(nextLeft) + 1);
            // The bound has to be checked before the next line indexes with it.
            BRIMVALE_FUZZ_CHECK(nextLeft < result.left.lines.size());
            BRIMVALE_FUZZ_CHECK(row.left->text == result.left.lines[nextLeft]);
            checkLine(*row.left, modified);
            ++nextLeft;
        }
        if (row.right) {
            BRIMVALE_FUZZ_CHECK(row.right->number == static_cast<int>(nextRight) + 1);
            BRIMVALE_FUZZ_CHECK(nextRight < result.right.lines.size());
            BRIMVALE_FUZZ_CHECK(row.right->text == result.right.lines[nextRight]);
            checkLine(*row.right, modified);
            ++nextRight;
        }
    }
    // The loop sees only the rows that exist; these totals catch lines missing after the last one.
    BRIMVALE_FUZZ_CHECK(nextLeft == result.left.lines.size());
    BRIMVALE_FUZZ_CHECK(nextRight == result.right.lines.size());

    BRIMVALE_FUZZ_CHECK(result.hunks == TextDiffHunk::hunks(result.rows));
    for (const TextDiffHunk& hunk : result.hunks) {
        // The range is half-open: bounds 2 and 4 cover rows 2 and 3.
        for (int i = hunk.rows.lowerBound; i < hunk.rows.upperBound; ++i) {
            BRIMVALE_FUZZ_CHECK(result.rows[static_cast<std::size_t>(i)].kind !=
                                TextDiffRow::Kind::unchanged);
        }
    }
    // Ignored differences may be reported only when there are no hunks.
    BRIMVALE_FUZZ_CHECK(result.hunks.empty() || result.ignoredDifferences.empty());
    // This compares decoded text, so differing invalid bytes that both became U+FFFD count as
    // equal.
    if (left.toUtf8() == right.toUtf8()) {
        BRIMVALE_FUZZ_CHECK(result.hunks.empty() && result.ignoredDifferences.empty());
    }
    if (!result.hunks.empty()) {
        BRIMVALE_FUZZ_CHECK(result.hunkIndex(0).has_value());
    }
    return 0;
}
