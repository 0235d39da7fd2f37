#pragma once

#include "link/wire/git_values.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace brimvale {

// One line segment of a commit graph row: from lane `from` to lane `to` in the upper (half 0) or
// lower (half 1) half of the row.
struct GitGraphEdge {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t half = 0;
    std::int64_t color = 0;

    friend bool operator==(const GitGraphEdge&, const GitGraphEdge&) = default;
};

struct GitGraphRow {
    std::int64_t column = 0;
    std::int64_t color = 0;
    std::vector<GitGraphEdge> edges;
    std::vector<std::int64_t> parentColors;

    friend bool operator==(const GitGraphRow&, const GitGraphRow&) = default;
};

// Colours: 0 the checked-out branch, 1 upstream-only commits and origin names, 2 to 5 other
// branches in turn.
struct GitGraph {
    std::vector<GitGraphRow> rows;
    std::int64_t laneCount = 1;
    std::map<QString, std::int64_t> branchColors;
};

// Lays the commits of a graph history (newest first) out in lanes. Pure; nothing is cached.
GitGraph layoutCommitGraph(const std::vector<GitCommit>& commits);

}  // namespace brimvale
