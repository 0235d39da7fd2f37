#pragma once

#include "platform/dispatch/serial_queue.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/app_action_tree_walk.h"
#include "sharing/assistant/app_approval_group.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Lists the dictation, voice and approval controls of one streamed assistant window. One per
// host session; every scan runs on its queue "Brimvale.app-actions", so scans never overlap and
// its activation record and log memory are touched only there.
class AppActionScanner {
public:
    struct Candidate {
        AccessibleElement element;
        AccessibleElement window;
        RemoteAppAction action;
        QRectF bounds;
        std::optional<AppApprovalContext> approvalContext;
    };

    explicit AppActionScanner(const AccessibilityHelpers& helpers);

    // Empty at once for an app that is not an assistant or without an accessibility bus.
    QCoro::Task<std::vector<Candidate>> targets(AccessibleElement window, std::int64_t processID, QString bundleID,
                                                QRectF bounds, bool includeApplication, bool includeApprovals);
    // The scan itself; on the queue only (tests call it directly).
    std::vector<Candidate> scan(const AccessibleElement& window, std::int64_t processID, bool includeApplication,
                                AppVoiceActionMatcher::Application kind, bool includeApprovals, const QRectF& bounds);
    void reportDiscovery(const QString& status);

    const QString& approvalSalt() const { return approvalSalt_; }
    // The last status written to the log (tests read it).
    const std::optional<QString>& lastStatus() const { return lastStatus_; }

private:
    const AccessibilityHelpers& helpers_;
    SerialQueue queue_{QStringLiteral("Brimvale.app-actions")};
    std::optional<QString> lastStatus_;
    double lastReportTime_ = -1e9;
    AppActionAccessibilityActivation accessibilityActivation_;
    QString approvalSalt_;
};

}  // namespace brimvale
