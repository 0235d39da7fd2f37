/*
 * Finds matching index pairs between two integer sequences, in increasing order on both sides. The
 * entry function peels off the common prefix and suffix, drops middle ids that occur on one side
 * only, and runs a bisection on what is left, translating its positions back to the original
 * indices. The bisection repeatedly splits a range where a forward and a backward search meet,
 * keeping pending pieces on its own stack. Cost is bounded by a per-split limit, and cancellation
 * is polled inside the search.
 */
#include "diff/sequence_matcher.h"

#include <algorithm>
#include <optional>
#include <span>

namespace brimvale {
namespace {

// Myers' middle-snake bisection over an explicit work stack, so deep inputs cannot exhaust the
// call stack. The two work arrays are shared by every bisection of one matching; each
// bisection resets only the window it can reach.
class Bisector {
public:
    // Keeps views of the sequences and a reference to the token, so all three must outlive this
    // object. The limit is raised to at least 2 because the fallback needs the results of round 1:
    // round 0 can leave both searches at their starting corners, which would give no split.
    Bisector(std::span<const int> a, std::span<const int> b, int costLimit,
             const CancellationToken& cancellation)
        : a_(a), b_(b), costLimit_(std::max(costLimit, 2)), cancellation_(cancellation) {
        const auto n = static_cast<std::ptrdiff_t>(a.size());
        const auto m = static_cast<std::ptrdiff_t>(b.size());
        // Twice the largest maxD plus 2. Sub-ranges have a smaller or equal maxD, so these arrays
        // fit every later bisection.
        const auto length = static_cast<std::size_t>(2 * ((n + m + 1) / 2) + 2);
        forward_.assign(length, -1);
        backward_.assign(length, -1);
    }

    // Emits pairs in increasing order without sorting. Leading matches go out at once; the rest is
    // stacked in reverse, with the trailing run below the right half and the right half below the
    // left.
    std::vector<std::pair<int, int>> matches() {
        std::vector<std::pair<int, int>> out;
        out.reserve(std::min(a_.size(), b_.size()));
        std::vector<Work> stack;
        stack.push_back(Work::range(0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size())));
        while (!stack.empty()) {
            const Work work = stack.back();
            stack.pop_back();
            if (work.isRun) {
                for (int t = 0; t < work.count; ++t) {
                    out.emplace_back(work.aLow + t, work.bLow + t);
                }
                continue;
            }
            int aLow = work.aLow;
            int aHigh = work.aHigh;
            int bLow = work.bLow;
            int bHigh = work.bHigh;
            while (aLow < aHigh && bLow < bHigh && a_[idx(aLow)] == b_[idx(bLow)]) {
                out.emplace_back(aLow, bLow);
                ++aLow;
                ++bLow;
            }
            int m = 0;
            while (aLow < aHigh && bLow < bHigh && a_[idx(aHigh - 1)] == b_[idx(bHigh - 1)]) {
                --aHigh;
                --bHigh;
                ++m;
            }
            // Pushed before the halves so that it is popped after them; emitting it here would put
            // the tail ahead of the middle.
            if (m > 0) {
                stack.push_back(Work::run(aHigh, bHigh, m));
            }
            // With one side empty nothing more can match, and bisect needs both sides non-empty.
            if (aLow == aHigh || bLow == bHigh) {
                continue;
            }
            // Without a split the range holds no further matches to report, and it is dropped.
            if (const auto split = bisect(aLow, aHigh, bLow, bHigh)) {
                stack.push_back(Work::range(split->first, aHigh, split->second, bHigh));
                stack.push_back(Work::range(aLow, split->first, bLow, split->second));
            }
        }
        return out;
    }

private:
    // Either a range still to be solved or a finished run of consecutive matches. A run uses only
    // the two low bounds and the count.
    struct Work {
        bool isRun = false;
        int aLow = 0;
        int aHigh = 0;
        int bLow = 0;
        int bHigh = 0;
        int count = 0;

        static Work range(int aLow, int aHigh, int bLow, int bHigh) {
            return {false, aLow, aHigh, bLow, bHigh, 0};
        }
        static Work run(int a, int b, int count) { return {true, a, 0, b, 0, count}; }
    };

    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

    // Returns an absolute split point. Diagonal k holds the points with x - y = k and is stored at
    // index maxD + k as its furthest x; the backward search does the same counting from the high
    // ends. For a = [1, 2] and b = [2, 3], round 1 moves forward on k = 1 to (2, 1), and the
    // backward search reaches x2 = 1 on k = -1. Since 2 >= 2 - 1 they overlap, and the split is
    // (2, 1).
    std::optional<std::pair<int, int>> bisect(int aLow, int aHigh, int bLow, int bHigh) {
        const int n = aHigh - aLow;
        const int m = bHigh - bLow;
        const int maxD = (n + m + 1) / 2;
        const int delta = n - m;
        // The parity of delta decides which search can notice the meeting first: the forward one
        // when it is odd, the backward one when it is even.
        const bool front = (delta % 2) != 0;
        const int u = std::min(costLimit_, maxD);
        // Bounds the clearing to diagonals this search can touch. With maxD = 1000 and a limit of
        // 32 that is indices 967 to 1033 out of 2002. Values left by an earlier bisection would
        // otherwise look like points already reached.
        const int lower = std::max(0, maxD - u - 1);
        const int resetEnd = maxD + u + 2;
        const int lookupEnd = std::min(maxD + u + 2, 2 * maxD);
        std::fill(forward_.begin() + lower, forward_.begin() + resetEnd, -1);
        std::fill(backward_.begin() + lower, backward_.begin() + resetEnd, -1);
        const auto valid = [lower, lookupEnd](int j) { return j >= lower && j < lookupEnd; };
        const auto at = [](std::vector<int>& v, int i) -> int& { return v[static_cast<std::size_t>(i)]; };

        // Seeds the neighbour that round 0 reads, so that both searches start at x = 0.
        at(forward_, maxD + 1) = 0;
        at(backward_, maxD + 1) = 0;
        int k1start = 0;
        int k1end = 0;
        int k2start = 0;
        int k2end = 0;
        for (int d = 0; d < maxD; ++d) {
            cancellation_.throwIfCancelled();
            if (d == costLimit_) {
                return fallbackSplit(aLow, bLow, n, m, maxD);
            }
            // Only every second diagonal is visited, as each round changes the parity of k.
            // Diagonals that ran off an edge are trimmed through k1start and k1end.
            for (int k = -d + k1start; k <= d - k1end; k += 2) {
                const int i = maxD + k;
                // Continues from the neighbour that got further: from k + 1 by skipping an element
                // of b, which keeps x, or from k - 1 by skipping one of a, which adds 1. At the
                // outermost diagonals only one neighbour exists.
                int x = (k == -d || (k != d && at(forward_, i - 1) < at(forward_, i + 1)))
                            ? at(forward_, i + 1)
                            : at(forward_, i - 1) + 1;
                int y = x - k;
                while (x < n && y < m && a_[idx(aLow + x)] == b_[idx(bLow + y)]) {
                    ++x;
                    ++y;
                }
                at(forward_, i) = x;
                if (x > n) {
                    k1end += 2;
                } else if (y > m) {
                    k1start += 2;
                } else if (front) {
                    // The same diagonal seen from the other end: with x2 = n - x and y2 = m - y,
                    // x2 - y2 equals delta - k. An entry of -1 means the backward search has not
                    // been there.
                    const int j = maxD + delta - k;
                    if (valid(j) && at(backward_, j) != -1 && x >= n - at(backward_, j)) {
                        return std::pair{aLow + x, bLow + y};
                    }
                }
            }
            for (int k = -d + k2start; k <= d - k2end; k += 2) {
                const int i = maxD + k;
                int x2 = (k == -d || (k != d && at(backward_, i - 1) < at(backward_, i + 1)))
                             ? at(backward_, i + 1)
                             : at(backward_, i - 1) + 1;
                int y2 = x2 - k;
                while (x2 < n && y2 < m && a_[idx(aHigh - 1 - x2)] == b_[idx(bHigh - 1 - y2)]) {
                    ++x2;
                    ++y2;
                }
                at(backward_, i) = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int j = maxD + delta - k;
                    if (valid(j) && at(forward_, j) != -1) {
                        const int x1 = at(forward_, j);
                        // Index j is maxD + k1, so this is x1 - k1, the y of the forward point.
                        const int y1 = maxD + x1 - j;
                        if (x1 >= n - x2) {
                            return std::pair{aLow + x1, bLow + y1};
                        }
                    }
                }
            }
        }
        return std::nullopt;
    }

    // The cost limit was reached: split at the point that reached furthest (x + y) from either
    // end, the lowest diagonal winning ties and the forward entry before the backward one.
    std::optional<std::pair<int, int>> fallbackSplit(int aLow, int bLow, int n, int m, int maxD) const {
        int bestScore = -1;
        int bestX = 0;
        int bestY = 0;
        const int limit = costLimit_;
        for (int k = -(limit - 1); k <= limit - 1; ++k) {
            // Entries hold results from the last two rounds, which between them cover both
            // parities of k. Unreached or out-of-range points fail the bounds test below.
            const int x = forward_[idx(maxD + k)];
            const int y = x - k;
            if (x >= 0 && x <= n && y >= 0 && y <= m && x + y > bestScore) {
                bestScore = x + y;
                bestX = x;
                bestY = y;
            }
            const int x2 = backward_[idx(maxD + k)];
            const int y2 = x2 - k;
            if (x2 >= 0 && x2 <= n && y2 >= 0 && y2 <= m && x2 + y2 > bestScore) {
                bestScore = x2 + y2;
                // Backward positions count from the high ends and are turned round to be measured
                // from the low ends.
                bestX = n - x2;
                bestY = m - y2;
            }
        }
        // A score of 0 or n + m could put the split on a corner, and one half would be the same
        // range again, without end. Anything between makes both halves smaller.
        if (bestScore >= 1 && bestScore < n + m) {
            return std::pair{aLow + bestX, bLow + bestY};
        }
        return std::nullopt;
    }

    std::span<const int> a_;
    std::span<const int> b_;
    int costLimit_;
    const CancellationToken& cancellation_;
    std::vector<int> forward_;
    std::vector<int> backward_;
};

}  // namespace

// For a = [5, 1, 9, 2, 6] and b = [5, 3, 9, 6], the prefix gives (0, 0) and the suffix will give
// (4, 3). Of the middles [1, 9, 2] and [3, 9] only id 9 survives, matched at (0, 0) in the
// filtered lists and mapped back to (2, 2).
std::vector<std::pair<int, int>> matchSequences(const std::vector<int>& a, const std::vector<int>& b,
                                                int costLimit, const CancellationToken& cancellation) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    std::vector<std::pair<int, int>> pairs;
    int p = 0;
    while (p < n && p < m && a[static_cast<std::size_t>(p)] == b[static_cast<std::size_t>(p)]) {
        pairs.emplace_back(p, p);
        ++p;
    }
    int ea = n;
    int eb = m;
    // Stopping at p keeps an element from being matched twice: [1, 1, 1] against [1, 1] uses up b
    // in the prefix and leaves no suffix.
    while (p < ea && p < eb && a[static_cast<std::size_t>(ea - 1)] == b[static_cast<std::size_t>(eb - 1)]) {
        --ea;
        --eb;
    }
    if (p < ea && p < eb) {
        int largest = 0;
        for (int i = p; i < ea; ++i) {
            largest = std::max(largest, a[static_cast<std::size_t>(i)]);
        }
        for (int i = p; i < eb; ++i) {
            largest = std::max(largest, b[static_cast<std::size_t>(i)]);
        }
        // Ids serve directly as indices, so they must not be negative, and the memory used grows
        // with the largest id in the middle.
        std::vector<bool> inA(static_cast<std::size_t>(largest) + 1, false);
        std::vector<bool> inB(static_cast<std::size_t>(largest) + 1, false);
        for (int i = p; i < ea; ++i) {
            inA[static_cast<std::size_t>(a[static_cast<std::size_t>(i)])] = true;
        }
        for (int i = p; i < eb; ++i) {
            inB[static_cast<std::size_t>(b[static_cast<std::size_t>(i)])] = true;
        }
        std::vector<int> keptA;
        std::vector<int> keptB;
        std::vector<int> idsA;
        std::vector<int> idsB;
        // Dropping ids the other side lacks loses no match and shortens the search. The kept lists
        // remember original positions in rising order, so translated pairs stay increasing.
        for (int i = p; i < ea; ++i) {
            const int id = a[static_cast<std::size_t>(i)];
            if (inB[static_cast<std::size_t>(id)]) {
                keptA.push_back(i);
                idsA.push_back(id);
            }
        }
        for (int i = p; i < eb; ++i) {
            const int id = b[static_cast<std::size_t>(i)];
            if (inA[static_cast<std::size_t>(id)]) {
                keptB.push_back(i);
                idsB.push_back(id);
            }
        }
        if (!keptA.empty() && !keptB.empty()) {
            Bisector bisector(idsA, idsB, costLimit, cancellation);
            for (const auto& [s, t] : bisector.matches()) {
                pairs.emplace_back(keptA[static_cast<std::size_t>(s)], keptB[static_cast<std::size_t>(t)]);
            }
        }
    }
    // Appended last, and walked forwards from ea and eb, to keep the whole result in order.
    for (int t = 0; t < n - ea; ++t) {
        pairs.emplace_back(ea + t, eb + t);
    }
    return pairs;
}

}  // namespace brimvale
