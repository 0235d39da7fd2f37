#pragma once

#include "link/wire/app_actions_wire.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/app_voice_action_matcher.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// The bounded depth-first walk of one assistant window that finds the controls a remote user may
// press, and the classifier that names a control's operation. Synchronous and stateless.
class AppActionTreeWalk {
public:
    enum class Status { complete, unavailable, modal, limit };
    static QString rawValue(Status status);

    struct Result {
        std::vector<std::pair<AccessibleElement, RemoteAppAction>> matches;
        std::int64_t visited = 0;
        Status status = Status::complete;
        std::int64_t unreadable = 0;
        std::int64_t hidden = 0;
        std::int64_t excludedRole = 0;
        std::int64_t outsideBounds = 0;
        std::int64_t buttons = 0;
        std::int64_t visibleButtons = 0;
    };

    static constexpr int kMaxDepth = 80;

    explicit AppActionTreeWalk(const AccessibilityHelpers& helpers) : helpers_(helpers) {}

    Result walk(const AccessibleElement& root, int limit, bool allowModal, AppVoiceActionMatcher::Application application,
                bool includeApprovals, const QRectF& bounds, double budget) const;
    std::optional<std::pair<RemoteAppAction::Operation, bool>> classifyControl(
        const AccessibleElement& element, AppVoiceActionMatcher::Application application, bool includeApprovals) const;
    bool siblingLabelContext(const AccessibleElement& element) const;

private:
    const AccessibilityHelpers& helpers_;
};

}  // namespace brimvale
