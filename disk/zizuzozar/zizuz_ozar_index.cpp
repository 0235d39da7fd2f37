/*
 * Moves around a finished scan: up through parent ids, down through slices of the shared child id
 * array, and across the names of one hard-linked file. Id 0 is the root throughout. The
 * constructor builds two link tables, which hardLinkedNodes and hardLinkGroup read later. Nodes
 * hand their shared index to the nodes they return, so a result keeps the index alive.
 */
#include "disk/zizuzozar/zizuz_ozar_index.h"

#include <QStringList>

#include <algorithm>

namespace brimvale {

ZizuzOzarIndex::ZizuzOzarIndex(QString root, std::vector<ZizuzOzarEntry> entries, std::vector<int> childIDs,
                               const std::map<ZizuzOzarFileIdentity, std::vector<int>>& linkedIDs)
    : root_(std::move(root)), entries_(std::move(entries)), childIDs_(std::move(childIDs)) {
    // Files met under a single name are left out: {A: [3, 7], B: [5]} gives one group and the
    // linked ids 3 and 7.
    for (const auto& [identity, ids] : linkedIDs) {
        if (ids.size() >= 2) {
            hardLinkGroups_.emplace(identity, ids);
            hardLinkedIDs_.insert(hardLinkedIDs_.end(), ids.begin(), ids.end());
        }
    }
    // The ids arrive in identity order; hardLinkedNodes needs them ascending for its binary
    // search.
    std::sort(hardLinkedIDs_.begin(), hardLinkedIDs_.end());
}

std::optional<ZizuzOzarNode> ZizuzOzarNode::parent() const {
    // Children of the root also have parent 0, so the root is told by its id.
    if (id_ == 0) {
        return std::nullopt;
    }
    return ZizuzOzarNode(index_, entry().parent);
}

QString ZizuzOzarNode::url() const {
    if (id_ == 0) {
        return index_->root();
    }
    QStringList names;
    for (int at = id_; at != 0; at = index_->entries()[static_cast<std::size_t>(at)].parent) {
        names.prepend(index_->entries()[static_cast<std::size_t>(at)].name);
    }
    const QString& root = index_->root();
    // A root of "/" already ends in a slash, so "a/b" becomes "/a/b" and not "//a/b".
    return (root.endsWith(u'/') ? root : root + u'/') + names.join(u'/');
}

std::vector<ZizuzOzarNode> ZizuzOzarNode::children() const {
    std::vector<ZizuzOzarNode> nodes;
    const auto& e = entry();
    for (int i = 0; i < e.childCount; ++i) {
        nodes.emplace_back(index_, index_->childIDs()[static_cast<std::size_t>(e.firstChild + i)]);
    }
    return nodes;
}

std::vector<ZizuzOzarNode> ZizuzOzarNode::hardLinkedNodes() const {
    const auto& groups = index_->hardLinkGroups();
    if (!isDirectory()) {
        if (groups.count(entry().identity)) {
            return {*this};
        }
        return {};
    }
    const auto& linked = index_->hardLinkedIDs();
    if (linked.empty()) {
        return {};
    }
    // The subtree is the id range from this node to its last descendant (pre-order ids).
    int last = id_;
    // Children are ordered by size, so the one visited last is found by its largest id. If node 2
    // has children 9, 3 and 5, and 9 has 11 and 10, the range is 2 to 11.
    for (;;) {
        const auto& e = index_->entries()[static_cast<std::size_t>(last)];
        if (e.childCount <= 0) {
            break;
        }
        int largest = -1;
        for (int i = 0; i < e.childCount; ++i) {
            largest = std::max(largest, index_->childIDs()[static_cast<std::size_t>(e.firstChild + i)]);
        }
        last = largest;
    }
    std::vector<ZizuzOzarNode> nodes;
    for (auto it = std::lower_bound(linked.begin(), linked.end(), id_); it != linked.end() && *it <= last; ++it) {
        nodes.emplace_back(index_, *it);
    }
    return nodes;
}

// The group includes this node itself; it is empty for a file with one recorded name.
std::vector<ZizuzOzarNode> ZizuzOzarNode::hardLinkGroup() const {
    std::vector<ZizuzOzarNode> nodes;
    const auto found = index_->hardLinkGroups().find(entry().identity);
    if (found != index_->hardLinkGroups().end()) {
        for (const int id : found->second) {
            nodes.emplace_back(index_, id);
        }
    }
    return nodes;
}

}  // namespace brimvale
