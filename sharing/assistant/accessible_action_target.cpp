/*
 * Presses one control in another application and rechecks, right up to the press, that it is still
 * the control that was found. press() filters by role and state, then either performs the
 * accessibility action or enters a short loop that waits for the control to be reachable by mouse.
 * In that loop hitTestStatus() says what stands in the way, confirmBeforeClick() guards each pass,
 * and finalClickCheck() runs once the click events are built. The repeated checks matter because
 * the other application can change its interface between any two calls.
 */
#include "sharing/assistant/accessible_action_target.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "sharing/assistant/app_action_tree_walk.h"
#include "sharing/assistant/assistant_logging.h"

#include <unordered_set>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

const QStringList kApprovalRoles{QStringLiteral("AXButton"), QStringLiteral("AXPopUpButton"), QStringLiteral("AXMenuItem")};
// Roles that may lie on top of a button as its icon or label; the hit test climbs through these
// and no others.
const QStringList kPassThroughRoles{QStringLiteral("AXImage"), QStringLiteral("AXGroup"), QStringLiteral("AXStaticText")};

}  // namespace

AccessibleActionTarget::AccessibleActionTarget(const AccessibilityHelpers& helpers, RemoteAppAction action,
                                               AccessibleElement element, AccessibleElement window, QRectF bounds,
                                               std::int64_t processID, AppVoiceActionMatcher::Application application,
                                               std::optional<AppApprovalContext> approvalContext)
    : helpers_(helpers),
      action_(std::move(action)),
      element_(std::move(element)),
      window_(std::move(window)),
      bounds_(bounds),
      processID_(processID),
      application_(application),
      approvalContext_(std::move(approvalContext)) {}

// Classifies the live element again and compares operation and enabled state. An approval must
// also yield the same card snapshot as when it was found, since the same button could by now
// belong to a different prompt; without a saved context it is refused.
bool AccessibleActionTarget::stillMatches() const {
    const AppActionTreeWalk walker(helpers_);
    const auto classified = walker.classifyControl(element_, application_, true);
    if (!classified || classified->first != action_.operation || classified->second != action_.enabled) {
        return false;
    }
    if (!RemoteAppAction::isApproval(action_.operation)) {
        return true;
    }
    if (!approvalContext_) {
        return false;
    }
    const AppApprovalGroup group(helpers_);
    const auto fresh = group.snapshot(approvalContext_->card, approvalContext_->button, AppApprovalGroup::kSnapshotLimit);
    return fresh && *fresh == approvalContext_->snapshot;
}

// The click point is computed once from this frame, so after a move or resize it could land on
// something else. An unreadable frame counts as changed.
bool AccessibleActionTarget::frameUnchanged(const QRectF& frame) const {
    const auto current = helpers_.elementFrame(element_);
    return current && *current == frame;
}

// Any failure sets the reason to targetChanged, even when it was shouldPress that withdrew; on
// success the reason is left alone.
bool AccessibleActionTarget::confirmBeforeClick(const QRectF& frame, const std::function<bool()>& shouldPress,
                                                QString& reason) const {
    const bool ok = shouldPress() && helpers_.accessibility().isTrusted() && stillMatches() && frameUnchanged(frame) &&
                    accessibleAs<bool>(helpers_.accessibility().attribute(element_, QStringLiteral("AXHidden"))) != true;
    if (!ok) {
        reason = QStringLiteral("targetChanged");
    }
    return ok;
}

std::optional<QString> AccessibleActionTarget::hitTestStatus(QPointF point) const {
    Accessibility& accessibility = helpers_.accessibility();
    if (!helpers_.isApplicationFrontmost(processID_)) {
        return QStringLiteral("focusPending");
    }
    if (helpers_.boolAttribute(QStringLiteral("AXMinimized"), window_)) {
        return QStringLiteral("windowUnavailable");
    }
    // An open sheet blocks the window's ordinary controls, so they wait for it to close; approvals
    // skip this test.
    if (!RemoteAppAction::isApproval(action_.operation)) {
        const auto sheets = accessibleAs<std::vector<AccessibleElement>>(accessibility.attribute(window_, QStringLiteral("AXSheets")));
        if (sheets && !sheets->empty()) {
            return QStringLiteral("windowUnavailable");
        }
    }
    const auto ownWindow = helpers_.elementAttribute(element_, QStringLiteral("AXWindow"));
    if (!ownWindow || !(*ownWindow == window_)) {
        return QStringLiteral("windowUnavailable");
    }
    // Asking the system-wide element, not the application, reveals a window of another process
    // that covers the point.
    const AccessibleElement systemWide = accessibility.systemWideElement();
    systemWide.setMessagingTimeout(AccessibilityHelpers::kFocusTimeout);
    const auto hit = accessibility.elementAtPosition(systemWide, point);
    if (!hit || hit->isNull()) {
        return QStringLiteral("hitTestPending");
    }
    if (accessibility.processID(*hit) != processID_) {
        return QStringLiteral("hitOtherProcess");
    }
    // Climbs from the element hit towards the target: an image in a group in the button matches on
    // the third look. At most eight elements are compared, and the seen set stops a parent chain
    // that loops. Any other role, such as a different button in between, ends the climb.
    std::unordered_set<AccessibleElement, AccessibleElementHash> seen;
    AccessibleElement current = *hit;
    for (int looked = 0; looked < 8; ++looked) {
        if (current == element_) {
            return std::nullopt;
        }
        if (seen.contains(current)) {
            break;
        }
        seen.insert(current);
        const auto role = helpers_.roleOf(current);
        if (!role || !kPassThroughRoles.contains(*role)) {
            break;
        }
        const auto parent = helpers_.elementAttribute(current, QStringLiteral("AXParent"));
        if (!parent) {
            break;
        }
        current = *parent;
    }
    return QStringLiteral("hitTestPending");
}

// Includes the user's mouse buttons, because a posted click would mix with a press or drag in
// progress. shouldPress comes last, so the caller's consent is the freshest answer.
bool AccessibleActionTarget::finalClickCheck(const QRectF& frame, const std::function<bool()>& shouldPress) const {
    return helpers_.accessibility().isTrusted() && helpers_.isApplicationFrontmost(processID_) && stillMatches() &&
           frameUnchanged(frame) && !helpers_.anyMouseButtonDown() && shouldPress();
}

// Refusals before the dispatch step return false without logging and leave lastDispatch_ as it
// was.
QCoro::Task<bool> AccessibleActionTarget::press(std::function<bool()> shouldPress, CancellationToken cancel) {
    Accessibility& accessibility = helpers_.accessibility();
    if (!shouldPress() || !accessibility.isTrusted() || !action_.enabled) {
        co_return false;
    }
    const auto role = helpers_.roleOf(element_);
    if (!role) {
        co_return false;
    }
    const auto subrole = accessibleAs<QString>(accessibility.attribute(element_, QStringLiteral("AXSubrole")));
    const bool approval = RemoteAppAction::isApproval(action_.operation);
    if (approval ? !kApprovalRoles.contains(*role) : !AccessibilityHelpers::isButtonLike(*role, subrole)) {
        co_return false;
    }
    if (!stillMatches() ||
        accessibleAs<bool>(accessibility.attribute(element_, QStringLiteral("AXHidden"))) == true) {
        co_return false;
    }
    const auto frame = helpers_.elementFrame(element_);
    if (!frame) {
        co_return false;
    }
    const auto point = AccessibilityHelpers::visibleCenter(*frame, bounds_);
    if (!point) {
        co_return false;
    }
    element_.setMessagingTimeout(AccessibilityHelpers::kActionNamesTimeout);
    // Approvals get an empty list, which sends them to the mouse route. That differs from no list
    // at all, which means the names couldn't be read and nothing is pressed.
    std::optional<QStringList> names = approval ? std::optional<QStringList>(QStringList()) : accessibility.actionNames(element_);

    int checks = 0;
    QString initialWait = QStringLiteral("none");
    QString reason = QStringLiteral("ready");
    QString method;
    bool sent = false;
    if (!names) {
        method = QStringLiteral("unavailable");
    } else if (names->contains(QStringLiteral("AXPress"))) {
        method = QStringLiteral("AXPress");
        // A failed action is not followed by a mouse click, so one call can't press the control
        // twice.
        sent = accessibility.isTrusted() && stillMatches() && shouldPress() &&
               accessibility.performAction(element_, QStringLiteral("AXPress")) == AccessibilityStatus::success;
    } else {
        method = QStringLiteral("verifiedMouseClick");
        if (shouldPress()) {
            // The raise status is just logged; whether the application really came forward is
            // found by the hit test, which reports focusPending until then.
            if (!helpers_.isApplicationFrontmost(processID_)) {
                const AccessibilityStatus status = helpers_.raiseApplicationWindow(processID_, window_);
                qCInfo(lcAppActions) << "Button focus request: status=" << statusCode(status);
            }
            const double start = systemUptime();
            // Seven passes have six pauses of 80 ms, 0.48 s in all, so the 0.8 s limit matters
            // when the accessibility reads themselves are slow. It is tested at the start of a
            // pass and doesn't interrupt one under way.
            for (int attempt = 1;; ++attempt) {
                if (cancel.isCancelled() || systemUptime() >= start + 0.8 || !confirmBeforeClick(*frame, shouldPress, reason)) {
                    break;
                }
                ++checks;
                const QString status = hitTestStatus(*point).value_or(QStringLiteral("ready"));
                reason = status;
                if (checks == 1 && status != QLatin1String("ready")) {
                    initialWait = status;
                }
                if (status == QLatin1String("ready")) {
                    // Confirmed again because the hit test made several calls to other processes,
                    // during which the control may have changed. The loop ends here whether or not
                    // the click was posted.
                    sent = confirmBeforeClick(*frame, shouldPress, reason) &&
                           helpers_.postCheckedClick(*point, [&] { return finalClickCheck(*frame, shouldPress); });
                    break;
                }
                if (attempt == 7) {
                    break;
                }
                try {
                    co_await sleepFor(80ms, cancel);
                } catch (const CancellationError&) {
                    // Cancellation during the pause is caught so that the call still logs its
                    // outcome and returns false instead of throwing.
                    break;
                }
            }
        }
    }
    // If the application comes forward after one pause and the click is posted, this reads
    // verifiedMouseClick, sent=1, checks=2, initialWait=focusPending, reason=ready.
    lastDispatch_ = QStringLiteral("Button dispatch: %1, sent=%2, checks=%3, initialWait=%4, reason=%5")
                        .arg(method)
                        .arg(sent ? 1 : 0)
                        .arg(checks)
                        .arg(initialWait, reason);
    qCInfo(lcAppActions).noquote() << lastDispatch_;
    co_return sent;
}

}  // namespace brimvale
