/*
 * Turns a commit list into drawable rows in two stages. First, branch names and the commits that
 * carry them get fixed colours. Then one pass from newest to oldest moves a set of lanes down the
 * graph: each lane waits for one hash, a commit takes over the lane waiting for it, and its
 * parents become the hashes awaited next. The pass relies on children coming before their parents,
 * since a lane is only matched by commits that follow.
 */
#include "git/model/commit_graph_layout.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace brimvale {
namespace {

// A column in use, with the hash of the commit expected next in it. An empty optional in the lane
// list is a free column that can be reused.
struct Lane {
    QString hash;
    std::int64_t color = 0;
};

bool isRemoteName(const QString& name) {
    return name.startsWith(QLatin1String("origin/"));
}

// The colour after `color` in the cycle 2, 3, 4, 5 (0 gives 1 and 1 gives 2).
std::int64_t nextInCycle(std::int64_t color) {
    // For 5, (5 - 1) % 4 is 0, so the cycle returns to 2. For 0, the remainder of -1 is -1 in C++,
    // which gives 1.
    return ((color - 1) % 4) + 2;
}

}  // namespace

GitGraph layoutCommitGraph(const std::vector<GitCommit>& commits) {
    GitGraph graph;

    QSet<QString> headNames;
    for (const GitCommit& commit : commits) {
        if (commit.isHead == true && commit.refs) {
            for (const QString& name : *commit.refs) {
                if (!isRemoteName(name)) {
                    headNames.insert(name);
                }
            }
        }
    }
    std::vector<QString> otherNames;
    for (const GitCommit& commit : commits) {
        for (const QString& name : commit.refs.value_or(std::vector<QString>{})) {
            if (!isRemoteName(name) && !headNames.contains(name)) {
                // Normalised so that two Unicode spellings of one name become equal and are merged
                // by the unique step below.
                otherNames.push_back(name.normalized(QString::NormalizationForm_C));
            }
        }
    }
    // Colours follow from the position in this order, so sorting makes them independent of the
    // order of the commits. Comparing code points differs from comparing UTF-16 units for
    // characters stored as surrogate pairs.
    std::sort(otherNames.begin(), otherNames.end(), [](const QString& a, const QString& b) {
        return a.toUcs4() < b.toUcs4();
    });
    otherNames.erase(std::unique(otherNames.begin(), otherNames.end()), otherNames.end());
    for (std::size_t i = 0; i < otherNames.size(); ++i) {
        // Five names get 2, 3, 4, 5 and 2 again.
        graph.branchColors[otherNames[i]] = static_cast<std::int64_t>(i % 4) + 2;
    }
    // Written last, so a head name keeps 0 even where another name normalises to the same text.
    for (const QString& name : headNames) {
        graph.branchColors[name] = 0;
    }

    // Holds only commits whose own data settles a colour: the head first, then the first local
    // name, then incoming or remote ones. The rest are absent and get their colour from the lanes.
    QHash<QString, std::int64_t> commitColors;
    for (const GitCommit& commit : commits) {
        if (commit.isHead == true) {
            commitColors.insert(commit.hash, 0);
            continue;
        }
        const std::vector<QString> refs = commit.refs.value_or(std::vector<QString>{});
        const auto local = std::find_if(refs.begin(), refs.end(), [](const QString& n) { return !isRemoteName(n); });
        if (local != refs.end()) {
            const auto known = graph.branchColors.find(local->normalized(QString::NormalizationForm_C));
            commitColors.insert(commit.hash, known != graph.branchColors.end() ? known->second : 2);
        } else if (commit.syncState == QStringLiteral("incoming") ||
                   std::any_of(refs.begin(), refs.end(), isRemoteName)) {
            commitColors.insert(commit.hash, 1);
        }
    }

    std::vector<std::optional<Lane>> lanes;
    std::int64_t nextColor = 2;
    for (std::size_t index = 0; index < commits.size(); ++index) {
        const GitCommit& commit = commits[index];
        std::int64_t column = -1;
        // Several lanes may wait for the same commit when branches share a parent; the leftmost
        // becomes its column.
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            if (lanes[lane] && lanes[lane]->hash == commit.hash) {
                column = static_cast<std::int64_t>(lane);
                break;
            }
        }
        const bool continued = column >= 0;
        // No lane expects this commit, so it starts a line in the leftmost free column, or in a
        // new one when the search ends at the list's size. Only here does its fixed colour apply;
        // a continued commit keeps its lane's colour.
        if (!continued) {
            const auto empty = std::find_if(lanes.begin(), lanes.end(), [](const auto& l) { return !l; });
            column = static_cast<std::int64_t>(empty - lanes.begin());
            if (empty == lanes.end()) {
                lanes.emplace_back();
            }
            std::int64_t color = commitColors.contains(commit.hash) ? commitColors.value(commit.hash)
                                 : index == 0                       ? 0
                                                                    : nextColor;
            lanes[static_cast<std::size_t>(column)] = Lane{commit.hash, color};
            // Colours 0 and 1 lie outside the branch cycle and must not move it on.
            if (color >= 2) {
                nextColor = nextInCycle(color);
            }
        }
        const std::int64_t nodeColor = lanes[static_cast<std::size_t>(column)]->color;
        // Copied after the commit has its lane but before lanes are released, because the edges
        // below need to know what came in from above.
        const std::vector<std::optional<Lane>> before = lanes;
        for (auto& lane : lanes) {
            if (lane && lane->hash == commit.hash) {
                lane.reset();
            }
        }

        struct Placement {
            std::int64_t lane;
            std::int64_t color;
        };
        std::vector<Placement> placements;
        const std::vector<QString> parents = commit.parents.value_or(std::vector<QString>{});
        for (std::size_t p = 0; p < parents.size(); ++p) {
            if (p == 0) {
                // The first parent inherits column and colour, which keeps a branch's main line
                // straight. A commit without parents leaves the column free.
                lanes[static_cast<std::size_t>(column)] = Lane{parents[p], nodeColor};
                placements.push_back({column, nodeColor});
                continue;
            }
            const std::int64_t color = commitColors.contains(parents[p]) ? commitColors.value(parents[p]) : nextColor;
            std::int64_t target = -1;
            // Further parents prefer a free lane to the right of the commit, then one to the left,
            // and only then widen the graph. Lanes just released by this commit count as free.
            for (std::size_t lane = static_cast<std::size_t>(column) + 1; lane < lanes.size(); ++lane) {
                if (!lanes[lane]) {
                    target = static_cast<std::int64_t>(lane);
                    break;
                }
            }
            if (target < 0) {
                const auto empty = std::find_if(lanes.begin(), lanes.end(), [](const auto& l) { return !l; });
                target = static_cast<std::int64_t>(empty - lanes.begin());
                if (empty == lanes.end()) {
                    lanes.emplace_back();
                }
            }
            lanes[static_cast<std::size_t>(target)] = Lane{parents[p], color};
            placements.push_back({target, color});
            nextColor = nextInCycle(color);
        }

        GitGraphRow row;
        row.column = column;
        row.color = nodeColor;
        // If lanes 0, 1 and 2 wait for X, Y and X, then X sits in column 0: lane 1 passes straight
        // through both halves, while 0 and 2 run into column 0 in the upper half. With two
        // parents, the lower half then leads from 0 to 0 and from 0 to the freed lane 2. A commit
        // that starts a line has no upper edge.
        for (std::size_t lane = 0; lane < before.size(); ++lane) {
            if (!before[lane]) {
                continue;
            }
            const auto l = static_cast<std::int64_t>(lane);
            if (before[lane]->hash != commit.hash) {
                row.edges.push_back({l, l, 0, before[lane]->color});
                row.edges.push_back({l, l, 1, before[lane]->color});
            } else if (continued) {
                row.edges.push_back({l, column, 0, before[lane]->color});
            }
        }
        for (const Placement& placement : placements) {
            row.edges.push_back({column, placement.lane, 1, placement.color});
            row.parentColors.push_back(placement.color);
        }
        graph.rows.push_back(std::move(row));
        // Lanes are emptied but never removed, so free ones still count towards the width.
        graph.laneCount = std::max<std::int64_t>(graph.laneCount, static_cast<std::int64_t>(lanes.size()));
    }
    return graph;
}

}  // namespace brimvale
