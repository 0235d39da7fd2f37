#pragma once

#include "core/cancellation_token.h"
#include "sharing/assistant/app_approval_group.h"
#include "sharing/assistant/app_voice_action_matcher.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// One pressable remote action as the app actions host holds it.
class AppActionTarget {
public:
    virtual ~AppActionTarget() = default;

    virtual const RemoteAppAction& action() const = 0;
    virtual const AccessibleElement& element() const = 0;
    virtual const AccessibleElement& window() const = 0;
    virtual AppVoiceActionMatcher::Application application() const = 0;
    virtual std::int64_t processID() const = 0;
    virtual const std::optional<AppApprovalContext>& approvalContext() const = 0;
    // Presses the control; `shouldPress` runs right before each decisive step. Main thread.
    virtual QCoro::Task<bool> press(std::function<bool()> shouldPress, CancellationToken cancel) = 0;
};

// A control of an assistant app reached through accessibility. Before acting it checks that the
// control still means the same operation, state and prompt, has not moved and is not hidden; it
// presses by "AXPress" when offered, otherwise (and always for approvals) by a left click posted
// only after a hit test finds the control itself under the point. Holds no mutable state.
class AccessibleActionTarget : public AppActionTarget {
public:
    AccessibleActionTarget(const AccessibilityHelpers& helpers, RemoteAppAction action, AccessibleElement element,
                           AccessibleElement window, QRectF bounds, std::int64_t processID,
                           AppVoiceActionMatcher::Application application,
                           std::optional<AppApprovalContext> approvalContext);

    const RemoteAppAction& action() const override { return action_; }
    const AccessibleElement& element() const override { return element_; }
    const AccessibleElement& window() const override { return window_; }
    AppVoiceActionMatcher::Application application() const override { return application_; }
    std::int64_t processID() const override { return processID_; }
    const std::optional<AppApprovalContext>& approvalContext() const override { return approvalContext_; }
    const QRectF& bounds() const { return bounds_; }

    QCoro::Task<bool> press(std::function<bool()> shouldPress, CancellationToken cancel) override;

    bool stillMatches() const;
    // Nothing when the control is under the point; otherwise why not.
    std::optional<QString> hitTestStatus(QPointF point) const;

    // The last "Button dispatch" line, for tests.
    const QString& lastDispatch() const { return lastDispatch_; }

private:
    bool frameUnchanged(const QRectF& frame) const;
    bool confirmBeforeClick(const QRectF& frame, const std::function<bool()>& shouldPress, QString& reason) const;
    bool finalClickCheck(const QRectF& frame, const std::function<bool()>& shouldPress) const;

    const AccessibilityHelpers& helpers_;
    RemoteAppAction action_;
    AccessibleElement element_;
    AccessibleElement window_;
    QRectF bounds_;
    std::int64_t processID_;
    AppVoiceActionMatcher::Application application_;
    std::optional<AppApprovalContext> approvalContext_;
    QString lastDispatch_;
};

}  // namespace brimvale
