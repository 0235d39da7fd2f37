/*
 * Walks an accessibility tree depth first, with its own stack, and collects the controls that can
 * be classified as voice or approval actions. Hidden, excluded and off-screen branches are cut,
 * and running into a limit discards the matches so that no partial list gets out. Modal regions
 * are tracked on the way down and decide at the end which matches survive. For a control labelled
 * as stop in one app, a second, smaller walk through its siblings supplies the context needed to
 * classify it.
 */
#include "sharing/assistant/app_action_tree_walk.h"

#include "sharing/assistant/app_approval_group.h"

#include <unordered_set>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;
using Application = AppVoiceActionMatcher::Application;

// An element with one of these roles is skipped together with all that lies below it.
const QStringList kExcludedRoles{QStringLiteral("AXOutline"), QStringLiteral("AXTable"),      QStringLiteral("AXRow"),
                                 QStringLiteral("AXMenuBar"), QStringLiteral("AXStaticText"), QStringLiteral("AXImage")};
const QStringList kModalCandidateRoles{QStringLiteral("AXMenuItem"), QStringLiteral("AXPopUpButton")};

struct WalkEntry {
    AccessibleElement element;
    int depth = 0;
    // Handed down to the children, so a button deep in a dialog still knows that it is in one.
    bool insideModal = false;
};

// An element without a usable frame cannot become a match, but the walk does not treat it as
// off-screen and still visits its children.
bool usableFrame(const std::optional<QRectF>& frame) {
    return frame && frame->width() > 0 && frame->height() > 0;
}

}  // namespace

QString AppActionTreeWalk::rawValue(Status status) {
    switch (status) {
    case Status::complete: return QStringLiteral("complete");
    case Status::unavailable: return QStringLiteral("unavailable");
    case Status::modal: return QStringLiteral("modal");
    case Status::limit: return QStringLiteral("limit");
    }
    return {};
}

AppActionTreeWalk::Result AppActionTreeWalk::walk(const AccessibleElement& root, int limit, bool allowModal,
                                                  Application application, bool includeApprovals,
                                                  const QRectF& bounds, double budget) const {
    const double start = systemUptime();
    // The last child pushed is visited first, so matches do not come in the order of the tree.
    std::vector<WalkEntry> stack{{root, 0, false}};
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    Result result;
    std::vector<std::pair<AccessibleElement, RemoteAppAction>> modalMatches;
    int modalRegions = 0;
    const auto finish = [&](Status status, bool keepMatches) {
        result.status = status;
        result.visited = static_cast<std::int64_t>(visited.size());
        if (!keepMatches) {
            result.matches.clear();
        }
        return result;
    };

    while (!stack.empty()) {
        WalkEntry entry = std::move(stack.back());
        stack.pop_back();
        // Guards against loops and elements reachable twice. It comes before the limits, so a
        // repeat cannot trip them.
        if (visited.contains(entry.element)) {
            continue;
        }
        if (systemUptime() - start >= budget) {
            return finish(Status::limit, false);
        }
        // With a limit of 2000 the 2001st distinct element ends the walk, even if it would have
        // been the last.
        if (static_cast<int>(visited.size()) >= limit || entry.depth >= kMaxDepth) {
            return finish(Status::limit, false);
        }
        visited.insert(entry.element);
        const auto node = helpers_.readActionNode(entry.element, true);
        if (!node) {
            ++result.unreadable;
            // An unreadable root makes the whole window unavailable; any other unreadable element
            // costs just its own branch.
            if (entry.element == root) {
                return finish(Status::unavailable, true);
            }
            continue;
        }
        if (node->hidden) {
            ++result.hidden;
            continue;
        }
        if (node->role == QLatin1String("AXSheet") || node->modal) {
            if (!allowModal) {
                return finish(Status::modal, false);
            }
            // Just the outermost modal is counted: a sheet inside a dialog belongs to the same
            // region. The count must come before the flag is set.
            if (!entry.insideModal) {
                ++modalRegions;
            }
            entry.insideModal = true;
        }
        if (kExcludedRoles.contains(node->role) || (node->role == QLatin1String("AXMenu") && !allowModal)) {
            ++result.excludedRole;
            continue;
        }
        const bool buttonLike = AccessibilityHelpers::isButtonLike(node->role, node->subrole);
        if (buttonLike) {
            ++result.buttons;
        }
        // Cuts the whole branch when the frame misses the bounds. Buttons were counted before
        // this, so that counter includes those off-screen.
        if (usableFrame(node->frame) && !node->frame->intersects(bounds)) {
            ++result.outsideBounds;
            continue;
        }
        const bool candidate = buttonLike || (allowModal && kModalCandidateRoles.contains(node->role));
        // The centre must be visible: with bounds ending at x 1400, a button from 1380 to 1440 has
        // its centre at 1410 and is no match, though its children are still visited.
        if (candidate && usableFrame(node->frame) && bounds.contains(node->frame->center())) {
            ++result.visibleButtons;
            if (const auto classified = classifyControl(entry.element, application, includeApprovals)) {
                const bool approval = RemoteAppAction::isApproval(classified->first);
                // A checkbox that reads like an approval is not taken as one.
                if (!(node->role == QLatin1String("AXCheckBox") && approval)) {
                    const RemoteAppAction action{classified->first, classified->second, std::nullopt};
                    result.matches.emplace_back(entry.element, action);
                    if (entry.insideModal && approval) {
                        modalMatches.emplace_back(entry.element, action);
                    }
                }
            }
        }
        // Tested before the push, so one huge list of children cannot swell the stack.
        if (static_cast<int>(node->children.size()) > limit) {
            return finish(Status::limit, false);
        }
        for (const AccessibleElement& child : node->children) {
            stack.push_back({child, entry.depth + 1, entry.insideModal});
        }
    }

    // Without a modal all matches count. With one, just the approvals inside it do, as the
    // controls behind it are blocked; if it has none, the result is modal. With two or more
    // regions it is unclear which one applies, so nothing is returned.
    if (modalRegions == 0) {
        return finish(Status::complete, true);
    }
    if (modalRegions == 1) {
        result.matches = std::move(modalMatches);
        return finish(result.matches.empty() ? Status::modal : Status::complete, true);
    }
    return finish(Status::modal, false);
}

std::optional<std::pair<Operation, bool>> AppActionTreeWalk::classifyControl(const AccessibleElement& element,
                                                                             Application application,
                                                                             bool includeApprovals) const {
    const QStringList labels = helpers_.accessibilityLabels(element);
    bool stopContext = false;
    // The sibling walk costs extra reads, so it runs just for Claude and a first label that
    // normalizes to "stop".
    if (application == Application::claude && !labels.isEmpty() &&
        AppVoiceActionMatcher::normalize(labels.first()) == QLatin1String("stop")) {
        stopContext = siblingLabelContext(element);
    }
    const auto voice = AppVoiceActionMatcher::operation(labels, application, stopContext);
    std::optional<Operation> approval;
    if (includeApprovals && application == Application::chatGPT) {
        approval = AppApprovalGroup::operation(labels);
    }
    // Equal means neither or both matched. A control that reads as a voice action and an approval
    // at once is ambiguous and left out.
    if (voice.has_value() == approval.has_value()) {
        return std::nullopt;
    }
    const Operation operation = voice ? *voice : *approval;
    // In Antigravity a control must sit in the composer card, except the one that ends a voice
    // chat.
    if (application == Application::antigravity && operation != Operation::endVoiceChat &&
        !helpers_.isInAntigravityComposerCard(element)) {
        return std::nullopt;
    }
    // A disabled control is still reported, with false as the second value.
    return std::pair{operation, helpers_.boolAttribute(QStringLiteral("AXEnabled"), element)};
}

// Collects the labels of buttons near the element and asks whether they are voice mode controls.
// Any sign that the surroundings are large, slow or modal gives false for the whole question and
// not an answer from part of the labels.
bool AppActionTreeWalk::siblingLabelContext(const AccessibleElement& element) const {
    const auto parent = helpers_.elementAttribute(element, QStringLiteral("AXParent"));
    if (!parent) {
        return false;
    }
    const double start = systemUptime();
    const auto parentNode = helpers_.readActionNode(*parent, false);
    if (!parentNode || parentNode->role != QLatin1String("AXGroup") || parentNode->hidden || parentNode->modal ||
        parentNode->children.size() > 8) {
        return false;
    }
    std::vector<std::pair<AccessibleElement, int>> stack;
    for (const AccessibleElement& child : parentNode->children) {
        stack.emplace_back(child, 0);
    }
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    QStringList labels;
    bool found = false;
    while (!stack.empty()) {
        // Copied and not bound by reference, because pop_back destroys the entry.
        const auto [current, depth] = stack.back();
        stack.pop_back();
        if (visited.contains(current)) {
            continue;
        }
        if (systemUptime() - start >= 0.75 || visited.size() >= 32) {
            return false;
        }
        visited.insert(current);
        // The element's own label is left out, but it must turn up below its parent for the answer
        // to be true.
        if (current == element) {
            found = true;
            continue;
        }
        const auto node = helpers_.readActionNode(current, false);
        if (!node || node->hidden) {
            continue;
        }
        if (node->modal) {
            return false;
        }
        if ((node->role == QLatin1String("AXButton") || node->role == QLatin1String("AXPopUpButton")) &&
            usableFrame(node->frame)) {
            labels << helpers_.accessibilityLabels(current);
            continue;
        }
        if (node->role != QLatin1String("AXGroup")) {
            continue;
        }
        // Siblings have depth 0, so a group at depth 4 or one with more than eight children ends
        // the search.
        if (depth >= 4 || node->children.size() > 8) {
            return false;
        }
        for (const AccessibleElement& child : node->children) {
            stack.emplace_back(child, depth + 1);
        }
    }
    // The time is checked again because the last reads may have overrun it after the check in the
    // loop.
    return found && systemUptime() - start < 0.75 && AppVoiceActionMatcher::hasVoiceModeControls(labels);
}

}  // namespace brimvale
