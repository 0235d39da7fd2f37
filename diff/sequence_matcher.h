#pragma once

#include "core/cancellation_token.h"

#include <utility>
#include <vector>

namespace brimvale {

// Cost limits of the matcher: lines of a comparison, and tokens inside a modified line pair.
inline constexpr int kLineCostLimit = 1024;
inline constexpr int kTokenCostLimit = 32;

// The matched index pairs of two id sequences, strictly increasing in both components. Common
// prefix and suffix are matched first; of the middle, only ids present on both sides enter a
// linear-space bisection whose explored edit cost is capped at `costLimit` per bisection (beyond
// it the furthest-reaching point splits the problem, so the result may not be the longest
// common subsequence). Throws CancellationError once `cancellation` is cancelled.
std::vector<std::pair<int, int>> matchSequences(const std::vector<int>& a, const std::vector<int>& b,
                                                int costLimit, const CancellationToken& cancellation = {});

}  // namespace brimvale
