#pragma once

#include "json/engine/json_document.h"

#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

namespace brimvale {

// The expanded containers of a tree, by node index.
using JSONExpansion = std::unordered_set<int>;

// How the tree of a document is shown: its visible rows, which containers open first, how an
// expansion is carried to the next parse of an edited text, and the path of a node.
namespace json_tree {

// The rows top to bottom: the root, then every node whose ancestors are all expanded. A collapsed
// subtree is skipped in one step.
std::vector<int> visibleRows(const JSONDocument& document, const JSONExpansion& expanded);
// Every container in the subtree of `node`, the node included; empty beyond the table.
JSONExpansion containerNodes(const JSONDocument& document, int node);
// The root and its container children; the root alone above 2000 nodes; nothing for a scalar.
JSONExpansion defaultExpansion(const JSONDocument& document);
// The expansion of `next` after `previous` (with its expansion) was shown: the same containers by
// their identity paths, a fully collapsed tree stays collapsed, otherwise the default.
JSONExpansion expansionForNewDocument(const JSONDocument* previous, const JSONExpansion& previousExpanded,
                                      const JSONDocument& next);
JSONExpansion mapExpansion(const JSONExpansion& expanded, const JSONDocument& from, const JSONDocument& to);

// "$", then ".key", "[\"odd key\"]" or "[3]" per level.
QString nodePath(const JSONDocument& document, int node);
// The node of `to` at the same keys and indices as `node` of `from`, telling duplicate keys apart
// by their occurrence; none when the path leads nowhere.
std::optional<int> equivalentNode(const JSONDocument& from, int node, const JSONDocument& to);

// The identity of a member's key: its source literal's UTF-16 units in hex when the document kept
// one, its own units in hex when it holds anything but printable ASCII, else the key itself.
QString keyIdentity(const JSONDocument& document, int node);

// The number of rows above which a new document opens with its root alone.
inline constexpr int kDefaultExpansionNodeLimit = 2000;

}  // namespace json_tree
}  // namespace brimvale
