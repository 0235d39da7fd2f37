/*
 * Searches an accessibility tree for the one field where a chat message is typed. find() walks the
 * tree depth first through a caller-supplied node function, keeps accepted nodes and their parents
 * in tables and lists the editable ones as candidates. It chooses only after the whole walk has
 * finished: a single candidate with a known name wins, and if none is named the saved tables are
 * searched for a group that holds one field and a button. messageFieldNode() is such a node
 * function and sets the flags that both choices read. Apart from the constant name tables, no
 * state is kept between calls.
 */
#include "sharing/assistant/screenshot_composer_tree_walk.h"

#include "sharing/assistant/app_voice_action_matcher.h"

#include <QSet>

#include <unordered_map>
#include <unordered_set>

namespace brimvale {
namespace {

using Status = ScreenshotComposerTreeWalk::Status;

// An element with one of these roles is dropped with its subtree and does not enter the node
// table, so a field inside a table row can neither be chosen nor spoil a group for another field.
const QStringList kComposerSkippedRoles{QStringLiteral("AXStaticText"), QStringLiteral("AXImage"), QStringLiteral("AXMenu"),
                                QStringLiteral("AXMenuBar"),    QStringLiteral("AXOutline"), QStringLiteral("AXTable"),
                                QStringLiteral("AXRow")};
// An AXGroup gets further only when it reports AXEditable as true; the two text roles may leave
// that attribute out.
const QStringList kTextEntryRoles{QStringLiteral("AXTextArea"), QStringLiteral("AXTextField"), QStringLiteral("AXGroup")};

// Entries are compared with normalized() text, so they must be lower case, with spaces where a
// label may have hyphens or underscores. The whole label has to match: "message list" is not
// accepted for "message".
const QSet<QString>& messageFieldNames() {
    static const QSet<QString> names{
        QStringLiteral("ask anything"),     QStringLiteral("message chatgpt"), QStringLiteral("message"),
        QStringLiteral("send a message"),   QStringLiteral("向 chatgpt 发送消息"), QStringLiteral("给 chatgpt 发送消息"),
        QStringLiteral("询问任何问题"),     QStringLiteral("有问题，尽管问"),  QStringLiteral("发送消息"),
        QStringLiteral("問任何問題"),       QStringLiteral("傳送訊息"),        QStringLiteral("傳送訊息給 chatgpt")};
    return names;
}

// Two of these entries also name the field above. The role settles the meaning, since this set is
// read for AXButton only.
const QSet<QString>& sendControlNames() {
    static const QSet<QString> names{QStringLiteral("send"),          QStringLiteral("send message"),
                                     QStringLiteral("send prompt"),   QStringLiteral("submit prompt"),
                                     QStringLiteral("发送"),          QStringLiteral("发送消息"),
                                     QStringLiteral("傳送"),          QStringLiteral("傳送訊息")};
    return names;
}

// A missing or zero-sized frame counts as an unknown position: find() still descends through such
// a node but does not take it as a candidate.
bool positive(const std::optional<QRectF>& frame) {
    return frame && frame->width() > 0 && frame->height() > 0;
}

using NodeTable = std::unordered_map<AccessibleElement, ScreenshotComposerNode, AccessibleElementHash>;
using ParentTable = std::unordered_map<AccessibleElement, AccessibleElement, AccessibleElementHash>;

// Tells whether the group, seen through the saved nodes, has a send or assistant button and the
// candidate as its sole editable field. scrollAreas holds the scroll areas passed on the climb
// from the candidate; meeting a different one refuses the group, so a group that also spans a
// separately scrolling list does not qualify.
bool groupHolds(const AccessibleElement& group, const AccessibleElement& candidate, const NodeTable& nodes,
                const std::unordered_set<AccessibleElement, AccessibleElementHash>& scrollAreas) {
    std::vector<AccessibleElement> stack{group};
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    std::unordered_set<AccessibleElement, AccessibleElementHash> editable;
    bool control = false;
    while (!stack.empty()) {
        const AccessibleElement element = stack.back();
        stack.pop_back();
        if (visited.contains(element)) {
            continue;
        }
        visited.insert(element);
        // The 129th distinct element refuses the group. Elements missing from the node table count
        // too, because they join visited before the lookup.
        if (visited.size() > 128) {
            return false;
        }
        const auto found = nodes.find(element);
        if (found == nodes.end()) {
            continue;
        }
        const ScreenshotComposerNode& node = found->second;
        const QString& role = node.structure.role;
        if (role == QLatin1String("AXWindow") || role == QLatin1String("AXWebArea") ||
            (role == QLatin1String("AXScrollArea") && !scrollAreas.contains(element))) {
            return false;
        }
        // A field is counted but not entered, so editable parts nested in it are not further
        // fields. A field that find() turned down because its centre is outside the bounds is
        // still in the table and counts here.
        if (node.editable) {
            editable.insert(element);
            continue;
        }
        control = control || node.composerControl;
        for (const AccessibleElement& child : node.structure.children) {
            stack.push_back(child);
        }
    }
    return control && editable.size() == 1 && editable.contains(candidate);
}

// Accepts an unnamed candidate by climbing at most six ancestors. Scroll areas are passed and
// remembered, each group is tested with those collected so far, and the root or any other role
// ends the climb. With a field in a scroll area in a group, the first step records the scroll area
// and the second tests the group with that area allowed.
bool passesStructuralCheck(const AccessibleElement& root, const AccessibleElement& candidate, const NodeTable& nodes,
                           const ParentTable& parents) {
    const auto own = nodes.find(candidate);
    // An AXTextField stops here, so it can be found only by name.
    if (own == nodes.end() ||
        (own->second.structure.role != QLatin1String("AXTextArea") && own->second.structure.role != QLatin1String("AXGroup"))) {
        return false;
    }
    std::unordered_set<AccessibleElement, AccessibleElementHash> scrollAreas;
    AccessibleElement current = candidate;
    for (int step = 0; step < 6; ++step) {
        const auto parent = parents.find(current);
        if (parent == parents.end()) {
            return false;
        }
        const AccessibleElement& ancestor = parent->second;
        const auto node = nodes.find(ancestor);
        if (ancestor == root || node == nodes.end()) {
            return false;
        }
        const QString& role = node->second.structure.role;
        if (role == QLatin1String("AXScrollArea")) {
            scrollAreas.insert(ancestor);
        } else if (role == QLatin1String("AXGroup")) {
            // A refused group does not end the climb, because the button may sit in a group
            // further out.
            if (groupHolds(ancestor, candidate, nodes, scrollAreas)) {
                return true;
            }
        } else {
            return false;
        }
        current = ancestor;
    }
    return false;
}

}  // namespace

QString ScreenshotComposerTreeWalk::rawValue(Status status) {
    switch (status) {
    case Status::found: return QStringLiteral("found");
    case Status::missing: return QStringLiteral("missing");
    case Status::unavailable: return QStringLiteral("unavailable");
    case Status::modal: return QStringLiteral("modal");
    case Status::limit: return QStringLiteral("limit");
    case Status::ambiguous: return QStringLiteral("ambiguous");
    }
    return {};
}

// Turns "Send-Message " into "send message". Inner spaces are not collapsed, so "send - message"
// keeps three in a row and matches no listed name.
QString ScreenshotComposerTreeWalk::normalized(const QString& text) {
    QString result = text.trimmed().toLower();
    result.replace(QLatin1Char('-'), QLatin1Char(' '));
    result.replace(QLatin1Char('_'), QLatin1Char(' '));
    return result;
}

ScreenshotComposerTreeWalk::Result ScreenshotComposerTreeWalk::find(const AccessibleElement& root, int limit,
                                                                    const QRectF& bounds, double budget,
                                                                    const NodeFunction& nodeOf) {
    const double deadline = systemUptime() + budget;
    std::vector<std::pair<AccessibleElement, int>> stack{{root, 0}};
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    NodeTable nodes;
    ParentTable parents;
    std::vector<AccessibleElement> candidates;
    const auto end = [&](Status status, std::optional<AccessibleElement> field = std::nullopt) {
        return Result{std::move(field), status, static_cast<std::int64_t>(visited.size())};
    };
    while (!stack.empty()) {
        const auto [element, depth] = stack.back();
        stack.pop_back();
        if (visited.contains(element)) {
            continue;
        }
        // Running out of elements, depth or time gives up the search even when candidates are
        // already listed, because the unseen part could hold another one. With a limit of 2000,
        // the 2001st distinct element ends the walk; the root has depth 0, so 80 levels are
        // allowed.
        if (static_cast<int>(visited.size()) >= limit || depth > 79 || systemUptime() >= deadline) {
            return end(Status::limit);
        }
        visited.insert(element);
        const auto node = nodeOf(element);
        if (!node) {
            // Only an unreadable root ends the walk; any other unreadable element is left out with
            // its subtree.
            if (element == root) {
                return end(Status::unavailable);
            }
            continue;
        }
        if (node->structure.hidden) {
            continue;
        }
        // The place of this test matters: a hidden sheet has already been passed over, while a
        // visible one ends the search even when it lies outside the bounds or candidates have been
        // listed.
        if (node->structure.role == QLatin1String("AXSheet") || node->structure.modal) {
            return end(Status::modal);
        }
        const auto& frame = node->structure.frame;
        // A frame that partly overlaps the bounds is kept. So is a node without a usable frame,
        // since its children may have one.
        if (kComposerSkippedRoles.contains(node->structure.role) || (positive(frame) && !frame->intersects(bounds))) {
            continue;
        }
        nodes[element] = *node;
        // Overlap is not enough for a candidate: its centre must lie in the bounds. An accepted
        // field is not descended into, so an editor nested in it cannot become a rival.
        if (node->editable && positive(frame) && bounds.contains(frame->center())) {
            candidates.push_back(element);
            continue;
        }
        if (static_cast<int>(node->structure.children.size()) > limit) {
            return end(Status::limit);
        }
        for (const AccessibleElement& child : node->structure.children) {
            // The first parent to list a child keeps it and the root gets none, so the later climb
            // has one path even if the tree lists an element twice.
            if (!parents.contains(child) && !(child == root)) {
                parents.emplace(child, element);
            }
        }
        for (const AccessibleElement& child : node->structure.children) {
            stack.emplace_back(child, depth + 1);
        }
    }
    std::vector<AccessibleElement> named;
    for (const AccessibleElement& candidate : candidates) {
        // Candidates are stored in nodes before they are listed, so at() finds each of them.
        if (nodes.at(candidate).namedComposer) {
            named.push_back(candidate);
        }
    }
    // Names outrank structure: with two named fields the group check is not used to break the tie.
    if (named.size() > 1) {
        return end(Status::ambiguous);
    }
    if (named.size() == 1) {
        return end(Status::found, named.front());
    }
    std::vector<AccessibleElement> structural;
    for (const AccessibleElement& candidate : candidates) {
        if (passesStructuralCheck(root, candidate, nodes, parents)) {
            structural.push_back(candidate);
        }
    }
    if (structural.size() > 1) {
        return end(Status::ambiguous);
    }
    if (structural.empty()) {
        return end(Status::missing);
    }
    return end(Status::found, structural.front());
}

QStringList ScreenshotComposerTreeWalk::descriptiveTexts(const AccessibilityHelpers& helpers,
                                                         const AccessibleElement& element) {
    QStringList texts;
    const auto values = helpers.accessibility().attributes(
        element, {QStringLiteral("AXIdentifier"), QStringLiteral("AXDescription"), QStringLiteral("AXTitle"),
                  QStringLiteral("AXPlaceholderValue"), QStringLiteral("AXHelp")});
    // Missing or non-text values are left out, so a position in the result does not tell which
    // attribute a text came from.
    for (const auto& value : values) {
        if (const auto text = accessibleAs<QString>(value)) {
            texts << *text;
        }
    }
    return texts;
}

// Gives nullopt only for an unreadable element. A readable one that is neither field nor button
// comes back with its flags false, so that find() can still descend through it.
std::optional<ScreenshotComposerNode> ScreenshotComposerTreeWalk::messageFieldNode(const AccessibilityHelpers& helpers,
                                                                                   const AccessibleElement& element) {
    const auto structure = helpers.readActionNode(element, false);
    if (!structure) {
        return std::nullopt;
    }
    ScreenshotComposerNode node{*structure, false, false, false};
    if (structure->hidden) {
        return node;
    }
    Accessibility& accessibility = helpers.accessibility();
    const QString& role = structure->role;
    if (kTextEntryRoles.contains(role)) {
        const auto editableAttribute = accessibleAs<bool>(accessibility.attribute(element, QStringLiteral("AXEditable")));
        const bool editableFlag = editableAttribute == true;
        if (role == QLatin1String("AXGroup") && !editableFlag) {
            return node;
        }
        // Only explicit answers reject the element. An empty optional equals neither true nor
        // false, so a text area that reports none of these attributes goes on to the settable
        // checks.
        if (accessibleAs<bool>(accessibility.attribute(element, QStringLiteral("AXEnabled"))) == false ||
            editableAttribute == false ||
            accessibleAs<bool>(accessibility.attribute(element, QStringLiteral("AXReadOnly"))) == true ||
            structure->subrole == QStringLiteral("AXSecureTextField")) {
            return node;
        }
        node.editable = editableFlag || accessibility.isSettable(element, QStringLiteral("AXFocused")) ||
                        accessibility.isSettable(element, QStringLiteral("AXSelectedTextRange"));
        if (node.editable) {
            static const QSet<QString> identifiers{QStringLiteral("prompt-textarea"), QStringLiteral("composer-text-input"),
                                                   QStringLiteral("chatgpt-composer")};
            const auto identifier = accessibleAs<QString>(accessibility.attribute(element, QStringLiteral("AXIdentifier")));
            const auto domIdentifier = accessibleAs<QString>(accessibility.attribute(element, QStringLiteral("AXDOMIdentifier")));
            if ((identifier && identifiers.contains(identifier->toLower())) ||
                (domIdentifier && identifiers.contains(domIdentifier->toLower()))) {
                node.namedComposer = true;
            } else if (role != QLatin1String("AXGroup")) {
                // An editable group skips this step and can be named by identifier alone.
                for (const QString& text : descriptiveTexts(helpers, element)) {
                    if (messageFieldNames().contains(normalized(text))) {
                        node.namedComposer = true;
                        break;
                    }
                }
            }
        }
        return node;
    }
    if (role == QLatin1String("AXButton")) {
        const QStringList texts = descriptiveTexts(helpers, element);
        for (const QString& text : texts) {
            if (sendControlNames().contains(normalized(text))) {
                node.composerControl = true;
            }
        }
        // The matcher is asked only when no send name matched, and it gets one text at a time.
        if (!node.composerControl) {
            for (const QString& text : texts) {
                if (AppVoiceActionMatcher::operation({text}, AppVoiceActionMatcher::Application::chatGPT, false)) {
                    node.composerControl = true;
                    break;
                }
            }
        }
    }
    return node;
}

}  // namespace brimvale
