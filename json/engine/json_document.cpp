/*
 * Reads a parsed document through its flat node table. Keys and values are cut out of one shared
 * text store by offset and length, so the views returned are valid only while the document lives
 * and its store stays put. Node lookups are unchecked, so an index must lie between 0 and size() -
 * 1.
 */
#include "json/engine/json_document.h"

namespace brimvale {

std::optional<JSONNode::Kind> jsonNodeKind(std::uint8_t raw) {
    if (raw > 5) {
        return std::nullopt;
    }
    return static_cast<JSONNode::Kind>(raw);
}

bool isContainer(JSONNode::Kind kind) {
    return kind == JSONNode::Kind::object || kind == JSONNode::Kind::array;
}

std::string_view JSONDocument::key(int index) const {
    const JSONNode& each = node(index);
    return std::string_view(store_).substr(each.keyOffset, each.keyLength);
}

std::optional<std::string_view> JSONDocument::optionalKey(int index) const {
    if (!node(index).hasKey) {
        return std::nullopt;
    }
    return key(index);
}

std::string_view JSONDocument::value(int index) const {
    const JSONNode& each = node(index);
    return std::string_view(store_).substr(each.valueOffset, each.valueLength);
}

std::vector<int> JSONDocument::childIndices(int index) const {
    const JSONNode& parent = node(index);
    std::vector<int> children;
    children.reserve(static_cast<std::size_t>(parent.childCount));
    // With a child at 1 whose `end` is 4, the walk goes from 1 straight to 4, past the
    // grandchildren 2 and 3. An empty container ends at index + 1, so the loop doesn't run.
    for (int child = index + 1; child < parent.end; child = node(child).end) {
        children.push_back(child);
    }
    return children;
}

bool operator==(const JSONDocument& a, const JSONDocument& b) {
    if (a.nodes_.size() != b.nodes_.size() || a.depth_ != b.depth_ || a.literals_ != b.literals_ ||
        a.keyLiterals_ != b.keyLiterals_) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        const JSONNode& x = a.node(i);
        const JSONNode& y = b.node(i);
        // Offsets are left out on purpose: stores laid out differently still compare equal when
        // they yield the same keys and values.
        if (x.kind != y.kind || x.hasKey != y.hasKey || x.index != y.index || x.depth != y.depth ||
            x.parent != y.parent || x.childCount != y.childCount || x.end != y.end ||
            a.key(i) != b.key(i) || a.value(i) != b.value(i)) {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale
