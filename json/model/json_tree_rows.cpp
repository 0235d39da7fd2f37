/*
 * Works out which tree rows are visible, which containers are open and how a node is named, from a
 * document stored as a flat list. A container comes directly before its contents, and its end is
 * the number just past them, so whole subtrees can be skipped in one step. Because node numbers
 * shift with edits, nodes of two documents are matched by keys and indexes instead:
 * expansionForNewDocument carries open containers over through identity paths, and equivalentNode
 * follows one node by the same member keys. The functions keep no state between calls.
 */
#include "json/model/json_tree_rows.h"

#include "json/engine/json_formatter.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace brimvale::json_tree {
namespace {

// Control characters serve as marks because an identity left in plain form holds only printable
// ASCII, and one that does not is written as hex digits. No key can therefore imitate a separator.
const QChar kIdentityMark(0x0004);
const QChar kMemberStep(0x0001);
const QChar kElementStep(0x0002);
const QChar kOccurrenceMark(0x0003);

// Four digits per unit, so that units cannot run into each other: U+00E9 becomes the mark and
// "00e9". The mark keeps this apart from a key that really reads "00e9".
QString hexUnits(QStringView units) {
    QString out(kIdentityMark);
    out.reserve(1 + units.size() * 4);
    for (const QChar unit : units) {
        out += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// The units a key literal stands for, unpaired surrogates kept as single units.
QString unitsOfLiteral(const std::string& literal) {
    // Drops the quotes at both ends of the literal.
    const QString inner = QString::fromUtf8(literal).mid(1).chopped(1);
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (inner[i] != u'\\' || i + 1 >= inner.size()) {
            out += inner[i];
            continue;
        }
        const QChar escaped = inner[++i];
        switch (escaped.unicode()) {
            case u'b':
                out += QChar(0x08);
                break;
            case u'f':
                out += QChar(0x0C);
                break;
            case u'n':
                out += QChar(0x0A);
                break;
            case u'r':
                out += QChar(0x0D);
                break;
            case u't':
                out += QChar(0x09);
                break;
            case u'u': {
                bool ok = false;
                // Takes the four digits after the u. If there are fewer, or they are not a hex
                // number, U+FFFD stands in. The index then skips them, and the loop's own
                // increment moves on to the next character.
                const ushort unit = inner.mid(i + 1, 4).toUShort(&ok, 16);
                out += ok && inner.mid(i + 1, 4).size() == 4 ? QChar(unit) : QChar(0xFFFD);
                i += 4;
                break;
            }
            default:
                // Quote, backslash and slash stand for themselves after a backslash.
                out += escaped;
        }
    }
    return out;
}

// True for an empty key as well, whose identity is then the empty string.
bool isPrintableAscii(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 32 && c <= 126; });
}

// Decides whether a key can follow a dot in a path. Names such as "1x" or the empty key cannot and
// go into brackets.
bool isPlainPathKey(std::string_view key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) {
        return false;
    }
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
    });
}

// The member keys of a container's children: identity, and the occurrence number when above 0.
// A child without key counts as a member with the empty key.
std::vector<QString> memberKeysOfChildren(const JSONDocument& document, int container) {
    const std::vector<int> children = document.childIndices(container);
    std::vector<QString> keys;
    keys.reserve(children.size());
    std::unordered_map<QString, int> seen;
    for (const int child : children) {
        const QString identity = document.node(child).hasKey ? keyIdentity(document, child) : QString();
        // Counts repeated keys from 0: with two members "d", the first stays "d" and the second
        // becomes "d", U+0003, "1". The result has one entry per child, in the order of
        // childIndices, and callers rely on that to look up by position.
        const int occurrence = seen[identity]++;
        keys.push_back(occurrence == 0 ? identity : identity + kOccurrenceMark + QString::number(occurrence));
    }
    return keys;
}

// The identity path of every container: "" for the root, then per level U+0001 and the member's
// identity (with U+0003 and its occurrence number when above 0) or U+0002 and the element's index.
std::unordered_map<int, QString> containerIdentityPaths(const JSONDocument& document) {
    std::unordered_map<int, QString> paths;
    if (document.size() == 0 || !document.node(0).isContainer()) {
        return paths;
    }
    paths.emplace(0, QString());
    // One forward pass is enough, because a parent has a lower number than its children and so has
    // its path before they need it.
    for (int i = 0; i < document.size(); ++i) {
        const JSONNode& node = document.node(i);
        if (!node.isContainer()) {
            continue;
        }
        const auto found = paths.find(i);
        if (found == paths.end()) {
            continue;
        }
        const QString parentPath = found->second;
        bool hasContainerChild = false;
        // Stepping to a child's end skips all that lies inside it, so only direct children are
        // looked at. A container holding just plain values ends here, which saves building its
        // member keys.
        for (int child = i + 1; child < node.end; child = document.node(child).end) {
            if (document.node(child).isContainer()) {
                hasContainerChild = true;
                break;
            }
        }
        if (!hasContainerChild) {
            continue;
        }
        if (node.kind == JSONNode::Kind::array) {
            for (int child = i + 1; child < node.end; child = document.node(child).end) {
                if (document.node(child).isContainer()) {
                    paths.emplace(child, parentPath + kElementStep + QString::number(document.node(child).index));
                }
            }
            continue;
        }
        const std::vector<QString> keys = memberKeysOfChildren(document, i);
        std::size_t position = 0;
        // The position advances for plain values too; otherwise it would drift away from the
        // entries in keys.
        for (int child = i + 1; child < node.end; child = document.node(child).end, ++position) {
            if (document.node(child).isContainer()) {
                paths.emplace(child, parentPath + kMemberStep + keys[position]);
            }
        }
    }
    return paths;
}

}  // namespace

QString keyIdentity(const JSONDocument& document, int node) {
    const auto literal = document.keyLiterals().find(node);
    if (literal != document.keyLiterals().end()) {
        return hexUnits(unitsOfLiteral(literal->second));
    }
    const std::string_view key = document.key(node);
    if (!isPrintableAscii(key)) {
        return hexUnits(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    }
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

std::vector<int> visibleRows(const JSONDocument& document, const JSONExpansion& expanded) {
    std::vector<int> rows;
    for (int i = 0; i < document.size();) {
        rows.push_back(i);
        const JSONNode& node = document.node(i);
        // A closed container jumps to its end, anything else to the next node. For
        // {"a":{"b":1},"c":[1]} with 0 and 3 open, the rows are 0, 1, 3 and 4: node 2 is skipped
        // with its closed parent.
        i = node.isContainer() && !expanded.contains(i) ? node.end : i + 1;
    }
    return rows;
}

// Includes the node itself if it is a container. A plain value or a number outside the document
// gives an empty set.
JSONExpansion containerNodes(const JSONDocument& document, int node) {
    JSONExpansion containers;
    if (node < 0 || node >= document.size()) {
        return containers;
    }
    for (int i = node; i < document.node(node).end; ++i) {
        if (document.node(i).isContainer()) {
            containers.insert(i);
        }
    }
    return containers;
}

JSONExpansion defaultExpansion(const JSONDocument& document) {
    if (document.size() == 0 || !document.node(0).isContainer()) {
        return {};
    }
    // Large documents open only the root, which limits the rows to the root and its direct
    // children.
    if (document.size() > kDefaultExpansionNodeLimit) {
        return {0};
    }
    JSONExpansion expanded{0};
    for (const int child : document.childIndices(0)) {
        if (document.node(child).isContainer()) {
            expanded.insert(child);
        }
    }
    return expanded;
}

JSONExpansion mapExpansion(const JSONExpansion& expanded, const JSONDocument& from, const JSONDocument& to) {
    const auto fromPaths = containerIdentityPaths(from);
    QSet<QString> wanted;
    // Numbers that are not containers in the old document have no path and drop out here.
    for (const int node : expanded) {
        const auto found = fromPaths.find(node);
        if (found != fromPaths.end()) {
            wanted.insert(found->second);
        }
    }
    if (wanted.isEmpty()) {
        return {};
    }
    JSONExpansion mapped;
    // Collects from the new document, so the result holds only containers that exist there. A path
    // that now leads to a plain value is lost.
    for (const auto& [node, path] : containerIdentityPaths(to)) {
        if (wanted.contains(path)) {
            mapped.insert(node);
        }
    }
    return mapped;
}

// Chooses between the carried-over expansion and the default; previous may be null for the first
// document.
JSONExpansion expansionForNewDocument(const JSONDocument* previous, const JSONExpansion& previousExpanded,
                                      const JSONDocument& next) {
    if (previous != nullptr && previous->size() > 0 && next.size() > 0) {
        // An empty set for a container root means that the user closed everything, and this must
        // stay so. Without this case the empty mapping below would lead to the default and open
        // the tree again. If the old root was a plain value, empty says nothing, and the default
        // applies.
        if (previousExpanded.empty() && previous->node(0).isContainer() && next.node(0).isContainer()) {
            return {};
        }
        JSONExpansion mapped = mapExpansion(previousExpanded, *previous, next);
        if (!mapped.empty()) {
            return mapped;
        }
    }
    return defaultExpansion(next);
}

// Climbs from the node to the root, collecting components backwards: for $.list[3].q they are
// ".q", "[3]" and ".list". The root, and a number outside the document, give just "$".
QString nodePath(const JSONDocument& document, int node) {
    QStringList components;
    for (int i = node; i >= 0 && i < document.size() && document.node(i).parent >= 0; i = document.node(i).parent) {
        const JSONNode& each = document.node(i);
        if (!each.hasKey) {
            components.push_back(QLatin1Char('[') + QString::number(each.index) + QLatin1Char(']'));
            continue;
        }
        const auto literal = document.keyLiterals().find(i);
        if (literal != document.keyLiterals().end()) {
            // The literal brings its own quotes, so only the brackets are added.
            components.push_back(QLatin1Char('[') + QString::fromUtf8(literal->second) + QLatin1Char(']'));
        } else if (!isPlainPathKey(document.key(i))) {
            components.push_back(QLatin1Char('[') + QString::fromStdString(quotedJSONString(document.key(i))) +
                                 QLatin1Char(']'));
        } else {
            components.push_back(QLatin1Char('.') + document.keyText(i));
        }
    }
    QString path = QStringLiteral("$");
    for (auto each = components.crbegin(); each != components.crend(); ++each) {
        path += *each;
    }
    return path;
}

// Repeats the node's route from the root in the other document. The kind of the node found is not
// compared, so a number can correspond to an array. The root has no steps and leads to node 0.
std::optional<int> equivalentNode(const JSONDocument& from, int node, const JSONDocument& to) {
    if (node < 0 || node >= from.size() || to.size() == 0) {
        return std::nullopt;
    }
    // One step per level from the node up: a member key or an element index.
    struct Step {
        std::optional<QString> memberKey;
        int index = 0;
    };
    std::vector<Step> steps;
    for (int i = node; from.node(i).parent >= 0; i = from.node(i).parent) {
        const JSONNode& each = from.node(i);
        if (each.hasKey) {
            const std::vector<int> siblings = from.childIndices(each.parent);
            const std::vector<QString> keys = memberKeysOfChildren(from, each.parent);
            // Position among the siblings, needed because the keys come as a list parallel to
            // them.
            const auto position = std::find(siblings.begin(), siblings.end(), i) - siblings.begin();
            steps.push_back(Step{keys[static_cast<std::size_t>(position)], 0});
        } else {
            steps.push_back(Step{std::nullopt, each.index});
        }
    }
    int current = 0;
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        const std::vector<int> children = to.childIndices(current);
        std::optional<int> next;
        if (step->memberKey) {
            const std::vector<QString> keys = memberKeysOfChildren(to, current);
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (keys[k] == *step->memberKey) {
                    next = children[k];
                    break;
                }
            }
        } else {
            for (const int child : children) {
                // An index step accepts only children without a key, so an element is not matched
                // with an object's member at the same place.
                if (!to.node(child).hasKey && to.node(child).index == step->index) {
                    next = child;
                    break;
                }
            }
        }
        // One missing step ends the search; the nearest ancestor is not offered instead.
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return current;
}

}  // namespace brimvale::json_tree
