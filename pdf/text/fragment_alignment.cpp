/*
 * Carries an edit of a whole text back to the fragments the text was made of. The old text is cut
 * into tokens, each owned by a fragment or by the whitespace gap before one; a
 * longest-common-subsequence difference then marks which old tokens went and which new ones came.
 * A final walk over both token lists hands each new token to a fragment and notes the gaps that
 * vanished.
 */
#include "pdf/text/fragment_alignment.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace brimvale::bv {

namespace {

bool onlyWhitespace(const QString& text) {
    for (const QChar character : text) {
        if (!character.isSpace()) {
            return false;
        }
    }
    return true;
}

// Indexes of old tokens removed and new tokens inserted by a shortest edit from old to new.
void difference(const QStringList& from, const QStringList& to, std::vector<bool>& removed,
                std::vector<bool>& inserted) {
    const size_t n = static_cast<size_t>(from.size());
    const size_t m = static_cast<size_t>(to.size());
    // Each cell holds the longest common subsequence of the two tails starting at i and j. The
    // extra row and column stay 0 for empty tails, so the table is filled from the end.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = from[static_cast<qsizetype>(i)] == to[static_cast<qsizetype>(j)]
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    // Everything starts as changed and only matched pairs are cleared, so tokens left over when
    // one list runs out remain marked.
    removed.assign(n, true);
    inserted.assign(m, true);
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (from[static_cast<qsizetype>(i)] == to[static_cast<qsizetype>(j)]) {
            removed[i++] = false;
            inserted[j++] = false;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

}  // namespace

QStringList characterTokens(const QString& text) {
    QStringList tokens;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        // Skips an empty piece, so no token is ever empty.
        if (end > start) {
            tokens.append(text.mid(start, end - start));
        }
        start = end;
    }
    return tokens;
}

bool alignFragments(const QString& oldText, const QString& newText, const QStringList& oldFragments,
                    QStringList& newFragments, std::set<size_t>& droppedGaps) {
    // Long texts are not worth a quadratic difference: the callers fall back.
    constexpr qsizetype kLongest = 4000;
    // This return leaves the outputs untouched and later failures leave them partly filled, so
    // they mean something only after true.
    if (oldText.size() > kLongest || newText.size() > kLongest) {
        return false;
    }
    newFragments.clear();
    droppedGaps.clear();
    QStringList oldTokens;
    std::vector<long> owners;  // fragment i, or ~i for the gap before fragment i
    // The complement keeps gap 0 apart from fragment 0: ~0 is -1, so a negative owner is always a
    // gap.
    auto append = [&](const QString& piece, long owner) {
        for (const QString& token : characterTokens(piece)) {
            oldTokens.append(token);
            owners.push_back(owner);
        }
    };
    qsizetype cursor = 0;
    for (qsizetype i = 0; i < oldFragments.size(); ++i) {
        // An empty fragment still gets its entry, which keeps the indexes of both lists parallel.
        // The whitespace around it counts towards the gap of the next fragment that has text.
        newFragments.append(QString());
        const QString& fragment = oldFragments[i];
        if (fragment.isEmpty()) {
            continue;
        }
        const qsizetype found = oldText.indexOf(fragment, cursor);
        if (found < 0 || !onlyWhitespace(oldText.mid(cursor, found - cursor))) {
            return false;
        }
        append(oldText.mid(cursor, found - cursor), ~static_cast<long>(i));
        append(fragment, static_cast<long>(i));
        cursor = found + fragment.size();
    }
    if (!onlyWhitespace(oldText.mid(cursor))) {
        return false;
    }
    // Trailing whitespace is the gap numbered one past the last fragment, so that number can turn
    // up in droppedGaps.
    append(oldText.mid(cursor), ~static_cast<long>(oldFragments.size()));

    const QStringList newTokens = characterTokens(newText);
    std::vector<bool> removed;
    std::vector<bool> inserted;
    difference(oldTokens, newTokens, removed, inserted);

    const size_t oldCount = static_cast<size_t>(oldTokens.size());
    const size_t newCount = static_cast<size_t>(newTokens.size());
    std::set<size_t> survivingGaps;
    size_t j = 0;
    size_t i = 0;
    long index = -1;
    // Each round takes a run of removed tokens, then a run of inserted ones, then one kept pair.
    // Kept tokens come in pairs, so both lists run out together.
    while (j < oldCount || i < newCount) {
        long edited = -1;
        while (j < oldCount && removed[j]) {
            if (owners[j] < 0) {
                droppedGaps.insert(static_cast<size_t>(~owners[j]));
            } else if (edited < 0) {
                edited = owners[j];
            }
            ++j;
        }
        long target = 0;
        // Inserted text goes to the first fragment that lost a token here, else to the fragment of
        // the last kept token, else to the one that follows. For "ab cd" made "ab Xcd" the last
        // kept token is the gap, so X joins "cd".
        if (edited >= 0) {
            target = edited;
        } else if (index >= 0) {
            target = index;
        } else if (j < oldCount && owners[j] >= 0) {
            target = owners[j];
        }
        while (i < newCount && inserted[i]) {
            if (target < newFragments.size()) {
                newFragments[target] += newTokens[static_cast<qsizetype>(i)];
            }
            ++i;
        }
        if (j >= oldCount || i >= newCount) {
            break;
        }
        index = owners[j];
        if (index >= 0) {
            newFragments[index] += newTokens[static_cast<qsizetype>(i)];
        } else {
            survivingGaps.insert(static_cast<size_t>(~index));
        }
        ++j;
        ++i;
    }
    // A gap counts as dropped only when none of its tokens was kept: two spaces cut to one leave
    // it in place.
    for (const size_t gap : survivingGaps) {
        droppedGaps.erase(gap);
    }
    return true;
}

}  // namespace brimvale::bv
