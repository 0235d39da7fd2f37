#pragma once

#include "sharing/assistant/accessibility_helpers.h"

#include <QRectF>

#include <functional>
#include <optional>

namespace brimvale {

// What the composer walk knows of one element.
struct ScreenshotComposerNode {
    AppActionNode structure;
    bool editable = false;
    bool namedComposer = false;
    bool composerControl = false;
};

// The bounded walk that collects candidate message fields of a window and picks exactly one: a
// field that names itself as the message field, or else the one editable field of a group that
// also holds a send or assistant button. Synchronous and stateless.
class ScreenshotComposerTreeWalk {
public:
    enum class Status { found, missing, unavailable, modal, limit, ambiguous };
    static QString rawValue(Status status);

    struct Result {
        std::optional<AccessibleElement> field;
        Status status = Status::missing;
        std::int64_t visited = 0;
    };
    using NodeFunction = std::function<std::optional<ScreenshotComposerNode>(const AccessibleElement&)>;

    static Result find(const AccessibleElement& root, int limit, const QRectF& bounds, double budget,
                       const NodeFunction& node);
    // ChatGPT's message field and the controls beside it.
    static std::optional<ScreenshotComposerNode> messageFieldNode(const AccessibilityHelpers& helpers,
                                                                  const AccessibleElement& element);
    static QStringList descriptiveTexts(const AccessibilityHelpers& helpers, const AccessibleElement& element);
    static QString normalized(const QString& text);
};

}  // namespace brimvale
