/*
 * Turns the controls found in an assistant window into a list of candidates that can be acted on.
 * The public coroutine filters out other apps, runs the scan on the serial queue and returns on
 * the main thread. The scan picks the window, lets the tree walk collect matches, ties approval
 * buttons to the prompt they belong to and drops all approvals if they point to more than one
 * prompt. It must stay on the queue, because the activation record and the log memory have no
 * lock.
 */
#include "sharing/assistant/app_action_scanner.h"

#include "platform/dispatch/main_thread.h"
#include "sharing/assistant/assistant_logging.h"

#include <QSet>
#include <QUuid>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// Finds the nearest menu above the first item, within six parents, and then demands that all other
// items lie in it too. An empty list, no menu or one stray item gives nothing. The step limits
// also end the climb if the parents form a loop.
std::optional<AccessibleElement> enclosingMenu(const AccessibilityHelpers& helpers,
                                               const std::vector<AccessibleElement>& items) {
    if (items.empty()) {
        return std::nullopt;
    }
    std::optional<AccessibleElement> menu;
    AccessibleElement current = items.front();
    for (int step = 0; step < 6; ++step) {
        const auto parent = helpers.elementAttribute(current, QStringLiteral("AXParent"));
        if (!parent) {
            break;
        }
        if (helpers.roleOf(*parent) == QStringLiteral("AXMenu")) {
            menu = parent;
            break;
        }
        current = *parent;
    }
    if (!menu) {
        return std::nullopt;
    }
    const auto isWithin = [&](const AccessibleElement& item) {
        AccessibleElement at = item;
        // The first round tests the item itself, so eight rounds reach up to seven parents.
        for (int step = 0; step < 8; ++step) {
            if (at == *menu) {
                return true;
            }
            const auto parent = helpers.elementAttribute(at, QStringLiteral("AXParent"));
            if (!parent) {
                return false;
            }
            at = *parent;
        }
        return false;
    };
    for (const AccessibleElement& item : items) {
        if (!isWithin(item)) {
            return std::nullopt;
        }
    }
    return menu;
}

}  // namespace

// The salt is drawn once per scanner, so all context IDs it computes share it, while another
// scanner draws its own.
AppActionScanner::AppActionScanner(const AccessibilityHelpers& helpers)
    : helpers_(helpers), approvalSalt_(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}

QCoro::Task<std::vector<AppActionScanner::Candidate>> AppActionScanner::targets(AccessibleElement window,
                                                                               std::int64_t processID, QString bundleID,
                                                                               QRectF bounds, bool includeApplication,
                                                                               bool includeApprovals) {
    const auto kind = AppVoiceActionMatcher::application(bundleID);
    if (!kind || !helpers_.accessibility().isTrusted()) {
        co_return std::vector<Candidate>{};
    }
    co_await queue_.schedule();
    std::vector<Candidate> found = scan(window, processID, includeApplication, *kind, includeApprovals, bounds);
    co_await onMain();
    co_return found;
}

std::vector<AppActionScanner::Candidate> AppActionScanner::scan(const AccessibleElement& givenWindow,
                                                                std::int64_t processID, bool includeApplication,
                                                                AppVoiceActionMatcher::Application kind,
                                                                bool includeApprovals, const QRectF& bounds) {
    Accessibility& accessibility = helpers_.accessibility();
    // Taken before the activation, so the time spent there counts against the deadline below.
    const double start = systemUptime();
    const AccessibleElement application = accessibility.applicationElement(processID);
    application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    const auto activation = accessibilityActivation_.activate(accessibility, processID, application);

    AccessibleElement window = givenWindow;
    // The app's focused window replaces the given one if its centre lies in the stream. Otherwise,
    // or if it has no frame, the given window stays.
    if (includeApplication) {
        if (const auto focused = helpers_.elementAttribute(application, QStringLiteral("AXFocusedWindow"))) {
            const auto frame = helpers_.elementFrame(*focused);
            if (frame && bounds.contains(frame->center())) {
                window = *focused;
            }
        }
    }
    const auto frame = helpers_.elementFrame(window);
    const auto sheets = accessibleAs<std::vector<AccessibleElement>>(accessibility.attribute(window, QStringLiteral("AXSheets")));
    // A sheet rules the window out unless approvals are wanted, because an approval prompt may
    // itself be in the sheet.
    if (!frame || !frame->intersects(bounds) || helpers_.boolAttribute(QStringLiteral("AXMinimized"), window) ||
        (!includeApprovals && sheets && !sheets->empty())) {
        reportDiscovery(QStringLiteral("windowUnavailable"));
        return {};
    }
    // The walk has a budget of 2.0 counted from its own start, this deadline 2.5 from the start of
    // the scan. If 0.6 went by before a walk of 1.95, the sum of 2.55 is too late and the first
    // match ends the scan.
    const double deadline = start + 2.5;
    const QRectF visibleBounds = bounds.intersected(*frame);
    // For other apps approvals stay off even when asked for. A sheet then passes the check above
    // but ends the walk as modal.
    const bool approvals = includeApprovals && kind == AppVoiceActionMatcher::Application::chatGPT;
    const AppActionTreeWalk walker(helpers_);
    const auto walk = walker.walk(window, 2000, approvals, kind, approvals, visibleBounds, 2.0);
    // The status is just logged: a walk that ends as limit, modal or unavailable hands back no
    // matches, so the loop below has nothing to do.
    reportDiscovery(QStringLiteral("%1:%2 visited=%3 unreadable=%4 hidden=%5 excluded=%6 outside=%7 buttons=%8 "
                                   "visible=%9 activation=%10")
                        .arg(AppActionTreeWalk::rawValue(walk.status))
                        .arg(walk.matches.size())
                        .arg(walk.visited)
                        .arg(walk.unreadable)
                        .arg(walk.hidden)
                        .arg(walk.excludedRole)
                        .arg(walk.outsideBounds)
                        .arg(walk.buttons)
                        .arg(walk.visibleButtons)
                        .arg(AccessibilityHelpers::activationSummary(activation)));

    const AppApprovalGroup group(helpers_);
    std::vector<Candidate> candidates;
    std::vector<std::pair<AccessibleElement, RemoteAppAction>> menuItems;
    for (const auto& [element, action] : walk.matches) {
        if (systemUptime() >= deadline) {
            // The candidates gathered so far are given up, so a caller does not take a partial
            // list for the full one.
            return {};
        }
        if (!RemoteAppAction::isApproval(action.operation)) {
            candidates.push_back({element, window, action, visibleBounds, std::nullopt});
            continue;
        }
        if (auto context = group.context(element)) {
            RemoteAppAction withContext = action;
            // The ID is computed before the context is moved into the candidate, as it reads the
            // card and snapshot from it.
            withContext.contextID =
                AppApprovalGroup::contextID(approvalSalt_, context->card, context->snapshot.text, context->snapshot.controls);
            candidates.push_back({element, window, withContext, visibleBounds, std::move(context)});
        } else if (helpers_.roleOf(element) == QStringLiteral("AXMenuItem")) {
            // A menu item without a context of its own is put aside for the options menu below.
            // Other approval controls without one are dropped.
            menuItems.emplace_back(element, action);
        }
    }

    // An expanded options button whose menu offers the choices: the menu items stand for the prompt.
    std::vector<const Candidate*> options;
    for (const Candidate& candidate : candidates) {
        if (candidate.action.operation == Operation::approvalOptions && candidate.approvalContext) {
            options.push_back(&candidate);
        }
    }
    // Requires exactly one options button, and an expanded state that can be read and is true; a
    // missing attribute compares unequal.
    if (options.size() == 1 && accessibleAs<bool>(accessibility.attribute(options.front()->element, QStringLiteral("AXExpanded"))) == true) {
        std::vector<AccessibleElement> itemElements;
        QSet<int> operations;
        for (const auto& [element, action] : menuItems) {
            itemElements.push_back(element);
            operations.insert(static_cast<int>(action.operation));
        }
        // Operations are counted once each, so two items that both allow once give a size of 1 and
        // are not enough. There must be allowOnce and at least one different choice, all in one
        // menu.
        if (enclosingMenu(helpers_, itemElements) && operations.contains(static_cast<int>(Operation::allowOnce)) &&
            operations.size() >= 2) {
            // A copy, because the erase below removes this very candidate and the pointers in the
            // options list go stale with it.
            const Candidate button = *options.front();
            std::erase_if(candidates, [](const Candidate& c) { return RemoteAppAction::isApproval(c.action.operation); });
            for (const auto& [element, action] : menuItems) {
                RemoteAppAction item = action;
                // The items take over the button's context ID and context, so they pass the check
                // for a single prompt that follows.
                item.contextID = button.action.contextID;
                candidates.push_back({element, window, item, visibleBounds, button.approvalContext});
            }
        }
    }

    // All approval buttons of one list belong to one prompt.
    const Candidate* first = nullptr;
    bool onePrompt = true;
    for (const Candidate& candidate : candidates) {
        if (!candidate.approvalContext) {
            continue;
        }
        if (!first) {
            first = &candidate;
            continue;
        }
        // Comparing with the first one is enough: if all equal it, they equal one another.
        if (!(candidate.approvalContext->card == first->approvalContext->card) ||
            !(candidate.approvalContext->snapshot == first->approvalContext->snapshot)) {
            onePrompt = false;
        }
    }
    if (!onePrompt) {
        // With two prompts in sight no approval is offered at all, while dictation and voice
        // controls stay in the list.
        std::erase_if(candidates, [](const Candidate& c) { return RemoteAppAction::isApproval(c.action.operation); });
    }
    return candidates;
}

// Logs a status if it differs from the last one logged and more than 10 has passed since then. A
// status held back is not remembered, so it still gets its turn: after A at 100, B at 105 is
// skipped and B at 111 is logged.
void AppActionScanner::reportDiscovery(const QString& status) {
    if (status == lastStatus_) {
        return;
    }
    const double now = systemUptime();
    if (now - lastReportTime_ <= 10) {
        return;
    }
    lastStatus_ = status;
    lastReportTime_ = now;
    qCInfo(lcAppActions).noquote() << "Discovery changed:" << status;
}

}  // namespace brimvale
