/*
 * Keeps a sorted list of line starts, which tells what line an offset is on and where a line's
 * content ends. A full scan builds the list; an edit drops the starts in the replaced range, scans
 * the new text there and shifts the later ones. The text itself is not stored, so callers must
 * pass the text that the starts belong to.
 */
#include "json/views/json_line_index.h"

#include <algorithm>

namespace brimvale {

std::vector<qsizetype> JSONLineIndex::scan(QStringView text, qsizetype from, qsizetype to) {
    std::vector<qsizetype> found;
    const qsizetype n = text.size();
    const qsizetype end = std::min(n, to);
    if (end < from || from < 1) {
        return found;
    }
    const QChar* units = text.data();
    bool afterReturn = false;
    // Starting one unit early lets a break just before `from` count. In "a\r\nb" the LF at 2 gives
    // start 3 and the CR gives none; in "a\rb" the b at 2 gives start 2.
    for (qsizetype j = from - 1; j < end; ++j) {
        const char16_t unit = units[j].unicode();
        if (unit == u'\n') {
            found.push_back(j + 1);
        } else if (afterReturn) {
            found.push_back(j);
        }
        afterReturn = unit == u'\r';
    }
    // A CR as the last unit read depends on the unit after it: if that is LF, the pair's start
    // lies beyond the range.
    if (afterReturn && (end == n || units[end].unicode() != u'\n')) {
        found.push_back(end);
    }
    return found;
}

void JSONLineIndex::rebuild(QStringView text) {
    shared_ = nullptr;
    starts_ = scan(text, 1, text.size());
    starts_.insert(starts_.begin(), 0);
    starts_.shrink_to_fit();
}

void JSONLineIndex::edited(QStringView text, qsizetype location, qsizetype length, qsizetype change) {
    if (shared_ != nullptr) {
        starts_ = *shared_;
        shared_ = nullptr;
    }
    const qsizetype from = std::max<qsizetype>(location, 1);
    const auto first = std::lower_bound(starts_.begin() + 1, starts_.end(), from);
    // Inserting "x\n" at 2 in "a\nb\nc" (starts 0, 2, 4) gives oldEnd 2, so just the 2 is dropped;
    // the scan finds 2 and 4, and the old 4 becomes 6.
    const qsizetype oldEnd = location + length - change;
    const auto last = std::upper_bound(first, starts_.end(), oldEnd);
    const auto found = scan(text, from, location + length);
    const auto at = starts_.erase(first, last);
    const auto shiftFrom = starts_.insert(at, found.begin(), found.end()) + static_cast<qsizetype>(found.size());
    for (auto each = shiftFrom; each != starts_.end(); ++each) {
        *each += change;
    }
    // A break typed right after a lone carriage return joins it: CR, then LF, is one break.
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
}

qsizetype JSONLineIndex::lineOf(qsizetype offset) const {
    const auto& all = starts();
    return std::upper_bound(all.begin(), all.end(), offset) - all.begin();
}

qsizetype JSONLineIndex::contentEnd(QStringView text, qsizetype index) const {
    const auto& all = starts();
    const qsizetype start = all[static_cast<std::size_t>(index)];
    qsizetype end = index + 1 < count() ? all[static_cast<std::size_t>(index + 1)] : text.size();
    // LF is taken off before CR so that CR LF loses both units: "ab\r\n" ends at 2.
    if (end > start && end <= text.size() && text[end - 1] == u'\n') {
        --end;
    }
    if (end > start && end <= text.size() && text[end - 1] == u'\r') {
        --end;
    }
    return end;
}

}  // namespace brimvale
